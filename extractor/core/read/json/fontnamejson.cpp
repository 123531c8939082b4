/*
 * Derives a font family from a font file's name or from a text material's titles, keeping only
 * names that read as a family. For a material, its own font_title is tried first, then the titles
 * in its fonts array that match by file name or by resource or effect id.
 */
#include "fontnamejson.h"

#include <QRegularExpression>

namespace {

std::string_view fileNameOf(std::string_view path)
{
    // Either separator counts, so Windows and Unix paths both work; with no separator the whole
    // path is the name.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Whether `name` reads as a family: it has a letter, and it is no hash or id of the kind editors
// name downloaded files by (hexadecimal digits, dashes and underscores only, 16 or more, with a
// digit among them).
bool readsAsFamily(const QString &name)
{
    bool letter = false;
    bool digit = false;
    bool hexOnly = true;
    for (const QChar c : name) {
        letter = letter || c.isLetter();
        digit = digit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        const char16_t u = c.unicode();
        hexOnly = hexOnly
            && ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F') || u == '-' || u == '_');
    }
    // A 32-character hash like "75f24c1d9f6930d570b3b7c10a6cedc1" is refused; "12345" has no
    // letter and is refused; a short hex-only name such as "abc-123" passes.
    return letter && !(hexOnly && digit && name.size() >= 16);
}

QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// `title` when it reads as a family; the editor writes "none" for no title.
QString familyFromTitle(std::string_view title)
{
    const QString name = utf8(title).trimmed();
    return name != QLatin1String("none") && readsAsFamily(name) ? name : QString();
}

} // namespace

QString family_from_file_name(std::string_view path)
{
    const QString file = utf8(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Matched after turning backslashes into slashes, ignoring case.
    if (file.contains(QLatin1String("/SystemFont/"), Qt::CaseInsensitive))
        return QString();
    QString name = utf8(fileNameOf(path));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is not taken as an extension, so ".ttf" keeps its text; "en.ttf" becomes
    // "en".
    if (dot > 0)
        name.truncate(dot);
    // Removes one trailing style word: "Foo Bold Italic" becomes "Foo Bold".
    static const QRegularExpression style(QStringLiteral("[ _-](Regular|Bold|Italic|Medium|Light|Book|Normal)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    name.remove(style);
    name = name.trimmed();
    return readsAsFamily(name) ? name : QString();
}

QString family_named_by_material(const MaterialFonts &material, std::string_view path, std::string_view id)
{
    const std::string_view file = fileNameOf(path);
    // font_title belongs to the material's own file, so it is used only when no file is asked for
    // or the bare file names match.
    if (material.title && (file.empty() || fileNameOf(material.path) == file)) {
        const QString family = familyFromTitle(*material.title);
        if (!family.isEmpty())
            return family;
    }
    if (!material.fonts)
        return QString();
    for (const simdjson::dom::element font : *material.fonts) {
        std::string_view fontPath;
        std::string_view resource;
        std::string_view effect;
        std::string_view title;
        const bool sameFile
            = !file.empty() && font["path"].get(fontPath) == simdjson::SUCCESS && fileNameOf(fontPath) == file;
        const bool sameId = !id.empty()
            && ((font["resource_id"].get(resource) == simdjson::SUCCESS && resource == id)
                || (font["effect_id"].get(effect) == simdjson::SUCCESS && effect == id));
        // With neither a file nor an id, the first entry with a title that reads as a family is
        // taken.
        if ((sameFile || sameId || (file.empty() && id.empty())) && font["title"].get(title) == simdjson::SUCCESS) {
            const QString family = familyFromTitle(title);
            if (!family.isEmpty())
                return family;
        }
    }
    return QString();
}
