// vellora-cli's reading and output options, run as users run them.

#include "testsupport.h"
#include "clirun.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Runs vellora-cli as a separate process on drafts written into a temporary folder, then checks
// its exit code, standard output, standard error and the files it leaves behind. init gives every
// test function and every data row a new folder, and path and fileOrNull resolve names inside it.
// The data functions pair each list of options with the expected bytes of each file. The matching
// slot writes the draft, runs the tool in that folder and compares the results. The tests cover
// formats, byte-order marks and CR LF, the compat reader past 24 hours, encrypted or damaged
// drafts, the help text and font collection.
class CliOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formats_data();
    void formats();
    void compatReadsWhatTheWindowsRulesRefuse();
    void encryptedDrafts_data();
    void encryptedDrafts();
    void helpShowsEveryOptionWithAnExample();
    void collectFonts();

private:
    QString path(const QString &name) const { return m_temp->filePath(name); }
    // A missing file gives a null QByteArray, which equals the `none` column of formats_data, so a
    // row can state that a format was not written just as it gives the bytes of one that was.
    QByteArray fileOrNull(const QString &name) const
    {
        return QFile::exists(path(name)) ? readFile(path(name)) : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_temp;
};

void CliOutputTest::init()
{
    // Assigning a new directory destroys the previous QTemporaryDir, which by default removes its
    // folder and everything in it, so each row starts with an empty folder.
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
}

void CliOutputTest::formats_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("srt"); // null: no such file
    QTest::addColumn<QByteArray>("vtt");
    QTest::addColumn<QByteArray>("txt");

    const QByteArray none;
    const QByteArray srt = platformText(kTwoSubtitleBlocks);
    const QByteArray vtt = platformText(
        "WEBVTT\n\n1\n00:00:00.000 --> 00:00:02.500\n你好\n\n2\n00:00:03.000 --> 00:00:04.000\n猫 &amp; 狗\n\n");
    const QByteArray txt = platformText("你好\n猫 & 狗\n");
    const QByteArray bom = "\xEF\xBB\xBF";
    // Each CR LF is first turned back into LF and then every LF becomes CR LF, so text that
    // already had CR LF does not end up with CR CR LF: "a\r\nb\n" becomes "a\nb\n" and then
    // "a\r\nb\r\n".
    const auto crlf = [](QByteArray text) { return text.replace("\r\n", "\n").replace("\n", "\r\n"); };

    // With no options the tool writes 字幕.srt and 文本.txt and no 字幕.vtt.
    QTest::newRow("the two files by default") << QStringList() << srt << none << txt;
    QTest::newRow("WebVTT only") << QStringList{QStringLiteral("--format"), QStringLiteral("vtt")} << none << vtt
                                 << none;
    // Repeated --format options add up, format names are matched in any case, and --format=srt
    // works like the two-word form.
    QTest::newRow("all three, named in any case")
        << QStringList{QStringLiteral("--format"), QStringLiteral("TXT"), QStringLiteral("--format"),
                       QStringLiteral("vtt"), QStringLiteral("--format=srt")}
        << srt << vtt << txt;
    // --bom puts the three UTF-8 byte-order-mark bytes before the text of each file written;
    // standard output, checked in formats, gets no mark.
    QTest::newRow("byte-order mark") << QStringList{QStringLiteral("--bom")} << bom + srt << none << bom + txt;
    QTest::newRow("CR LF") << QStringList{QStringLiteral("--crlf"), QStringLiteral("--format"), QStringLiteral("vtt")}
                           << none << crlf(vtt) << none;
    // The mark comes first and the CR LF text follows it.
    QTest::newRow("both") << QStringList{QStringLiteral("--crlf"), QStringLiteral("--bom")} << bom + crlf(srt) << none
                          << bom + crlf(txt);
}

