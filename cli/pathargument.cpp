/*
 * Repairs and diagnoses Windows path arguments in which a backslash before the closing quote kept
 * the quote. Neither function touches an argument that exists as written.
 */
#include "pathargument.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Only trailing white space is removed; leading white space stays.
QString withoutTrailingSpace(const QString &text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QString path_argument(const QString &argument)
{
    const QString end = withoutTrailingSpace(argument);
    // Example: the typed C:\a\b\" arrives as C:\a\b" and comes back as C:\a\b. An argument that
    // does not end in a quote, or that exists as written, is returned unchanged, trailing blanks
    // included.
    if (!end.endsWith(QLatin1Char('"')) || QFileInfo::exists(argument))
        return argument;
    return withoutTrailingSpace(end.chopped(1));
}

QString joined_path_fault(const QString &argument)
{
    // The quote that should have closed the path, then a blank and the next argument.
    static const QRegularExpression joined(QStringLiteral("\"\\s+\\S"));
    // Finds the first quote followed by blanks and then a non-blank, e.g. in C:\a b" -o D:\x it
    // matches at the quote, and the path shown is C:\a b.
    const int quote = argument.indexOf(joined);
    if (quote < 0 || QFileInfo::exists(argument))
        return QString();
    const QString path = withoutTrailingSpace(argument.left(quote));
    return QStringLiteral("路径 \"%1\\\" 的结尾引号前有反斜杠，Windows 因此把后面的参数也并进了这个路径："
                          "请去掉结尾的反斜杠，写成 \"%1\"")
        .arg(path);
}
