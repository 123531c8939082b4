/*
 * Trims the path field's text, then drops one pair of enclosing double quotes.
 */
#include "pathfield.h"

QString path_in_field(const QString &text)
{
    const QString path = text.trimmed();
    const QLatin1Char quote('"');
    if (path.size() >= 2 && path.startsWith(quote) && path.endsWith(quote))
        return path.mid(1, path.size() - 2);
    return path;
}
