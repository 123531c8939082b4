#pragma once

struct CliOptions;

// --list-tracks: prints the text tracks of one draft, in the order of the draft, one a line,
// tab-separated: number (as --track takes it), kind, number of subtitles, and the first
// subtitle's start and text. Returns the exit status; throws ExtractionError for the user.
int run_track_list(const CliOptions &options);
