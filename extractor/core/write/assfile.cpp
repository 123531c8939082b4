#include "assfile.h"

#include "asslook.h"
#include "assplace.h"
#include "asswrap.h"
#include "parallelparts.h"
#include "subtitletime.h"

#include <QHash>
#include <QPointF>

#include <algorithm>
#include <cmath>

// Advanced SubStation Alpha, as libass (mpv, ffmpeg's subtitles filter, VLC) and Aegisub read it.

namespace {

// Half brightness: the words still to be sung stay readable in their own hue.
quint32 dimmed(quint32 rgb)
{
    return (rgb >> 1) & 0x7F7F7F;
}

// A style line for `look`, without its name: everything but the place.
QString styleFields(const TextLook &look, QSize canvas, bool karaoke)
{
    const double fontSize = font_pixels(look.size, look.scaleY, canvas);
    const QString primary = ass_color(look.color, look.alpha);
    return QStringList{
        ass_font(look), // Fontname
        ass_number(fontSize),
        primary, // PrimaryColour
        karaoke ? ass_color(dimmed(look.color), look.alpha) : primary, // SecondaryColour: not yet sung
        ass_color(look.borderColor, look.border ? look.borderAlpha : 0),
        ass_color(look.shadowColor, look.shadow ? look.shadowAlpha : 0),
        look.bold ? QStringLiteral("-1") : QStringLiteral("0"),
        look.italic ? QStringLiteral("-1") : QStringLiteral("0"),
        QStringLiteral("0"), // Underline
        QStringLiteral("0"), // StrikeOut
        ass_number(width_percent(look)),
        QStringLiteral("100"), // ScaleY: already in the size
        QStringLiteral("0"),   // Spacing
        QStringLiteral("0"),   // Angle
        QStringLiteral("1"),   // BorderStyle: outline and shadow
        ass_number(outline_pixels(look, fontSize)),
        ass_number(shadow_pixels(look, canvas)),
        QStringLiteral("5"), // Alignment: every event places its own box by its centre
        QString::number(side_margin(look, canvas)),
        QString::number(side_margin(look, canvas)),
        QStringLiteral("0"),
        QStringLiteral("1"), // Encoding
    }.join(QLatin1Char(','));
}

// Appends H:MM:SS.cc, cut to centiseconds: written digit by digit, as twice per event of a
// hundred thousand. No event starts before 0.
void appendAssTime(QString &out, qint64 microseconds)
{
    const qint64 centiseconds = std::max<qint64>(0, microseconds) / 10'000;
    char text[32];
    char *end = write_digits(text, centiseconds / 360'000);
    *end++ = ':';
    end = write_digits(end, centiseconds / 6'000 % 60, 2);
    *end++ = ':';
    end = write_digits(end, centiseconds / 100 % 60, 2);
    *end++ = '.';
    end = write_digits(end, centiseconds % 100, 2);
    out.append(QLatin1String(text, int(end - text)));
}

// The text as ASS shows it literally: braces would open override blocks and a backslash could
// start an escape, so they are escaped (a backslash keeps an invisible word joiner after it).
QString assText(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\u2060");
        else if (c == QLatin1Char('{'))
            escaped += QStringLiteral("\\{");
        else if (c == QLatin1Char('}'))
            escaped += QStringLiteral("\\}");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\N");
        else if (c != QLatin1Char('\r'))
            escaped += c;
    }
    return escaped;
}

// Override tags to go before the letter `at` of a text.
struct TextMark
{
    qsizetype at = 0;
    QString tags; // without braces
};

// assText() for a whole text, each of its lines' leading spaces kept as hard spaces ("\h"): libass
// drops them, and the editor shifts the line by them. A line break also goes before each of
// `breaks` (indexes into `text`, in order), in place of the space when there is one before it,
// and each of `marks` (in order) before its letter.
QString shownText(QStringView text, const std::vector<qsizetype> &breaks = {}, const std::vector<TextMark> &marks = {})
{
    QString shown;
    shown.reserve(text.size() + 8);
    size_t nextBreak = 0;
    size_t nextMark = 0;
    qsizetype plain = 0; // where the letters not yet written start
    bool lineStart = true;
    const auto writeUpTo = [&](qsizetype end) {
        if (end > plain)
            shown += assText(text.mid(plain, end - plain));
    };
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (nextMark < marks.size() && marks[nextMark].at == i) {
            writeUpTo(i);
            for (; nextMark < marks.size() && marks[nextMark].at == i; ++nextMark)
                shown += QLatin1Char('{') + marks[nextMark].tags + QLatin1Char('}');
            plain = i;
        }
        while (nextBreak < breaks.size() && breaks[nextBreak] < i)
            ++nextBreak;
        if (i == text.size())
            break;
        const QChar c = text.at(i);
        const bool breakAfter = nextBreak < breaks.size() && breaks[nextBreak] == i + 1;
        if (c == QLatin1Char('\n') || (c == QLatin1Char(' ') && (lineStart || breakAfter))) {
            writeUpTo(i);
            shown += c == QLatin1Char('\n') ? QStringLiteral("\\N") : lineStart ? QStringLiteral("\\h") : QString();
            plain = i + 1;
            lineStart = lineStart || c == QLatin1Char('\n');
            if (c != QLatin1Char(' '))
                continue;
        } else {
            lineStart = false;
        }
        if (breakAfter && !(lineStart && c == QLatin1Char(' '))) {
            writeUpTo(i + 1);
            shown += QStringLiteral("\\N");
            plain = i + 1;
        }
    }
    writeUpTo(text.size());
    return shown;
}

const TextLook &lookOf(const Subtitles &subtitles, const CueLine &line)
{
    static const TextLook none;
    return line.look >= 0 ? subtitles.looks[size_t(line.look)] : none;
}

// The line's text as the editor shows it in its look's box: wrapped where players would not,
// the stretches of the text that look otherwise in their own letters.
QString lineText(const Subtitles &subtitles, const CueLine &line)
{
    const TextLook &look = lookOf(subtitles, line);
    const QSize canvas = subtitles.canvas;
    const double widthShare = width_percent(look) / 100;
    const auto em = [&](double size) { return font_pixels(size, look.scaleY, canvas) * widthShare; };
    std::vector<EmStretch> stretches;
    std::vector<TextMark> marks;
    for (const LookRange &range : look.ranges) {
        // The text may have lost letters at its end since it was read (punctuation taken off).
        const qsizetype from = std::min<qsizetype>(range.from, line.text.size());
        const qsizetype to = std::min<qsizetype>(qsizetype(range.from) + range.length, line.text.size());
        const QString tags = range_tags(range.look, look, canvas);
        if (to <= from || tags.isEmpty())
            continue;
        stretches.push_back({from, to - from, em(range.look.size)});
        marks.push_back({from, tags});
        if (to < line.text.size())
            marks.push_back({to, reset_tags(look, canvas)});
    }
    return shownText(line.text,
                     cjk_line_breaks(line.text, canvas.width() - 2.0 * side_margin(look, canvas), em(look.size), stretches),
                     marks);
}

// The styles of an export: one per track and look, named after both.
class Styles
{
public:
    Styles(QSize canvas, bool karaoke)
        : m_canvas(canvas)
        , m_karaoke(karaoke)
    {
    }

