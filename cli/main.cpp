// vellora-cli: the window's export from a terminal or a script, on the same library, and the
// exports around it: other drafts roots, drafts picked by name, all drafts at once.

#include "batchexport.h"
#include "clioptions.h"
#include "cliusage.h"
#include "console.h"
#include "draftlist.h"
#include "singleexport.h"
#include "tracklist.h"

#include "extractionerror.h"

#include <QCoreApplication>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int run(const CliOptions &options)
{
    switch (options.action) {
    case CliOptions::Action::Help:
        return write_stdout(cli_usage().toUtf8()) ? 0 : kExitFailure;
    case CliOptions::Action::Version:
        return write_stdout(QByteArrayLiteral("vellora-cli " VELLORA_VERSION "\n")) ? 0 : kExitFailure;
    case CliOptions::Action::List:
        return run_draft_list(options.draftsRoot, options.editor);
    case CliOptions::Action::ListTracks:
        return run_track_list(options);
    case CliOptions::Action::ExportAll:
        return run_batch_export(options);
    case CliOptions::Action::Export:
        break;
    }
    return run_single_export(options);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv); // only for Unicode arguments on every platform
    prepare_console();

    const CliParseResult parsed = parse_cli_arguments(QCoreApplication::arguments());
    if (!parsed.options) {
        write_stderr_line(QStringLiteral("vellora-cli：") + parsed.error);
        write_stderr_line(cli_synopsis());
        return kExitUsage;
    }

    try {
        return run(*parsed.options);
    } catch (const ChoiceError &error) {
        write_stderr_line(QStringLiteral("vellora-cli：") + error.message());
        return kExitUsage;
    } catch (const ExtractionError &error) {
        // One line, so scripts can show it as is.
        QString line = error.message();
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        write_stderr_line(QStringLiteral("vellora-cli：") + line);
        return kExitFailure;
    }
}
