#include "markupfastpath.h"

#include <array>
#include <cstddef>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
// Far longer than any subtitle, and short enough for its text to fit a QString whatever it holds.
constexpr size_t kMaxContentBytes = 256 * 1024 * 1024;

// What each byte is to the parser while it reads tags. Every byte that decides where a tag, a
// name or a value ends is ASCII, and UTF-8 never puts an ASCII byte inside a longer sequence, so
// the tags are read byte by byte and their characters checked once their ends are known.
enum ByteClass : unsigned char {
    kBlank = 1, // skipped around names and values: space, tab, LF, CR
    kLetter = 2, // ASCII letters, which start a tag
    kNameStart = 4, // starts a name: letters, '_', ':', '.'
    kName = 8, // continues one: those, digits and '-'
    kEndsUnquoted = 16, // ends an unquoted value: blanks and '>'
    kEndsStray = 32, // ends text the parser drops from a tag: blanks, '>' and the '/' of "/>"
};

constexpr std::array<unsigned char, 256> kByteClasses = [] {
    std::array<unsigned char, 256> classes {};
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[size_t(c)] |= kBlank | kEndsUnquoted | kEndsStray;
    for (int i = 0; i < 26; ++i) {
        classes[size_t('a' + i)] |= kLetter | kNameStart | kName;
        classes[size_t('A' + i)] |= kLetter | kNameStart | kName;
    }
    for (int i = 0; i < 10; ++i)
        classes[size_t('0' + i)] |= kName;
    for (const char c : {'_', ':', '.'})
        classes[size_t(c)] |= kNameStart | kName;
    classes['-'] |= kName;
    classes['>'] |= kEndsUnquoted | kEndsStray;
    classes['/'] |= kEndsStray;
    return classes;
}();

bool is(char c, unsigned char byteClass)
{
    return (kByteClasses[static_cast<unsigned char>(c)] & byteClass) != 0;
}

// The tags' bytes, read as the parser reads them.
struct Cursor
{
    const char *p;
    const char *const end;

    bool at(char c) const { return p != end && *p == c; }
    bool atEmptyElementEnd() const { return end - p >= 2 && p[0] == '/' && p[1] == '>'; }
    void skip(unsigned char byteClass)
    {
        while (p != end && is(*p, byteClass))
            ++p;
    }
    void skipUntil(unsigned char byteClass)
    {
        while (p != end && !is(*p, byteClass))
            ++p;
    }
    std::string_view name()
    {
        const char *const start = p;
        skip(kName);
        return std::string_view(start, size_t(p - start));
    }
};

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

// Reads a start tag's attributes up to its '>' the way the parser does, including what it drops:
// `<size=8.000000>` is the element "size" and a stray "=8.000000", and an unquoted value runs to
// the next blank. False when the content ends first or the tag ends in "/>", which makes the
// element empty.
bool skipAttributes(Cursor &in)
{
    in.skip(kBlank);
    while (in.p != in.end && *in.p != '>') {
        if (in.atEmptyElementEnd())
            return false;
        if (is(*in.p, kNameStart)) {
            in.skip(kName);
            in.skip(kBlank);
            if (in.at('=')) {
                ++in.p;
                in.skip(kBlank);
                if (in.at('"') || in.at('\'')) {
                    // References inside a quoted value never reach past its closing quote.
                    const void *close = std::memchr(in.p + 1, *in.p, size_t(in.end - in.p - 1));
                    if (!close)
                        return false;
                    in.p = static_cast<const char *>(close) + 1;
                } else {
                    in.skipUntil(kEndsUnquoted);
                }
            }
        } else {
            for (in.skipUntil(kEndsStray); in.at('/') && !in.atEmptyElementEnd(); in.skipUntil(kEndsStray))
                ++in.p;
        }
        in.skip(kBlank);
    }
    if (in.p == in.end)
        return false;
    ++in.p;
    return true;
}

// "</name>", blanks allowed before the '>', with `lowerCaseName` in any case.
bool takeEndTag(Cursor &in, std::string_view lowerCaseName)
{
    if (in.end - in.p < 3 || in.p[0] != '<' || in.p[1] != '/' || !is(in.p[2], kNameStart))
        return false;
    in.p += 2;
    if (!equalsIgnoringAsciiCase(in.name(), lowerCaseName))
        return false;
    in.skip(kBlank);
    if (!in.at('>'))
        return false;
    ++in.p;
    return true;
}

