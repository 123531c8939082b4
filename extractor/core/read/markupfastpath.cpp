#include "markupfastpath.h"

#include <cstring>

// Every rule below is libxml2's HTML parser (2.9) on this markup, kept where this reading could
// otherwise part from it; the differential fuzz target and the real-draft test hold the two
// readings to the same text.

namespace {

// The editors' tags, lower-cased as the parser reads names. It knows none of them but `font`,
// none of them closes another or implies an element when it starts, and none holds raw text, so
// inside them the tree is exactly the nesting of the tags.
constexpr std::string_view kEditorTags[] = {"font", "color", "size", "outline", "uselettercolor"};
constexpr int kFont = 0;
// Far deeper than any editor nests its markup; deeper contents are left to the parser.
constexpr int kMaxNesting = 32;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What may start and continue a tag's or an attribute's name; '.' may start one too.
bool startsHtmlName(char c)
{
    return isAsciiLetter(c) || c == '_' || c == ':' || c == '.';
}

bool continuesHtmlName(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == ':' || c == '-' || c == '_' || c == '.';
}

// XML's character range, the one the parser keeps in text.
bool isKeptCodePoint(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the parser reads every character of `content` as it stands. At the first byte that is
// not UTF-8 it reads the rest as Latin-1, and it drops characters outside XML's range (most
// control characters, U+FFFE, U+FFFF) from text.
bool allCharactersKept(std::string_view content)
{
    const auto *p = reinterpret_cast<const unsigned char *>(content.data());
    const auto *const end = p + content.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            if (lead < 0x20 && !isKeptCodePoint(lead))
                return false;
            ++p;
            continue;
        }
        int length;
        char32_t c;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || !isKeptCodePoint(c))
            return false;
        p += length;
    }
    return true;
}

bool equalsIgnoringAsciiCase(std::string_view name, std::string_view lowerCase)
{
    if (name.size() != lowerCase.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] + ('a' - 'A')) : name[i];
        if (c != lowerCase[i])
            return false;
    }
    return true;
}

int editorTag(std::string_view name)
{
    for (int tag = 0; tag < int(std::size(kEditorTags)); ++tag) {
        if (equalsIgnoringAsciiCase(name, kEditorTags[tag]))
            return tag;
    }
    return -1;
}

std::string_view takeName(std::string_view &rest)
{
    size_t length = 0;
    while (length < rest.size() && continuesHtmlName(rest[length]))
        ++length;
    const std::string_view name = rest.substr(0, length);
    rest.remove_prefix(length);
    return name;
}

void skipBlanks(std::string_view &rest)
{
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
}

bool atEmptyElementEnd(std::string_view rest)
{
    return rest.size() >= 2 && rest[0] == '/' && rest[1] == '>';
}

// Reads a start tag's attributes up to its '>' the way the parser does, including what it drops:
// `<size=8.000000>` is the element "size" and a stray "=8.000000", and an unquoted value runs to
// the next blank. False when the content ends first or the tag ends in "/>", which makes the
// element empty.
bool skipAttributes(std::string_view &rest)
{
    skipBlanks(rest);
    while (!rest.empty() && rest.front() != '>') {
        if (atEmptyElementEnd(rest))
            return false;
        if (startsHtmlName(rest.front())) {
            takeName(rest);
            skipBlanks(rest);
            if (!rest.empty() && rest.front() == '=') {
                rest.remove_prefix(1);
                skipBlanks(rest);
                if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
                    // References inside a quoted value never reach past its closing quote.
                    const size_t close = rest.find(rest.front(), 1);
                    if (close == std::string_view::npos)
                        return false;
                    rest.remove_prefix(close + 1);
                } else {
                    while (!rest.empty() && !isBlank(rest.front()) && rest.front() != '>')
                        rest.remove_prefix(1);
                }
            }
        } else {
            while (!rest.empty() && !isBlank(rest.front()) && rest.front() != '>' && !atEmptyElementEnd(rest))
                rest.remove_prefix(1);
        }
        skipBlanks(rest);
    }
    if (rest.empty())
        return false;
    rest.remove_prefix(1);
    return true;
}

// "</name>", blanks allowed before the '>', with `lowerCaseName` in any case.
bool takeEndTag(std::string_view &rest, std::string_view lowerCaseName)
{
    if (rest.size() < 3 || rest[0] != '<' || rest[1] != '/' || !startsHtmlName(rest[2]))
        return false;
    rest.remove_prefix(2);
    if (!equalsIgnoringAsciiCase(takeName(rest), lowerCaseName))
        return false;
    skipBlanks(rest);
    if (rest.empty() || rest.front() != '>')
        return false;
    rest.remove_prefix(1);
    return true;
}

struct NamedReference
{
    std::string_view name;
    char16_t character;
};

