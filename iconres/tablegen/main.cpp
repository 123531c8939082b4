// iconres-tablegen: turns one file into the C++ tables of a compiled Qt resource bundle, so that
// the build never depends on hand-edited bytes.
//
//   iconres-tablegen INPUT DIR/NAME OUTPUT.cpp
//
// The file is placed at the resource path ":/DIR/NAME"; the format-2 tree records INPUT's
// modification time.

#include "resourcetree.h"
#include "tablesource.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "iconres-tablegen: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4)
        return fail(QStringLiteral("usage: iconres-tablegen INPUT DIR/NAME OUTPUT.cpp"));

    const QString inputPath = QFile::decodeName(argv[1]);
    const QStringList alias = QString::fromUtf8(argv[2]).split(QLatin1Char('/'));
    const QString outputPath = QFile::decodeName(argv[3]);

    // The tree written below has exactly one directory level.
    if (alias.size() != 2 || alias.at(0).isEmpty() || alias.at(1).isEmpty())
        return fail(QStringLiteral("the resource path must be DIR/NAME, not \"%1\"").arg(QString::fromUtf8(argv[2])));

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(inputPath, input.errorString()));
    const QByteArray content = input.readAll();
    input.close();

    // rcc records the same time; QFileInfo truncates it to whole milliseconds.
    const qint64 lastModifiedMs = QFileInfo(inputPath).lastModified().toMSecsSinceEpoch();

    const ResourceTables tables = build_resource_tables(alias.at(0), alias.at(1), content, lastModifiedMs);

    // Written as a whole or not at all, so that an interrupted build never compiles half a table.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    output.write(table_source(tables, QByteArrayLiteral("iconres"), QByteArrayLiteral("icontables.h")));
    if (!output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    return 0;
}
