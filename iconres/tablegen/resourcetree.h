#pragma once

#include <QByteArray>
#include <QString>

// The four tables of Qt's compiled-resource format for a bundle of one file inside one directory,
// e.g. "ico/1.ico". Numbers inside them are big-endian, as Qt's resource system reads them.
struct ResourceTables
{
    QByteArray data;   // the file's entry: payload length, then the qCompress payload
    QByteArray names;  // the directory's name, then the file's
    QByteArray treeV1; // root, directory, file: 14 bytes a node
    QByteArray treeV2; // the same nodes, each followed by its modification time in ms
};

// The hash by which Qt's resource system looks names up.
quint32 resource_name_hash(const QString &name);

// The file is always stored zlib-compressed at zlib's default level, so the loader needs nothing
// but zlib to inflate it. `lastModifiedMs` goes into the format-2 tree only.
ResourceTables build_resource_tables(const QString &dirName, const QString &fileName,
                                     const QByteArray &content, qint64 lastModifiedMs);
