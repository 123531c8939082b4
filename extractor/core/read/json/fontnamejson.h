#pragma once

#include <QString>

#include <optional>
#include <simdjson.h>
#include <string_view>

// Font families from what a draft says of a font: the file's name, or the names the text
// material gives it. Only a name that reads as a family becomes one: the editor stores downloaded
// fonts under a hash ("75f24c1d9f6930d570b3b7c10a6cedc1.ttf"), and its own system fonts
// (".../SystemFont/en.ttf") are no family a player has.

// The family that the name of the font file `path` gives, without its style word
// ("KFGQPC Uthman Taha Naskh Regular.ttf" gives "KFGQPC Uthman Taha Naskh"); empty for a system
// font of the editor and for a name that does not read as a family.
QString family_from_file_name(std::string_view path);

// What a text material says of its fonts: its own file (`font_path`), that file's title
// (`font_title`) and its font resources (`fonts`).
struct MaterialFonts
{
    std::string_view path;
    std::optional<std::string_view> title;
    std::optional<simdjson::dom::array> fonts;
};

// The family a text material names for the font file `path` (the file's name is compared, as
// contents give bare names) or the font resource `id`: its `font_title` when that is the
// material's own font, else the `title` of the entry of its `fonts` for that file or resource.
// Empty when it names none that reads as a family.
QString family_named_by_material(const MaterialFonts &material, std::string_view path, std::string_view id);
