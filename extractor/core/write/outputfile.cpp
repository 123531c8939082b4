#include "outputfile.h"

#include "extractionerror.h"
#include "fileproblem.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <memory>
#include <optional>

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

ExtractionError writeFailure(const QString &path, const QString &reason)
{
    return ExtractionError(QStringLiteral("无法写入“%1”：%2")
                               .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
}

// What a file held before an export, to put back should a later file of the same export fail.
struct PreviousFile
{
    bool existed = false;
    std::optional<QByteArray> contents; // none when it existed but could not be read
};

PreviousFile previousFile(const QString &path)
{
    PreviousFile previous;
    previous.existed = QFileInfo::exists(path);
    QFile file(path);
    if (previous.existed && file.open(QIODevice::ReadOnly))
        previous.contents = file.readAll();
    return previous;
}

// Returns false when the file still holds the new text.
bool restore(const QString &path, const PreviousFile &previous)
{
    if (!previous.existed)
        return QFile::remove(path) || !QFileInfo::exists(path);
    if (!previous.contents)
        return false; // never destroy what we could not keep
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(*previous.contents) == previous.contents->size()
        && file.commit();
}

// What a failed replacement left on disk, for the end of its message: users fear for the files
// they had, such as subtitles already loaded in a player.
QString whatWasKept(const QStringList &notRestored)
{
    if (notRestored.isEmpty())
        return QStringLiteral("；原有的文件保持不变");
    return QStringLiteral("；“%1”未能恢复原有内容").arg(notRestored.join(QStringLiteral("”、“")));
}

} // namespace

void write_text_files(const std::vector<TextFile> &files, const TextFileStyle &style)
{
    // Text mode: Qt turns each line feed into CR LF on Windows and leaves it alone elsewhere. With
    // CR LF asked for, they are already in the bytes and must pass untouched.
    const QIODevice::OpenMode mode = style.crlf ? QIODevice::WriteOnly : QIODevice::WriteOnly | QIODevice::Text;
    const bool plain = !style.byteOrderMark && !style.crlf;

    std::vector<std::unique_ptr<QSaveFile>> staged;
    for (const TextFile &file : files) {
        if (QFileInfo(file.path).isDir())
            throw writeFailure(file.path, QStringLiteral("已有同名文件夹"));
        // The window's files need no copy; drafts reach a hundred thousand subtitles.
        const QByteArray bytes = plain ? file.utf8Text : styled(file.utf8Text, style);
        auto saved = std::make_unique<QSaveFile>(file.path);
        if (!saved->open(mode))
            throw writeFailure(file.path, write_problem(file.path, saved->error()));
        if (saved->write(bytes) != bytes.size() || !saved->flush())
            throw writeFailure(file.path, write_problem(file.path, saved->error(), bytes.size()));
        staged.push_back(std::move(saved));
    }

    // Only files replaced before another can need their old contents back; the last never does,
    // so the largest file ("字幕.srt") is not read again on every export.
    std::vector<PreviousFile> previous;
    for (size_t i = 0; i + 1 < files.size(); ++i)
        previous.push_back(previousFile(files[i].path));

    for (size_t i = 0; i < staged.size(); ++i) {
        if (staged[i]->commit())
            continue;
        const QString reason = write_problem(files[i].path, staged[i]->error(), files[i].utf8Text.size());
        QStringList notRestored;
        for (size_t j = 0; j < i; ++j) {
            if (!restore(files[j].path, previous[j]))
                notRestored.append(QFileInfo(files[j].path).fileName());
        }
        throw writeFailure(files[i].path, reason + whatWasKept(notRestored));
    }
}

void write_text_file(const QString &path, const QByteArray &utf8Text, const TextFileStyle &style)
{
    write_text_files({TextFile{path, utf8Text}}, style);
}
