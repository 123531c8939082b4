/*
 * Holds the table of output formats and the lookups over it. subtitle_formats builds the table
 * once, as a function-local static. Pointers from subtitle_format_named, and references to the
 * table, stay valid for the program's life. The row order is the order files are written.
 */
#include "subtitleformats.h"

#include "assfile.h"
#include "jsonfile.h"
#include "lrcfile.h"
#include "srtfile.h"
#include "textfile.h"
#include "webvttfile.h"

#include <QFileInfo>

QString SubtitleFormat::fileOfTrack(const QString &trackNumber) const
{
    const QString whole = file();
    const QString suffix = QFileInfo(whole).suffix();
    // The left part keeps the dot before the suffix. With "字幕.srt" and "2" it is "字幕." + "2" + "."
    // + "srt" = "字幕.2.srt".
    return whole.left(whole.size() - suffix.size()) + trackNumber + QLatin1Char('.') + suffix;
}

const std::vector<SubtitleFormat> &subtitle_formats()
{
    // "文本.txt" comes first: the window has always written it before "字幕.srt".
    static const std::vector<SubtitleFormat> formats = {
        {QLatin1String("txt"), "文本.txt", "纯文本，每行一条字幕", true, false, false, text_file},
        {QLatin1String("srt"), "字幕.srt", "SubRip 字幕", true, false, false, srt_file},
        {QLatin1String("vtt"), "字幕.vtt", "WebVTT 字幕（网页播放器）", false, false, false, webvtt_file},
        {QLatin1String("ass"), "字幕.ass", "ASS 字幕，带草稿中的字体、字号、颜色、描边、阴影和位置", false, true, false, ass_file,
         ass_karaoke_file},
        {QLatin1String("json"), "字幕.json", "JSON，供脚本读取：每条字幕的时间、轨道、文字和逐字时间", false, false, true, json_file},
        {QLatin1String("lrc"), "字幕.lrc", "LRC 歌词，带逐字时间（增强 LRC）", false, false, true, lrc_file},
    };
    return formats;
}

const SubtitleFormat *subtitle_format_named(const QString &name)
{
    for (const SubtitleFormat &format : subtitle_formats()) {
        // Any case matches: "SRT" finds the srt row. The first matching row wins.
        if (name.compare(format.name, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

QStringList window_format_names()
{
    QStringList names;
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (format.windowFile)
            names.append(format.name);
    }
    return names;
}
