/*
 * Runs hq_srt end to end: a draft_content.json from writeDraft becomes the entries it returns and
 * the files 文本.txt and 字幕.srt. Those files go into the current folder or into a folder given as
 * the second argument. Data rows match draft JSON against the expected text and subtitle bytes, or
 * against part of a failure message, and failures must leave the old outputs as they were. init
 * makes a fresh WorkingFolder per test and cleanup releases it, and draftFolder places drafts
 * under 草稿 inside it, with a space in the default name.
 */
#include "draftextraction.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

class HqSrtTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesBothFilesAndReturnsEntries();
    void emptyDraftGivesEmptyFiles();
    void outputs_data();
    void outputs();
    void failures_data();
    void failures();
    void nothingAtPathGivesNoList_data();
    void nothingAtPathGivesNoList();
    void unreadableDraftFile_data();
    void unreadableDraftFile();
    void subtitleFileBlockedByAFolder();
    void writesIntoAGivenFolder();

private:
    QString draftFolder(const QString &name = QStringLiteral("我的 草稿")) const;

    std::unique_ptr<WorkingFolder> m_folder;
};

void HqSrtTest::init()
{
    m_folder = std::make_unique<WorkingFolder>();
    QVERIFY(m_folder->isValid());
}

void HqSrtTest::cleanup()
{
    m_folder.reset();
}

QString HqSrtTest::draftFolder(const QString &name) const
{
    return m_folder->filePath(QStringLiteral("草稿/") + name);
}

void HqSrtTest::writesBothFilesAndReturnsEntries()
{
    writeOldOutputs();
    const QString folder = writeDraft(draftFolder(), twoSubtitleDraft());

    // Holds one SRT block per subtitle, numbered from 1 and ending in a blank line.
    const std::optional<QStringList> entries = hq_srt(folder);

    QVERIFY(entries.has_value());
    QCOMPARE(*entries, QStringList({QStringLiteral("1\n00:00:00,000 --> 00:00:02,500\n你好\n\n"),
                                    QStringLiteral("2\n00:00:03,000 --> 00:00:04,000\n猫 & 狗\n\n")}));
    // One line per text, in the bytes platformText gives for this platform.
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText("你好\n猫 & 狗\n"));
    // The subtitle file is exactly the entries joined together.
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), platformText(entries->join(QString()).toUtf8()));
    // The working folder gets the files, the draft folder stays as the editor left it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("draft_content.json")});
    // No temporary files are left beside the outputs.
    QCOMPARE(QDir().entryList(QDir::Files, QDir::Name), QStringList({QStringLiteral("字幕.srt"), QStringLiteral("文本.txt")}));
}

void HqSrtTest::emptyDraftGivesEmptyFiles()
{
    writeOldOutputs();
    // No segments and no texts: the entries are empty and both files are written empty over the
    // old ones.
    const std::optional<QStringList> entries = hq_srt(writeDraft(draftFolder(), draftJson({}, {})));
    QVERIFY(entries.has_value());
    QVERIFY(entries->isEmpty());
    QCOMPARE(readFile(QStringLiteral("文本.txt")), QByteArray());
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), QByteArray());
}

