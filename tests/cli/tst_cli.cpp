/*
 * Runs the command-line exporter through runCli on drafts written into a fresh temporary folder.
 * Each test checks the exit code, out, err and the files left behind. The temporary folder is also
 * the working folder handed to runCli, so relative names such as 字幕.srt and -o targets resolve
 * inside it. Data-driven tests pair a _data function that fills a table with a body that fetches
 * one row, and QtTest runs the body once per row. Exit code 0 means an export, 1 a failure to read
 * or write, and 2 a usage error, which is followed by a usage line and leaves the folder empty.
 */
#include "testsupport.h"
#include "userprofile.h"
#include "clirun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// A literal pasted after VELLORA_EXAMPLES_DIR, so that macro has to expand to a string literal.
// Rows both read from this draft and, in one failure row, aim -o at a file inside it.
const QString kSample = QStringLiteral(VELLORA_EXAMPLES_DIR "/JianyingPro Drafts/旅行Vlog示例");

} // namespace

class CliTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void manualExportPrintsTheSubtitles();
    void automaticExportThroughTheIndex();
    void automaticExportFindsEitherEditor_data();
    void automaticExportFindsEitherEditor();
    void readingByLinksIsTold_data();
    void readingByLinksIsTold();
    void failuresSayWhyOnOneLine_data();
    void failuresSayWhyOnOneLine();
    void usageErrors_data();
    void usageErrors();
    void pastedWindowsPaths_data();
    void pastedWindowsPaths();
    void helpAndVersion();

private:
    // Replaced by init before every row, so no row sees another's files. Replacing it removes the
    // previous folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_temp;
};

// QtTest calls init before each test function and again before each of its data rows, so every row
// starts in an empty folder.
void CliTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
}

