#pragma once

#include <QSet>
#include <QString>

// A folder name for `name` that every common file system accepts, Windows' included: characters
// Windows forbids (<>:"/\|?* and control characters) become "_", trailing dots and spaces go,
// device names such as CON, NUL, COM1 or LPT1 (with any extension) get a "_", and long names are
// cut to stay well below the 255-byte limit. Never empty.
QString safe_folder_name(const QString &name);

// Hands out safe folder names that differ from all handed out before, ignoring case as Windows
// and macOS do: "旅行", "旅行 (2)", "旅行 (3)"…
class UniqueFolderNames
{
public:
    QString take(const QString &name);

private:
    QSet<QString> m_taken; // case-folded
};