void HqSrtTest::outputs_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("subtitles");

    // The first track is ignored even though its type is text and it has a segment at 7 s. The
    // second track's segment lasting 1000 ends at 00:00:00,001, so times are in microseconds.
    QTest::newRow("only the second track counts")
        << QByteArray(R"({"materials":{"texts":[{"content":"<font>甲</font>"}]},"tracks":[)"
                      R"({"type":"text","segments":[{"target_timerange":{"start":7000000,"duration":1000000}}]},)"
                      R"({"segments":[{"target_timerange":{"start":0,"duration":1000}}]}]})")
        << QByteArray("甲\n") << QByteArray("1\n00:00:00,000 --> 00:00:00,001\n甲\n\n");
    // Three texts for two segments: all three go to the text file, only the first two become
    // subtitles.
    QTest::newRow("extra texts go to the text file only")
        << draftJson({{"0", "1000000"}, {"1000000", "1000000"}}, {fontMarkup("一"), fontMarkup("二"), fontMarkup("三")})
        << QByteArray("一\n二\n三\n")
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n一\n\n2\n00:00:01,000 --> 00:00:02,000\n二\n\n");
    // Start and duration are added before cutting to milliseconds: 999.6 + 0.6 = 1000.2 µs ends at
    // 1 ms, where cutting each first would give 999 + 0 and end at 0 ms. The second ends at
    // 1999999.9 µs, cut to 1999 ms.
    QTest::newRow("fractions cut after the addition")
        << draftJson({{"999.6", "0.6"}, {"-0", "1999999.9"}}, {fontMarkup("a"), fontMarkup("b")})
        << QByteArray("a\nb\n")
        << QByteArray("1\n00:00:00,000 --> 00:00:00,001\na\n\n2\n00:00:00,000 --> 00:00:01,999\nb\n\n");
    // The &amp; reference in the markup is written as a plain &.
    QTest::newRow("ampersand reference") << draftJson({{"0", "1000000"}}, {fontMarkup("猫 &amp; 狗")})
                                         << QByteArray("猫 & 狗\n")
                                         << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n猫 & 狗\n\n");
    QTest::newRow("line break inside a text")
        << draftJson({{"0", "1000000"}}, {fontMarkup("上句\n下句")}) << QByteArray("上句\n下句\n")
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n上句\n下句\n\n");
    // Content that is a JSON object yields its text member.
    QTest::newRow("JSON content of newer editors")
        << draftJson({{"0", "1000000"}}, {R"({"styles":[],"text":"新版"})"}) << QByteArray("新版\n")
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n新版\n\n");
    // A UTF-8 byte-order mark before the JSON is skipped.
    QTest::newRow("byte-order mark skipped")
        << QByteArray("\xEF\xBB\xBF") + draftJson({{"0", "1000000"}}, {fontMarkup("记事本")}) << QByteArray("记事本\n")
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n记事本\n\n");
    // 86399000000 µs is 86399 s, 23:59:59; adding 999999 µs ends at 23:59:59,999, the last
    // millisecond below 24 hours.
    QTest::newRow("last moment of the day")
        << draftJson({{"86399000000", "999999"}}, {fontMarkup("晚安")}) << QByteArray("晚安\n")
        << QByteArray("1\n23:59:59,000 --> 23:59:59,999\n晚安\n\n");
}

void HqSrtTest::outputs()
{
    QFETCH(QByteArray, draft);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, subtitles);

    const std::optional<QStringList> entries = hq_srt(writeDraft(draftFolder(), draft));

    QVERIFY(entries.has_value());
    QCOMPARE(entries->join(QString()).toUtf8(), subtitles);
    QCOMPARE(readFile(QStringLiteral("文本.txt")), platformText(text));
    QCOMPARE(readFile(QStringLiteral("字幕.srt")), platformText(subtitles));
}