// The sample has ten cues, the first at 0.5 s and the last numbered 10.
void CliTest::manualExportPrintsTheSubtitles()
{
    const CliRun run = runCli({kSample}, m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // Only the two ends are pinned. The cues between them come from the sample as it stands.
    QVERIFY(run.out.startsWith("1\n00:00:00,500 --> 00:00:02,300\n大家好，欢迎来到我的频道\n\n2\n"));
    QVERIFY(run.out.endsWith("\n10\n00:00:26,600 --> 00:00:29,600\n记得点赞、关注哦！\n\n"));
    // With no -o, the files land in the working folder, m_temp's path, and the SRT file holds what
    // was printed.
    QCOMPARE(readFile(m_temp->filePath(QStringLiteral("字幕.srt"))), platformText(run.out));
    // Ten newlines in the text file, one for each of the ten cues the SRT numbers.
    QCOMPARE(readFile(m_temp->filePath(QStringLiteral("文本.txt"))).count('\n'), 10);

    // -o puts the files elsewhere and prints the same.
    QVERIFY(QDir(m_temp->path()).mkdir(QStringLiteral("导出 文件")));
    // A relative -o is taken against the working folder. The blank in 导出 文件 checks that a name
    // with a space arrives as one argument.
    const CliRun elsewhere = runCli({QStringLiteral("-o"), QStringLiteral("导出 文件"), kSample}, m_temp->path());
    QCOMPARE(elsewhere.exitCode, 0);
    QCOMPARE(elsewhere.out, run.out);
    QCOMPARE(readFile(m_temp->filePath(QStringLiteral("导出 文件/字幕.srt"))), platformText(run.out));
}

void CliTest::automaticExportFindsEitherEditor_data()
{
    QTest::addColumn<QStringList>("editors"); // whose drafts roots exist, each with a draft named after it
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("used");        // the subtitle exported, or a part of the message

    // Each editor's name is also the subtitle written into its draft, so the exported text shows
    // which root was read.
    const QStringList both{QStringLiteral("JianyingPro"), QStringLiteral("CapCut")};
    QTest::newRow("JianyingPro's first") << both << QStringList() << QStringLiteral("JianyingPro");
    QTest::newRow("CapCut's when it is the only one") << QStringList{QStringLiteral("CapCut")} << QStringList()
                                                      << QStringLiteral("CapCut");
    QTest::newRow("--editor capcut") << both << QStringList{QStringLiteral("--editor"), QStringLiteral("capcut")}
                                     << QStringLiteral("CapCut");
    // A used value starting with 未找到 marks a refusal. The body then checks err against it instead
    // of checking an export.
    QTest::newRow("neither") << QStringList() << QStringList()
                             << QStringLiteral("未找到剪映的草稿目录“C:/Users/");
    // --editor forbids falling back: CapCut is asked for and missing even though JianyingPro's
    // root exists.
    QTest::newRow("--editor names one that is missing")
        << QStringList{QStringLiteral("JianyingPro")} << QStringList{QStringLiteral("--editor"), QStringLiteral("CapCut")}
        << QStringLiteral("未找到CapCut的草稿目录“C:/Users/");
}

// The drafts roots are where the editors keep them for the user running the tests; on Linux
// "C:/Users/…" is a folder inside the working folder, so the test makes them there.
void CliTest::automaticExportFindsEitherEditor()
{
    QFETCH(QStringList, editors);
    QFETCH(QStringList, options);
    QFETCH(QString, used);
    // QSKIP marks the row as skipped, not failed, where this path is absolute.
    if (!QDir::isRelativePath(QStringLiteral("C:/Users")))
        QSKIP("on Windows the editors' drafts roots are the real user's");
    // Every root contains the login name, so without one the paths cannot be built and the row
    // fails here.
    const std::optional<QString> login = current_login_name();
    QVERIFY(login);
    const auto rootOf = [&](const QString &editor) {
        return m_temp->filePath(QStringLiteral("C:/Users/%1/AppData/Local/%2/User Data/Projects/com.lveditor.draft")
                                    .arg(*login, editor));
    };
    // Each listed editor gets one draft and an index naming it. An editor not in the row gets
    // neither, so its root does not exist.
    for (const QString &editor : editors) {
        const QString draft = writeDraft(rootOf(editor) + QStringLiteral("/草稿"), draftJson({{"0", "1000000"}}, {fontMarkup(editor.toUtf8())}));
        writeFile(rootOf(editor) + QStringLiteral("/root_meta_info.json"), indexJson({{QByteArray(), draft, QByteArray()}}));
    }

    // The row's options follow --auto, so an empty list leaves the choice of editor to which roots
    // exist.
    const CliRun run = runCli(QStringList{QStringLiteral("--auto")} + options, m_temp->path());

    const QString err = QString::fromUtf8(run.err);
    if (used.startsWith(QStringLiteral("未找到"))) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(err.startsWith(QStringLiteral("vellora-cli：") + used), qPrintable(err));
        // The message also names CapCut as missing only when no --editor was given, that is when
        // both roots were tried.
        QCOMPARE(err.contains(QStringLiteral("也未找到CapCut")), options.isEmpty());
        return;
    }
    QCOMPARE(run.exitCode, 0);
    // 1000000 in the draft prints as 00:00:01,000, just as 1500000 prints as 00:00:01,500 in
    // automaticExportThroughTheIndex. The root's editor is named 剪映 in the message for
    // JianyingPro, and CapCut by its own name.
    QCOMPARE(run.out, QStringLiteral("1\n00:00:00,000 --> 00:00:01,000\n%1\n\n").arg(used).toUtf8());
    // Which editor's drafts were read is said, not guessed.
    QVERIFY2(err.startsWith(QStringLiteral("vellora-cli：使用%1的草稿目录")
                                .arg(used == QLatin1String("CapCut") ? used : QStringLiteral("剪映"))),
             qPrintable(err));
}