// The references the editors write, and the two other XML ones; the parser knows some 250 more.
constexpr NamedReference kNamedReferences[] = {
    {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'},
};

constexpr char32_t kUnknownReference = 0;

int digitValue(unsigned char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character that the reference at `p` (its '&') stands for, with `p` moved past it; or
// kUnknownReference, with `p` where it was, for anything the parser may read otherwise: an unknown
// name, a missing ';', a number out of range (the parser drops those without a trace).
char32_t takeReference(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char *q = p + 1;
    if (q < end && *q == '#') {
        ++q;
        const bool hex = q < end && (*q == 'x' || *q == 'X');
        if (hex)
            ++q;
        const unsigned char *const digits = q;
        char32_t value = 0;
        for (; q < end && *q != ';'; ++q) {
            const int digit = digitValue(*q, hex);
            if (digit < 0)
                return kUnknownReference;
            value = value * (hex ? 16 : 10) + char32_t(digit);
            if (value > 0x10FFFF)
                return kUnknownReference;
        }
        // 0x80–0x9F: HTML reads those numbers as Windows-1252, and newer libxml2 does too.
        if (q == digits || q == end || !isKeptCodePoint(value) || (value >= 0x80 && value <= 0x9F))
            return kUnknownReference;
        p = q + 1;
        return value;
    }
    if (q < end && (isAsciiLetter(char(*q)) || *q == '_' || *q == ':')) {
        const unsigned char *const name = q;
        while (q < end && continuesHtmlName(char(*q)))
            ++q;
        if (q == end || *q != ';')
            return kUnknownReference;
        const std::string_view spelled(reinterpret_cast<const char *>(name), size_t(q - name));
        for (const NamedReference &reference : kNamedReferences) {
            if (spelled == reference.name) {
                p = q + 1;
                return reference.character;
            }
        }
        return kUnknownReference;
    }
    // No name follows: the parser keeps the ampersand as text.
    p = q;
    return '&';
}

void put(char16_t *&out, char32_t c)
{
    if (c < 0x10000) {
        *out++ = char16_t(c);
    } else {
        *out++ = char16_t(0xD7C0 + (c >> 10));
        *out++ = char16_t(0xDC00 + (c & 0x3FF));
    }
}

// `text`, already known to be valid and kept, decoded into UTF-16 with its references, without
// the editor's outer pair of brackets.
std::optional<QString> decodedText(std::string_view text)
{
    // UTF-16 never takes more units than UTF-8 takes bytes, nor a reference more than it spells:
    // one allocation, as QString::fromUtf8 makes.
    QString decoded(int(text.size()), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(decoded.data());
    char16_t *out = begin;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead == '&') {
            const char32_t c = takeReference(p, end);
            if (c == kUnknownReference)
                return std::nullopt;
            put(out, c);
        } else if (lead < 0x80) {
            *out++ = lead;
            ++p;
        } else if (lead < 0xE0) {
            put(out, (char32_t(lead & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (lead < 0xF0) {
            put(out, (char32_t(lead & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else {
            put(out,
                (char32_t(lead & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6)
                    | (p[3] & 0x3F));
            p += 4;
        }
    }
    int size = int(out - begin);
    // The parser's path hands its text to QString::fromUtf8, which drops a leading byte-order mark.
    if (size > 0 && begin[0] == u'\uFEFF')
        return std::nullopt;
    if (size >= 2 && begin[0] == u'[' && begin[size - 1] == u']') {
        std::memmove(begin, begin + 1, size_t(size - 2) * sizeof(char16_t));
        size -= 2;
    }
    decoded.resize(size); // shrinking keeps the buffer
    return decoded;
}

} // namespace

std::optional<QString> editor_markup_text(std::string_view content)
{
    if (!allCharactersKept(content))
        return std::nullopt;

    std::string_view rest = content;
    int open[kMaxNesting];
    int depth = 0;
    bool hasFont = false;
    while (rest.size() >= 2 && rest[0] == '<' && isAsciiLetter(rest[1])) {
        if (depth == kMaxNesting)
            return std::nullopt;
        rest.remove_prefix(1);
        const int tag = editorTag(takeName(rest));
        if (tag < 0 || !skipAttributes(rest))
            return std::nullopt;
        hasFont = hasFont || tag == kFont;
        open[depth++] = tag;
    }
    if (!hasFont)
        return std::nullopt;

    // The one text, inside the innermost tag; any '<' in it is left to the parser.
    const size_t textEnd = rest.find('<');
    if (textEnd == std::string_view::npos)
        return std::nullopt;
    const std::string_view text = rest.substr(0, textEnd);
    rest.remove_prefix(textEnd);

    while (depth > 0) {
        if (!takeEndTag(rest, kEditorTags[open[--depth]]))
            return std::nullopt;
    }
    if (!rest.empty())
        return std::nullopt;
    return decodedText(text);
}
