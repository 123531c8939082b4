#include "exportsettings.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace testsupport;

namespace {

// A choice of every kind away from the window's own, as an ini file written by hand holds it:
// lists without quotes, which QSettings reads back as lists.
const QByteArray kEveryChoice = "[export]\n"
                                "formats=srt,vtt\n"
                                "reading=links\n"
                                "tracks=2,3\n"
                                "bilingual=2,3\n"
                                "split_tracks=true\n"
                                "offset=+00:00:02,000\n"
                                "offset_clip=true\n"
                                "strip_end_punctuation=true\n"
                                "bom=true\n"
                                "crlf=true\n";

ChoiceTexts everyChoice()
{
    ChoiceTexts texts;
    texts.formats = QStringList {QStringLiteral("srt"), QStringLiteral("vtt")};
    texts.byLinks = true;
    texts.tracks = QStringList {QStringLiteral("2"), QStringLiteral("3")};
    texts.bilingual = QStringList{QStringLiteral("2,3")};
    texts.splitTracks = true;
    texts.offset = QStringLiteral("+00:00:02,000");
    texts.offsetClip = true;
    texts.stripEndPunctuation = true;
    texts.bom = true;
    texts.crlf = true;
    return texts;
}

} // namespace

class ExportSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    // A folder of its own for each case: QSettings caches a file it has read, and two cases
    // writing the same path within one tick would read each other's.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void noFileGivesTheWindowsChoices();
    void savedChoicesComeBack();
    void handWrittenFileIsRead();
    void damagedValueIsLeftOutAlone_data();
    void damagedValueIsLeftOutAlone();
    void unwritableFileIsTold();

private:
    QString iniPath() const { return m_folder->filePath(QStringLiteral("设置/vellora.ini")); }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void ExportSettingsTest::noFileGivesTheWindowsChoices()
{
    const LoadedChoices loaded = ExportSettings(iniPath()).load();
    QVERIFY(loaded.choices.isDefault());
    QVERIFY(loaded.ignored.isEmpty());
    QVERIFY(!QFile::exists(iniPath())); // reading makes no file
}

void ExportSettingsTest::savedChoicesComeBack()
{
    ChoiceTexts texts = everyChoice();
    texts.formats.append(QStringLiteral("ass"));
    texts.offset = QStringLiteral(" 250ms"); // kept as typed

    QCOMPARE(ExportSettings(iniPath()).save(texts), QString());
    const LoadedChoices loaded = ExportSettings(iniPath()).load();

    QCOMPARE(choiceLines(loaded.texts), choiceLines(texts));
    QCOMPARE(describe_choices(loaded.choices), describe_choices(check_choices(texts).choices));
    QVERIFY(loaded.ignored.isEmpty());
    // Words a user can read and edit, in the group named for them.
    const QString file = QString::fromUtf8(readFile(iniPath()));
    QVERIFY2(file.startsWith(QLatin1String("[export]")), qPrintable(file));
    for (const char *line : {"reading=links", "split_tracks=true", "crlf=true", "formats=\"srt,vtt,ass\""})
        QVERIFY2(file.contains(QLatin1String(line)), line);
}

void ExportSettingsTest::handWrittenFileIsRead()
{
    QDir().mkpath(QFileInfo(iniPath()).path());
    writeFile(iniPath(), kEveryChoice);
    const LoadedChoices loaded = ExportSettings(iniPath()).load();
    QCOMPARE(loaded.ignored, QStringList());
    QCOMPARE(choiceLines(loaded.texts), choiceLines(everyChoice()));
    QCOMPARE(loaded.choices.offset, 2'000'000);
}

