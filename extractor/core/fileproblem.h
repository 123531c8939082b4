#pragma once

#include <QFileDevice>
#include <QString>

// Why a file could not be read or written, told by kind in Chinese ("不存在", "没有权限",
// "是一个文件夹", "磁盘已满", "被其他程序占用"…). The system's own texts are English on many machines, so they
// never reach a message.
QString read_problem(const QString &path, QFileDevice::FileError error);
// `bytesToWrite` tells a full disk apart: Qt reports one as a plain write error when the data
// only fails on the final flush.
QString write_problem(const QString &path, QFileDevice::FileError error, qint64 bytesToWrite = 0);

// Why nothing is found at `path`, after "“path”": "不存在", or, when the path lost characters the
// system's encoding could not give (they show as U+FFFD), that it names a folder or file whose
// name cannot be passed on as it is.
QString missing_path_problem(const QString &path);
