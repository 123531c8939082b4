/*
 * Loads one of the editor's JSON files into a caller's simdjson parser and reports, as
 * ExtractionError, a folder in place of the file, a failed open or short read, or a parse failure,
 * each naming the file's kind and its path with native separators. load reads the file into a
 * padded buffer, skips a UTF-8 byte-order mark, parses in place and returns the root, which lives
 * in the caller's parser. fail and the header's member helpers give messages of the same
 * kind“path” form.
 */
#include "jsonfile.h"

#include "extractionerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The three bytes a UTF-8 byte-order mark takes at the start of a file.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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
    constexpr size_t kShortestEncrypted = 16;
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string_view::npos || end + 1 < kShortestEncrypted)
        return false;
    return std::all_of(text.begin(), text.begin() + end + 1, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=' || c == '-' || c == '_';
    });
}

} // namespace

QString utf8ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

JsonFile::JsonFile(QString path, QString kind, QString notJsonHint, QString encryptedProblem)
    : m_path(std::move(path))
    , m_kind(std::move(kind))
    , m_notJsonHint(std::move(notJsonHint))
    , m_encryptedProblem(std::move(encryptedProblem))
{
}

QString JsonFile::displayPath() const
{
    return QDir::toNativeSeparators(m_path);
}

void JsonFile::fail(const QString &where, const QString &problem) const
{
    throw ExtractionError(QStringLiteral("%1“%2”中的 %3 %4").arg(m_kind, displayPath(), where, problem));
}

simdjson::dom::element JsonFile::load(simdjson::dom::parser &parser) const
{
    const QFileInfo info(m_path);
    // Checked before opening so a folder gets its own message rather than an open error.
    if (info.isDir())
        throw ExtractionError(QStringLiteral("%1“%2”是一个文件夹，不是文件").arg(m_kind, displayPath()));

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExtractionError(QStringLiteral("无法打开%1“%2”：%3").arg(m_kind, displayPath(), file.errorString()));

    // Read straight into simdjson's padded buffer: drafts reach hundreds of megabytes, and a
    // second copy would double the peak memory.
    const qint64 length = file.size();
    // The padded string allocates simdjson's padding beyond `length`; a read shorter than the size
    // found, as when the file shrinks in between, throws.
    simdjson::padded_string content{size_t(length)};
    if (file.read(content.data(), length) != length)
        throw ExtractionError(QStringLiteral("无法完整读取%1“%2”：%3").arg(m_kind, displayPath(), file.errorString()));

    std::string_view text(content.data(), size_t(length));
    // substr is bounded by the text, so files shorter than three bytes compare without error.
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());

    simdjson::dom::element root;
    // The padding that simdjson needs lies after `length` bytes in `content`, so no copy.
    const simdjson::error_code code = parser.parse(text.data(), text.size(), false).get(root);
    if (code != simdjson::SUCCESS) {
        // The encrypted test comes first so that such files are not reported as damaged JSON.
        if (!m_encryptedProblem.isEmpty() && looksEncrypted(text))
            throw ExtractionError(QStringLiteral("%1“%2”%3").arg(m_kind, displayPath(), m_encryptedProblem));
        QString message = QStringLiteral("%1“%2”%3").arg(m_kind, displayPath(), parseProblem(code));
        // The hint follows the problem as a sentence of its own after a Chinese full stop.
        if (!m_notJsonHint.isEmpty())
            message += QStringLiteral("。") + m_notJsonHint;
        throw ExtractionError(message);
    }
    // The root points into the parser's memory, so it stays valid only until that parser parses
    // again or is destroyed.
    return root;
}
