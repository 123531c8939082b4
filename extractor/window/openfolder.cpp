#include "openfolder.h"

#include <QDesktopServices>
#include <QUrl>

bool open_folder(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
