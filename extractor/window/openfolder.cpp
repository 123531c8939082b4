#include "openfolder.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool open_folder(const QString &path)
{
    // A relative path would become a URL that names the root of the file system instead.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}
