#pragma once

#include "jsonplace.h"

#include <QString>

#include <simdjson.h>

#include <string_view>

class JsonText;

// How a kind of JSON file is named and explained to the user when it cannot be parsed.
struct JsonKind
{
    QString name;             // "草稿文件"
    QString notJsonHint;      // added when the file is no JSON at all
    QString encryptedProblem; // when set: said instead for one line of base64, as newer editors encrypt
};

// One JSON file parsed and validated whole (UTF-8 included), and the walk through its members:
// every mismatch becomes an ExtractionError that names the file and the member the way a user
// can look it up, `materials.texts[3].content 不是字符串`.
class JsonDocument
{
public:
    // Parses `text` in place; the document keeps its own copy of every string, so `text` may go
    // once it is parsed. Throws ExtractionError.
    JsonDocument(const JsonText &text, JsonKind kind);
    // Parsed values point into the parser's own storage, which must stay where it is.
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

    simdjson::dom::element root() const { return m_root; }

    // The member that `place` names (made with JsonPlace::member) inside `object`.
    simdjson::dom::element member(simdjson::dom::object object, const JsonPlace &place) const;

    simdjson::dom::object object(simdjson::dom::element value, const JsonPlace &place) const;
    simdjson::dom::array array(simdjson::dom::element value, const JsonPlace &place) const;
    std::string_view string(simdjson::dom::element value, const JsonPlace &place) const;

    // The member that `place` names as an object, array or string.
    simdjson::dom::object objectAt(simdjson::dom::object object, const JsonPlace &place) const
    {
        return this->object(member(object, place), place);
    }
    simdjson::dom::array arrayAt(simdjson::dom::object object, const JsonPlace &place) const
    {
        return array(member(object, place), place);
    }
    std::string_view stringAt(simdjson::dom::object object, const JsonPlace &place) const
    {
        return string(member(object, place), place);
    }

    [[noreturn]] void fail(const JsonPlace &place, const QString &problem) const;
    // A message about the file as a whole, "草稿文件“…”<problem>".
    QString aboutFile(const QString &problem) const;

private:
    QString m_shownPath;
    JsonKind m_kind;
    simdjson::dom::parser m_parser;
    simdjson::dom::element m_root;
};

QString utf8ToQString(std::string_view text);
