/*
 * Tests safe_folder_name, which turns a draft name into a folder name, and UniqueFolderNames,
 * which hands out names not yet taken. Separators, forbidden characters and control characters
 * become underscores. Surrounding spaces and trailing dots go, and an empty result becomes 草稿.
 * Reserved device names get an underscore after their name part. Long names are cut to at most 200
 * UTF-8 bytes without splitting a character.
 */
#include "safefoldername.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class SafeFolderNameTest : public QObject
{
    Q_OBJECT

private slots:
    void safeNames_data();
    void safeNames();
    void longNamesAreCutWholeCharacters();
    void uniqueNames();
};

void SafeFolderNameTest::safeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");

    QTest::newRow("ordinary") << QStringLiteral("旅行Vlog 第2集") << QStringLiteral("旅行Vlog 第2集");
    QTest::newRow("separators") << QStringLiteral("a/b\\c") << QStringLiteral("a_b_c");
    // Each of < > : " | ? * becomes its own underscore: the three after 问 give "___" and the four
    // after 答 give "____".
    QTest::newRow("characters Windows forbids") << QStringLiteral("<问>:\"答\"|?*") << QStringLiteral("_问___答____");
    QTest::newRow("control characters") << QStringLiteral("一\t二\n三\x7F") << QStringLiteral("一_二_三_");
    // Leading spaces go too, and trailing dots and spaces are stripped repeatedly: " 草稿. . "
    // becomes "草稿".
    QTest::newRow("trailing dots and spaces") << QStringLiteral(" 草稿. . ") << QStringLiteral("草稿");
    // Nothing is left once dots are stripped, so the fallback name is used, as for the empty name.
    QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("草稿");
    QTest::newRow("empty") << QString() << QStringLiteral("草稿");
    QTest::newRow("device name") << QStringLiteral("CON") << QStringLiteral("CON_");
    QTest::newRow("device name in lower case") << QStringLiteral("nul") << QStringLiteral("nul_");
    QTest::newRow("device name with an extension") << QStringLiteral("Aux.srt") << QStringLiteral("Aux_.srt");
    // The underscore goes straight after the device name, before the spaces and the extension.
    QTest::newRow("device name before spaces") << QStringLiteral("com1 .x") << QStringLiteral("com1_ .x");
    QTest::newRow("numbered port") << QStringLiteral("LPT9") << QStringLiteral("LPT9_");
    // A superscript digit counts as a port number, like 1 to 9.
    QTest::newRow("superscript port") << QStringLiteral("COM²") << QStringLiteral("COM²_");
    // Only a name part that is exactly a device name is changed: CONCERT and a bare COM stay as
    // they are.
    QTest::newRow("device name inside a longer name") << QStringLiteral("CONCERT") << QStringLiteral("CONCERT");
    QTest::newRow("port without a number") << QStringLiteral("COM") << QStringLiteral("COM");
}

void SafeFolderNameTest::safeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QCOMPARE(safe_folder_name(name), folder);
}

void SafeFolderNameTest::longNamesAreCutWholeCharacters()
{
    // Emoji take two UTF-16 units and four UTF-8 bytes; a cut through one would leave half a
    // character, which no file system takes.
    const QString name = QString(50, QChar(u'字')) + QStringLiteral("😀").repeated(100) + QStringLiteral(".");
    const QString folder = safe_folder_name(name);

    // 50 × 字 is 150 bytes and one emoji 4 more, so at least one emoji survives while the limit of
    // 200 holds.
    QVERIFY(folder.toUtf8().size() <= 200);
    QVERIFY(folder.startsWith(QString(50, QChar(u'字')) + QStringLiteral("😀")));
    QVERIFY(!folder.at(folder.size() - 1).isHighSurrogate());
    QCOMPARE(QString::fromUtf8(folder.toUtf8()), folder);

    // And the file system takes it, with a number added.
    QTemporaryDir temp;
    // Even with " (200)", which is 6 more bytes, the cut name is short enough to create.
    QVERIFY(QDir(temp.path()).mkdir(folder + QStringLiteral(" (200)")));
}

void SafeFolderNameTest::uniqueNames()
{
    UniqueFolderNames names;
    // The first taker of a name gets it unchanged; later ones get " (2)", " (3)" and so on.
    QCOMPARE(names.take(QStringLiteral("旅行")), QStringLiteral("旅行"));
    QCOMPARE(names.take(QStringLiteral("旅行")), QStringLiteral("旅行 (2)"));
    // Windows and macOS would put these in one folder.
    QCOMPARE(names.take(QStringLiteral("Vlog")), QStringLiteral("Vlog"));
    QCOMPARE(names.take(QStringLiteral("VLOG")), QStringLiteral("VLOG (2)"));
    // Names are compared after the same cleaning: "旅行." counts as "旅行" and gets the next number,
    // 3.
    QCOMPARE(names.take(QStringLiteral("旅行.")), QStringLiteral("旅行 (3)"));
    // A draft really named like a numbered one does not take its place twice.
    QCOMPARE(names.take(QStringLiteral("旅行 (2)")), QStringLiteral("旅行 (2) (2)"));
}

QTEST_GUILESS_MAIN(SafeFolderNameTest)
#include "tst_safefoldername.moc"
