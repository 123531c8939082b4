/*
 * Reads a JSON file's bytes into one buffer followed by zeroed padding, so simdjson can parse them
 * in place. The text is handed out without a UTF-8 byte-order mark, and base64 written in place of
 * JSON can be recognised from its first bytes. read() checks the path before opening it, so that
 * folders, pipes and devices each get their own message; of() copies bytes already in memory into
 * the same kind of buffer.
 */
#include "jsontext.h"

#include "extractionerror.h"
#include "fileproblem.h"
#include "hugepages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <simdjson.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

JsonText::JsonText(size_t size, QString path)
    : m_data(new char[size + simdjson::SIMDJSON_PADDING])
    , m_size(size)
    , m_path(std::move(path))
{
    // simdjson reads up to SIMDJSON_PADDING bytes past the end of its input; zeroing them keeps
    // those reads off leftover memory.
    std::memset(m_data.get() + size, 0, simdjson::SIMDJSON_PADDING);
    // A draft of 150 MB fills about 37,000 pages of 4 KB as it is read.
    advise_huge_pages(m_data.get(), size);
}

JsonText JsonText::of(std::string_view bytes, const QString &path)
{
    // The constructor allocates the padding, so only the text itself is copied.
    JsonText text(bytes.size(), path);
    std::memcpy(text.m_data.get(), bytes.data(), bytes.size());
    return text;
}

JsonText JsonText::read(const QString &path, const QString &kind)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (info.isDir())
        throw ExtractionError(QStringLiteral("%1“%2”是一个文件夹，不是文件").arg(kind, shown));
    // A named pipe or a device would never end, or never start, to be read.
    if (info.exists() && !info.isFile())
        throw ExtractionError(QStringLiteral("%1“%2”不是普通文件（而是管道、设备之类），无法读取").arg(kind, shown));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExtractionError(QStringLiteral("无法打开%1“%2”：%3").arg(kind, shown, read_problem(path, file.error())));
    // The buffer is sized once from the size at opening; a file that shrinks before it is read
    // falls short of `length` and throws, while one that grows is read only up to `length`.
    const qint64 length = file.size();
    JsonText text(size_t(length), path);
    if (file.read(text.m_data.get(), length) != length)
        throw ExtractionError(QStringLiteral("无法完整读取%1“%2”：%3").arg(kind, shown, read_problem(path, file.error())));
    return text;
}

std::string_view JsonText::bytes() const
{
    // m_size leaves out the padding.
    std::string_view text(m_data.get(), m_size);
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    return text;
}

bool looks_encrypted(std::string_view text)
{
    constexpr size_t kShortestEncrypted = 16;
    // Trailing line breaks do not count toward the length: end + 1 is the length without them, and
    // a text that is empty or only line breaks gives npos.
    const size_t end = text.find_last_not_of("\r\n");
    if (end == std::string_view::npos || end + 1 < kShortestEncrypted)
        return false;
    // Only the base64 and URL-safe base64 letters and '=' are allowed, so any bracket, quote or
    // space makes the text not encrypted; for example "{" fails on its first character.
    return std::all_of(text.begin(), text.begin() + end + 1, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=' || c == '-' || c == '_';
    });
}

bool file_looks_encrypted(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Drafts reach hundreds of megabytes; their first bytes tell.
    const QByteArray start = file.read(4096);
    return looks_encrypted(std::string_view(start.constData(), size_t(start.size())));
}