// Each row gives a draft, the arguments placed before its folder, the expected out and the exact
// non-empty lines of err.
void CliTest::readingByLinksIsTold_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QStringList>("errLines");

    // A video track leads every draftOf row, so the track examined is tracks[1], which the message
    // names.
    const QByteArray video = trackJson("video", {segmentJson("V", "0")});
    const QString byLinks = QStringLiteral("vellora-cli：按字幕与文本素材的关联读取了草稿，因为第二条轨道（tracks[1]）的类型是“audio”，不是字幕轨道");
    // Reading by links still finds the text track in third place, so its one cue is exported.
    QTest::newRow("second track is no text track")
        << draftOf({video, trackJson("audio", {segmentJson("M", "0")}), trackJson("text", {segmentJson("A", "0")})},
                   {materialJson("A", fontMarkup("[字幕]"))})
        << QStringList() << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n字幕\n\n") << QStringList{byLinks};
    // Nothing is exported, so out is empty and err gives both the reason for reading by links and
    // the note on empty files.
    QTest::newRow("no text track at all")
        << draftOf({video, trackJson("audio", {segmentJson("M", "0")})}, {}) << QStringList() << QByteArray()
        << QStringList{byLinks, QStringLiteral("vellora-cli：草稿中没有字幕，写出的两个文件是空的")};
    // Without the track mismatch, only the note on empty files is printed.
    QTest::newRow("by position, no subtitle and no text")
        << draftJson({}, {}) << QStringList() << QByteArray()
        << QStringList{QStringLiteral("vellora-cli：草稿中没有字幕，写出的两个文件是空的")};
    // Three formats are chosen, so the note counts three files where the default run counts two.
    QTest::newRow("three empty files, counted in words")
        << draftJson({}, {}) << QStringList{QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--format"),
                                            QStringLiteral("srt"), QStringLiteral("--format"), QStringLiteral("vtt")}
        << QByteArray() << QStringList{QStringLiteral("vellora-cli：草稿中没有字幕，写出的三个文件是空的")};
    // Choices about tracks change what is read as much as the draft can, and are told alike.
    const QByteArray twoTracks = draftOf({video, trackJson("text", {segmentJson("A", "0")}), trackJson("text", {segmentJson("B", "0")})},
                                         {materialJson("A", "甲"), materialJson("B", "乙")});
    // Choosing ASS makes both text tracks be read, so SRT carries both cues, 甲 then 乙.
    QTest::newRow("ASS needs the tracks")
        << twoTracks << QStringList{QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--format"), QStringLiteral("srt")}
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n甲\n\n2\n00:00:00,000 --> 00:00:01,000\n乙\n\n")
        << QStringList{QStringLiteral("vellora-cli：按字幕与文本素材的关联读取了草稿，因为字幕.ass 要用每条文字轨道的样式")};
    // --track counts the video track as 1, so 3 is the second text track and only 乙 is exported.
    QTest::newRow("a chosen track")
        << twoTracks << QStringList{QStringLiteral("--track"), QStringLiteral("3")}
        << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n乙\n\n")
        << QStringList{QStringLiteral("vellora-cli：按字幕与文本素材的关联读取了草稿，因为选了要导出的轨道")};
    // The reading is asked for by --compat, so no reason is printed and err stays empty.
    QTest::newRow("asked for: nothing to explain")
        << draftOf({video, trackJson("text", {segmentJson("A", "0")})}, {materialJson("A", "字幕")})
        << QStringList{QStringLiteral("--compat")} << QByteArray("1\n00:00:00,000 --> 00:00:01,000\n字幕\n\n")
        << QStringList();
}

void CliTest::readingByLinksIsTold()
{
    QFETCH(QByteArray, draft);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QStringList, errLines);
    // The draft goes under m_temp, next to where the outputs land.
    const QString folder = writeDraft(m_temp->filePath(QStringLiteral("草稿")), draft);

    // The folder comes last, after the row's arguments.
    const CliRun run = runCli(arguments << folder, m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
    // SkipEmptyParts drops the piece after the final newline, so an empty errLines means err
    // printed no line at all.
    QCOMPARE(QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts), errLines);
    // In every row the SRT file holds what was printed, in platformText's form.
    QCOMPARE(readFile(m_temp->filePath(QStringLiteral("字幕.srt"))), platformText(out));
}

