#pragma once

#include "jsondocument.h"

// The members of a draft that the readers look at, each spelled here once.
namespace draft_member {
constexpr const char *kTracks = "tracks";
constexpr const char *kType = "type";
constexpr const char *kSegments = "segments";
constexpr const char *kMaterialId = "material_id";
constexpr const char *kExtraMaterialRefs = "extra_material_refs";
constexpr const char *kTargetTimerange = "target_timerange";
constexpr const char *kSourceTimerange = "source_timerange";
constexpr const char *kStart = "start";
constexpr const char *kDuration = "duration";
constexpr const char *kSpeed = "speed";
constexpr const char *kMaterials = "materials";
constexpr const char *kTexts = "texts";
constexpr const char *kTextTemplates = "text_templates";
constexpr const char *kTextInfoResources = "text_info_resources";
constexpr const char *kTextMaterialId = "text_material_id";
constexpr const char *kDrafts = "drafts"; // compound clips, each holding a whole draft
constexpr const char *kDraft = "draft";
constexpr const char *kName = "name";
constexpr const char *kFps = "fps";
constexpr const char *kCanvasConfig = "canvas_config";
constexpr const char *kWidth = "width";
constexpr const char *kHeight = "height";
constexpr const char *kId = "id";
constexpr const char *kContent = "content";
} // namespace draft_member

// A draft's timeline file (draft_content.json or draft_info.json) as parsed for the export. A
// file encrypted by a newer editor gets a message of its own, distinct from a damaged one.
JsonKind draft_kind();
