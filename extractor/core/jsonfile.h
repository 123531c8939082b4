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
    // file cannot be parsed at all. With an `encryptedProblem`, a file that cannot be parsed and
    // holds one line of base64-like text, as newer editors write encrypted drafts, is reported
    // with that problem instead, so that users do not look for damage that is not there.
    JsonFile(QString path, QString kind, QString notJsonHint = QString(), QString encryptedProblem = QString());

    // Reads the whole file and validates all of it (UTF-8 included) before anything uses it.
    // A UTF-8 byte-order mark, as Notepad writes, is skipped. The result lives in `parser`.
    simdjson::dom::element load(simdjson::dom::parser &parser) const;

    // `where` names the member for messages: a QString, or a callable giving one, so that hot
    // loops over large drafts only build the text when something is wrong.
    template<typename Where>
    simdjson::dom::element member(simdjson::dom::object object, const char *key, const Where &where) const
    {
        simdjson::dom::element value;
        if (object.at_key(key).get(value) != simdjson::SUCCESS)
            fail(describe(where), QStringLiteral("不存在"));
        return value;
    }

    template<typename Where>
    simdjson::dom::object object(simdjson::dom::element value, const Where &where) const
    {
        return as<simdjson::dom::object>(value, where, "不是对象");
    }

    template<typename Where>
    simdjson::dom::array array(simdjson::dom::element value, const Where &where) const
    {
        return as<simdjson::dom::array>(value, where, "不是数组");
    }

    template<typename Where>
    std::string_view string(simdjson::dom::element value, const Where &where) const
    {
        return as<std::string_view>(value, where, "不是字符串");
    }

    [[noreturn]] void fail(const QString &where, const QString &problem) const;

    QString displayPath() const;

private:
    template<typename T, typename Where>
    T as(simdjson::dom::element value, const Where &where, const char *problem) const
    {
        T result;
        if (value.get(result) != simdjson::SUCCESS)
            fail(describe(where), QString::fromUtf8(problem));
        return result;
    }

    static QString describe(const QString &where) { return where; }
    template<typename Callable>
    static QString describe(const Callable &where)
    {
        return where();
    }

    QString m_path;
    QString m_kind;
    QString m_notJsonHint;
    QString m_encryptedProblem;
};

QString utf8ToQString(std::string_view text);
