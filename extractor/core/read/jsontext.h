#pragma once

#include <QString>

#include <memory>
#include <string_view>

// The whole text of one JSON file (a draft or the drafts index), read before anything parses it.
// The bytes are followed by spare room, so the parser reads them in place: drafts reach hundreds
// of megabytes, and a second copy would double the peak memory.
class JsonText
{
public:
    // Reads the file at `path`; `kind` names it in messages ("草稿文件"). Throws ExtractionError.
    static JsonText read(const QString &path, const QString &kind);
    // Bytes already in memory; `path` names them in messages.
    static JsonText of(std::string_view bytes, const QString &path = QString());

    // The text, without a UTF-8 byte-order mark (Notepad writes one).
    std::string_view bytes() const;
    const QString &path() const { return m_path; }

private:
    JsonText(size_t size, QString path);

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    QString m_path;
};

// Whether `text` is what newer editors write in place of a draft's JSON: base64 on a single line.
// JSON, even broken, starts with a bracket; too short a text says nothing either way.
bool looks_encrypted(std::string_view text);

// looks_encrypted() on the start of the regular file at `path`, read without reading it whole;
// false for anything that cannot be read, which its reader then reports.
bool file_looks_encrypted(const QString &path);
