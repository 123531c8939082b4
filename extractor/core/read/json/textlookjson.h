#pragma once

#include "textlook.h"

#include <simdjson.h>

#include <string_view>

// The look of the text `material` (content `content`) shown by the text `segment`. Looks only
// decorate: a member that is missing or of another type keeps the default, and never stops an
// export. The material's own members come first, as the editor's panel shows them; the
// content's first style (JSON) or markup fills in what they leave out.
TextLook text_look_of(simdjson::dom::element material, simdjson::dom::element segment, std::string_view content);
