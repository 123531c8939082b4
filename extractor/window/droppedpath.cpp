#include "droppedpath.h"

#include <QFileInfo>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// "C:" or "//server/share" (either separator), whose root is only a root with its separator.
bool isDriveOrShareRoot(const QString &path)
{
    if (path.size() == 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return true;
    if (path.size() > 2 && isSeparator(path.at(0)) && isSeparator(path.at(1))) {
        const QString rest = path.mid(2);
        int separators = 0;
        for (QChar c : rest)
            separators += isSeparator(c) ? 1 : 0;
        return separators == 1 && !isSeparator(rest.front()) && !isSeparator(rest.back());
    }
    return false;
}

} // namespace

QString folder_of_dropped_path(const QString &path)
{
    return QFileInfo(path).isFile() ? parent_folder_text(path) : path;
}

QString parent_folder_text(const QString &path)
{
    int cut = path.size();
    while (cut > 0 && !isSeparator(path.at(cut - 1)))
        --cut; // the file's name
    const int separatorEnd = cut;
    while (cut > 0 && isSeparator(path.at(cut - 1)))
        --cut; // the separators before it
    if (cut == 0)
        return path.left(separatorEnd); // "/file" lies in "/", "file" in ""

    const QString folder = path.left(cut);
    return isDriveOrShareRoot(folder) ? path.left(cut + 1) : folder;
}
