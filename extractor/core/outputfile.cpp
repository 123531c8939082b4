#include "outputfile.h"

#include "extractionerror.h"
#include "fileproblem.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QByteArray styled(const QByteArray &utf8Text, const TextFileStyle &style)
{
    QByteArray bytes;
    bytes.reserve(utf8Text.size() + (style.crlf ? utf8Text.count('\n') : 0) + 3);
    if (style.byteOrderMark)
        bytes += "\xEF\xBB\xBF";
    if (style.crlf) {
        for (const char c : utf8Text) {
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
    } else {
        bytes += utf8Text;
    }
    return bytes;
}

} // namespace

QString subtitle_file_name()
{
    return QStringLiteral("字幕.srt");
}

QString text_file_name()
{
    return QStringLiteral("文本.txt");
}

QString webvtt_file_name()
{
    return QStringLiteral("字幕.vtt");
}

void write_text_file(const QString &path, const QByteArray &utf8Text, const TextFileStyle &style)
{
    const auto failure = [&path](const QString &reason) {
        return ExtractionError(QStringLiteral("无法写入“%1”：%2")
                                   .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
    };

    if (QFileInfo(path).isDir())
        throw failure(QStringLiteral("已有同名文件夹"));

    const bool plain = !style.byteOrderMark && !style.crlf;
    // The window's files need no copy; drafts reach a hundred thousand subtitles.
    const QByteArray bytes = plain ? utf8Text : styled(utf8Text, style);

    QSaveFile file(path);
    // Text mode: Qt turns each line feed into CR LF on Windows and leaves it alone elsewhere. With
    // CR LF asked for, they are already in the bytes and must pass untouched.
    const QIODevice::OpenMode mode = style.crlf ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Text;
    if (!file.open(mode))
        throw failure(write_problem(path, file.error()));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = write_problem(path, file.error(), bytes.size());
        file.cancelWriting();
        throw failure(reason);
    }
    if (!file.commit())
        throw failure(write_problem(path, file.error(), bytes.size()));
}
