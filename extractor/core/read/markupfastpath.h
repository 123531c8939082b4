#pragma once

#include <QString>

#include <optional>
#include <string_view>

// The subtitle text of a content in the markup the editors write, read straight from its bytes:
// tags of the editors' own (`font`, `color`, `size`, `outline`, `useLetterColor`) nested one
// inside the other around one text, with at least one `font`, such as
// <font id="" path="…"><color=(1.000000, 1.000000, 1.000000, 1.000000)><size=8.000000>[你好]</size></color></font>.
// Parsing each of a hundred thousand contents into an HTML tree cost more than reading the whole
// draft; this reads them without building one.
//
// Returns exactly the text that the HTML parser's reading in subtitle_text() gives (references
// decoded, the editor's outer pair of brackets removed), or no value when the content is not in
// that markup or holds anything whose reading this does not fully know: a character libxml2 would
// drop or read differently, a reference other than &amp; &lt; &gt; &quot; &apos; &nbsp; and
// numeric ones, text beside an element, a tag left open. No value means "ask the HTML parser",
// never "no text". Allocates nothing but the text it returns.
std::optional<QString> editor_markup_text(std::string_view content);
