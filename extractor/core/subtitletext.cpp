/*
 * Finds the text a subtitle material's content shows. That is the string member "text" when the
 * content parses as a JSON object; otherwise it is the text inside the first font element, with
 * the content read as HTML by gumbo. Contents over the size limit or the '<' limit are refused
 * before any parsing. subtitle_texts runs subtitle_text over many contents, split into contiguous
 * shares for up to sixteen threads.
 */
#include "subtitletext.h"

#include "jsonfile.h"

#include <gumbo.h>
#include <simdjson.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One mebibyte; larger contents get a problem text and give no subtitle.
constexpr size_t kMaxContentBytes = 1024 * 1024;
// Well below the depth at which freeing the parsed tree exhausts a 1 MB thread stack, the
// default for threads on Windows.
constexpr size_t kMaxMarkupTags = 4096;

bool isText(const GumboNode *node)
{
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE
        || node->type == GUMBO_NODE_CDATA;
}

bool isElement(const GumboNode *node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

const GumboVector *childrenOf(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_DOCUMENT)
        return &node->v.document.children;
    if (isElement(node))
        return &node->v.element.children;
    return nullptr;
}

// Depth-first, in document order, with an explicit stack: contents come from users' files and
// may nest deeper than the call stack would allow.
template<typename Visit>
void walkInDocumentOrder(const GumboNode *top, Visit visit)
{
    // Children are pushed last to first, so the first child is popped next and nodes come in
    // document order; a visit that returns false ends the walk at once.
    std::vector<const GumboNode *> pending{top};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (!visit(node))
            return;
        if (const GumboVector *children = childrenOf(node)) {
            for (unsigned i = children->length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children->data[i - 1]));
        }
    }
}

const GumboNode *firstFontElement(const GumboNode *root)
{
    const GumboNode *font = nullptr;
    walkInDocumentOrder(root, [&font](const GumboNode *node) {
        if (isElement(node) && node->v.element.tag == GUMBO_TAG_FONT)
            font = node;
        // Returning false after the first match stops the walk there.
        return font == nullptr;
    });
    return font;
}

QString textOf(const GumboNode *font)
{
    // The usual case: a chain of elements with one child each, ending in one text.
    for (const GumboNode *node = font;;) {
        const GumboVector &children = node->v.element.children;
        if (children.length != 1)
            break;
        const auto *child = static_cast<const GumboNode *>(children.data[0]);
        if (isText(child))
            return QString::fromUtf8(child->v.text.text);
        if (!isElement(child))
            break;
        node = child;
    }

    // Otherwise every text, whitespace and CDATA node under the font is joined in document order:
    // <font><b>Hi</b> there</font> gives "Hi there", and a font with no text gives an empty string
    // rather than nothing.
    QByteArray all;
    walkInDocumentOrder(font, [&all](const GumboNode *node) {
        if (isText(node))
            all += node->v.text.text;
        return true;
    });
    return QString::fromUtf8(all);
}

bool mayBeJson(std::string_view content)
{
    // This is only a cheap check on the first non-whitespace character; real parsing follows.
    const size_t first = content.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && content[first] == '{';
}

std::optional<QString> textMemberOfJson(std::string_view content)
{
    // One parser per thread: contents are converted in parallel, and a parser keeps its buffers
    // between documents.
    thread_local simdjson::dom::parser parser;
    simdjson::dom::object object;
    std::string_view text;
    if (parser.parse(content.data(), content.size()).get(object) != simdjson::SUCCESS
        || object["text"].get(text) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    // The view points into the parser's buffers, so it is converted before this thread's parser is
    // used again.
    return utf8ToQString(text);
}

struct GumboOutputDeleter
{
    // Frees the tree with the same options it was parsed with.
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

} // namespace

QString content_problem(std::string_view content)
{
    if (content.size() > kMaxContentBytes) {
        return QStringLiteral("长达 %1 KB，超过 %2 KB 的上限，不是字幕内容")
            .arg(qulonglong(content.size() / 1024))
            .arg(qulonglong(kMaxContentBytes / 1024));
    }
    // Every '<' counts, whether or not it opens a tag, so this check only bounds the number of
    // tags.
    if (size_t(std::count(content.begin(), content.end(), '<')) > kMaxMarkupTags)
        return QStringLiteral("含有超过 %1 个标记，不是字幕内容").arg(qulonglong(kMaxMarkupTags));
    return QString();
}

std::optional<QString> subtitle_text(std::string_view content)
{
    if (!content_problem(content).isEmpty())
        return std::nullopt;
    if (mayBeJson(content)) {
        if (std::optional<QString> text = textMemberOfJson(content))
            return text;
    }

    const std::unique_ptr<GumboOutput, GumboOutputDeleter> document(
        gumbo_parse_with_options(&kGumboDefaultOptions, content.data(), content.size()));
    if (const GumboNode *font = firstFontElement(document->document))
        return textOf(font);
    return std::nullopt;
}

std::vector<std::optional<QString>> subtitle_texts(const std::vector<std::string_view> &contents)
{
    // Below this many contents per thread, starting a thread costs more than it saves.
    constexpr size_t kMinContentsPerThread = 512;

    std::vector<std::optional<QString>> texts(contents.size());
    const size_t threadCount = std::clamp<size_t>(
        std::min<size_t>(std::thread::hardware_concurrency(), contents.size() / kMinContentsPerThread), 1, 16);
    const size_t chunk = (contents.size() + threadCount - 1) / threadCount;

    std::vector<std::exception_ptr> failures(threadCount);
    // Each share writes only its own indices of texts and its own failure slot, so no two threads
    // write the same element.
    const auto convert = [&](size_t part) {
        try {
            const size_t end = std::min(contents.size(), (part + 1) * chunk);
            for (size_t i = part * chunk; i < end; ++i)
                texts[i] = subtitle_text(contents[i]);
        } catch (...) {
            failures[part] = std::current_exception(); // out of memory, most likely
        }
    };

    std::vector<std::thread> helpers;
    for (size_t part = 1; part < threadCount; ++part) {
        try {
            helpers.emplace_back(convert, part);
        } catch (const std::system_error &) {
            convert(part); // no thread to be had: do that share here
        }
    }
    // The calling thread converts share 0 itself.
    convert(0);
    // All helpers are joined before any failure is rethrown, since they use this function's
    // locals.
    for (std::thread &helper : helpers)
        helper.join();
    // The first failure in share order is rethrown, and the texts already converted are discarded.
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    return texts;
}
