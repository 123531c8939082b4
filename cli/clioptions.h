#pragma once

#include "subtitleexport.h"
#include "userprofile.h"

#include <QString>
#include <QStringList>

#include <optional>

// What one run of vellora-cli is asked to do.
struct CliOptions
{
    enum class Action {
        Export,    // one draft: a folder, --auto or --draft
        ExportAll, // --all
        List,      // --list
        ListTracks, // --list-tracks: the text tracks of one draft
        Help,
        Version,
    };

    Action action = Action::Export;
    bool automatic = false; // --auto: the draft listed first in the drafts index
    QString draftName;      // --draft: the draft of this name in the drafts index
    QString draftFolder;    // the draft folder given on the command line
    QString draftsRoot;     // --root; empty: the one the window uses for this user
    std::optional<Editor> editor; // --editor: whose drafts root, when --root is not given
    QString outputDir;      // -o; empty: the working folder
    ExportChoices choices;  // --compat, --track, --format, --bom, --crlf
    bool collectFonts = false; // --collect-fonts: the draft's font files beside 字幕.ass
};

struct CliParseResult
{
    std::optional<CliOptions> options; // none: a usage error, explained in `error`
    QString error;
};

CliParseResult parse_cli_arguments(const QStringList &arguments);
