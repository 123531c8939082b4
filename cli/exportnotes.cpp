/*
 * Two helpers for export runs: one prints an export's notes, its empty-draft notice and its check
 * findings on standard error; the other turns a folder path into a key, so that two spellings of
 * one folder can be recognized as the same.
 */
#include "exportnotes.h"

#include "console.h"

#include "subtitleexport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

void report_link_reading(const QString &draftName, const ExportResult &result)
{
    const QString lead = draftName.isEmpty() ? QStringLiteral("vellora-cli：")
                                             : QStringLiteral("vellora-cli：“%1”：").arg(draftName);
    for (const QString &note : result.notes)
        write_stderr_line(lead + note);
    if (!result.noSubtitles.isEmpty())
        write_stderr_line(lead + result.noSubtitles);
    // The check's findings are a report of their own: the draft's name leads them, nothing else.
    for (const QString &finding : result.findings)
        write_stderr_line(draftName.isEmpty() ? finding : QStringLiteral("“%1”：%2").arg(draftName, finding));
}

QString same_folder_key(const QString &folder)
{
    // A folder that exists compares by its canonical path, with links resolved; canonicalFilePath
    // returns empty for a missing folder, so such a folder falls back to a comparison of its text.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    // Only paths that begin with a drive letter, like "C:/…", are case-folded, so "c:/a" and
    // "C:/A" give one key while other paths keep their case.
    return drive.match(cleaned).hasMatch() ? cleaned.toCaseFolded() : cleaned;
}