void CliOutputTest::formats()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, srt);
    QFETCH(QByteArray, vtt);
    QFETCH(QByteArray, txt);
    writeDraft(path(QStringLiteral("草稿")), twoSubtitleDraft());

    // The draft is given by its bare name 草稿 and the tool runs in the temporary folder, so both
    // that name and the output files resolve there.
    const CliRun run = runCli(options + QStringList{QStringLiteral("草稿")}, m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Standard output is the SRT blocks with plain line feeds, whatever the files.
    QCOMPARE(run.out, kTwoSubtitleBlocks);
    // Output files have fixed names, 字幕 for subtitles and 文本 for plain text, whatever the draft
    // folder is called.
    QCOMPARE(fileOrNull(QStringLiteral("字幕.srt")), srt);
    QCOMPARE(fileOrNull(QStringLiteral("字幕.vtt")), vtt);
    QCOMPARE(fileOrNull(QStringLiteral("文本.txt")), txt);
}

void CliOutputTest::compatReadsWhatTheWindowsRulesRefuse()
{
    // A newer draft: draft_info.json only, the subtitles on the first track, past a day.
    QDir().mkpath(path(QStringLiteral("新版草稿")));
    // The materials list the two texts in reverse order. The second segment starts at 86400000000
    // µs, which is 86400 s or 24:00:00, and lasts 1500000 µs, so it ends at 24:00:01,500. Under
    // --compat the cues follow the track and the hour goes past 23 instead of being refused.
    writeFile(path(QStringLiteral("新版草稿/draft_info.json")),
              R"({"materials":{"texts":[{"id":"b","content":"第二天"},{"id":"a","content":"第一天"}]},)"
              R"("tracks":[{"type":"text","segments":[)"
              R"({"material_id":"a","target_timerange":{"start":0,"duration":1000000}},)"
              R"({"material_id":"b","target_timerange":{"start":86400000000,"duration":1500000}}]}]})");

    const CliRun compat = runCli({QStringLiteral("--compat"), QStringLiteral("--format"), QStringLiteral("vtt"),
                                  QStringLiteral("新版草稿")},
                                 m_temp->path());

    QCOMPARE(compat.exitCode, 0);
    // Standard output stays SRT, with commas in its times, even with --format vtt; only the file
    // gets the WebVTT header and dots.
    QCOMPARE(compat.out, QByteArray("1\n00:00:00,000 --> 00:00:01,000\n第一天\n\n"
                                    "2\n24:00:00,000 --> 24:00:01,500\n第二天\n\n"));
    QCOMPARE(readFile(path(QStringLiteral("字幕.vtt"))),
             platformText("WEBVTT\n\n1\n00:00:00.000 --> 00:00:01.000\n第一天\n\n"
                          "2\n24:00:00.000 --> 24:00:01.500\n第二天\n\n"));

    // The same times under the window's rules keep the 24-hour limit.
    writeDraft(path(QStringLiteral("旧版草稿")), draftJson({{"86400000000", "1"}}, {fontMarkup("第二天")}));
    // Without --compat the same 24-hour start fails with exit code 1, and the message goes to
    // standard error.
    const CliRun positional = runCli({QStringLiteral("旧版草稿")}, m_temp->path());
    QCOMPARE(positional.exitCode, 1);
    QCOMPARE(positional.err, QByteArray("vellora-cli：暂不支持超过24小时的字幕文件转换\n"));
}

void CliOutputTest::encryptedDrafts_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<bool>("encrypted");

    // The tool must report this single line ending in CR LF as encrypted: plainly, under --compat,
    // and after a byte-order mark.
    const QByteArray encrypted = "eyJ2IjoxfQ9aB+c/3Kx0TnWm1FJ2bXVzaWNfZHJhZnRfZW5jcnlwdGVk==\r\n";
    QTest::newRow("encrypted") << QStringList() << encrypted << true;
    QTest::newRow("encrypted, compat") << QStringList{QStringLiteral("--compat")} << encrypted << true;
    QTest::newRow("encrypted, with a byte-order mark") << QStringList() << "\xEF\xBB\xBF" + encrypted << true;
    // Broken JSON, and text split over two lines, must be reported as invalid JSON instead.
    QTest::newRow("damaged object") << QStringList() << QByteArray("{\"tracks\": [") << false;
    QTest::newRow("damaged array, compat") << QStringList{QStringLiteral("--compat")} << QByteArray("[1, 2") << false;
    QTest::newRow("two lines of text") << QStringList() << QByteArray("QUJDREVGR0hJSktM\nTU5PUFFSU1RVVldYWVo=") << false;
}

