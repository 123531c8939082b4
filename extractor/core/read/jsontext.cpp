#include "jsontext.h"

#include "extractionerror.h"
#include "fileproblem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <simdjson.h>

#include <cstring>

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

} // namespace

JsonText::JsonText(size_t size, QString path)
    : m_data(new char[size + simdjson::SIMDJSON_PADDING])
    , m_size(size)
    , m_path(std::move(path))
{
    std::memset(m_data.get() + size, 0, simdjson::SIMDJSON_PADDING);
}

JsonText JsonText::of(std::string_view bytes, const QString &path)
{
    JsonText text(bytes.size(), path);
    std::memcpy(text.m_data.get(), bytes.data(), bytes.size());
    return text;
}

JsonText JsonText::read(const QString &path, const QString &kind)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).isDir())
        throw ExtractionError(QStringLiteral("%1“%2”是一个文件夹，不是文件").arg(kind, shown));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ExtractionError(QStringLiteral("无法打开%1“%2”：%3").arg(kind, shown, read_problem(path, file.error())));
    const qint64 length = file.size();
    JsonText text(size_t(length), path);
    if (file.read(text.m_data.get(), length) != length)
        throw ExtractionError(QStringLiteral("无法完整读取%1“%2”：%3").arg(kind, shown, read_problem(path, file.error())));
    return text;
}

std::string_view JsonText::bytes() const
{
    std::string_view text(m_data.get(), m_size);
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        text.remove_prefix(kUtf8Bom.size());
    return text;
}
