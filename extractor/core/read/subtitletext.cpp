#include "subtitletext.h"

#include "json/jsondocument.h"
#include "markupfastpath.h"
#include "parallelparts.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <simdjson.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr size_t kMaxContentBytes = 1024 * 1024;
// Well below the depth at which freeing the parsed tree exhausts a 1 MB thread stack, the
// default for threads on Windows.
constexpr size_t kMaxMarkupTags = 4096;

bool isText(const xmlNode *node)
{
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

// The next node after `node` in document order, staying inside `top`. Walking by the tree's own
// links needs no stack, however deep a user's file nests.
const xmlNode *nextInDocumentOrder(const xmlNode *node, const xmlNode *top, bool descend = true)
{
    if (descend && node->type == XML_ELEMENT_NODE && node->children)
        return node->children;
    for (; node && node != top; node = node->parent) {
        if (node->next)
            return node->next;
    }
    return nullptr;
}

const xmlNode *firstFontElement(const xmlDoc *document)
{
    for (const xmlNode *node = document->children; node; node = nextInDocumentOrder(node, nullptr)) {
        // The HTML parser lower-cases element names, so <FONT> arrives as "font".
        if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "font"))
            return node;
    }
    return nullptr;
}

QString textOf(const xmlNode *font)
{
    // The usual case: a chain of elements with one child each, ending in one text.
    for (const xmlNode *node = font;;) {
        const xmlNode *child = node->children;
        if (!child || child->next)
            break;
        if (isText(child))
            return QString::fromUtf8(reinterpret_cast<const char *>(child->content));
        if (child->type != XML_ELEMENT_NODE)
            break;
        node = child;
    }

    QByteArray all;
    for (const xmlNode *node = font->children; node; node = nextInDocumentOrder(node, font)) {
        if (isText(node))
            all += reinterpret_cast<const char *>(node->content);
    }
    return QString::fromUtf8(all);
}

// The editor writes marked-up texts as <size=8.000000>[你好]</size>: that one outer pair of
// square brackets is its syntax (its per-character `words` list spells the text without them).
QString withoutEditorBrackets(QString text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
        return text.mid(1, text.size() - 2);
    return text;
}

bool mayBeJson(std::string_view content)
{
    const size_t first = content.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && content[first] == '{';
}

// `parser` keeps its buffers between documents; contents are converted in parallel, so each
// thread brings its own.
std::optional<QString> textMemberOfJson(std::string_view content, simdjson::dom::parser &parser)
{
    simdjson::dom::object object;
    std::string_view text;
    if (parser.parse(content.data(), content.size()).get(object) != simdjson::SUCCESS
        || object["text"].get(text) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return utf8ToQString(text);
}

struct DocumentDeleter
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

void ignoreParserMessage(void *, xmlError *) {}
void ignoreGenericMessage(void *, const char *, ...) {}

// libxml2 keeps its error handlers per thread, and contents are parsed on helper threads too:
// every thread that parses silences them once, so nothing about a user's markup reaches stderr.
void silenceParserMessagesOnThisThread()
{
    thread_local const bool silenced = [] {
        xmlSetStructuredErrorFunc(nullptr, ignoreParserMessage);
        xmlSetGenericErrorFunc(nullptr, ignoreGenericMessage);
        return true;
    }();
    (void)silenced;
}

// libxml2 must set up its global tables before two threads parse at once; doing it while the
// program starts, before any worker exists, keeps that out of every thread's way.
const bool kParserReady = [] {
    xmlInitParser();
    return true;
}();

} // namespace

QString content_problem(std::string_view content)
{
    if (content.size() > kMaxContentBytes) {
        return QStringLiteral("长达 %1 KB，超过 %2 KB 的上限，不是字幕内容")
            .arg(qulonglong(content.size() / 1024))
            .arg(qulonglong(kMaxContentBytes / 1024));
    }
    // Every content passes here, and no shorter one can hold that many tags.
    if (content.size() > kMaxMarkupTags && size_t(std::count(content.begin(), content.end(), '<')) > kMaxMarkupTags)
        return QStringLiteral("含有超过 %1 个标记，不是字幕内容").arg(qulonglong(kMaxMarkupTags));
    return QString();
}

std::optional<QString> parsed_markup_text(std::string_view content)
{
    silenceParserMessagesOnThisThread();
    // Lenient like a browser, never touching the network; white space text stays, since a
    // subtitle's spaces and line breaks are passed on unchanged. The parser's own depth limit
    // (256) would silently drop the text of deeper markup; content_problem's limits bound the
    // work instead, and the tree is freed without recursion.
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
        | XML_PARSE_HUGE;
    const std::unique_ptr<xmlDoc, DocumentDeleter> document(
        htmlReadMemory(content.data(), int(content.size()), nullptr, "UTF-8", kOptions));
    if (!document)
        return std::nullopt;
    if (const xmlNode *font = firstFontElement(document.get()))
        return withoutEditorBrackets(textOf(font));
    return std::nullopt;
}

namespace {

std::optional<QString> subtitleText(std::string_view content, simdjson::dom::parser &jsonParser)
{
    if (!content_problem(content).isEmpty())
        return std::nullopt;
    if (mayBeJson(content)) {
        if (std::optional<QString> text = textMemberOfJson(content, jsonParser))
            return text;
    }
    // The editors' own markup needs no HTML tree; whatever that reading does not fully know is
    // parsed as before.
    if (std::optional<QString> text = editor_markup_text(content))
        return text;
    return parsed_markup_text(content);
}

} // namespace

std::optional<QString> subtitle_text(std::string_view content)
{
    simdjson::dom::parser jsonParser;
    return subtitleText(content, jsonParser);
}

std::vector<std::optional<QString>> subtitle_texts(const std::vector<std::string_view> &contents)
{
    // Below this many contents per thread, starting a thread costs more than it saves.
    constexpr size_t kMinContentsPerThread = 512;

    std::vector<std::optional<QString>> texts(contents.size());
    run_in_parts(part_count(contents.size(), kMinContentsPerThread), contents.size(),
                 [&](size_t, size_t first, size_t end) {
                     simdjson::dom::parser jsonParser;
                     for (size_t i = first; i < end; ++i)
                         texts[i] = subtitleText(contents[i], jsonParser);
                 });
    return texts;
}
