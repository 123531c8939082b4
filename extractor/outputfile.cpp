/*
 * Names the window's two files and replaces a file through QSaveFile, which writes a temporary
 * file and puts it in the target's place on commit. Each failure becomes an ExtractionError with
 * the absolute native path and Qt's reason.
 */
#include "outputfile.h"

#include "extractionerror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString subtitle_file_name()
{
    return QStringLiteral("字幕.srt");
}

QString text_file_name()
{
    return QStringLiteral("文本.txt");
}

void write_text_file(const QString &path, const QByteArray &utf8Text)
{
    const auto failure = [&path](const QString &reason) {
        return ExtractionError(QStringLiteral("无法写入“%1”：%2")
                                   .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
    };

    // A folder at the path is refused before QSaveFile tries it, with a message of its own.
    if (QFileInfo(path).isDir())
        throw failure(QStringLiteral("已有同名文件夹"));

    QSaveFile file(path);
    // Text mode: Qt turns each line feed into CR LF on Windows and leaves it alone elsewhere.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw failure(file.errorString());
    if (file.write(utf8Text) != utf8Text.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit())
        throw failure(file.errorString());
}