    QString nameOf(const Subtitles &subtitles, const CueLine &line)
    {
        const int track = line.track;
        // Neighbouring subtitles mostly share a look: spare formatting the same style again.
        const TextLook &shown = lookOf(subtitles, line);
        if (track == m_lastTrack && m_lastLook && sameStyle(*m_lastLook, shown))
            return m_lastName;
        m_lastTrack = track;
        m_lastLook = &shown;
        m_lastName = named(subtitles, track, styleFields(shown, m_canvas, m_karaoke));
        return m_lastName;
    }

    const QString &lines() const { return m_lines; }

private:
    // Whether two looks give one style: their letters, scale and box, not their place or the
    // stretches of their texts.
    static bool sameStyle(const TextLook &a, const TextLook &b)
    {
        return a.sameLetters(b) && a.scaleX == b.scaleX && a.scaleY == b.scaleY && a.lineMaxWidth == b.lineMaxWidth;
    }

    QString named(const Subtitles &subtitles, int track, const QString &fields)
    {
        const QString trackName = track >= 0 ? QStringLiteral("轨道%1").arg(subtitles.tracks[size_t(track)].number)
                                             : QStringLiteral("字幕");
        const QString key = trackName + QLatin1Char('\n') + fields;
        const auto known = m_names.constFind(key);
        if (known != m_names.constEnd())
            return *known;
        const int count = ++m_countOfTrack[trackName];
        const QString name = count == 1 ? trackName : QStringLiteral("%1 样式%2").arg(trackName).arg(count);
        m_names.insert(key, name);
        m_lines += QStringLiteral("Style: %1,%2\n").arg(name, fields);
        return name;
    }