void CliOutputTest::encryptedDrafts()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, draft);
    QFETCH(bool, encrypted);
    writeDraft(path(QStringLiteral("草稿")), draft);

    const CliRun run = runCli(options + QStringList{QStringLiteral("草稿")}, m_temp->path());

    // Every row fails with exit code 1 and names draft_content.json, and exactly one of the two
    // messages appears: encrypted or invalid JSON.
    QCOMPARE(run.exitCode, 1);
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(QStringLiteral("draft_content.json")), run.err.constData());
    QCOMPARE(message.contains(QStringLiteral("已被较新版本的剪映加密，无法读取")), encrypted);
    QCOMPARE(message.contains(QStringLiteral("不是有效的 JSON")), !encrypted);
    // No output file may appear at the top of the temporary folder; the draft itself sits in the
    // subfolder 草稿, which QDir::Files leaves out.
    QVERIFY(QDir(m_temp->path()).entryList(QDir::Files).isEmpty());
}

void CliOutputTest::helpShowsEveryOptionWithAnExample()
{
    const CliRun help = runCli({QStringLiteral("--help")}, m_temp->path());
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    // The help text is split at the 示例： heading, with options documented before it and examples
    // after it; a position above 0 also means the heading does not open the text.
    const int examplesAt = text.indexOf(QStringLiteral("示例："));
    QVERIFY(examplesAt > 0);
    const QString options = text.left(examplesAt);
    const QString examples = text.mid(examplesAt);

    for (const char *option : {"--auto", "--draft", "--all", "--list", "--root", "--compat", "--format", "--bom",
                               "--crlf", "-o", "--help", "--version", "--collect-fonts"}) {
        // An option counts as documented when it starts a line after two spaces, optionally after
        // a short form such as "-o, ", and no word character follows it; escape takes each option
        // as literal text.
        const QRegularExpression documented(QStringLiteral("\\n  (-\\w, )?%1\\b").arg(QRegularExpression::escape(QLatin1String(option))));
        // An example is a line that starts with two spaces and vellora-cli and holds the option
        // followed by a space or a line break.
        const QRegularExpression example(QStringLiteral("\\n  vellora-cli .*%1( |\\n)").arg(QRegularExpression::escape(QLatin1String(option))));
        QVERIFY2(documented.match(options).hasMatch(), option);
        QVERIFY2(example.match(examples).hasMatch(), option);
    }
    // A plain draft folder has its example too.
    QVERIFY(examples.contains(QStringLiteral("\n  vellora-cli \"D:/")));
}

