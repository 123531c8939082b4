/*
 * Builds the four byte tables for a bundle of one file in one directory. build_resource_tables
 * compresses the content into the data table, writes both names through appendName and
 * resource_name_hash, then writes three 14-byte nodes into the v1 tree. The v2 tree is cut from
 * those same bytes, with an 8-byte time added after each node. Every number goes through
 * appendBigEndian.
 */
#include "resourcetree.h"

#include <QtEndian>

namespace {

// Node flags and locale of Qt's resource tree.
constexpr quint16 flagCompressed = 0x0001;
constexpr quint16 flagDirectory = 0x0002;
constexpr quint16 countryAny = 0;
constexpr quint16 languageC = 1;

// Writes exactly sizeof(T) bytes, most significant first, so the caller's choice of quint16,
// quint32 or quint64 fixes each field's width.
template<typename T>
void appendBigEndian(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    out.append(bytes, int(sizeof(T)));
}

// The length counts UTF-16 code units, not bytes, so "ico" takes 2 + 4 + 6 = 12 bytes.
void appendName(QByteArray &names, const QString &name)
{
    appendBigEndian(names, quint16(name.size()));
    appendBigEndian(names, resource_name_hash(name));
    for (const QChar c : name)
        appendBigEndian(names, c.unicode());
}

// Both node kinds come to 14 bytes (4+2+4+4 here, 4+2+2+2+4 for a file), and the v2 loop relies on
// that.
void appendDirectoryNode(QByteArray &tree, quint32 nameOffset, quint32 childCount, quint32 firstChild)
{
    appendBigEndian(tree, nameOffset);
    appendBigEndian(tree, flagDirectory);
    appendBigEndian(tree, childCount);
    appendBigEndian(tree, firstChild);
}

void appendFileNode(QByteArray &tree, quint32 nameOffset, quint32 dataOffset)
{
    appendBigEndian(tree, nameOffset);
    appendBigEndian(tree, flagCompressed);
    appendBigEndian(tree, countryAny);
    appendBigEndian(tree, languageC);
    appendBigEndian(tree, dataOffset);
}

} // namespace

// Each step shifts in one code unit and folds the top four bits back into the low ones. For "ab"
// that gives 0x61, then 0x610 + 0x62 = 0x672.
quint32 resource_name_hash(const QString &name)
{
    quint32 h = 0;
    for (const QChar c : name) {
        h = (h << 4) + c.unicode();
        h ^= (h & 0xf0000000u) >> 23;
        h &= 0x0fffffffu;
    }
    return h;
}

ResourceTables build_resource_tables(const QString &dirName, const QString &fileName,
                                     const QByteArray &content, qint64 lastModifiedMs)
{
    ResourceTables tables;

    // qCompress already writes the form Qt's resource system expects of a compressed payload:
    // the uncompressed size (4 bytes, big-endian), then the zlib stream.
    const QByteArray payload = qCompress(content, -1);
    appendBigEndian(tables.data, quint32(payload.size()));
    tables.data.append(payload);

    // Qt never reads the root's name, so the root simply points at offset 0.
    const quint32 dirNameOffset = 0;
    appendName(tables.names, dirName);
    // The file's name follows the directory's, so with "ico" it starts at 12.
    const auto fileNameOffset = quint32(tables.names.size());
    appendName(tables.names, fileName);

    // Node 0, the root, has one child at index 1, the directory. Node 1 has one child at index 2,
    // the file, whose entry is at offset 0 of the data table.
    appendDirectoryNode(tables.treeV1, dirNameOffset, 1, 1);
    appendDirectoryNode(tables.treeV1, dirNameOffset, 1, 2);
    appendFileNode(tables.treeV1, fileNameOffset, 0);

    const int nodeSize = 14;
    const qint64 nodeTimes[] = {0, 0, lastModifiedMs};
    // Cuts the v1 tree back into its three nodes and appends each node's time, giving 22-byte
    // nodes.
    for (int node = 0; node < 3; ++node) {
        tables.treeV2.append(tables.treeV1.mid(node * nodeSize, nodeSize));
        appendBigEndian(tables.treeV2, quint64(nodeTimes[node]));
    }
    return tables;
}
