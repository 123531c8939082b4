#include "userprofile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

std::optional<QString> current_login_name()
{
#ifdef Q_OS_WIN
    wchar_t name[256 + 1];
    DWORD length = DWORD(std::size(name));
    if (!GetUserNameW(name, &length) || length == 0)
        return std::nullopt;
    return QString::fromWCharArray(name, int(length) - 1); // length counts the final NUL
#else
    // The password database of the effective user, not $USER: the environment can say anything.
    const passwd *entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_name == nullptr || entry->pw_name[0] == '\0')
        return std::nullopt;
    return QFile::decodeName(entry->pw_name);
#endif
}

QString drafts_root_for(const QString &username)
{
    // The window's rule, on every platform: the profile folder as Windows has it.
    return QStringLiteral("C:/Users/") + username
        + QStringLiteral("/AppData/Local/JianyingPro/User Data/Projects/com.lveditor.draft/");
}

QString editor_drafts_root(Editor editor, const QString &username)
{
    const QString name = editor == Editor::Jianying ? QStringLiteral("JianyingPro") : QStringLiteral("CapCut");
#ifdef Q_OS_MACOS
    Q_UNUSED(username);
    return QDir::homePath() + QStringLiteral("/Movies/") + name + QStringLiteral("/User Data/Projects/com.lveditor.draft/");
#else
    return QStringLiteral("C:/Users/") + username + QStringLiteral("/AppData/Local/") + name
        + QStringLiteral("/User Data/Projects/com.lveditor.draft/");
#endif
}
