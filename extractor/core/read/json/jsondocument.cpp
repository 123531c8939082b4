#include "jsondocument.h"

#include "extractionerror.h"
#include "hugepages.h"
#include "jsontext.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cstdint>

namespace {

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
        return QString(); // a fault in the text: faultInText() tells where
    }
}

QString syntaxReason(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("对象中缺少逗号或结尾的“}”");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("成员名后缺少冒号");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("数组中缺少逗号或结尾的“]”");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("缺少逗号");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("这里缺少值或值无效");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("文件在数字处意外结束");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("数字无效");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("转义序列无效");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("字符串中有无效的 UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("字符串缺少结尾的引号");
    case QJsonParseError::MissingObject:
        return QStringLiteral("这里缺少值");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("嵌套层数过多");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("文件过大");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("内容结束后还有多余的文字");
    default:
        return QStringLiteral("格式错误");
    }
}

// Line and column (in characters, both from 1) of the byte at `offset`.
QString lineAndColumn(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    const size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const size_t begin = lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1;
    const qint64 line = std::count(text.begin(), text.begin() + qint64(begin), '\n') + 1;
    const QString before = QString::fromUtf8(text.data() + begin, int(offset - begin));
    return QStringLiteral("第 %1 行第 %2 列").arg(line).arg(before.size() + 1);
}

// Where the first integer too long for 64 bits stands outside a string, or npos. Such a number is
// valid JSON that simdjson refuses and Qt's reader takes as a double.
size_t hugeIntegerAt(std::string_view text)
{
    constexpr size_t kLongestInteger = 19; // 9 223 372 036 854 775 807 has 19 digits
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c < '0' || c > '9')
            continue;
        const size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        const bool fraction = i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E');
        if (!fraction && i - digits > kLongestInteger)
            return digits > 0 && text[digits - 1] == '-' ? digits - 1 : digits;
        --i;
    }
    return std::string_view::npos;
}

// simdjson tells that a text is no JSON but not where; this failure path reads it once more with
// Qt's reader, which does.
QString faultInText(std::string_view text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), int(text.size())), &error);
    if (error.error == QJsonParseError::NoError) {
        const size_t huge = hugeIntegerAt(text);
        if (huge != std::string_view::npos)
            return QStringLiteral("中的整数太大（%1），超过了能读取的范围").arg(lineAndColumn(text, huge));
        return QStringLiteral("不是有效的 JSON");
    }
    // Qt's offset lies just past the character it stumbled on.
    const size_t offset = error.offset > 0 ? size_t(error.offset) - 1 : 0;
    return QStringLiteral("不是有效的 JSON（%1：%2）").arg(lineAndColumn(text, offset), syntaxReason(error.error));
}

// simdjson fills three buffers as it parses, its tape, its strings and its structural indexes:
// about 90,000 pages of 4 KB for a draft of 150 MB, each a page fault, which took longer than the
// parse. It allocates them in members that its documentation calls private although C++ lets them
// be reached, so they are allocated here, before the parse, and huge pages asked for over what each
// surely holds: an entry for every byte of the document. A simdjson without those members fails
// to build, not to run; a failed allocation is left for the parse to report.
void prepareForLargeDocument(simdjson::dom::parser &parser, size_t size)
{
    constexpr size_t kLargeDocument = 4 * 1024 * 1024; // below it, hardly a whole huge page is filled
    if (size < kLargeDocument || parser.allocate(size) != simdjson::SUCCESS
        || parser.doc.allocate(size) != simdjson::SUCCESS)
        return;
    advise_huge_pages(parser.doc.tape.get(), size * sizeof(uint64_t));
    advise_huge_pages(parser.doc.string_buf.get(), size);
    advise_huge_pages(parser.implementation->structural_indexes.get(), size * sizeof(uint32_t));
}

template<typename T>
T as(const JsonDocument &document, simdjson::dom::element value, const JsonPlace &place, const char *problem)
{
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
    prepareForLargeDocument(m_parser, bytes.size());
    // JsonText keeps the parser's padding after its bytes, so no copy.
    const simdjson::error_code code = m_parser.parse(bytes.data(), bytes.size(), false).get(m_root);
    if (code == simdjson::SUCCESS)
        return;
    if (!m_kind.encryptedProblem.isEmpty() && looks_encrypted(bytes))
        throw ExtractionError(aboutFile(m_kind.encryptedProblem));
    const QString problem = parseProblem(code);
    const QString fault = problem.isEmpty() ? faultInText(bytes) : problem;
    QString message = aboutFile(fault);
    // Only a text that is no JSON at all may be an encrypted draft.
    if (!m_kind.notJsonHint.isEmpty() && fault.startsWith(QStringLiteral("不是有效的 JSON")))
        message += QStringLiteral("。") + m_kind.notJsonHint;
    throw ExtractionError(message);
}

QString JsonDocument::aboutFile(const QString &problem) const
{
    return QStringLiteral("%1“%2”%3").arg(m_kind.name, m_shownPath, problem);
}

void JsonDocument::fail(const JsonPlace &place, const QString &problem) const
{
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
