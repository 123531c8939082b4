#pragma once

struct CliOptions;

// Exports one draft (a folder, --auto or --draft) and prints its subtitles on standard output.
// Returns the exit status; throws ExtractionError for the user.
int run_single_export(const CliOptions &options);
