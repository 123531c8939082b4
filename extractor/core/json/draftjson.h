#pragma once

#include "compatdraft.h"
#include "jsondocument.h"
#include "positionaldraft.h"

// The members of a draft that the readers look at, each spelled here once.
namespace draft_member {
constexpr const char *kTracks = "tracks";
constexpr const char *kType = "type";
constexpr const char *kSegments = "segments";
constexpr const char *kMaterialId = "material_id";
constexpr const char *kTargetTimerange = "target_timerange";
constexpr const char *kMaterials = "materials";
constexpr const char *kTexts = "texts";
constexpr const char *kId = "id";
constexpr const char *kContent = "content";
} // namespace draft_member

// A draft's timeline file (draft_content.json or draft_info.json) as parsed for the export. A
// file encrypted by a newer editor gets a message of its own, distinct from a damaged one.
JsonKind draft_kind();

// Why the draft itself proves pairing by position wrong, or an empty text when nothing does: the
// second track is of another type than "text", or the k-th segment of that track names, by
// `material_id`, another material than the k-th text material. Any other fault is left for the
// positional reader to report.
QString positional_pairing_fault(const JsonDocument &draft);

// The readers behind read_positional_draft and read_compat_draft, for a draft parsed once.
PositionalDraft positional_draft_of(const JsonDocument &draft);
std::vector<SubtitleEntry> compat_draft_of(const JsonDocument &draft);
