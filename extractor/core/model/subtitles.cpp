/*
 * Derived values of the subtitle model: a cue's lines joined by line feeds, a track's kind from
 * its two counts, and the length of one frame in microseconds.
 */
#include "subtitles.h"

#include <cmath>

QString Cue::text() const
{
    if (lines.size() == 1)
        return lines.front().text;
    QString joined = lines.front().text;
    for (size_t i = 1; i < lines.size(); ++i)
        joined += QLatin1Char('\n') + lines[i].text;
    return joined;
}

QString TextTrack::kind() const
{
    if (speechCaptions > 0 && otherTexts > 0)
        return QStringLiteral("混合");
    return speechCaptions > 0 ? QStringLiteral("字幕识别") : QStringLiteral("文本");
}

qint64 Subtitles::frame() const
{
    // Rounded to whole microseconds: 30 fps gives 33333, 25 gives 40000.
    return qint64(std::llround(1e6 / fps));
}
