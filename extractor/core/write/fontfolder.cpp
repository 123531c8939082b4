/*
 * Gathers the font files that subtitle looks name and copies them into one folder. font_files()
 * walks each cue line's look and its ranges and keeps each path once, in first-seen order, leaving
 * out the editor's system fonts. collect_font_files() then copies each path into the folder under
 * its own file name and puts every input into exactly one of copied, missing or failed.
 */
#include "fontfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// A file larger than this is listed as missing, not copied.
constexpr qint64 kLargestFont = 256LL * 1024 * 1024;

bool isSystemFont(const QString &path)
{
    // Drafts from Windows spell their paths with either separator, whatever system reads them.
    return QString(path)
        .replace(QLatin1Char('\\'), QLatin1Char('/'))
        .contains(QLatin1String("/SystemFont/"), Qt::CaseInsensitive);
}

bool isFontFile(const QString &path)
{
    static const QStringList kinds {QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc"),
                                    QStringLiteral("otc")};
    return kinds.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

QStringList font_files(const Subtitles &subtitles)
{
    QStringList files;
    QSet<QString> seen;
    // Thousands of subtitles share a few font files, their paths mostly one shared text: the
    // last one seen is passed over at once.
    QString last;
    const auto add = [&](const QString &file) {
        // Skipping a string shared with the last one is only a shortcut: equal paths held in
        // separate strings are still caught by `seen`.
        if (file.isEmpty() || file.isSharedWith(last))
            return;
        last = file;
        if (!seen.contains(file)) {
            // System font paths go into `seen` as well, so each is tested only once.
            seen.insert(file);
            if (!isSystemFont(file))
                files.append(file);
        }
    };
    for (const Cue &cue : subtitles.cues) {
        for (const CueLine &line : cue.lines) {
            // A negative look index means the line has no look, so there is nothing to add.
            if (line.look < 0)
                continue;
            const TextLook &look = subtitles.looks[size_t(line.look)];
            add(look.fontFile);
            for (const LookRange &range : look.ranges)
                add(range.look.fontFile);
        }
    }
    return files;
}

CollectedFonts collect_font_files(const QStringList &files, const QString &folder)
{
    CollectedFonts collected;
    collected.folder = folder;
    QSet<QString> names;
    for (const QString &file : files) {
        const QFileInfo source(file);
        if (!isFontFile(file) || !source.isFile() || source.size() > kLargestFont) {
            collected.missing.append(file);
            continue;
        }
        const QString name = source.fileName();
        // Names are compared case-folded, so "A.ttf" after "a.TTF" is listed as failed rather than
        // overwriting it in a case-insensitive folder.
        if (names.contains(name.toCaseFolded())) {
            collected.failed.append(file);
            continue;
        }
        names.insert(name.toCaseFolded());
        const QString target = QDir(folder).filePath(name);
        const QFileInfo existing(target);
        // An equal size is taken as the same file; the contents are not compared.
        if (existing.isFile() && existing.size() == source.size()) {
            collected.copied.append(file);
            continue;
        }
        // The differing target is removed first because QFile::copy does not overwrite an existing
        // file.
        const bool copied = QDir().mkpath(folder) && (!existing.exists() || QFile::remove(target))
            && QFile::copy(source.filePath(), target);
        (copied ? collected.copied : collected.failed).append(file);
    }
    return collected;
}
