#pragma once

#include "compatdraft.h"
#include "jsondocument.h"
#include "positionaldraft.h"

// A draft's timeline file (draft_content.json or draft_info.json) as parsed for the export. A
// file encrypted by a newer editor gets a message of its own, distinct from a damaged one.
JsonKind draft_kind();

// The readers behind read_positional_draft and read_compat_draft, for a draft parsed once.
PositionalDraft positional_draft_of(const JsonDocument &draft);
std::vector<SubtitleEntry> compat_draft_of(const JsonDocument &draft);
