#pragma once

#include <QString>

struct CliOptions;

// The draft folder that a folder argument, --auto or --draft names. Throws ExtractionError.
QString chosen_draft_folder(const CliOptions &options);

// Exports one draft (a folder, --auto or --draft) and prints its subtitles on standard output.
// Returns the exit status; throws ExtractionError for the user.
int run_single_export(const CliOptions &options);