// --collect-fonts copies the font files the draft's looks name, where they exist, into "字体"
// beside 字幕.ass, and says how to burn the subtitles in with them; a font that is not here is
// listed, and the export succeeds all the same.
void CliOutputTest::collectFonts()
{
    const QString fonts = path(QStringLiteral("Fonts"));
    QVERIFY(QDir().mkpath(fonts));
    const QString deyihei = QDir(fonts).filePath(QStringLiteral("得意黑.ttf"));
    // A font file named by a hash is copied under that same name.
    const QString hashed = QDir(fonts).filePath(QStringLiteral("75f24c1d9f6930d570b3b7c10a6cedc1.otf"));
    writeFile(deyihei, "font one");
    writeFile(hashed, "font two, longer");
    // This path does not exist on the test machine, so its font must be reported as missing and
    // the export must still succeed.
    const QString missing = QStringLiteral("C:/Users/someone/AppData/Local/JianyingPro/Fonts/听露体.otf");
    const auto content = [](const QString &file) {
        // A material's content is a JSON document stored as a string; its one style points its
        // font at the given file.
        return jsonString(R"({"text":"字","styles":[{"range":[0,1],"size":8,"font":{"path":")" + file.toUtf8() + R"("}}]})");
    };
    const auto material = [&](const char *id, const QString &file) {
        return R"({"id":")" + QByteArray(id) + R"(","type":"text","content":)" + content(file) + "}";
    };
    // Two texts in one font, one in a font this computer lacks, one in the editor's own.
    const QByteArray draft = draftOf(
        {kVideoTrack, trackJson("text", {segmentJson("a", "0"), segmentJson("b", "1000000"), segmentJson("c", "2000000"),
                                         segmentJson("d", "3000000"), segmentJson("e", "4000000")})},
        {material("a", deyihei), material("b", missing), material("c", deyihei), material("d", hashed),
         material("e", QStringLiteral("C:/CapCut/Apps/Resources/Font/SystemFont/zh-hans.ttf"))});
    writeDraft(path(QStringLiteral("草稿")), draft);
    const QString out = path(QStringLiteral("导出"));
    QVERIFY(QDir().mkpath(out));

    // -o sends 字幕.ass into 导出, and the fonts go to that folder's subfolder 字体.
    const CliRun run = runCli({QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--collect-fonts"),
                               QStringLiteral("-o"), out, QStringLiteral("草稿")},
                              m_temp->path());
    QCOMPARE(run.exitCode, 0);
    const QString collected = QDir(out).filePath(QStringLiteral("字体"));
    // Only two files are copied. 得意黑.ttf is used by a and c but copied once, and neither the
    // missing font nor the editor's zh-hans.ttf is copied. QDir::Name order puts the name that
    // starts with a digit first.
    QCOMPARE(QDir(collected).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("75f24c1d9f6930d570b3b7c10a6cedc1.otf"), QStringLiteral("得意黑.ttf")}));
    // The copies hold the same bytes as their sources.
    QCOMPARE(readFile(QDir(collected).filePath(QStringLiteral("得意黑.ttf"))), QByteArray("font one"));
    QCOMPARE(readFile(QDir(collected).filePath(QStringLiteral("75f24c1d9f6930d570b3b7c10a6cedc1.otf"))),
             QByteArray("font two, longer"));
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Paths in the messages use the platform's native separators, so the expected lines convert
    // them too.
    QVERIFY2(lines.contains(QStringLiteral("vellora-cli：已把草稿用到的 2 个字体文件复制到“%1”；在“%2”中这样把字幕烧录进视频：")
                                .arg(QDir::toNativeSeparators(collected), QDir::toNativeSeparators(out))),
             run.err.constData());
    QVERIFY2(lines.contains(QStringLiteral("ffmpeg -i 视频.mp4 -vf \"subtitles=字幕.ass:fontsdir=字体\" 带字幕.mp4")),
             run.err.constData());
    QVERIFY2(lines.contains(QStringLiteral("vellora-cli：这台电脑上没有这些字体文件，没有复制：“%1”")
                                .arg(QDir::toNativeSeparators(missing))),
             run.err.constData());
    // The editor's own font is neither copied nor listed as missing.
    QVERIFY2(!run.err.contains("zh-hans"), run.err.constData());

    // Again, with the copies in place: nothing changes, nothing fails.
    const CliRun again = runCli({QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--collect-fonts"),
                                 QStringLiteral("-o"), out, QStringLiteral("草稿")},
                                m_temp->path());
    QCOMPARE(again.exitCode, 0);
    // Standard error is identical on the second run, so the copies already in 字体 change neither
    // the count of two nor the outcome.
    QCOMPARE(again.err, run.err);
}

QTEST_GUILESS_MAIN(CliOutputTest)
#include "tst_cli_output.moc"
