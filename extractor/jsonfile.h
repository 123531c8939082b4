#pragma once

#include <QString>

#include <simdjson.h>

#include <string_view>

// Reads JianyingPro's JSON files (drafts and the drafts index) and walks their members, turning
// every mismatch into an ExtractionError that names the file and the member the way a user can
// look it up: `materials.texts[3].content`.
class JsonFile
{
public:
    // `kind` names the file for the user, e.g. "草稿文件"; `notJsonHint` is added when the
    // file cannot be parsed at all.
    JsonFile(QString path, QString kind, QString notJsonHint = QString());

    // Reads the whole file and validates all of it (UTF-8 included) before anything uses it.
    // A UTF-8 byte-order mark, as Notepad writes, is skipped. The result lives in `parser`.
    simdjson::dom::element load(simdjson::dom::parser &parser) const;

    simdjson::dom::element member(simdjson::dom::object object, const char *key,
                                  const QString &where) const;
    simdjson::dom::object object(simdjson::dom::element value, const QString &where) const;
    simdjson::dom::array array(simdjson::dom::element value, const QString &where) const;
    std::string_view string(simdjson::dom::element value, const QString &where) const;

    [[noreturn]] void fail(const QString &where, const QString &problem) const;

    QString displayPath() const;

private:
    QString m_path;
    QString m_kind;
    QString m_notJsonHint;
};

QString utf8ToQString(std::string_view text);
