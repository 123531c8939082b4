#include "textlookjson.h"

#include "fontnamejson.h"
#include "materialmembersjson.h"
#include "placekeysjson.h"

#include <algorithm>
#include <charconv>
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
// The styles of one content read at most: each may become a stretch of its own.
constexpr size_t kMostStyles = 256;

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

std::optional<bool> boolAt(Element parent, std::string_view key)
{
    bool value = false;
    if (parent[key].get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

double share(std::optional<double> value, double fallback)
{
    return std::clamp(value.value_or(fallback), 0.0, 1.0);
}

quint32 channel(double share)
{
    return quint32(std::lround(std::clamp(share, 0.0, 1.0) * 255));
}

// "#rrggbb" as the editor writes colours (CapCut 8 adds the alpha, "#rrggbbaa", which the
// material's alpha members say again); nothing for "", " " and anything else. This runs for every
// subtitle of a styled export, so it reads the bytes directly.
std::optional<quint32> hexColor(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    std::string_view color = *text;
    while (!color.empty() && color.front() == ' ')
        color.remove_prefix(1);
    while (!color.empty() && color.back() == ' ')
        color.remove_suffix(1);
    if ((color.size() != 7 && color.size() != 9) || color.front() != '#')
        return std::nullopt;
    quint32 rgb = 0;
    for (const char c : color.substr(1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        rgb = (rgb << 4) | quint32(digit);
    }
    return color.size() == 9 ? rgb >> 8 : rgb;
}

// [r, g, b] with shares 0…1, as content styles hold colours.
std::optional<quint32> shareColor(Element color)
{
    simdjson::dom::array channels;
    if (color.get_array().get(channels) != simdjson::SUCCESS || channels.size() < 3)
        return std::nullopt;
    quint32 rgb = 0;
    for (size_t i = 0; i < 3; ++i) {
        double value = 0;
        if (channels.at(i).get_double().get(value) != simdjson::SUCCESS)
            return std::nullopt;
        rgb = (rgb << 8) | channel(value);
    }
    return rgb;
}

// The alpha of a fill, a stroke or a shadow of a content style: its own and its solid colour's
// together; none when neither says.
std::optional<double> paintAlpha(Element paint)
{
    const std::optional<double> own = numberAt(paint, "alpha");
    const std::optional<double> solid = numberAt(paint["content"]["solid"], "alpha");
    if (!own && !solid)
        return std::nullopt;
    return share(own, 1) * share(solid, 1);
}

// What the array `key` of a content style says of a paint (strokes, shadows): nothing when the
// style has no such array (the material's members count), that there is none when it is empty,
// else its first entry, in `first`.
enum class PaintSays { Nothing, None, First };

PaintSays firstOf(Element style, std::string_view key, simdjson::dom::element &first)
{
    simdjson::dom::array entries;
    if (style[key].get(entries) != simdjson::SUCCESS)
        return PaintSays::Nothing;
    if (entries.at(0).get(first) != simdjson::SUCCESS || !first.is_object())
        return PaintSays::None;
    return PaintSays::First;
}

// The number that `content` holds right after `key`, as markup writes them ("<size=8.000000>").
// This runs for every subtitle of a styled export: no text is made of it.
std::optional<double> numberAfter(std::string_view content, std::string_view key, size_t *end = nullptr)
{
    const size_t at = content.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    const char *start = content.data() + at + key.size();
    const char *last = content.data() + std::min(content.size(), at + key.size() + 32);
    double value = 0;
    const std::from_chars_result read = std::from_chars(start, last, value);
    if (end)
        *end = size_t(read.ptr - content.data());
    if (read.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// The family that the name of the font file `path` gives, and the path as a text: remembered, as
// a draft names a handful of font files for thousands of subtitles.
const TextLookReader::NamedFile &TextLookReader::namedFile(std::string_view path)
{
    const auto known = m_files.find(std::string(path));
    if (known != m_files.end())
        return known->second;
    if (m_files.size() > 4096)
        m_files.clear();
    NamedFile named{family_from_file_name(path), QString::fromUtf8(path.data(), int(path.size()))};
    return m_files.emplace(std::string(path), std::move(named)).first->second;
}

void TextLookReader::setFont(LetterLook &letters, std::string_view path, std::string_view id)
{
    const NamedFile &named = namedFile(path);
    letters.font = named.family.isEmpty() ? family_named_by_material(m_materialFonts, path, id) : named.family;
    letters.fontFile = named.file;
}

// setFont(), or the material's own font (`known`) where `path` is its file, as it mostly is.
void TextLookReader::setFont(LetterLook &letters, std::string_view path, std::string_view id, const LetterLook &known)
{
    if (path == m_materialFonts.path) {
        letters.font = known.font;
        letters.fontFile = known.fontFile;
        return;
    }
    setFont(letters, path, id);
}


// The letters the material's own members give, over the defaults: what the editor's older
// versions kept, and what a content without styles shows. Also the material's box.
LetterLook TextLookReader::materialLetters(simdjson::dom::element material, TextLook &box)
{
    const MaterialMembers members(material);
    LetterLook letters;
    m_materialFonts = MaterialFonts{stringOf(members.fontPath).value_or(std::string_view()),
                                    stringOf(members.fontTitle), std::nullopt};
    simdjson::dom::array fonts;
    if (members.fonts && members.fonts->get(fonts) == simdjson::SUCCESS)
        m_materialFonts.fonts = fonts;
    setFont(letters, m_materialFonts.path, stringOf(members.fontId).value_or(std::string_view()));
    if (const std::optional<double> size = textSize(numberOf(members.fontSize)))
        letters.size = *size;
    if (const std::optional<quint32> color = hexColor(stringOf(members.textColor)))
        letters.color = *color;
    letters.alpha = share(numberOf(members.textAlpha), 1);
    letters.bold = numberOf(members.boldWidth).value_or(0) > 0;
    letters.italic = numberOf(members.italicDegree).value_or(0) != 0;
    if (const std::optional<quint32> border = hexColor(stringOf(members.borderColor))) {
        letters.border = true;
        letters.borderColor = *border;
        letters.borderAlpha = share(numberOf(members.borderAlpha), 1);
        letters.borderWidth = share(numberOf(members.borderWidth), letters.borderWidth);
    }
    bool hasShadow = false;
    if (members.hasShadow && members.hasShadow->get(hasShadow) == simdjson::SUCCESS && hasShadow) {
        letters.shadow = true;
        letters.shadowColor = hexColor(stringOf(members.shadowColor)).value_or(0);
        letters.shadowAlpha = share(numberOf(members.shadowAlpha), letters.shadowAlpha);
        letters.shadowDistance
            = std::clamp(numberOf(members.shadowDistance).value_or(letters.shadowDistance), 0.0, kLongestShadow);
        letters.shadowAngle = std::fmod(numberOf(members.shadowAngle).value_or(letters.shadowAngle), 360.0);
    }
    // Drafts of older editors have no line_max_width; those of the editor carry 0.82.
    const std::optional<double> lineMaxWidth = numberOf(members.lineMaxWidth);
    if (lineMaxWidth && *lineMaxWidth > 0)
        box.lineMaxWidth = std::min(*lineMaxWidth, 10.0);
    const std::optional<double> alignment = numberOf(members.alignment);
    if (alignment && *alignment >= 0 && *alignment <= 2)
        box.alignment = int(*alignment);
    return letters;
}

// The letters one style of a JSON content gives, over `fallback` where it says nothing.
LetterLook TextLookReader::styleLetters(simdjson::dom::element style,
                                        const LetterLook &fallback)
{
    LetterLook letters = fallback;
    const Element of = simdjson::dom::element(style);
    if (const std::optional<double> size = textSize(numberAt(of, "size")))
        letters.size = *size;
    if (const std::optional<quint32> color = shareColor(of["fill"]["content"]["solid"]["color"]))
        letters.color = *color;
    if (const std::optional<double> alpha = paintAlpha(of["fill"]))
        letters.alpha = *alpha;
    letters.bold = boolAt(of, "bold").value_or(letters.bold);
    letters.italic = boolAt(of, "italic").value_or(letters.italic);
    const std::optional<std::string_view> path = stringAt(of["font"], "path");
    if (path && !path->empty())
        setFont(letters, *path, stringAt(of["font"], "id").value_or(std::string_view()), fallback);
    simdjson::dom::element paint;
    const PaintSays stroke = firstOf(of, "strokes", paint);
    if (stroke != PaintSays::Nothing)
        letters.border = stroke == PaintSays::First;
    if (stroke == PaintSays::First) {
        const Element first = simdjson::dom::element(paint);
        letters.borderColor = shareColor(first["content"]["solid"]["color"]).value_or(0);
        letters.borderAlpha = paintAlpha(first).value_or(1);
        letters.borderWidth = share(numberAt(first, "width"), fallback.borderWidth);
    }
    const PaintSays shadow = firstOf(of, "shadows", paint);
    if (shadow != PaintSays::Nothing)
        letters.shadow = shadow == PaintSays::First;
    if (shadow == PaintSays::First) {
        const Element first = simdjson::dom::element(paint);
        letters.shadowColor = shareColor(first["content"]["solid"]["color"]).value_or(0);
        letters.shadowAlpha = paintAlpha(first).value_or(fallback.shadow ? fallback.shadowAlpha : 1);
        letters.shadowDistance
            = std::clamp(numberAt(first, "distance").value_or(fallback.shadowDistance), 0.0, kLongestShadow);
        letters.shadowAngle = std::fmod(numberAt(first, "angle").value_or(fallback.shadowAngle), 360.0);
    }
    return letters;
}

// The looks of a JSON content's styles: the first one the text's own, each later one that looks
// otherwise a stretch of its own (its `range`, in UTF-16 units of the content's text).
void TextLookReader::readJsonStyles(std::string_view content, TextLook &look)
{
    simdjson::dom::array styles;
    if (m_styleParser.parse(content.data(), content.size())["styles"].get(styles) != simdjson::SUCCESS)
        return;
    const LetterLook fallback = look;
    size_t index = 0;
    int reached = 0;
    for (const simdjson::dom::element style : styles) {
        if (index++ >= kMostStyles || !style.is_object())
            break;
        const LetterLook letters = styleLetters(style, fallback);
        if (index == 1) {
            static_cast<LetterLook &>(look) = letters;
            continue;
        }
        const Element range = style["range"];
        double start = 0;
        double end = 0;
        if (range.at(0).get_double().get(start) != simdjson::SUCCESS
            || range.at(1).get_double().get(end) != simdjson::SUCCESS)
            continue;
        // Stretches in order, none overlapping, within what a text can hold.
        const int from = int(std::clamp(start, double(reached), double(1 << 24)));
        const int to = int(std::clamp(end, 0.0, double(1 << 24)));
        if (to <= from)
            continue;
        reached = to;
        if (letters.sameLetters(look))
            continue;
        if (!look.ranges.empty() && look.ranges.back().from + look.ranges.back().length == from
            && look.ranges.back().look.sameLetters(letters)) {
            look.ranges.back().length = to - look.ranges.back().from;
            continue;
        }
        look.ranges.push_back({from, to - from, letters});
    }
}

// The look the editor's markup gives: <font path="..."><color=(r,g,b,a)><size=8.0>[...]
void TextLookReader::readMarkupStyle(std::string_view content, TextLook &look)
{
    content = content.substr(0, 4096); // the tags come first
    if (const auto size = textSize(numberAfter(content, "<size=")))
        look.size = *size;
    size_t at = content.find("<color=(");
    double shares[4];
    bool complete = at != std::string_view::npos;
    std::string_view rest = complete ? content.substr(at + 8) : std::string_view();
    for (int i = 0; complete && i < 4; ++i) {
        size_t end = 0;
        const auto value = numberAfter(rest, "", &end);
        complete = value.has_value();
        shares[i] = value.value_or(0);
        rest.remove_prefix(std::min(rest.size(), end));
        while (!rest.empty() && (rest.front() == ',' || rest.front() == ' '))
            rest.remove_prefix(1);
    }
    if (complete) {
        look.color = (channel(shares[0]) << 16) | (channel(shares[1]) << 8) | channel(shares[2]);
        look.alpha = std::clamp(shares[3], 0.0, 1.0);
    }
    const size_t font = content.find("<font");
    const size_t tagEnd = content.find('>', font);
    const size_t path = content.find("path=\"", font);
    if (font != std::string_view::npos && path < tagEnd) {
        const size_t start = path + 6;
        const size_t end = content.find('"', start);
        if (end != std::string_view::npos && end > start)
            setFont(look, content.substr(start, end - start), std::string_view(), LetterLook(look));
    }
}

TextLook TextLookReader::lookOf(simdjson::dom::element material, simdjson::dom::element segment, std::string_view content,
                                const LookFrame &frame)
{
    TextLook look;
    static_cast<LetterLook &>(look) = materialLetters(material, look);

    // The content is the rich text the editor draws; the material's members are what older
    // versions kept, and count only where the content says nothing.
    if (!content.empty() && content.front() == '{')
        readJsonStyles(content, look);
    else if (!content.empty() && content.front() == '<')
        readMarkupStyle(content, look);

    const Element clip = simdjson::dom::element(segment)["clip"];
    const double x = std::clamp(numberAt(clip["transform"], "x").value_or(0), -10.0, 10.0);
    const double y = std::clamp(numberAt(clip["transform"], "y").value_or(0), -10.0, 10.0);
    look.x = std::clamp(frame.x + frame.scaleX * x, -10.0, 10.0);
    look.y = std::clamp(frame.y + frame.scaleY * y, -10.0, 10.0);
    look.moves = place_keys(segment, x, y, frame);
    if (!look.moves.empty()) {
        // Where it is first; a text that stays at one place does not move.
        look.x = look.moves.front().x;
        look.y = look.moves.front().y;
        const bool moves = std::any_of(look.moves.begin(), look.moves.end(), [&](const PlaceKey &key) {
            return key.x != look.x || key.y != look.y;
        });
        if (!moves)
            look.moves.clear();
    }
    look.scaleX = std::clamp(frame.scaleX * numberAt(clip["scale"], "x").value_or(1), 0.01, 100.0);
    look.scaleY = std::clamp(frame.scaleY * numberAt(clip["scale"], "y").value_or(1), 0.01, 100.0);
    return look;
}
