#include "clioptions.h"

#include "commandlinefault.h"
#include "pathargument.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

const QString kAuto = QStringLiteral("auto");
const QString kDraft = QStringLiteral("draft");
const QString kAll = QStringLiteral("all");
const QString kList = QStringLiteral("list");
const QString kListTracks = QStringLiteral("list-tracks");
const QString kTrack = QStringLiteral("track");
const QString kRoot = QStringLiteral("root");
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

// The options that only shape an export's files.
const QStringList kExportOptions{kOutputDir, kCompat, kFormat,       kBom,       kCrlf,
                                 kTrack,     kSplitTracks, kBilingual, kOffset, kOffsetClip, kStripEndPunctuation};
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// Sets the files of `--format` values; returns an error for a value that names no format.
QString chooseFormats(const QStringList &values, ExportChoices &choices)
{
    if (values.isEmpty())
        return QString();
    choices.formats.clear();
    for (const QString &value : values) {
        const SubtitleFormat *format = subtitle_format_named(value);
        if (!format) {
            QStringList names;
            for (const SubtitleFormat &known : subtitle_formats())
                names.append(known.name);
            const QString last = names.takeLast();
            return QStringLiteral("不支持的格式“%1”：--format 只能是 %2 或 %3")
                .arg(value, names.join(QStringLiteral("、")), last);
        }
        if (!choices.formats.contains(format->name))
            choices.formats.append(format->name);
    }
    return QString();
}

// Sets the tracks of `--track` values ("2", "1.8" as --list-tracks prints them); returns an error
// for a value that is no track number.
bool isTrackNumber(const QString &value)
{
    static const QRegularExpression trackNumber(QStringLiteral("^[1-9][0-9]{0,5}(\\.[1-9][0-9]{0,5}){0,8}$"));
    return trackNumber.match(value).hasMatch();
}

QString chooseTracks(const QStringList &values, ExportChoices &choices)
{
    for (const QString &value : values) {
        if (!isTrackNumber(value))
            return QStringLiteral("--track 的值“%1”不是轨道编号：请写 --list-tracks 列出的编号，例如 2 或 1.8").arg(value);
        if (!choices.tracks.contains(value))
            choices.tracks.append(value);
    }
    return QString();
}

// Sets the choices that edit the subtitles: --bilingual, --offset and the rest; returns an error
// for a value they cannot take.
QString chooseEdits(const QCommandLineParser &parser, ExportChoices &choices)
{
    choices.splitTracks = parser.isSet(kSplitTracks);
    choices.stripEndPunctuation = parser.isSet(kStripEndPunctuation);
    if (parser.isSet(kBilingual)) {
        const QString value = parser.value(kBilingual);
        const QStringList numbers = value.split(QLatin1Char(','));
        if (numbers.size() != 2 || !isTrackNumber(numbers[0].trimmed()) || !isTrackNumber(numbers[1].trimmed()))
            return QStringLiteral("--bilingual 的值“%1”不是两个轨道编号：请写 --list-tracks 列出的两个编号，例如 1,2").arg(value);
        if (numbers[0].trimmed() == numbers[1].trimmed())
            return QStringLiteral("--bilingual 需要两条不同的轨道，“%1”两次写了同一条").arg(value);
        choices.bilingual = QStringList{numbers[0].trimmed(), numbers[1].trimmed()};
        for (const QString &number : choices.bilingual) {
            if (!choices.tracks.isEmpty() && !choices.tracks.contains(number))
                return QStringLiteral("--bilingual 的轨道 %1 不在 --track 选出的轨道中").arg(number);
        }
    }
    if (parser.isSet(kOffset)) {
        const std::optional<qint64> offset = parse_offset(parser.value(kOffset));
        if (!offset)
            return QStringLiteral("--offset 的值“%1”不是时间：请写秒数（-1.5）、毫秒数（250ms）或 SRT 时间（+00:00:02,000）")
                .arg(parser.value(kOffset));
        choices.offset = *offset;
    }
    if (parser.isSet(kOffsetClip)) {
        if (!parser.isSet(kOffset))
            return QStringLiteral("--offset-clip 只能与 --offset 一起使用");
        choices.beforeZero = BeforeZero::Clip;
    }
    return QString();
}

// The first usage error in an otherwise parsed command line, or nothing.
QString usageError(const QCommandLineParser &parser, const CliOptions &options)
{
    const QStringList positional = parser.positionalArguments();
    const bool named = parser.isSet(kDraft);
    const bool all = parser.isSet(kAll);
    const bool list = parser.isSet(kList);
    const int sources = int(!positional.isEmpty()) + int(options.automatic) + int(named) + int(all) + int(list);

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
    if (list) {
        for (const QString &option : kExportOptions + QStringList{kListTracks}) {
            if (parser.isSet(option))
                return QStringLiteral("--list 只列出草稿，不能与 --%1 一起使用").arg(option);
        }
    }
    if (parser.isSet(kListTracks)) {
        if (all)
            return QStringLiteral("--list-tracks 列出一个草稿的文字轨道，不能与 --all 一起使用");
        for (const QString &option : kExportOptions) {
            if (parser.isSet(option))
                return QStringLiteral("--list-tracks 只列出文字轨道，不能与 --%1 一起使用").arg(option);
        }
    }
    if (all && !parser.isSet(kOutputDir))
        return QStringLiteral("--all 需要用 -o 指定输出文件夹，每个草稿写入其中的一个子文件夹");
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
        {{QStringLiteral("h"), kHelp}, QString()},
        {{QStringLiteral("v"), kVersion}, QString()},
    };
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(optionList);

    CliParseResult result;
    if (!parser.parse(arguments)) {
        result.error = command_line_fault(arguments, optionList);
        return result;
    }

    CliOptions options;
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
    options.draftsRoot = path_argument(parser.value(kRoot));
    options.outputDir = path_argument(parser.value(kOutputDir));
    options.choices.compat = parser.isSet(kCompat);
    options.choices.style.byteOrderMark = parser.isSet(kBom);
    options.choices.style.crlf = parser.isSet(kCrlf);

    result.error = usageError(parser, options);
    if (result.error.isEmpty())
        result.error = chooseFormats(parser.values(kFormat), options.choices);
    if (result.error.isEmpty())
        result.error = chooseTracks(parser.values(kTrack), options.choices);
    if (result.error.isEmpty())
        result.error = chooseEdits(parser, options.choices);
    if (!result.error.isEmpty())
        return result;

    if (parser.isSet(kAll))
        options.action = CliOptions::Action::ExportAll;
    else if (parser.isSet(kList))
        options.action = CliOptions::Action::List;
    else if (parser.isSet(kListTracks))
        options.action = CliOptions::Action::ListTracks;
    if (!options.automatic && !parser.isSet(kDraft) && !parser.positionalArguments().isEmpty())
        options.draftFolder = path_argument(parser.positionalArguments().first());
    result.options = options;
    return result;
}
