/*
 * Turns the command-line arguments into CliOptions or a single error message. parse_cli_arguments
 * rewrites a bare --check with withCheckValue, lets QCommandLineParser parse the result, and
 * returns at once for help or version. It then fills in the paths and editor, runs usageError for
 * conflicting or empty options, and leaves the export choices to check_choices. Messages name
 * options in the form the user typed them, through asTyped.
 */
#include "clioptions.h"

#include "commandlinefault.h"
#include "pathargument.h"

#include <QCommandLineParser>

namespace {

// Long option names, shared by the option list and every isSet and value lookup, so the two cannot
// drift apart.
const QString kAuto = QStringLiteral("auto");
const QString kDraft = QStringLiteral("draft");
const QString kAll = QStringLiteral("all");
const QString kList = QStringLiteral("list");
const QString kListTracks = QStringLiteral("list-tracks");
const QString kTrack = QStringLiteral("track");
const QString kRoot = QStringLiteral("root");
const QString kEditor = QStringLiteral("editor");
const QString kOutputDir = QStringLiteral("output-dir");
const QString kCompat = QStringLiteral("compat");
const QString kFormat = QStringLiteral("format");
const QString kBom = QStringLiteral("bom");
const QString kCrlf = QStringLiteral("crlf");
const QString kSplitTracks = QStringLiteral("split-tracks");
const QString kBilingual = QStringLiteral("bilingual");
const QString kOffset = QStringLiteral("offset");
const QString kOffsetClip = QStringLiteral("offset-clip");
const QString kStripEndPunctuation = QStringLiteral("strip-end-punctuation");
const QString kMergeDuplicates = QStringLiteral("merge-duplicates");
const QString kCheck = QStringLiteral("check");
const QString kKaraoke = QStringLiteral("karaoke");
const QString kCollectFonts = QStringLiteral("collect-fonts");

// The options that only shape an export's files.
const QStringList kExportOptions{kOutputDir, kCompat, kFormat,       kBom,       kCrlf,
                                 kTrack,     kSplitTracks, kBilingual, kOffset, kOffsetClip, kStripEndPunctuation,
                                 kMergeDuplicates, kCheck, kKaraoke, kCollectFonts};
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// The export's choices as the options give them; the library checks them, so that the window's
// dialog refuses the same values with the same words.
ChoiceTexts choiceTexts(const QCommandLineParser &parser)
{
    ChoiceTexts texts;
    texts.formats = parser.values(kFormat);
    texts.byLinks = parser.isSet(kCompat);
    texts.tracks = parser.values(kTrack);
    texts.bilingual = parser.values(kBilingual);
    texts.splitTracks = parser.isSet(kSplitTracks);
    texts.offset = parser.value(kOffset);
    texts.offsetClip = parser.isSet(kOffsetClip);
    texts.stripEndPunctuation = parser.isSet(kStripEndPunctuation);
    texts.mergeDuplicates = parser.isSet(kMergeDuplicates);
    texts.check = parser.isSet(kCheck);
    texts.checkProfile = parser.value(kCheck);
    texts.karaoke = parser.isSet(kKaraoke);
    texts.bom = parser.isSet(kBom);
    texts.crlf = parser.isSet(kCrlf);
    return texts;
}

// --check takes its profile only when one follows ("--check zh"); alone it checks by the text's
// own language. The parser knows no optional values, so the bare option gets an empty one.
QStringList withCheckValue(const QStringList &arguments)
{
    QStringList given;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Every other argument passes through unchanged; after "--" the rest are positional, so
        // they are copied without looking for --check.
        if (argument != QLatin1String("--check") && argument != QLatin1String("-check")) {
            given.append(argument);
            if (argument == QLatin1String("--"))
                given += arguments.mid(i + 1);
            if (argument == QLatin1String("--"))
                break;
            continue;
        }
        const QString next = arguments.value(i + 1);
        // Only zh, en or shorts, in any case, is taken as the profile, so "--check draftdir"
        // leaves draftdir a positional folder. Example: ["--check", "EN", "x"] becomes
        // ["--check=EN", "x"], while ["--check", "x"] becomes ["--check=", "x"]. A written
        // "--check=zh" is not equal to "--check" and passes through above.
        const bool profileFollows = !next.isEmpty() && !next.startsWith(QLatin1Char('-'))
            && QStringList{QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("shorts")}.contains(next, Qt::CaseInsensitive);
        // The empty value marks a bare --check: isSet still sees the option while value() yields
        // an empty profile.
        given.append(QStringLiteral("--check=") + (profileFollows ? next : QString()));
        if (profileFollows)
            ++i;
    }
    return given;
}

