#include "textlookjson.h"

#include "fontnamejson.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

using Element = simdjson::simdjson_result<simdjson::dom::element>;

// The largest text size taken from a draft, in the editor's unit (its panel stops at 300): a
// size of 1e308 would overflow every product it takes part in.
constexpr double kLargestSize = 1000;
// The farthest shadow, in the editor's unit.
constexpr double kLongestShadow = 1000;

// A size as the draft gives it, when it is one: positive, at most kLargestSize.
std::optional<double> textSize(std::optional<double> size)
{
    if (!size || !(*size > 0))
        return std::nullopt;
    return std::min(*size, kLargestSize);
}

std::optional<double> numberAt(Element parent, std::string_view key)
{
    double value = 0;
    if (parent[key].get_double().get(value) != simdjson::SUCCESS || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::string_view> stringAt(Element parent, std::string_view key)
{
    std::string_view value;
    if (parent[key].get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

bool boolAt(Element parent, std::string_view key, bool fallback)
{
    bool value = false;
    return parent[key].get(value) == simdjson::SUCCESS ? value : fallback;
}

quint32 channel(double share)
{
    return quint32(std::lround(std::clamp(share, 0.0, 1.0) * 255));
}

// "#rrggbb" as the editor writes colours; nothing for "", " " and anything else. This runs for
// every subtitle of a styled export, so it reads the bytes directly.
std::optional<quint32> hexColor(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    std::string_view color = *text;
    while (!color.empty() && color.front() == ' ')
        color.remove_prefix(1);
    while (!color.empty() && color.back() == ' ')
        color.remove_suffix(1);
    if (color.size() != 7 || color.front() != '#')
        return std::nullopt;
    quint32 rgb = 0;
    for (const char c : color.substr(1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        rgb = (rgb << 4) | quint32(digit);
    }
    return rgb;
}

// [r, g, b] with shares 0…1, as content styles hold colours.
std::optional<quint32> shareColor(Element color)
{
    simdjson::dom::array channels;
    if (color.get_array().get(channels) != simdjson::SUCCESS || channels.size() < 3)
        return std::nullopt;
    quint32 rgb = 0;
    for (size_t i = 0; i < 3; ++i) {
        double share = 0;
        if (channels.at(i).get_double().get(share) != simdjson::SUCCESS)
            return std::nullopt;
        rgb = (rgb << 8) | channel(share);
    }
    return rgb;
}

} // namespace

// family_from_file_name(), remembered: a draft names a handful of font files for thousands of
// subtitles.
QString TextLookReader::fontFamilyOfFile(std::string_view path)
{
    const auto known = m_families.find(std::string(path));
    if (known != m_families.end())
        return known->second;
    if (m_families.size() > 4096)
        m_families.clear();
    return m_families.emplace(std::string(path), family_from_file_name(path)).first->second;
}

QString TextLookReader::familyOf(simdjson::dom::element material, std::string_view path, std::string_view id)
{
    const QString family = fontFamilyOfFile(path);
    return family.isEmpty() ? family_named_by_material(material, path, id) : family;
}

// The parts of the content's first style that a look takes, from JSON content.
void TextLookReader::readJsonStyle(simdjson::dom::element material, std::string_view content, TextLook &look,
                                   bool sizeSet, bool colorSet, bool fontSet)
{
    const Element style = m_styleParser.parse(content.data(), content.size())["styles"].at(0);
    if (style.error())
        return;
    if (!sizeSet) {
        if (const auto size = textSize(numberAt(style, "size")))
            look.size = *size;
    }
    if (!colorSet) {
        if (const auto color = shareColor(style["fill"]["content"]["solid"]["color"]))
            look.color = *color;
    }
    if (!fontSet) {
        if (const auto path = stringAt(style["font"], "path"))
            look.font = familyOf(material, *path, stringAt(style["font"], "id").value_or(std::string_view()));
    }
    look.bold = look.bold || boolAt(style, "bold", false);
    look.italic = look.italic || boolAt(style, "italic", false);
}

namespace {

// The number that `content` holds right after `key`, as markup writes them ("<size=8.000000>").
std::optional<double> numberAfter(std::string_view content, std::string_view key, size_t *end = nullptr)
{
    const size_t at = content.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const size_t start = at + key.size();
    size_t stop = start;
    while (stop < content.size() && stop - start < 32
           && ((content[stop] >= '0' && content[stop] <= '9') || content[stop] == '.' || content[stop] == '-'))
        ++stop;
    bool ok = false;
    const double value = QByteArray(content.data() + start, int(stop - start)).toDouble(&ok);
    if (end)
        *end = stop;
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// The same from the editor's markup: <font path="..."><color=(r,g,b,a)><size=8.0>[...]
void TextLookReader::readMarkupStyle(simdjson::dom::element material, std::string_view content, TextLook &look,
                                     bool sizeSet, bool colorSet, bool fontSet)
{
    content = content.substr(0, 4096); // the tags come first
    if (!sizeSet) {
        if (const auto size = textSize(numberAfter(content, "<size=")))
            look.size = *size;
    }
    if (!colorSet) {
        size_t at = content.find("<color=(");
        double shares[4];
        bool complete = at != std::string_view::npos;
        std::string_view rest = complete ? content.substr(at + 8) : std::string_view();
        for (int i = 0; complete && i < 4; ++i) {
            size_t end = 0;
            const auto share = numberAfter(rest, "", &end);
            complete = share.has_value();
            shares[i] = share.value_or(0);
            rest.remove_prefix(std::min(rest.size(), end));
            while (!rest.empty() && (rest.front() == ',' || rest.front() == ' '))
                rest.remove_prefix(1);
        }
        if (complete) {
            look.color = (channel(shares[0]) << 16) | (channel(shares[1]) << 8) | channel(shares[2]);
            look.alpha = std::clamp(shares[3], 0.0, 1.0);
        }
    }
    if (!fontSet) {
        const size_t font = content.find("<font");
        const size_t tagEnd = content.find('>', font);
        const size_t path = content.find("path=\"", font);
        if (font != std::string_view::npos && path < tagEnd) {
            const size_t start = path + 6;
            const size_t end = content.find('"', start);
            if (end != std::string_view::npos)
                look.font = familyOf(material, content.substr(start, end - start), std::string_view());
        }
    }
}

TextLook TextLookReader::lookOf(simdjson::dom::element material, simdjson::dom::element segment, std::string_view content,
                                const LookFrame &frame)
{
    TextLook look;
    const Element text = simdjson::dom::element(material);

    look.font = familyOf(material, stringAt(text, "font_path").value_or(std::string_view()),
                         stringAt(text, "font_id").value_or(std::string_view()));
    const std::optional<double> size = textSize(numberAt(text, "font_size"));
    if (size)
        look.size = *size;
    const std::optional<quint32> color = hexColor(stringAt(text, "text_color"));
    if (color)
        look.color = *color;
    look.alpha = std::clamp(numberAt(text, "text_alpha").value_or(1), 0.0, 1.0);
    look.bold = numberAt(text, "bold_width").value_or(0) > 0;
    look.italic = numberAt(text, "italic_degree").value_or(0) != 0;

    if (const std::optional<quint32> border = hexColor(stringAt(text, "border_color"))) {
        look.border = true;
        look.borderColor = *border;
        look.borderAlpha = std::clamp(numberAt(text, "border_alpha").value_or(1), 0.0, 1.0);
        look.borderWidth = std::clamp(numberAt(text, "border_width").value_or(look.borderWidth), 0.0, 1.0);
    }
    if (boolAt(text, "has_shadow", false)) {
        look.shadow = true;
        look.shadowColor = hexColor(stringAt(text, "shadow_color")).value_or(0);
        look.shadowAlpha = std::clamp(numberAt(text, "shadow_alpha").value_or(look.shadowAlpha), 0.0, 1.0);
        look.shadowDistance
            = std::clamp(numberAt(text, "shadow_distance").value_or(look.shadowDistance), 0.0, kLongestShadow);
        look.shadowAngle = std::fmod(numberAt(text, "shadow_angle").value_or(look.shadowAngle), 360.0);
    }
    // Drafts of older editors have none; those of the editor carry 0.82.
    const std::optional<double> lineMaxWidth = numberAt(text, "line_max_width");
    if (lineMaxWidth && *lineMaxWidth > 0)
        look.lineMaxWidth = std::min(*lineMaxWidth, 10.0);
    const std::optional<double> alignment = numberAt(text, "alignment");
    if (alignment && *alignment >= 0 && *alignment <= 2)
        look.alignment = int(*alignment);

    const bool fontKnown = !look.font.isEmpty();
    if (!content.empty() && content.front() == '{')
        readJsonStyle(material, content, look, size.has_value(), color.has_value(), fontKnown);
    else if (!content.empty() && content.front() == '<')
        readMarkupStyle(material, content, look, size.has_value(), color.has_value(), fontKnown);

    const Element clip = segment["clip"];
    const double x = std::clamp(numberAt(clip["transform"], "x").value_or(0), -10.0, 10.0);
    const double y = std::clamp(numberAt(clip["transform"], "y").value_or(0), -10.0, 10.0);
    look.x = std::clamp(frame.x + frame.scaleX * x, -10.0, 10.0);
    look.y = std::clamp(frame.y + frame.scaleY * y, -10.0, 10.0);
    look.scaleX = std::clamp(frame.scaleX * numberAt(clip["scale"], "x").value_or(1), 0.01, 100.0);
    look.scaleY = std::clamp(frame.scaleY * numberAt(clip["scale"], "y").value_or(1), 0.01, 100.0);
    return look;
}
