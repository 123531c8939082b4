// vellora-cli: the window's export from a terminal or a script, on the same library.

#include "clioptions.h"
#include "console.h"

#include "draftextraction.h"
#include "draftsindex.h"
#include "extractionerror.h"
#include "userprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

QString defaultDraftsRoot()
{
    const std::optional<QString> login = current_login_name();
    if (!login)
        throw ExtractionError(QStringLiteral("无法获取当前用户的登录名，请用 --root 指定剪映草稿根目录"));
    return drafts_root_for(*login);
}

QStringList runExport(const CliOptions &options)
{
    if (!options.outputDir.isEmpty() && !QFileInfo(options.outputDir).isDir())
        throw ExtractionError(
            QStringLiteral("输出文件夹“%1”不存在").arg(QDir::toNativeSeparators(options.outputDir)));

    const QString draftFolder = options.automatic
        ? draft_folder_from_index(options.draftsRoot.isEmpty() ? defaultDraftsRoot() : options.draftsRoot)
        : options.draftFolder;

    std::optional<QStringList> entries = hq_srt(draftFolder, options.outputDir);
    if (!entries)
        throw ExtractionError(missing_draft_folder_message(draftFolder));
    return std::move(*entries);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // only for Unicode arguments on every platform
    prepare_console();

    const CliParseResult parsed = parse_cli_arguments(QCoreApplication::arguments());
    if (!parsed.options) {
        write_stderr_line(QStringLiteral("vellora-cli：") + parsed.error);
        write_stderr_line(cli_usage().trimmed());
        return kExitUsage;
    }
    const CliOptions &options = *parsed.options;
    if (options.action == CliOptions::Action::Help)
        return write_stdout(cli_usage().toUtf8()) ? 0 : kExitFailure;
    if (options.action == CliOptions::Action::Version)
        return write_stdout(QByteArrayLiteral("vellora-cli " VELLORA_VERSION "\n")) ? 0 : kExitFailure;

    try {
        const QStringList entries = runExport(options);
        if (!write_stdout(entries.join(QString()).toUtf8())) {
            write_stderr_line(QStringLiteral("vellora-cli：无法写出标准输出"));
            return kExitFailure;
        }
        return 0;
    } catch (const ExtractionError &error) {
        // One line, so scripts can show it as is.
        QString line = error.message();
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        write_stderr_line(QStringLiteral("vellora-cli：") + line);
        return kExitFailure;
    }
}
