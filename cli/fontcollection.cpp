/*
 * Implements --collect-fonts after an export. It finds the .ass file among the files written,
 * passes the result's font files to collect_font_files with a "字体" folder beside that file, and
 * reports the copied, missing and failed files on standard error. It returns without throwing in
 * every case.
 */
#include "fontcollection.h"

#include "console.h"
#include "fontfolder.h"
#include "subtitleexport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each path is quoted in native form, and the paths are joined with the Chinese enumeration comma.
QString listed(const QStringList &files)
{
    QStringList shown;
    for (const QString &file : files)
        shown.append(QStringLiteral("“%1”").arg(QDir::toNativeSeparators(file)));
    return shown.join(QStringLiteral("、"));
}

} // namespace

void collect_fonts(const QString &draftName, const ExportResult &result)
{
    const QString lead
        = draftName.isEmpty() ? QStringLiteral("vellora-cli：") : QStringLiteral("vellora-cli：“%1”：").arg(draftName);
    QString ass;
    // The first written file ending in ".ass", in any case, is used; if several were written, only
    // that one gets its fonts collected.
    for (const QString &file : result.files) {
        if (file.endsWith(QLatin1String(".ass"), Qt::CaseInsensitive)) {
            ass = file;
            break;
        }
    }
    if (ass.isEmpty())
        return; // no 字幕.ass written (its draft has no subtitles)
    // This check comes after the .ass search, so a draft without subtitles prints nothing at all,
    // while an .ass that uses only built-in fonts gets one explanatory line.
    if (result.fontFiles.isEmpty()) {
        write_stderr_line(lead
                          + QStringLiteral("草稿没有指定可以复制的字体文件（只用了剪映自带的字体），没有复制字体"));
        return;
    }
    const QFileInfo assFile(ass);
    const QString folderName = QStringLiteral("字体");
    // The target is the "字体" subfolder of the .ass file's absolute folder; the returned
    // CollectedFonts gives the folder used and lists the copied, missing and failed files.
    const CollectedFonts collected
        = collect_font_files(result.fontFiles, QDir(assFile.absolutePath()).filePath(folderName));
    if (!collected.copied.isEmpty()) {
        write_stderr_line(
            lead
            + QStringLiteral("已把草稿用到的 %1 个字体文件复制到“%2”；在“%3”中这样把字幕烧录进视频：")
                  .arg(collected.copied.size())
                  .arg(QDir::toNativeSeparators(collected.folder), QDir::toNativeSeparators(assFile.absolutePath())));
        // The command names the .ass file and the font folder by relative names, so it works when
        // run from the folder named on the line above.
        write_stderr_line(QStringLiteral("ffmpeg -i 视频.mp4 -vf \"subtitles=%1:fontsdir=%2\" 带字幕.mp4")
                              .arg(assFile.fileName(), folderName));
    }
    // Missing and failed files are reported independently of each other and of the copied count,
    // so one run can print all three kinds of line.
    if (!collected.missing.isEmpty())
        write_stderr_line(lead
                          + QStringLiteral("这台电脑上没有这些字体文件，没有复制：%1").arg(listed(collected.missing)));
    if (!collected.failed.isEmpty())
        write_stderr_line(lead
                          + QStringLiteral("这些字体文件没能复制到“%1”：%2")
                                .arg(QDir::toNativeSeparators(collected.folder), listed(collected.failed)));
}