// The option `name` as the user wrote it, "-o" or "--output-dir", so that a message names what
// the user sees on the command line; its long form when it is not found.
QString asTyped(const QStringList &arguments, const QString &name)
{
    // Among the names this is called with, output-dir is the one with a short form, so only it has
    // two spellings to look for.
    const QStringList names = name == kOutputDir ? QStringList{QStringLiteral("o"), kOutputDir} : QStringList{name};
    // mid(1) skips the program name; after "--" an argument is a path that only looks like an
    // option.
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        for (const QString &each : names) {
            for (const QString &form : {QStringLiteral("-") + each, QStringLiteral("--") + each}) {
                // Matches "-name", "--name" and either with "=value", since ParseAsLongOptions
                // accepts the single-dash form.
                if (argument == form || argument.startsWith(form + QLatin1Char('=')))
                    return form;
            }
        }
    }
    return QStringLiteral("--") + name;
}

// The first usage error in an otherwise parsed command line, or nothing.
QString usageError(const QStringList &arguments, const QCommandLineParser &parser, const CliOptions &options)
{
    const QStringList positional = parser.positionalArguments();
    const bool named = parser.isSet(kDraft);
    const bool all = parser.isSet(kAll);
    const bool list = parser.isSet(kList);
    // Each way of choosing drafts counts once; several positional folders still count as one
    // source, which the size check below reports.
    const int sources = int(!positional.isEmpty()) + int(options.automatic) + int(named) + int(all) + int(list);

    // First: the arguments a path swallowed would otherwise be reported as missing.
    for (const QString &path : positional + parser.values(kRoot) + parser.values(kOutputDir)) {
        const QString fault = joined_path_fault(path);
        if (!fault.isEmpty())
            return fault;
    }
    // Tested before the count so that --auto with a folder gets this message rather than the
    // general one.
    if (options.automatic && !positional.isEmpty())
        return QStringLiteral("--auto 不能与草稿文件夹同时给出");
    if (sources > 1)
        return QStringLiteral("草稿文件夹、--auto、--draft、--all 和 --list 只能选一个");
    if (sources == 0)
        return QStringLiteral("请给出一个草稿文件夹，或使用 --auto、--draft、--all 或 --list");
    if (positional.size() > 1)
        return QStringLiteral("只能给出一个草稿文件夹");
    if (!positional.isEmpty() && parser.isSet(kRoot))
        return QStringLiteral("--root 只能与 --auto、--draft、--all 或 --list 一起使用");
    if (parser.isSet(kEditor)) {
        if (!positional.isEmpty() || parser.isSet(kListTracks))
            return QStringLiteral("--editor 只能与 --auto、--draft、--all 或 --list 一起使用");
        if (parser.isSet(kRoot))
            return QStringLiteral("--editor 选的是草稿目录，不能与 --root 同时给出");
        // Compared in lower case, so "CapCut" passes; the message quotes the value as it was
        // typed.
        const QString editor = parser.value(kEditor).toLower();
        if (editor != QLatin1String("jianying") && editor != QLatin1String("capcut"))
            return QStringLiteral("--editor 的值“%1”不对：只能是 jianying（剪映）或 capcut").arg(parser.value(kEditor));
    }
    if (list) {
        // --list-tracks is added because it has no use with --list either.
        for (const QString &option : kExportOptions + QStringList{kListTracks}) {
            if (parser.isSet(option))
                return QStringLiteral("--list 只列出草稿，不能与 %1 一起使用").arg(asTyped(arguments, option));
        }
    }
    if (parser.isSet(kListTracks)) {
        if (all)
            return QStringLiteral("--list-tracks 列出一个草稿的文字轨道，不能与 --all 一起使用");
        for (const QString &option : kExportOptions) {
            if (parser.isSet(option))
                return QStringLiteral("--list-tracks 只列出文字轨道，不能与 %1 一起使用").arg(asTyped(arguments, option));
        }
    }
    // Two offsets might be meant to add up or the second to win; neither is safe to guess.
    if (parser.values(kOffset).size() > 1)
        return QStringLiteral("--offset 只能给出一次");
    // Batch export needs a folder to put each draft's subfolder in; the single-draft paths do not
    // require -o.
    if (all && !parser.isSet(kOutputDir))
        return QStringLiteral("--all 需要用 -o 指定输出文件夹，每个草稿写入其中的一个子文件夹");
    // The option was given but its value, after path_argument, is empty.
    if (parser.isSet(kOutputDir) && options.outputDir.isEmpty())
        return QStringLiteral("输出文件夹不能为空");
    if (parser.isSet(kRoot) && options.draftsRoot.isEmpty())
        return QStringLiteral("草稿根目录不能为空");
    if (named && options.draftName.isEmpty())
        return QStringLiteral("草稿名称不能为空");
    return QString();
}

} // namespace

