#include "clioptions.h"

#include <QCommandLineParser>

namespace {

const QString kAuto = QStringLiteral("auto");
const QString kRoot = QStringLiteral("root");
const QString kOutputDir = QStringLiteral("output-dir");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

} // namespace

QString cli_usage()
{
    return QStringLiteral(
        "用法：\n"
        "  vellora-cli [-o 输出文件夹] 草稿文件夹\n"
        "  vellora-cli --auto [--root 草稿根目录] [-o 输出文件夹]\n"
        "\n"
        "把剪映草稿的字幕导出为“字幕.srt”和“文本.txt”，并把每条字幕按 SRT 格式打印到标准输出。\n"
        "\n"
        "选项：\n"
        "  --auto                 导出剪映草稿索引中排在第一位的草稿（与窗口中的“自动获取”相同）\n"
        "  --root 草稿根目录      与 --auto 一起使用，指定剪映草稿根目录；\n"
        "                         默认为 C:/Users/<登录名>/AppData/Local/JianyingPro/User Data/Projects/com.lveditor.draft/\n"
        "  -o, --output-dir 文件夹  输出文件写入此文件夹（默认：当前工作文件夹）\n"
        "  -h, --help             显示本帮助\n"
        "  -v, --version          显示版本\n"
        "\n"
        "示例：\n"
        "  vellora-cli \"D:/剪映草稿/我的视频\"\n"
        "  vellora-cli --auto --root \"D:/JianyingPro Drafts\" -o 导出\n"
        "\n"
        "退出状态：0 成功，1 导出失败，2 用法错误。\n");
}

CliParseResult parse_cli_arguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {kAuto, QString()},
        {kRoot, QString(), QStringLiteral("root")},
        {{QStringLiteral("o"), kOutputDir}, QString(), QStringLiteral("dir")},
        {{QStringLiteral("h"), kHelp}, QString()},
        {{QStringLiteral("v"), kVersion}, QString()},
    });

    CliParseResult result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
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

    const QStringList positional = parser.positionalArguments();
    options.automatic = parser.isSet(kAuto);
    options.draftsRoot = parser.value(kRoot);
    options.outputDir = parser.value(kOutputDir);

    if (options.automatic && !positional.isEmpty())
        result.error = QStringLiteral("--auto 不能与草稿文件夹同时给出");
    else if (!options.automatic && positional.size() != 1)
        result.error = positional.isEmpty() ? QStringLiteral("请给出一个草稿文件夹，或使用 --auto")
                                            : QStringLiteral("只能给出一个草稿文件夹");
    else if (!options.automatic && parser.isSet(kRoot))
        result.error = QStringLiteral("--root 只能与 --auto 一起使用");
    else if (parser.isSet(kOutputDir) && options.outputDir.isEmpty())
        result.error = QStringLiteral("输出文件夹不能为空");
    else if (parser.isSet(kRoot) && options.draftsRoot.isEmpty())
        result.error = QStringLiteral("草稿根目录不能为空");

    if (result.error.isEmpty()) {
        if (!options.automatic)
            options.draftFolder = positional.first();
        result.options = options;
    }
    return result;
}