// XML's character range, the one the parser keeps in text.
bool isKeptCodePoint(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

constexpr char32_t kNotUtf8 = 0xFFFFFFFF; // not kept either

// The character of the UTF-8 sequence whose lead byte (0x80 or above) is at `p`, with `p` moved
// past it; kNotUtf8 for anything else, overlong forms included.
inline char32_t takeUtf8(const unsigned char *&p, const unsigned char *end)
{
    const auto continues = [&](int i) { return (p[i] & 0xC0) == 0x80; };
    const auto bits = [&](int i) { return char32_t(p[i] & 0x3F); };
    const unsigned char lead = *p;
    const ptrdiff_t left = end - p;
    // Three bytes first: Chinese.
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !continues(1) || !continues(2))
            return kNotUtf8;
        const char32_t c = (char32_t(lead & 0x0F) << 12) | (bits(1) << 6) | bits(2);
        if (c < 0x800)
            return kNotUtf8;
        p += 3;
        return c;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (left < 2 || !continues(1))
            return kNotUtf8;
        const char32_t c = (char32_t(lead & 0x1F) << 6) | bits(1);
        p += 2;
        return c;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !continues(1) || !continues(2) || !continues(3))
            return kNotUtf8;
        const char32_t c = (char32_t(lead & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        if (c < 0x10000 || c > 0x10FFFF)
            return kNotUtf8;
        p += 4;
        return c;
    }
    return kNotUtf8;
}

// Whether the parser reads every character of `bytes` as it stands. At the first byte that is not
// UTF-8 it reads the rest as Latin-1, and it drops characters outside XML's range (most control
// characters, surrogates, U+FFFE, U+FFFF) from text.
bool allCharactersKept(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p != end) {
#ifdef __SSE2__
        // Printable ASCII, most of the tags, sixteen bytes at a time: compared as signed, bytes
        // from 0x80 up are below 0x20 too.
        while (end - p >= 16
               && _mm_movemask_epi8(
                      _mm_cmplt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), _mm_set1_epi8(0x20)))
                   == 0) {
            p += 16;
        }
        if (p == end)
            break;
#endif
        if (*p < 0x80) {
            if (!isKeptCodePoint(*p))
                return false;
            ++p;
        } else if (!isKeptCodePoint(takeUtf8(p, end))) {
            return false;
        }
    }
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
        // 0x80–0x9F: browsers read those numbers as Windows-1252, and a parser that follows them
        // would too; whichever the linked parser does, it decides.
        if (q == digits || q == end || !isKeptCodePoint(value) || (value >= 0x80 && value <= 0x9F))
            return kUnknownReference;
        p = q + 1;
        return value;
    }
    if (q < end && *q != '.' && is(char(*q), kNameStart)) {
        const unsigned char *const name = q;
        while (q < end && is(char(*q), kName))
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

// `text` decoded into UTF-16 with its references, without the editor's outer pair of brackets;
// no value when a character is not kept as it stands or a reference is not one this knows.
std::optional<QString> decodedText(std::string_view text)
{
    // UTF-16 never takes more units than UTF-8 takes bytes, nor a reference more than it spells:
    // one allocation, as QString::fromUtf8 makes.
    QString decoded(int(text.size()), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(decoded.data());
    char16_t *out = begin;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
    while (p != end) {
        char32_t c;
        if (*p == '&') {
            c = takeReference(p, end);
            if (c == kUnknownReference)
                return std::nullopt;
        } else if (*p < 0x80) {
            c = *p++;
            if (!isKeptCodePoint(c))
                return std::nullopt;
        } else {
            c = takeUtf8(p, end);
            if (!isKeptCodePoint(c))
                return std::nullopt;
        }
        put(out, c);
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
    if (content.size() > kMaxContentBytes)
        return std::nullopt;
    Cursor in {content.data(), content.data() + content.size()};
    int open[kMaxNesting];
    int depth = 0;
    bool hasFont = false;
    while (in.end - in.p >= 2 && in.p[0] == '<' && is(in.p[1], kLetter)) {
        if (depth == kMaxNesting)
            return std::nullopt;
        ++in.p;
        const int tag = editorTag(in.name());
        if (tag < 0 || !skipAttributes(in))
            return std::nullopt;
        hasFont = hasFont || tag == kFont;
        open[depth++] = tag;
    }
    if (!hasFont)
        return std::nullopt;

    // The one text, inside the innermost tag; any '<' in it is left to the parser.
    const char *const textBegin = in.p;
    const void *const textEnd = std::memchr(in.p, '<', size_t(in.end - in.p));
    if (!textEnd)
        return std::nullopt;
    in.p = static_cast<const char *>(textEnd);
    while (depth > 0) {
        if (!takeEndTag(in, kEditorTags[open[--depth]]))
            return std::nullopt;
    }
    if (in.p != in.end)
        return std::nullopt;

    const char *const afterText = static_cast<const char *>(textEnd);
    if (!allCharactersKept(std::string_view(content.data(), size_t(textBegin - content.data())))
        || !allCharactersKept(std::string_view(afterText, size_t(in.end - afterText))))
        return std::nullopt;
    return decodedText(std::string_view(textBegin, size_t(afterText - textBegin)));
}
