// vellora-cli's reading and output options, run as users run them.

#include "testsupport.h"
#include "clirun.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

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

private:
    QString path(const QString &name) const { return m_temp->filePath(name); }
    QByteArray fileOrNull(const QString &name) const
    {
        return QFile::exists(path(name)) ? readFile(path(name)) : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_temp;
};

void CliOutputTest::init()
{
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
    const auto crlf = [](QByteArray text) { return text.replace("\r\n", "\n").replace("\n", "\r\n"); };

    QTest::newRow("the two files by default") << QStringList() << srt << none << txt;
    QTest::newRow("WebVTT only") << QStringList{QStringLiteral("--format"), QStringLiteral("vtt")} << none << vtt
                                 << none;
    QTest::newRow("all three, named in any case")
        << QStringList{QStringLiteral("--format"), QStringLiteral("TXT"), QStringLiteral("--format"),
                       QStringLiteral("vtt"), QStringLiteral("--format=srt")}
        << srt << vtt << txt;
    QTest::newRow("byte-order mark") << QStringList{QStringLiteral("--bom")} << bom + srt << none << bom + txt;
    QTest::newRow("CR LF") << QStringList{QStringLiteral("--crlf"), QStringLiteral("--format"), QStringLiteral("vtt")}
                           << none << crlf(vtt) << none;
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

    const CliRun run = runCli(options + QStringList{QStringLiteral("草稿")}, m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Standard output is the SRT blocks with plain line feeds, whatever the files.
    QCOMPARE(run.out, kTwoSubtitleBlocks);
    QCOMPARE(fileOrNull(QStringLiteral("字幕.srt")), srt);
    QCOMPARE(fileOrNull(QStringLiteral("字幕.vtt")), vtt);
    QCOMPARE(fileOrNull(QStringLiteral("文本.txt")), txt);
}

void CliOutputTest::compatReadsWhatTheWindowsRulesRefuse()
{
    // A newer draft: draft_info.json only, the subtitles on the first track, past a day.
    QDir().mkpath(path(QStringLiteral("新版草稿")));
    writeFile(path(QStringLiteral("新版草稿/draft_info.json")),
              R"({"materials":{"texts":[{"id":"b","content":"第二天"},{"id":"a","content":"第一天"}]},)"
              R"("tracks":[{"type":"text","segments":[)"
              R"({"material_id":"a","target_timerange":{"start":0,"duration":1000000}},)"
              R"({"material_id":"b","target_timerange":{"start":86400000000,"duration":1500000}}]}]})");

    const CliRun compat = runCli({QStringLiteral("--compat"), QStringLiteral("--format"), QStringLiteral("vtt"),
                                  QStringLiteral("新版草稿")},
                                 m_temp->path());

    QCOMPARE(compat.exitCode, 0);
    QCOMPARE(compat.out, QByteArray("1\n00:00:00,000 --> 00:00:01,000\n第一天\n\n"
                                    "2\n24:00:00,000 --> 24:00:01,500\n第二天\n\n"));
    QCOMPARE(readFile(path(QStringLiteral("字幕.vtt"))),
             platformText("WEBVTT\n\n1\n00:00:00.000 --> 00:00:01.000\n第一天\n\n"
                          "2\n24:00:00.000 --> 24:00:01.500\n第二天\n\n"));

    // The same times under the window's rules keep the 24-hour limit.
    writeDraft(path(QStringLiteral("旧版草稿")), draftJson({{"86400000000", "1"}}, {fontMarkup("第二天")}));
    const CliRun positional = runCli({QStringLiteral("旧版草稿")}, m_temp->path());
    QCOMPARE(positional.exitCode, 1);
    QCOMPARE(positional.err, QByteArray("vellora-cli：暂不支持超过24小时的字幕文件转换\n"));
}

void CliOutputTest::encryptedDrafts_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<bool>("encrypted");

    const QByteArray encrypted = "eyJ2IjoxfQ9aB+c/3Kx0TnWm1FJ2bXVzaWNfZHJhZnRfZW5jcnlwdGVk==\r\n";
    QTest::newRow("encrypted") << QStringList() << encrypted << true;
    QTest::newRow("encrypted, compat") << QStringList{QStringLiteral("--compat")} << encrypted << true;
    QTest::newRow("encrypted, with a byte-order mark") << QStringList() << "\xEF\xBB\xBF" + encrypted << true;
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

    QCOMPARE(run.exitCode, 1);
    const QString message = QString::fromUtf8(run.err);
    QVERIFY2(message.contains(QStringLiteral("draft_content.json")), run.err.constData());
    QCOMPARE(message.contains(QStringLiteral("已被较新版本的剪映加密，无法读取")), encrypted);
    QCOMPARE(message.contains(QStringLiteral("不是有效的 JSON")), !encrypted);
    QVERIFY(QDir(m_temp->path()).entryList(QDir::Files).isEmpty());
}

void CliOutputTest::helpShowsEveryOptionWithAnExample()
{
    const CliRun help = runCli({QStringLiteral("--help")}, m_temp->path());
    QCOMPARE(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    const int examplesAt = text.indexOf(QStringLiteral("示例："));
    QVERIFY(examplesAt > 0);
    const QString options = text.left(examplesAt);
    const QString examples = text.mid(examplesAt);

    for (const char *option : {"--auto", "--draft", "--all", "--list", "--root", "--compat", "--format", "--bom",
                               "--crlf", "-o", "--help", "--version"}) {
        const QRegularExpression documented(QStringLiteral("\\n  (-\\w, )?%1\\b").arg(QRegularExpression::escape(QLatin1String(option))));
        const QRegularExpression example(QStringLiteral("\\n  vellora-cli .*%1( |\\n)").arg(QRegularExpression::escape(QLatin1String(option))));
        QVERIFY2(documented.match(options).hasMatch(), option);
        QVERIFY2(example.match(examples).hasMatch(), option);
    }
    // A plain draft folder has its example too.
    QVERIFY(examples.contains(QStringLiteral("\n  vellora-cli \"D:/")));
}

QTEST_GUILESS_MAIN(CliOutputTest)
#include "tst_cli_output.moc"