void HqSrtTest::failures_data()
{
    QTest::addColumn<QByteArray>("draft");
    // Every failure leaves both files as they were; the message names the fault.
    QTest::addColumn<QString>("messagePart");
    const QString over24 = QStringLiteral("暂不支持超过24小时的字幕文件转换");
    const QByteArray one = fontMarkup("一");

    QTest::newRow("not JSON") << QByteArray("{\"tracks\": [") << QStringLiteral("不是有效的 JSON");
    // Text with no JSON shape at all is reported as encrypted, while the cut-off object above is
    // reported as invalid JSON.
    QTest::newRow("encrypted by a newer editor")
        << QByteArray("aGVsbG8gd29ybGQ9PT09aGVsbG8gd29ybGQ9PT09") << QStringLiteral("已被较新版本的剪映加密，无法读取")
       ;
    QTest::newRow("not UTF-8") << QByteArray("{\"tracks\":\"\xFF\xFE\"}") << QStringLiteral("不是 UTF-8 文本")
                              ;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("文件是空的");
    QTest::newRow("top level not an object") << QByteArray("[]") << QStringLiteral("顶层 不是对象");
    QTest::newRow("no tracks") << QByteArray(R"({"materials":{"texts":[]}})") << QStringLiteral("tracks 不存在")
                              ;
    // A draft needs a second track, since the subtitles come from that one.
    QTest::newRow("one track only") << QByteArray(R"({"tracks":[{"segments":[]}],"materials":{"texts":[]}})")
                                    << QStringLiteral("少于两条轨道");
    QTest::newRow("segments not an array")
        << QByteArray(R"({"tracks":[{},{"segments":{}}],"materials":{"texts":[]}})")
        << QStringLiteral("tracks[1].segments 不是数组");
    // The second segment's start is a string: the message gives the index segments[1] and the
    // subtitle number counted from 1, 第 2 条.
    QTest::newRow("start as a string") << draftJson({{"0", "1"}, {"\"5\"", "1"}}, {one, one})
                                       << QStringLiteral("tracks[1].segments[1].target_timerange.start（第 2 条字幕） 不是数字")
                                      ;
    QTest::newRow("duration missing")
        << QByteArray(R"({"tracks":[{},{"segments":[{"target_timerange":{"start":0}}]}],"materials":{"texts":[]}})")
        << QStringLiteral("target_timerange.duration（第 1 条字幕） 不存在");
    // A negative duration is refused even though start plus duration stays positive.
    QTest::newRow("negative duration") << draftJson({{"5000000", "-1"}}, {one}) << QStringLiteral("是负数")
                                      ;
    // A start of 86400000000 µs is 24 hours, and an end that reaches it, 86399999999 + 1, is
    // refused as well; values beyond 64 bits or of 1e300 get the same message.
    QTest::newRow("start at 24 hours") << draftJson({{"86400000000", "0"}}, {one}) << over24;
    QTest::newRow("end at 24 hours") << draftJson({{"86399999999", "1"}}, {one}) << over24;
    QTest::newRow("beyond 64 bits") << draftJson({{"0", "18446744073709551615"}}, {one}) << over24;
    QTest::newRow("huge fraction") << draftJson({{"1e300", "1e300"}}, {one}) << over24;
    // The third segment starts at 90000000000 µs, 25 hours, so the whole export is refused and the
    // two good subtitles are not written either.
    QTest::newRow("an over-long subtitle after good ones")
        << draftJson({{"0", "1"}, {"1", "1"}, {"90000000000", "1"}}, {one, one, one}) << over24;
    QTest::newRow("texts missing") << QByteArray(R"({"tracks":[{},{"segments":[]}],"materials":{}})")
                                   << QStringLiteral("materials.texts 不存在");
    // Sets content to 1 and moves the real text to a member x; texts are checked even with no
    // segments.
    QTest::newRow("content not a string") << draftJson({}, {one}).replace(R"("content":")", R"("content":1,"x":")")
                                          << QStringLiteral("materials.texts[0].content 不是字符串");
    QTest::newRow("content without font")
        << draftJson({{"0", "1"}, {"1", "1"}}, {one, "<p>无字体</p>"})
        << QStringLiteral("materials.texts[1].content 里没有 font 元素");
    // Fewer texts than segments is refused, unlike extra texts, which are accepted.
    QTest::newRow("fewer texts than segments: nothing written")
        << draftJson({{"0", "1"}, {"1", "1"}, {"2", "1"}}, {fontMarkup("甲"), fontMarkup("乙")})
        << QStringLiteral("第 3 条字幕没有对应的文字：共有 3 条字幕，但 materials.texts 只有 2 个文本素材");
}

void HqSrtTest::failures()
{
    QFETCH(QByteArray, draft);
    QFETCH(QString, messagePart);
    writeOldOutputs();
    const QString folder = writeDraft(draftFolder(), draft);

    const QString message = failureOf([&] { hq_srt(folder); });
    QVERIFY2(message.contains(messagePart), qPrintable(message));
    QVERIFY(oldOutputsKept());
    QCOMPARE(QDir().entryList(QDir::Files).size(), 2); // no temporary file left behind
}