CliParseResult parse_cli_arguments(const QStringList &arguments)
{
    // A value name tells what an option is missing in a usage error; --help is written apart.
    const QList<QCommandLineOption> optionList{
        {kAuto, QString()},
        {kDraft, QString(), QStringLiteral("草稿名称")},
        {kAll, QString()},
        {kList, QString()},
        {kListTracks, QString()},
        {kTrack, QString(), QStringLiteral("轨道编号")},
        {kRoot, QString(), QStringLiteral("草稿根目录")},
        {kEditor, QString(), QStringLiteral("剪辑软件")},
        {{QStringLiteral("o"), kOutputDir}, QString(), QStringLiteral("输出文件夹")},
        {kCompat, QString()},
        {kFormat, QString(), QStringLiteral("格式")},
        {kBom, QString()},
        {kCrlf, QString()},
        {kSplitTracks, QString()},
        {kBilingual, QString(), QStringLiteral("两个轨道编号")},
        {kOffset, QString(), QStringLiteral("时间")},
        {kOffsetClip, QString()},
        {kStripEndPunctuation, QString()},
        {kMergeDuplicates, QString()},
        {kCheck, QString(), QStringLiteral("检查标准")},
        {kKaraoke, QString()},
        {kCollectFonts, QString()},
        {{QStringLiteral("h"), kHelp}, QString()},
        {{QStringLiteral("v"), kVersion}, QString()},
    };
    QCommandLineParser parser;
    // Lets "-output-dir" and "-check" be read as long options instead of clusters of one-letter
    // ones.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(optionList);

    CliParseResult result;
    // The rewritten list is parsed, but a parse error is described from the arguments as the user
    // gave them.
    if (!parser.parse(withCheckValue(arguments))) {
        result.error = command_line_fault(arguments, optionList);
        return result;
    }

    CliOptions options;
    // Help and version return before any other check, so "-h" among conflicting options still
    // shows the help.
    if (parser.isSet(kHelp)) {
        options.action = CliOptions::Action::Help;
        result.options = options;
        return result;
    }
    if (parser.isSet(kVersion)) {
        options.action = CliOptions::Action::Version;
        result.options = options;
        return result;
    }

    options.automatic = parser.isSet(kAuto);
    options.draftName = parser.value(kDraft);
    // Paths are converted before usageError runs, so its emptiness checks see the converted
    // values.
    options.draftsRoot = path_argument(parser.value(kRoot));
    if (parser.isSet(kEditor))
        options.editor = parser.value(kEditor).toLower() == QLatin1String("capcut") ? Editor::CapCut : Editor::Jianying;
    options.outputDir = path_argument(parser.value(kOutputDir));

    result.error = usageError(arguments, parser, options);
    if (!result.error.isEmpty())
        return result;
    // Reached only when no usage error was found; check_choices then reports the first bad export
    // value.
    const CheckedChoices checked = check_choices(choiceTexts(parser));
    if (checked.problem) {
        result.error = checked.problem->message;
        return result;
    }
    options.choices = checked.choices;
    options.collectFonts = parser.isSet(kCollectFonts);
    // The fonts are those 字幕.ass names; no other file says which to use.
    if (options.collectFonts && !options.choices.styled()) {
        result.error = QStringLiteral("%1 复制的是“字幕.ass”用到的字体：请同时给出 --format ass")
                           .arg(asTyped(arguments, kCollectFonts));
        return result;
    }

    // With none of these set the action stays the CliOptions default; usageError has already
    // refused --all, --list and --list-tracks in pairs.
    if (parser.isSet(kAll))
        options.action = CliOptions::Action::ExportAll;
    else if (parser.isSet(kList))
        options.action = CliOptions::Action::List;
    else if (parser.isSet(kListTracks))
        options.action = CliOptions::Action::ListTracks;
    // The positional folder is taken only when neither --auto nor --draft chose the draft;
    // usageError has already limited it to one.
    if (!options.automatic && !parser.isSet(kDraft) && !parser.positionalArguments().isEmpty())
        options.draftFolder = path_argument(parser.positionalArguments().first());
    result.options = options;
    return result;
}