    QSize m_canvas;
    bool m_karaoke;
    int m_lastTrack = -2;
    const TextLook *m_lastLook = nullptr;
    QString m_lastName;
    QHash<QString, QString> m_names;
    QHash<QString, int> m_countOfTrack;
    QString m_lines;
};

// Whether the lines of `cue` are all at one place of the canvas, to the pixel, and stay there.
bool atOnePlace(const Subtitles &subtitles, const Cue &cue)
{
    const auto centre = [&](const CueLine &line) {
        const TextLook &look = lookOf(subtitles, line);
        return box_centre(look.x, look.y, subtitles.canvas);
    };
    const QPointF first = centre(cue.lines.front());
    return std::all_of(cue.lines.begin(), cue.lines.end(), [&](const CueLine &line) {
        const QPointF each = centre(line);
        return lookOf(subtitles, line).moves.empty() && std::abs(each.x() - first.x()) < 0.5
            && std::abs(each.y() - first.y()) < 0.5;
    });
}

// The line's text for an event from `start` to `end` with "{\\kf N}" before each word,
// each sweep lasting until the next word starts (the last until the event ends), in centiseconds
// cut as appendAssTime() cuts, so that the sweeps add up to the event's length as players count it.
QString karaokeText(const CueLine &line, const SubtitleTiming &time)
{
    const qint64 start = time.start / 10'000;
    const qint64 end = std::max(start, time.end / 10'000);
    QString text;
    qint64 lit = start;
    for (size_t i = 0; i < line.words.size(); ++i) {
        const qint64 next = i + 1 < line.words.size() ? std::clamp(line.words[i + 1].time.start / 10'000, lit, end) : end;
        text += QStringLiteral("{\\kf%1}").arg(next - lit);
        text += assText(line.textOf(line.words[i]).toString());
        lit = next;
    }
    return text;
}

// The text of an event showing `line` from `start` to `end`: karaoke sweeps over its words
// (karaokeText()) or its text as the editor shows it.
QString textOf(const Subtitles &subtitles, const CueLine &line, const SubtitleTiming &time, bool karaoke)
{
    return karaoke && !line.words.empty() ? karaokeText(line, time) : lineText(subtitles, line);
}

// The events of `line` shown over `time` on `layer` in `style`: its `anchor` at its place, or
// where its keyframes move it, or (with `meeting`) at the place of `meeting`'s box.
void appendEvents(QString &events, const Subtitles &subtitles, const CueLine &line, const SubtitleTiming &time, int layer,
                  const QString &style, const char *anchor, const CueLine *meeting, bool karaoke)
{
    const QString text = textOf(subtitles, line, time, karaoke);
    const QString shadow = shadow_tags(lookOf(subtitles, line), subtitles.canvas);
    const TextLook &placed = lookOf(subtitles, meeting ? *meeting : line);
    for (const PlacedStretch &stretch : placed_stretches(placed, time, subtitles.canvas, !karaoke)) {
        // Dialogue: layer,start,end,style,,0,0,0,,{\anchor place shadow}text
        events += QLatin1String("Dialogue: ");
        char number[24];
        events += QLatin1String(number, int(write_digits(number, layer) - number));
        events += QLatin1Char(',');
        appendAssTime(events, stretch.time.start);
        events += QLatin1Char(',');
        appendAssTime(events, stretch.time.end);
        events += QLatin1Char(',');
        events += style;
        events += QLatin1String(",,0,0,0,,{\\");
        events += QLatin1String(anchor);
        events += stretch.tag;
        events += shadow;
        events += QLatin1Char('}');
        events += text;
        events += QLatin1Char('\n');
    }
}

// The events of `cue`, its lines in the styles `styles` (one name per line, in order).
void appendCueEvents(QString &events, const Subtitles &subtitles, const Cue &cue, const QString *styles, bool karaoke)
{
    const CueLine &first = cue.lines.front();
    if (cue.lines.size() == 1) {
        appendEvents(events, subtitles, first, cue.time, 0, styles[0], "an5", nullptr, karaoke);
        return;
    }
    // A bilingual pair keeps each line at its own track's place, where the editor shows it;
    // lines the draft puts at one place are stacked there, the first above, its partner
    // below. Each is on its own layer with its own style, the first on top, so no player can
    // swap or stack them otherwise.
    const bool stacked = atOnePlace(subtitles, cue);
    appendEvents(events, subtitles, first, cue.time, 1, styles[0], stacked ? "an2" : "an5", nullptr, karaoke);
    for (size_t i = 1; i < cue.lines.size(); ++i) {
        appendEvents(events, subtitles, cue.lines[i], cue.time, 0, styles[i], stacked ? "an8" : "an5",
                     stacked ? &first : nullptr, karaoke);
    }
}

QByteArray assFile(const Subtitles &subtitles, bool karaoke)
{
    // Styles are named in the order the lines first use them, so they are given out first, one
    // cue after the other; the events, each a function of its cue, are then written on every
    // core, each part into a text of its own, joined in order.
    Styles styles(subtitles.canvas, karaoke);
    std::vector<QString> styleOfLine;
    std::vector<size_t> firstLine; // of each cue in styleOfLine
    firstLine.reserve(subtitles.cues.size());
    styleOfLine.reserve(subtitles.cues.size());
    for (const Cue &cue : subtitles.cues) {
        firstLine.push_back(styleOfLine.size());
        for (const CueLine &line : cue.lines)
            styleOfLine.push_back(styles.nameOf(subtitles, line));
    }
    const size_t parts = part_count(subtitles.cues.size());
    std::vector<QString> events(parts);
    run_in_parts(parts, subtitles.cues.size(), [&](size_t part, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            appendCueEvents(events[part], subtitles, subtitles.cues[i], styleOfLine.data() + firstLine[i], karaoke);
    });

    QString file = QStringLiteral("[Script Info]\n"
                                  "; 由 Vellora 从剪映草稿导出\n"
                                  "ScriptType: v4.00+\n"
                                  "PlayResX: %1\n"
                                  "PlayResY: %2\n"
                                  "ScaledBorderAndShadow: yes\n"
                                  "WrapStyle: 1\n"
                                  "YCbCr Matrix: None\n"
                                  "\n"
                                  "[V4+ Styles]\n"
                                  "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                                  "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                                  "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n")
                       .arg(subtitles.canvas.width())
                       .arg(subtitles.canvas.height());
    file += styles.lines();
    file += QStringLiteral("\n[Events]\n"
                           "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");
    for (QString &part : events) {
        file += part;
        part.clear();
    }
    return file.toUtf8();
}

} // namespace

QByteArray ass_file(const Subtitles &subtitles)
{
    return assFile(subtitles, false);
}

QByteArray ass_karaoke_file(const Subtitles &subtitles)
{
    return assFile(subtitles, true);
}
