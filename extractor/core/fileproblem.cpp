#include "fileproblem.h"

#include <QFileInfo>
#include <QStorageInfo>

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
    return QStringLiteral("写入时出错");
}
