#pragma once

struct CliOptions;

// --all: exports every draft of the drafts index into its own subfolder of the output folder,
// going on past drafts that fail. Standard output gets "name<TAB>subfolder" for each exported
// draft, standard error the progress (on a terminal) and a summary. Returns 1 when any draft
// failed; throws ExtractionError when the drafts index or the output folder cannot be used.
int run_batch_export(const CliOptions &options);