// The draft lies outside the root; the index reaches it by its path.
void CliTest::automaticExportThroughTheIndex()
{
    const QString draft = writeDraft(m_temp->filePath(QStringLiteral("草稿/第一个")),
                                     draftJson({{"0", "1500000"}}, {fontMarkup("自动")}));
    const QString root = m_temp->filePath(QStringLiteral("Drafts Root"));
    QVERIFY(QDir().mkpath(root));
    writeFile(root + QStringLiteral("/root_meta_info.json"),
              indexJson({{QByteArray(), draft, QByteArray()}}));

    // --root names the drafts root directly instead of an editor's default location.
    const CliRun run = runCli({QStringLiteral("--auto"), QStringLiteral("--root"), root}, m_temp->path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("1\n00:00:00,000 --> 00:00:01,500\n自动\n\n"));
    QCOMPARE(readFile(m_temp->filePath(QStringLiteral("文本.txt"))), platformText("自动\n"));
}

// Each row gives the arguments and a piece of the single error line.
void CliTest::failuresSayWhyOnOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing draft folder") << QStringList{QStringLiteral("没有这个草稿")}
                                          << QStringLiteral("草稿文件夹“没有这个草稿”不存在");
    QTest::newRow("missing drafts root") << QStringList{QStringLiteral("--auto"), QStringLiteral("--root"),
                                                        QStringLiteral("没有这个目录")}
                                         << QStringLiteral("未找到剪映草稿目录");
    // "." is the working folder itself, which holds no draft file.
    QTest::newRow("folder without a draft") << QStringList{QStringLiteral(".")} << QStringLiteral("无法打开草稿文件");
    QTest::newRow("missing output folder")
        << QStringList{QStringLiteral("-o"), QStringLiteral("没有这个文件夹"), kSample}
        << QStringLiteral("输出文件夹“没有这个文件夹”不存在");
    // Matched from the file's name on, since the path before it depends on where the sources are.
    QTest::newRow("output folder that is a file")
        << QStringList{QStringLiteral("-o"), kSample + QStringLiteral("/draft_content.json"), kSample}
        << QStringLiteral("draft_content.json”是一个文件，不是文件夹");
    // A name in another encoding than the system's arrives with its characters replaced.
    QTest::newRow("a folder name the system's encoding cannot give")
        << QStringList{QStringLiteral("旅行\uFFFD\uFFFD草稿")}
        << QStringLiteral("草稿文件夹“旅行\uFFFD\uFFFD草稿”找不到：路径中有系统编码无法表示的字符");
}

// Every row here fails after parsing succeeded, so the exit code is 1, not the 2 of usageErrors.
void CliTest::failuresSayWhyOnOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const CliRun run = runCli(arguments, m_temp->path());

    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    // Exactly one newline: a failure is a single line, with no usage text after it.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A failure leaves no SRT behind in the working folder.
    QVERIFY(!QFile::exists(m_temp->filePath(QStringLiteral("字幕.srt"))));
}

void CliTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the whole first line, after the program's name

    // Converts UTF-8 literals into a QStringList, which keeps the many Chinese rows short.
    const auto args = [](std::initializer_list<const char *> words) {
        QStringList list;
        for (const char *word : words)
            list << QString::fromUtf8(word);
        return list;
    };
    // What the command-line parser itself refuses: in Chinese, naming the option as written.
    QTest::newRow("unknown option") << args({"--fast", "a"}) << "没有“--fast”这个选项";
    // With -x=3 the message names only -x, the part before the =.
    QTest::newRow("unknown option, one dash and a value") << args({"a", "-x=3"}) << "没有“-x”这个选项";
    QTest::newRow("drafts root missing its value") << args({"--auto", "--root"}) << "--root 后面缺少草稿根目录";
    QTest::newRow("output folder missing its value") << args({"a", "-o"}) << "-o 后面缺少输出文件夹";
    QTest::newRow("format missing its value") << args({"草稿", "--format"}) << "--format 后面缺少格式";
    // The option takes no value, so the message quotes it as written, including the value.
    QTest::newRow("a value for an option without one")
        << args({"--auto=是"}) << "--auto 不带值，不能写成“--auto=是”";
    // What the options say together.
    QTest::newRow("nothing") << QStringList() << "请给出一个草稿文件夹，或使用 --auto、--draft、--all 或 --list";
    QTest::newRow("two folders") << args({"a", "b"}) << "只能给出一个草稿文件夹";
    QTest::newRow("auto with a folder") << args({"--auto", "a"}) << "--auto 不能与草稿文件夹同时给出";
    QTest::newRow("--auto and --draft") << args({"--auto", "--draft", "x"})
                                        << "草稿文件夹、--auto、--draft、--all 和 --list 只能选一个";
    QTest::newRow("--draft and a folder") << args({"--draft", "x", "草稿"})
                                          << "草稿文件夹、--auto、--draft、--all 和 --list 只能选一个";
    QTest::newRow("--all and --list") << args({"--all", "--list", "-o", "."})
                                      << "草稿文件夹、--auto、--draft、--all 和 --list 只能选一个";
    QTest::newRow("root with a folder") << args({"--root", "r", "a"})
                                        << "--root 只能与 --auto、--draft、--all 或 --list 一起使用";
    // An empty value after --root is refused as empty, not taken as missing.
    QTest::newRow("empty drafts root") << QStringList{QStringLiteral("--auto"), QStringLiteral("--root"), QString()}
                                       << "草稿根目录不能为空";
    QTest::newRow("empty draft name") << QStringList{QStringLiteral("--draft"), QString()} << "草稿名称不能为空";
    QTest::newRow("--all without an output folder")
        << args({"--all"}) << "--all 需要用 -o 指定输出文件夹，每个草稿写入其中的一个子文件夹";
    QTest::newRow("--list with an output folder") << args({"--list", "-o", "."}) << "--list 只列出草稿，不能与 -o 一起使用";
    QTest::newRow("--list with an output folder, long and with =")
        << args({"--list", "--output-dir=."}) << "--list 只列出草稿，不能与 --output-dir 一起使用";
    QTest::newRow("--list with --compat") << args({"--list", "--compat"}) << "--list 只列出草稿，不能与 --compat 一起使用";
    QTest::newRow("--list with --format") << args({"--list", "--format", "srt"}) << "--list 只列出草稿，不能与 --format 一起使用";
    QTest::newRow("unknown format") << args({"--format", "docx", "草稿"}) << "不支持的格式“docx”：格式只能是 txt、srt、vtt、ass、json 或 lrc";
    QTest::newRow("karaoke without ASS") << args({"--karaoke", "--format", "lrc", "草稿"})
                                         << "逐字卡拉OK效果只能写在“字幕.ass”中：请同时选择这个格式";
    QTest::newRow("fonts without ASS") << args({"--collect-fonts", "草稿"})
                                       << "--collect-fonts 复制的是“字幕.ass”用到的字体：请同时给出 --format ass";
    QTest::newRow("list with fonts") << args({"--list", "--collect-fonts"})
                                     << "--list 只列出草稿，不能与 --collect-fonts 一起使用";
    QTest::newRow("bilingual one track") << args({"--bilingual", "2", "草稿"})
                                         << "双语轨道“2”不是两个轨道编号：请写轨道列表中的两个编号，例如 1,2";
    QTest::newRow("bilingual same track") << args({"--bilingual", "2,2", "草稿"}) << "双语需要两条不同的轨道，“2,2”两次写了同一条";
    QTest::newRow("bilingual outside chosen tracks") << args({"--track", "2", "--bilingual", "2,3", "草稿"})
                                                     << "双语轨道 3 不在选出的轨道中";
    QTest::newRow("offset not a time") << args({"--offset", "1:2", "草稿"})
                                       << "时间偏移“1:2”不是时间：请写秒数（-1.5）、毫秒数（250ms）或 SRT 时间（+00:00:02,000）";
    QTest::newRow("an editor nobody makes") << args({"--auto", "--editor", "premiere"})
                                            << "--editor 的值“premiere”不对：只能是 jianying（剪映）或 capcut";
    QTest::newRow("an editor for a folder") << args({"--editor", "capcut", "草稿"})
                                            << "--editor 只能与 --auto、--draft、--all 或 --list 一起使用";
    QTest::newRow("an editor and a root") << args({"--auto", "--editor", "capcut", "--root", "r"})
                                          << "--editor 选的是草稿目录，不能与 --root 同时给出";
    QTest::newRow("a check profile nobody wrote") << args({"--check=fr", "草稿"})
                                                  << "没有“fr”这个检查标准：只能是 zh、en 或 shorts";
    QTest::newRow("offset twice") << args({"--offset", "1", "--offset", "2", "草稿"}) << "--offset 只能给出一次";
    QTest::newRow("offset-clip alone") << args({"--offset-clip", "草稿"}) << "截掉视频开头之前的部分只能与时间偏移一起使用";
    QTest::newRow("list with an edit") << args({"--list", "--strip-end-punctuation"})
                                       << "--list 只列出草稿，不能与 --strip-end-punctuation 一起使用";
}

