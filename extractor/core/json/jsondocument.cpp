/*
 * Parses a draft JSON text once into a simdjson DOM kept in the document's own parser, and turns
 * every failure into an ExtractionError that names the file's kind and its path with native
 * separators. The constructor parses the bytes a JsonText holds; on failure it reports either the
 * kind's encrypted-file problem or a problem chosen by simdjson's error code, with the kind's hint
 * appended. Readers then walk the root with member, object, array and string, each of which throws
 * through fail with the place's text when a key is missing or a value has another type.
 */
#include "jsondocument.h"

#include "extractionerror.h"
#include "jsontext.h"

#include <QDir>

#include <algorithm>

namespace {

// Error codes a user can act on get a message of their own; any other code gets the generic
// message with simdjson's own text in parentheses.
QString parseProblem(simdjson::error_code code)
{
    switch (code) {
    case simdjson::EMPTY:
        return QStringLiteral("文件是空的");
    case simdjson::UTF8_ERROR:
        return QStringLiteral("不是 UTF-8 文本");
    case simdjson::DEPTH_ERROR:
        return QStringLiteral("嵌套层数过多");
    case simdjson::CAPACITY:
        return QStringLiteral("文件过大（超过 4 GB）");
    case simdjson::MEMALLOC:
        return QStringLiteral("内存不足");
    default:
        return QStringLiteral("不是有效的 JSON（%1）").arg(QString::fromUtf8(simdjson::error_message(code)));
    }
}

// Encrypted drafts are base64 on a single line; JSON, even broken, starts with a bracket. Too short
// a text says nothing either way.
bool looksEncrypted(std::string_view text)
{
    // Trailing CR and LF are ignored, so twenty letters followed by "\r\n" count as twenty
    // characters and pass, while fifteen do not; a single "{" or space anywhere fails the test.
    constexpr size_t kShortestEncrypted = 16;
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string_view::npos || end + 1 < kShortestEncrypted)
        return false;
    return std::all_of(text.begin(), text.begin() + end + 1, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=' || c == '-' || c == '_';
    });
}

template<typename T>
T as(const JsonDocument &document, simdjson::dom::element value, const JsonPlace &place, const char *problem)
{
    // fail throws, so a default-constructed result is never returned; the value comes back only on
    // success.
    T result;
    if (value.get(result) != simdjson::SUCCESS)
        document.fail(place, QString::fromUtf8(problem));
    return result;
}

} // namespace

QString utf8ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

JsonDocument::JsonDocument(const JsonText &text, JsonKind kind)
    : m_shownPath(QDir::toNativeSeparators(text.path()))
    , m_kind(std::move(kind))
{
    const std::string_view bytes = text.bytes();
    // JsonText keeps the parser's padding after its bytes, so no copy.
    const simdjson::error_code code = m_parser.parse(bytes.data(), bytes.size(), false).get(m_root);
    if (code == simdjson::SUCCESS)
        return;
    // Tried only after parsing fails, and only for kinds that give an encrypted problem; for other
    // kinds every failure gets the parse problem.
    if (!m_kind.encryptedProblem.isEmpty() && looksEncrypted(bytes))
        throw ExtractionError(aboutFile(m_kind.encryptedProblem));
    QString message = aboutFile(parseProblem(code));
    if (!m_kind.notJsonHint.isEmpty())
        message += QStringLiteral("。") + m_kind.notJsonHint;
    throw ExtractionError(message);
}

QString JsonDocument::aboutFile(const QString &problem) const
{
    // The problem follows the quoted path directly, as in kind“path”problem, so problems are
    // written to read on from the path.
    return QStringLiteral("%1“%2”%3").arg(m_kind.name, m_shownPath, problem);
}

void JsonDocument::fail(const JsonPlace &place, const QString &problem) const
{
    // The place's text and the problem are joined by a space after 中的, naming the member the way
    // the user can find it in the file.
    throw ExtractionError(QStringLiteral("%1“%2”中的 %3 %4").arg(m_kind.name, m_shownPath, place.text(), problem));
}

simdjson::dom::element JsonDocument::member(simdjson::dom::object object, const JsonPlace &place) const
{
    simdjson::dom::element value;
    if (object.at_key(place.name()).get(value) != simdjson::SUCCESS)
        fail(place, QStringLiteral("不存在"));
    return value;
}

simdjson::dom::object JsonDocument::object(simdjson::dom::element value, const JsonPlace &place) const
{
    return as<simdjson::dom::object>(*this, value, place, "不是对象");
}

simdjson::dom::array JsonDocument::array(simdjson::dom::element value, const JsonPlace &place) const
{
    return as<simdjson::dom::array>(*this, value, place, "不是数组");
}

std::string_view JsonDocument::string(simdjson::dom::element value, const JsonPlace &place) const
{
    return as<std::string_view>(*this, value, place, "不是字符串");
}
