#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What one run of vellora-cli is asked to do.
struct CliOptions
{
    enum class Action { Export, Help, Version };

    Action action = Action::Export;
    bool automatic = false; // --auto: the draft listed first in the drafts index
    QString draftFolder;    // manual: the draft folder given on the command line
    QString draftsRoot;     // --root; empty: the one the window uses for this user
    QString outputDir;      // -o; empty: the working folder
};

struct CliParseResult
{
    std::optional<CliOptions> options; // none: a usage error, explained in `error`
    QString error;
};

CliParseResult parse_cli_arguments(const QStringList &arguments);
QString cli_usage();
