#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

// The subtitle text held by one text material's `content`.
//
// Editors up to JianyingPro 5 store markup and the text is the single text of the first `font`
// element (parsed leniently as HTML, so unknown tags such as `<size=8.000000>` are harmless),
// without the one pair of square brackets that the editor puts around it (`[你好]` gives 你好);
// newer ones store JSON such as {"styles":[...],"text":"你好"}, whose `text` is taken as is.
// When the `font` element does not reduce to a single text, all text inside it is joined in
// document order.
//
// Returns no text when the content holds no `font` element (and is not such JSON), or when
// content_problem() refuses it.
std::optional<QString> subtitle_text(std::string_view content);

// The markup reading of subtitle_text() by the HTML parser alone: neither content_problem()'s
// limits nor the shortcut that reads the editors' own markup without it (editor_markup_text()),
// which must give the same text wherever it gives one.
std::optional<QString> parsed_markup_text(std::string_view content);

// Why a content is refused before it is parsed, or an empty text when it is not. A subtitle's
// markup is a few hundred bytes with a handful of tags; a content beyond these limits is damage
// or an attack, and parsing it would only cost time and memory on every core.
QString content_problem(std::string_view content);

// subtitle_text of each content, in order. The contents are independent, and one that needs the
// HTML parser costs tens of microseconds, so they are shared out across the processor's cores.
std::vector<std::optional<QString>> subtitle_texts(const std::vector<std::string_view> &contents);
