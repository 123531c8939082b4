/*
 * Builds a TextLook for one text segment from its text material, the material's content and the
 * segment's clip. text_look_of first takes the material's own fields (font title or font path,
 * size, hex colour, alpha, bold, italic, border, shadow, alignment), then fills only the size,
 * colour and font the material left unset from the content's first style, read as JSON when the
 * content starts with "{" or as the editor's markup when it starts with "<". Placement and scale
 * come from the segment's clip, clamped to fixed ranges. A field that is missing, of another type
 * or not finite keeps the default.
 */
#include "textlookjson.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Element = simdjson::simdjson_result<simdjson::dom::element>;

// A missing key, a non-number, NaN or infinity all yield nothing, so callers fall back with
// value_or; an error on the parent itself, such as a missing "clip", passes through the chained
// lookup and also yields nothing.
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

// `fallback` is returned both when the key is absent and when its value is not a JSON boolean.
bool boolAt(Element parent, std::string_view key, bool fallback)
{
    bool value = false;
    return parent[key].get(value) == simdjson::SUCCESS ? value : fallback;
}

quint32 channel(double share)
{
    // Shares outside 0…1 are clamped before rounding: 0.5 gives lround(127.5) = 128, 1.7 gives 255
    // and -0.2 gives 0.
    return quint32(std::lround(std::clamp(share, 0.0, 1.0) * 255));
}

// "#rrggbb" as the editor writes colours; nothing for "", " " and anything else.
std::optional<quint32> hexColor(std::optional<std::string_view> text)
{
    if (!text)
        return std::nullopt;
    // Trimmed before matching, so " #FF8800 " gives 0xFF8800, while "#FFF" or "FF8800" give
    // nothing.
    const QString color = QString::fromUtf8(text->data(), int(text->size())).trimmed();
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = hex.match(color);
    if (!match.hasMatch())
        return std::nullopt;
    // The six captured hex digits read in base 16 are already 0xRRGGBB.
    return match.captured(1).toUInt(nullptr, 16);
}

// [r, g, b] with shares 0…1, as content styles hold colours.
std::optional<quint32> shareColor(Element color)
{
    simdjson::dom::array channels;
    // Fewer than three entries, or a non-number among the first three, gives no colour; a fourth
    // entry is ignored. Example: [1, 0.5, 0] gives 0xFF8000.
    if (color.get_array().get(channels) != simdjson::SUCCESS || channels.size() < 3)
        return std::nullopt;
    quint32 rgb = 0;
    for (size_t i = 0; i < 3; ++i) {
        double share = 0;
        if (channels.at(i).get_double().get(share) != simdjson::SUCCESS)
            return std::nullopt;
        // Each step shifts the earlier channels up a byte, so red ends in the top byte.
        rgb = (rgb << 8) | channel(share);
    }
    return rgb;
}