// Each row is refused while the arguments are read, before any file is touched.
void CliTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const CliRun run = runCli(arguments, m_temp->path());

    // 2 is the usage-error code.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("vellora-cli：") + message);
    // A usage error needs at least two lines, the message and then the usage line.
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("用法：")), run.err.constData()); // then how to call it
    // A refused call writes nothing at all into the working folder.
    QVERIFY(QDir(m_temp->path()).isEmpty());
}

void CliTest::pastedWindowsPaths_data()
{
    // <DRAFT>, <ROOT> and <OUT> stand for the test's folders, written with the platform's separators.
    QTest::addColumn<QString>("typed"); // after the program's name, at a Windows prompt
    QTest::addColumn<QStringList>("received"); // the arguments Windows makes of it
    QTest::addColumn<QString>("written"); // where 字幕.srt lands; empty: refused
    QTest::addColumn<QString>("message"); // the usage error when refused

    // The message for a path that took in what followed it. %1 is the path as meant, shown first
    // with its stray backslash and quote and then without them.
    const auto joined = [](const char *path) {
        return QStringLiteral("路径 \"%1\\\" 的结尾引号前有反斜杠，Windows 因此把后面的参数也并进了这个路径："
                              "请去掉结尾的反斜杠，写成 \"%1\"")
            .arg(QLatin1String(path));
    };
    const QString exported = QStringLiteral("字幕.srt");
    const QString exportedToOut = QStringLiteral("导出 一/字幕.srt");

    // A backslash before the closing quote keeps the quote in the path.
    QTest::newRow("draft folder as PowerShell completes it")
        << "\"<DRAFT>\\\"" << QStringList{QStringLiteral("<DRAFT>\"")} << exported << QString();
    // Still exported: the stray quote and the blank kept after it do not stop the folder from
    // being found.
    QTest::newRow("draft folder before cmd's >nul, which leaves its blank")
        << "\"<DRAFT>\\\" " << QStringList{QStringLiteral("<DRAFT>\" ")} << exported << QString();
    QTest::newRow("drafts root") << "--auto --root \"<ROOT>\\\""
                                 << QStringList{QStringLiteral("--auto"), QStringLiteral("--root"),
                                                 QStringLiteral("<ROOT>\"")}
                                 << exported << QString();
    QTest::newRow("output folder") << "\"<DRAFT>\" -o \"<OUT>\\\""
                                   << QStringList{QStringLiteral("<DRAFT>"), QStringLiteral("-o"),
                                                   QStringLiteral("<OUT>\"")}
                                   << exportedToOut << QString();
    QTest::newRow("output folder after =")
        << "\"<DRAFT>\" --output-dir=\"<OUT>\\\""
        << QStringList{QStringLiteral("<DRAFT>"), QStringLiteral("--output-dir=<OUT>\"")} << exportedToOut
        << QString();

    // With more after it, the quote opens instead of closing, and the rest joins the path.
    QTest::newRow("draft folder swallowing options")
        << "\"<DRAFT>\\\" --format srt" << QStringList{QStringLiteral("<DRAFT>\" --format srt")} << QString()
        << joined("<DRAFT>");
    // The quote before D: closes the one left open, so the blank in 输出 目录 splits the arguments
    // there. The message still names the draft folder.
    QTest::newRow("draft folder swallowing -o, split at its blank")
        << "\"<DRAFT>\\\" -o \"D:\\输出 目录\\psb\""
        << QStringList{QStringLiteral("<DRAFT>\" -o D:\\输出"), QStringLiteral("目录\\psb")} << QString()
        << joined("<DRAFT>");
    // The whole rest, including -o and its folder, ends up inside the drafts root.
    QTest::newRow("drafts root swallowing -o")
        << "--all --root \"<ROOT>\\\" -o D:\\字幕"
        << QStringList{QStringLiteral("--all"), QStringLiteral("--root"), QStringLiteral("<ROOT>\" -o D:\\字幕")}
        << QString() << joined("<ROOT>");
    // The draft folder's name is taken into the output path, leaving no draft folder argument.
    QTest::newRow("output folder swallowing the draft folder")
        << "-o \"<OUT>\\\" 旅行一" << QStringList{QStringLiteral("-o"), QStringLiteral("<OUT>\" 旅行一")} << QString()
        << joined("<OUT>");
}