void HqSrtTest::nothingAtPathGivesNoList_data()
{
    QTest::addColumn<bool>("withOldOutputs");
    QTest::addColumn<QString>("path");
    QTest::newRow("missing, no outputs yet") << false << QStringLiteral("不存在的草稿");
    QTest::newRow("missing, outputs kept") << true << QStringLiteral("不存在的草稿");
    QTest::newRow("empty path") << true << QString();
}

void HqSrtTest::nothingAtPathGivesNoList()
{
    QFETCH(bool, withOldOutputs);
    QFETCH(QString, path);
    if (withOldOutputs)
        writeOldOutputs();

    // A missing path or an empty one gives no list rather than a failure; with no old outputs the
    // current folder must end with no entries at all, not even empty files.
    QVERIFY(!hq_srt(path).has_value());

    if (withOldOutputs)
        QVERIFY(oldOutputsKept());
    else
        QVERIFY(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void HqSrtTest::unreadableDraftFile_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("draftFile"); // the one the message names, inside the temporary folder
    QTest::newRow("folder without a draft file")
        << "folder" << QStringLiteral("无法打开草稿文件") << QStringLiteral("草稿/我的 草稿/draft_content.json");
    // The file given stands for its folder even when it holds a draft itself; that folder has none.
    QTest::newRow("path names a file, in a folder without a draft")
        << "file" << QStringLiteral("无法打开草稿文件") << QStringLiteral("草稿/draft_content.json");
    QTest::newRow("draft file is a folder")
        << "nested" << QStringLiteral("是一个文件夹，不是文件") << QStringLiteral("草稿/我的 草稿/draft_content.json");
}

void HqSrtTest::unreadableDraftFile()
{
    QFETCH(QString, layout);
    QFETCH(QString, message);
    QFETCH(QString, draftFile);
    writeOldOutputs();
    const QString path = draftFolder();
    // The draft is written at the path itself, so the path is a file whose folder, 草稿, holds no
    // draft_content.json.
    if (layout == QLatin1String("file")) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, twoSubtitleDraft());
    } else {
        // nested makes draft_content.json a folder inside the draft folder; folder leaves the
        // draft folder empty.
        QVERIFY(QDir().mkpath(layout == QLatin1String("nested") ? path + QStringLiteral("/draft_content.json") : path));
    }

    const QString failure = failureOf([&] { hq_srt(path); });
    QVERIFY2(failure.contains(message), qPrintable(failure));
    // The message names the draft file it tried, with native separators.
    QVERIFY2(failure.contains(QDir::toNativeSeparators(m_folder->filePath(draftFile))), qPrintable(failure));
    QVERIFY(oldOutputsKept());
}

void HqSrtTest::subtitleFileBlockedByAFolder()
{
    // Only the old text file is written; the subtitle file's place is taken by a folder.
    writeFile(QStringLiteral("文本.txt"), kOldText);
    QVERIFY(QDir().mkdir(QStringLiteral("字幕.srt")));
    const QString folder = writeDraft(draftFolder(), twoSubtitleDraft());

    const QString message = failureOf([&] { hq_srt(folder); });
    QVERIFY2(message.contains(QStringLiteral("字幕.srt")), qPrintable(message));
    // Both files stay as they were: never a new "文本.txt" beside an old "字幕.srt".
    QCOMPARE(readFile(QStringLiteral("文本.txt")), kOldText);
    // The blocking folder is left as it was.
    QVERIFY(QFileInfo(QStringLiteral("字幕.srt")).isDir());
}

void HqSrtTest::writesIntoAGivenFolder()
{
    const QString folder = writeDraft(draftFolder(), twoSubtitleDraft());
    const QString output = m_folder->filePath(QStringLiteral("导出"));
    QVERIFY(QDir().mkpath(output));

    // With an output folder given, both files go there.
    QVERIFY(hq_srt(folder, output).has_value());

    QCOMPARE(readFile(QDir(output).filePath(QStringLiteral("文本.txt"))), platformText("你好\n猫 & 狗\n"));
    QVERIFY(QFileInfo::exists(QDir(output).filePath(QStringLiteral("字幕.srt"))));
    // The current folder gets no files; 草稿 and 导出 are folders and are not counted.
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(HqSrtTest)
#include "tst_hqsrt.moc"