// A font file's family as its name says it: "KFGQPC Uthman Taha Naskh Regular.ttf" gives
// "KFGQPC Uthman Taha Naskh". The editor's own system fonts have no family worth naming.
QString fontFamilyOfFile(std::string_view path)
{
    const QString file = QString::fromUtf8(path.data(), int(path.size()));
    if (file.isEmpty() || file.contains(QLatin1String("/SystemFont/"), Qt::CaseInsensitive))
        return QString();
    // Backslashes become slashes first so QFileInfo finds the file name on any platform;
    // completeBaseName drops only the last suffix, so "A.B Bold.otf" gives "A.B Bold" before the
    // style word goes.
    QString name = QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    // Anchored at the end, so one style word goes: "X Bold Italic" gives "X Bold".
    static const QRegularExpression style(QStringLiteral("[ _-](Regular|Bold|Italic|Medium|Light|Book|Normal)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    name.remove(style);
    return name;
}

// The parts of the content's first style that a look takes, from JSON content.
void readJsonStyle(std::string_view content, TextLook &look, bool sizeSet, bool colorSet, bool fontSet)
{
    // Reused across calls to keep its buffers; thread_local so readers on several threads never
    // share it. The parsed style lives in it only until the next call on this thread, and every
    // use ends within this call.
    static thread_local simdjson::dom::parser parser;
    const Element style = parser.parse(content.data(), content.size())["styles"].at(0);
    // Content that does not parse, has no "styles" or an empty one leaves the look untouched.
    if (style.error())
        return;
    if (!sizeSet) {
        if (const auto size = numberAt(style, "size"))
            look.size = *size;
    }
    if (!colorSet) {
        if (const auto color = shareColor(style["fill"]["content"]["solid"]["color"]))
            look.color = *color;
    }
    if (!fontSet) {
        if (const auto path = stringAt(style["font"], "path"))
            look.font = fontFamilyOfFile(*path);
    }
    // Bold and italic from the content can only turn on what the material left off, never clear
    // it.
    look.bold = look.bold || boolAt(style, "bold", false);
    look.italic = look.italic || boolAt(style, "italic", false);
}

// The same from the editor's markup: <font path="..."><color=(r,g,b,a)><size=8.0>[...]
void readMarkupStyle(std::string_view content, TextLook &look, bool sizeSet, bool colorSet, bool fontSet)
{
    // Only the first 4096 bytes are searched, which bounds the work on long contents; a tag past
    // them is not seen. Each pattern takes its first match.
    const QString markup = QString::fromUtf8(content.data(), int(std::min<size_t>(content.size(), 4096)));
    static const QRegularExpression size(QStringLiteral("<size=([0-9.]+)>"));
    static const QRegularExpression color(QStringLiteral("<color=\\(([0-9.]+),\\s*([0-9.]+),\\s*([0-9.]+),\\s*([0-9.]+)\\)>"));
    static const QRegularExpression font(QStringLiteral("<font[^>]*\\bpath=\"([^\"]*)\""));
    if (!sizeSet) {
        const QRegularExpressionMatch match = size.match(markup);
        if (match.hasMatch())
            look.size = match.captured(1).toDouble();
    }
    if (!colorSet) {
        const QRegularExpressionMatch match = color.match(markup);
        if (match.hasMatch()) {
            // Example: "<color=(1,0.5,0,1)>" gives 0xFF8000 with alpha 1; only this markup path
            // sets alpha from the content.
            look.color = (channel(match.captured(1).toDouble()) << 16) | (channel(match.captured(2).toDouble()) << 8)
                | channel(match.captured(3).toDouble());
            look.alpha = std::clamp(match.captured(4).toDouble(), 0.0, 1.0);
        }
    }
    if (!fontSet) {
        const QRegularExpressionMatch match = font.match(markup);
        if (match.hasMatch())
            look.font = fontFamilyOfFile(match.captured(1).toStdString());
    }
}

} // namespace

TextLook text_look_of(simdjson::dom::element material, simdjson::dom::element segment, std::string_view content)
{
    TextLook look;
    const Element text = simdjson::dom::element(material);

    const std::optional<std::string_view> title = stringAt(text, "font_title");
    // A title of "none" or "" counts as unset, and the family then comes from font_path; fontSet
    // counts only the title.
    const bool fontSet = title && !title->empty() && *title != "none";
    if (fontSet)
        look.font = QString::fromUtf8(title->data(), int(title->size()));
    else if (const auto path = stringAt(text, "font_path"))
        look.font = fontFamilyOfFile(*path);
    const std::optional<double> size = numberAt(text, "font_size");
    // A size of 0 or below counts as unset, so the content may supply one.
    if (size && *size > 0)
        look.size = *size;
    const std::optional<quint32> color = hexColor(stringAt(text, "text_color"));
    if (color)
        look.color = *color;
    look.alpha = std::clamp(numberAt(text, "text_alpha").value_or(1), 0.0, 1.0);
    look.bold = numberAt(text, "bold_width").value_or(0) > 0;
    // Bold needs a positive bold_width, while any nonzero italic_degree, negative too, means
    // italic.
    look.italic = numberAt(text, "italic_degree").value_or(0) != 0;

    // A border is set only when border_color is a valid "#rrggbb"; its width then keeps the
    // default when absent and is floored at 0.
    if (const std::optional<quint32> border = hexColor(stringAt(text, "border_color"))) {
        look.border = true;
        look.borderColor = *border;
        look.borderAlpha = std::clamp(numberAt(text, "border_alpha").value_or(1), 0.0, 1.0);
        look.borderWidth = std::max(0.0, numberAt(text, "border_width").value_or(look.borderWidth));
    }
    if (boolAt(text, "has_shadow", false)) {
        look.shadow = true;
        // A missing or malformed shadow colour gives black.
        look.shadowColor = hexColor(stringAt(text, "shadow_color")).value_or(0);
        look.shadowAlpha = std::clamp(numberAt(text, "shadow_alpha").value_or(look.shadowAlpha), 0.0, 1.0);
        look.shadowDistance = std::max(0.0, numberAt(text, "shadow_distance").value_or(look.shadowDistance));
        look.shadowAngle = numberAt(text, "shadow_angle").value_or(look.shadowAngle);
    }
    const std::optional<double> alignment = numberAt(text, "alignment");
    // Values outside 0…2 keep centre; a fractional one is truncated, so 1.7 gives 1.
    if (alignment && *alignment >= 0 && *alignment <= 2)
        look.alignment = int(*alignment);

    // A font_path under SystemFont gives an empty family, so the content may still name the font.
    const bool fontKnown = fontSet || !look.font.isEmpty();
    if (!content.empty() && content.front() == '{')
        readJsonStyle(content, look, size && *size > 0, color.has_value(), fontKnown);
    else if (!content.empty() && content.front() == '<')
        readMarkupStyle(content, look, size && *size > 0, color.has_value(), fontKnown);

    const Element clip = segment["clip"];
    // Missing clip members give the centre and scale 1; x and y are clamped to -10…10 (12 gives
    // 10), and the scale to 0.01…100, so no zero or negative scale reaches a writer.
    look.x = std::clamp(numberAt(clip["transform"], "x").value_or(0), -10.0, 10.0);
    look.y = std::clamp(numberAt(clip["transform"], "y").value_or(0), -10.0, 10.0);
    look.scaleX = std::clamp(numberAt(clip["scale"], "x").value_or(1), 0.01, 100.0);
    look.scaleY = std::clamp(numberAt(clip["scale"], "y").value_or(1), 0.01, 100.0);
    return look;
}
