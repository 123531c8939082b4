#include "fileproblem.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Whether another program has `path` open without letting it be replaced, as a player holds the
// subtitles it shows. Only Windows refuses that; elsewhere a file is replaced whoever reads it.
bool heldByAnotherProgram(const QString &path)
{
#ifdef Q_OS_WIN
    // Replacing needs the right to delete; a holder that does not share it makes Windows refuse.
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

QString read_problem(const QString &path, QFileDevice::FileError error)
{
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("不存在");
    if (file.isDir())
        return QStringLiteral("是一个文件夹，不是文件");
    if (!file.isReadable() || error == QFileDevice::PermissionsError)
        return QStringLiteral("没有权限");
    if (error == QFileDevice::ResourceError)
        return QStringLiteral("系统资源不足");
    return QStringLiteral("读取时出错");
}

QString write_problem(const QString &path, QFileDevice::FileError error, qint64 bytesToWrite)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir())
        return QStringLiteral("已有同名文件夹");
    if (!folder.exists())
        return QStringLiteral("所在文件夹不存在");
    if (!folder.isDir())
        return QStringLiteral("所在位置不是文件夹");
    const QStorageInfo disk(folder.absoluteFilePath());
    if (error == QFileDevice::ResourceError || (disk.isValid() && disk.bytesAvailable() < bytesToWrite))
        return QStringLiteral("磁盘已满");
    if (!folder.isWritable() || (file.exists() && !file.isWritable()) || error == QFileDevice::PermissionsError)
        return QStringLiteral("没有权限");
    if (heldByAnotherProgram(path))
        return QStringLiteral("被其他程序占用（例如正在播放它的播放器），关闭该程序后再试");
    return QStringLiteral("写入时出错");
}

QString missing_path_problem(const QString &path)
{
    // A name in another encoding than the system's reaches the program with its characters
    // replaced; looked up as such, it is naturally missing, though the user sees it on disk.
    if (path.contains(QChar::ReplacementCharacter))
        return QStringLiteral("找不到：路径中有系统编码无法表示的字符（显示为 \uFFFD），请把它改成只含常用字符的名字再试");
    return QStringLiteral("不存在");
}