// Paths as Windows users paste and complete them, and what a backslash before the closing quote
// does to them.
void CliTest::pastedWindowsPaths()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, received);
    QFETCH(QString, written);
    QFETCH(QString, message);
    // The draft folder's name holds a blank, so a path cut at a blank would miss it.
    const QString draft = writeDraft(m_temp->filePath(QStringLiteral("草稿/旅行 一")), numberedDraft(1, "一"));
    const QString root = m_temp->filePath(QStringLiteral("草稿根目录"));
    QVERIFY(QDir().mkpath(root));
    writeFile(root + QStringLiteral("/root_meta_info.json"), indexJson({{QByteArray(), draft, QByteArray()}}));
    QVERIFY(QDir(m_temp->path()).mkdir(QStringLiteral("导出 一")));
    // Fills in the placeholders with native separators, the way a Windows user would paste the
    // paths.
    const auto placed = [&](QString text) {
        return text.replace(QStringLiteral("<DRAFT>"), QDir::toNativeSeparators(draft))
            .replace(QStringLiteral("<ROOT>"), QDir::toNativeSeparators(root))
            .replace(QStringLiteral("<OUT>"), QDir::toNativeSeparators(m_temp->filePath(QStringLiteral("导出 一"))));
    };
    // Refusal messages quote the path too, so its placeholders are filled in the same way.
    message = placed(message);

#ifdef Q_OS_WIN
    // On Windows the typed line is handed over whole, so the platform's own splitting is
    // exercised. Elsewhere the received column stands in for that splitting.
    const CliRun run = runCliTyped(placed(typed), m_temp->path());
#else
    QStringList arguments;
    for (const QString &argument : qAsConst(received))
        arguments << placed(argument);
    const CliRun run = runCli(arguments, m_temp->path());
#endif

    // An empty message means the row must export.
    if (message.isEmpty()) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(run.out, QByteArray("1\n00:00:00,000 --> 00:00:01,000\n一1\n\n"));
        QVERIFY(QFile::exists(m_temp->filePath(written)));
    } else {
        // A swallowed path is refused as a usage error.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(QString::fromUtf8(run.err).section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("vellora-cli：") + message);
        // The refusal comes before anything is written.
        QVERIFY(!QFile::exists(m_temp->filePath(QStringLiteral("字幕.srt"))));
    }
}

// Checks only that help mentions two options and that the version line starts with the program's
// name, leaving the rest free to change.
void CliTest::helpAndVersion()
{
    const CliRun help = runCli({QStringLiteral("--help")}, m_temp->path());
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--auto") && help.out.contains("--output-dir"));

    const CliRun version = runCli({QStringLiteral("--version")}, m_temp->path());
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.startsWith("vellora-cli "));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication without a GUI and runs every private slot. The moc
// include supplies the meta-object for the Q_OBJECT class declared in this file.
QTEST_GUILESS_MAIN(CliTest)
#include "tst_cli.moc"