void ExportSettingsTest::damagedValueIsLeftOutAlone_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The keys left out: dropping an offset also drops the clip that needs it.
    QTest::addColumn<QStringList>("ignored");

    const auto row = [](const char *name, const QString &key, const QString &value, QStringList ignored = {}) {
        QTest::newRow(name) << key << value << (ignored.isEmpty() ? QStringList {key} : ignored);
    };
    row("unknown format", QStringLiteral("formats"), QStringLiteral("srt,docx"));
    row("file name for a format", QStringLiteral("formats"), QStringLiteral("字幕.srt"));
    row("reading neither word", QStringLiteral("reading"), QStringLiteral("sideways"));
    row("track that is no number", QStringLiteral("tracks"), QStringLiteral("2,x"));
    row("track 0", QStringLiteral("tracks"), QStringLiteral("0"));
    row("pair of one track twice", QStringLiteral("bilingual"), QStringLiteral("2,2"));
    row("pair of one track", QStringLiteral("bilingual"), QStringLiteral("2"));
    row("pair outside the chosen tracks", QStringLiteral("bilingual"), QStringLiteral("2,4"));
    row("boolean as yes", QStringLiteral("split_tracks"), QStringLiteral("yes"));
    row("boolean as 1", QStringLiteral("offset_clip"), QStringLiteral("1"));
    row("boolean in Chinese", QStringLiteral("strip_end_punctuation"), QStringLiteral("是"));
    row("empty boolean", QStringLiteral("bom"), QString());
    row("boolean misspelt", QStringLiteral("crlf"), QStringLiteral("ture"));
    row("offset that is no time", QStringLiteral("offset"), QStringLiteral("两秒"),
        {QStringLiteral("offset"), QStringLiteral("offset_clip")});
    // No offset is a fine offset; the clip then has nothing to cut.
    row("empty offset", QStringLiteral("offset"), QString(), {QStringLiteral("offset_clip")});
}

void ExportSettingsTest::damagedValueIsLeftOutAlone()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QStringList, ignored);
    QString file = QString::fromUtf8(kEveryChoice);
    const int start = file.indexOf(QLatin1Char('\n') + key + QLatin1Char('=')) + key.size() + 2;
    file.replace(start, file.indexOf(QLatin1Char('\n'), start) - start, value);
    QDir().mkpath(QFileInfo(iniPath()).path());
    writeFile(iniPath(), file.toUtf8());

    const LoadedChoices loaded = ExportSettings(iniPath()).load();

    // Everything else as saved, the values left out as the window's own.
    QStringList expected = choiceLines(everyChoice());
    const QStringList windows = choiceLines(ChoiceTexts());
    for (int i = 0; i < expected.size(); ++i) {
        if (expected[i].startsWith(key + QLatin1Char('=')))
            expected[i] = key + QLatin1Char('=') + value; // taken as written unless it is left out
        for (const QString &left : ignored) {
            if (expected[i].startsWith(left + QLatin1Char('=')))
                expected[i] = windows[i];
        }
    }
    QCOMPARE(choiceLines(loaded.texts), expected);
    QVERIFY(!check_choices(loaded.texts).problem);
    QCOMPARE(describe_choices(loaded.choices), describe_choices(check_choices(loaded.texts).choices));

    QCOMPARE(loaded.ignored.size(), ignored.size());
    for (int i = 0; i < ignored.size(); ++i) {
        const QString &line = loaded.ignored[i];
        QVERIFY2(line.contains(QDir::toNativeSeparators(iniPath())), qPrintable(line));
        QVERIFY2(line.contains(QLatin1Char(' ') + ignored[i] + QLatin1Char('=')), qPrintable(line));
    }
    if (ignored.first() == key)
        QVERIFY(loaded.ignored.first().contains(key + QLatin1Char('=') + value));
}

// A folder where the file should go: nothing can be written there.
void ExportSettingsTest::unwritableFileIsTold()
{
    QVERIFY(QDir().mkpath(iniPath()));
    const QString message = ExportSettings(iniPath()).save(everyChoice());
    QVERIFY2(message.contains(QDir::toNativeSeparators(iniPath())), qPrintable(message));
    QVERIFY(QFileInfo(iniPath()).isDir());
}

QTEST_GUILESS_MAIN(ExportSettingsTest)
#include "tst_exportsettings.moc"
