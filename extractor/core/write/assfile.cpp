#include "assfile.h"

#include "asswrap.h"

#include <QHash>
#include <QPointF>

#include <algorithm>
#include <cmath>

// Advanced SubStation Alpha, as libass (mpv, ffmpeg's subtitles filter, VLC) and Aegisub read it.

namespace {

const QString kDefaultFont = QStringLiteral("Microsoft YaHei"); // what Chinese Windows shows text in

// &HAABBGGRR, where AA = 00 is opaque.
QString assColor(quint32 rgb, double alpha)
{
    const quint32 transparency = quint32(std::lround((1 - std::clamp(alpha, 0.0, 1.0)) * 255));
    const quint32 bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return QStringLiteral("&H%1%2").arg(transparency, 2, 16, QLatin1Char('0')).arg(bgr, 6, 16, QLatin1Char('0')).toUpper();
}

// `value` within lo…hi; lo for a value that is no number.
double within(double value, double lo, double hi)
{
    return value >= lo ? std::min(value, hi) : lo;
}

// Two decimals at most, without trailing zeros: "41.75", "960", "3.5". Never "inf" or "nan":
// players refuse such a file or draw nothing.
QString number(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Half brightness: the words still to be sung stay readable in their own hue.
quint32 dimmed(quint32 rgb)
{
    return (rgb >> 1) & 0x7F7F7F;
}

// The longest line a canvas can show, in its pixels: no letter, outline or shadow is larger.
double longerSide(QSize canvas)
{
    return std::max(canvas.width(), canvas.height());
}

// The shadow's distance in pixels of `canvas`.
double shadowPixels(const TextLook &look, QSize canvas)
{
    return within(look.shadowDistance * std::min(canvas.width(), canvas.height()) / 1080.0, 0, longerSide(canvas));
}

// The Fontsize of letters of `size` in a text scaled by `scaleY`.
double fontPixels(double size, double scaleY, QSize canvas)
{
    return within(editor_size_in_pixels(size, canvas) * scaleY, 0.5, longerSide(canvas));
}

// ScaleX: how much wider than high the text is scaled, in percent.
double widthPercent(const TextLook &look)
{
    return within(100 * look.scaleX / look.scaleY, 1, 1000);
}

// MarginL and MarginR: what is left of the canvas's width beside the editor's text box, half on
// each side. Players wrap a line that is wider than the space between the margins, also when it
// is placed with \pos, so the margins make the editor's box width whatever the place.
int sideMargin(const TextLook &look, QSize canvas)
{
    const double box = look.lineMaxWidth * canvas.width() * look.scaleX;
    return int(within(std::floor((canvas.width() - box) / 2), 0, canvas.width() / 2 - 1));
}

// A style line for `look`, without its name: everything but the place.
QString styleFields(const TextLook &look, QSize canvas, bool karaoke)
{
    const double fontSize = fontPixels(look.size, look.scaleY, canvas);
    const double outline = look.border ? within(look.borderWidth, 0, 1) * fontSize : 0;
    const double shadow = look.shadow ? shadowPixels(look, canvas) : 0;
    const QString primary = assColor(look.color, look.alpha);
    return QStringList{
        look.font.isEmpty() ? kDefaultFont : QString(look.font).remove(QLatin1Char(',')), // Fontname
        number(fontSize),
        primary, // PrimaryColour
        karaoke ? assColor(dimmed(look.color), look.alpha) : primary, // SecondaryColour: not yet sung
        assColor(look.borderColor, look.border ? look.borderAlpha : 0),
        assColor(look.shadowColor, look.shadow ? look.shadowAlpha : 0),
        look.bold ? QStringLiteral("-1") : QStringLiteral("0"),
        look.italic ? QStringLiteral("-1") : QStringLiteral("0"),
        QStringLiteral("0"), // Underline
        QStringLiteral("0"), // StrikeOut
        number(widthPercent(look)),
        QStringLiteral("100"), // ScaleY: already in the size
        QStringLiteral("0"),   // Spacing
        QStringLiteral("0"),   // Angle
        QStringLiteral("1"),   // BorderStyle: outline and shadow
        number(outline),
        number(shadow),
        QStringLiteral("5"), // Alignment: every event places its own box by its centre
        QString::number(sideMargin(look, canvas)),
        QString::number(sideMargin(look, canvas)),
        QStringLiteral("0"),
        QStringLiteral("1"), // Encoding
    }.join(QLatin1Char(','));
}

// H:MM:SS.cc, cut to centiseconds.
QString assTime(qint64 microseconds)
{
    const qint64 centiseconds = microseconds / 10'000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(centiseconds / 360'000)
        .arg(centiseconds / 6'000 % 60, 2, 10, QLatin1Char('0'))
        .arg(centiseconds / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(centiseconds % 100, 2, 10, QLatin1Char('0'));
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

// assText() for a whole text, each of its lines' leading spaces kept as hard spaces ("\h"): libass
// drops them, and the editor shifts the line by them. A line break also goes before each of
// `breaks` (indexes into `text`, in order), in place of the space when there is one before it.
QString shownText(QStringView text, const std::vector<qsizetype> &breaks = {})
{
    QString shown;
    shown.reserve(text.size() + 8);
    size_t nextBreak = 0;
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        if (from > 0)
            shown += QStringLiteral("\\N");
        qsizetype letter = from;
        while (letter < end && text.at(letter) == QLatin1Char(' '))
            ++letter;
        for (qsizetype i = from; i < letter; ++i)
            shown += QStringLiteral("\\h");
        for (; nextBreak < breaks.size() && breaks[nextBreak] < end; ++nextBreak) {
            const qsizetype at = breaks[nextBreak];
            if (at <= letter)
                continue;
            const qsizetype cut = text.at(at - 1) == QLatin1Char(' ') ? at - 1 : at;
            shown += assText(text.mid(letter, cut - letter));
            shown += QStringLiteral("\\N");
            letter = at;
        }
        shown += assText(text.mid(letter, end - letter));
        from = end + 1;
    }
    return shown;
}

// The line's text as the editor shows it in its look's box: wrapped where players would not.
QString lineText(const Subtitles &subtitles, const CueLine &line)
{
    static const TextLook none;
    const TextLook &look = line.look >= 0 ? subtitles.looks[size_t(line.look)] : none;
    const QSize canvas = subtitles.canvas;
    const double em = fontPixels(look.size, look.scaleY, canvas) * widthPercent(look) / 100;
    return shownText(line.text, cjk_line_breaks(line.text, canvas.width() - 2.0 * sideMargin(look, canvas), em));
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
        const TextLook &shown = line.look >= 0 ? subtitles.looks[size_t(line.look)] : m_defaultLook;
        if (track == m_lastTrack && m_lastLook && sameStyle(*m_lastLook, shown))
            return m_lastName;
        m_lastTrack = track;
        m_lastLook = &shown;
        m_lastName = named(subtitles, track, styleFields(shown, m_canvas, m_karaoke));
        return m_lastName;
    }

    const QString &lines() const { return m_lines; }

private:
    // Whether two looks give one style: all but the place.
    static bool sameStyle(const TextLook &a, const TextLook &b)
    {
        TextLook placed = b;
        placed.x = a.x;
        placed.y = a.y;
        return a == placed;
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
    TextLook m_defaultLook;
    int m_lastTrack = -2;
    const TextLook *m_lastLook = nullptr;
    QString m_lastName;
    QHash<QString, QString> m_names;
    QHash<QString, int> m_countOfTrack;
    QString m_lines;
};

// The tags that place a line: `anchor` of its box at the centre of the box of `placed`'s look, in
// canvas pixels, and the direction of its own look's shadow.
const TextLook &lookOf(const Subtitles &subtitles, const CueLine &line)
{
    static const TextLook none;
    return line.look >= 0 ? subtitles.looks[size_t(line.look)] : none;
}

// The centre of `look`'s box in pixels of `canvas`. A box centred farther than a canvas off its
// edges shows nothing.
QPointF boxCentre(const TextLook &look, QSize canvas)
{
    return QPointF(within(canvas.width() / 2.0 * (1 + look.x), -canvas.width(), 2.0 * canvas.width()),
                   within(canvas.height() / 2.0 * (1 - look.y), -canvas.height(), 2.0 * canvas.height()));
}

// Whether the lines of `cue` are all at one place of the canvas, to the pixel.
bool atOnePlace(const Subtitles &subtitles, const Cue &cue)
{
    const QPointF first = boxCentre(lookOf(subtitles, cue.lines.front()), subtitles.canvas);
    return std::all_of(cue.lines.begin(), cue.lines.end(), [&](const CueLine &line) {
        const QPointF centre = boxCentre(lookOf(subtitles, line), subtitles.canvas);
        return std::abs(centre.x() - first.x()) < 0.5 && std::abs(centre.y() - first.y()) < 0.5;
    });
}

QString place(const Subtitles &subtitles, const CueLine &placed, const CueLine &line, const char *anchor)
{
    const TextLook &shown = lookOf(subtitles, line);
    const QSize canvas = subtitles.canvas;
    const QPointF centre = boxCentre(lookOf(subtitles, placed), canvas);
    QString tags = QStringLiteral("{\\%1\\pos(%2,%3)").arg(QLatin1String(anchor), number(centre.x()), number(centre.y()));
    if (shown.shadow) {
        const double distance = shadowPixels(shown, canvas);
        const double angle = shown.shadowAngle * std::acos(-1.0) / 180;
        tags += QStringLiteral("\\xshad%1\\yshad%2").arg(number(distance * std::cos(angle)), number(-distance * std::sin(angle)));
    }
    return tags + QLatin1Char('}');
}

// The line's text for an event from `start` to `end`: with karaoke, "{\\kf N}" before each word,
// each sweep lasting until the next word starts (the last until the event ends), in centiseconds
// cut as assTime() cuts, so that the sweeps add up to the event's length as players count it.
QString eventText(const CueLine &line, const SubtitleTiming &time, bool karaoke)
{
    if (!karaoke || line.words.empty())
        return shownText(line.text);
    const qint64 start = time.start / 10'000;
    const qint64 end = std::max(start, time.end / 10'000);
    QString text;
    qint64 lit = start;
    for (size_t i = 0; i < line.words.size(); ++i) {
        const qint64 next = i + 1 < line.words.size() ? std::clamp(line.words[i + 1].time.start / 10'000, lit, end) : end;
        text += QStringLiteral("{\\kf%1}").arg(next - lit);
        text += assText(line.words[i].text);
        lit = next;
    }
    return text;
}

// The text of an event showing `line` from `start` to `end`: karaoke sweeps over its words
// (eventText()) or its text as the editor shows it.
QString textOf(const Subtitles &subtitles, const CueLine &line, const SubtitleTiming &time, bool karaoke)
{
    return karaoke && !line.words.empty() ? eventText(line, time, karaoke) : lineText(subtitles, line);
}

QByteArray assFile(const Subtitles &subtitles, bool karaoke)
{
    Styles styles(subtitles.canvas, karaoke);
    QString events;
    for (const Cue &cue : subtitles.cues) {
        const QString times = assTime(cue.time.start) + QLatin1Char(',') + assTime(cue.time.end);
        const CueLine &first = cue.lines.front();
        if (cue.lines.size() == 1) {
            events += QStringLiteral("Dialogue: 0,%1,%2,,0,0,0,,%3%4\n")
                          .arg(times, styles.nameOf(subtitles, first), place(subtitles, first, first, "an5"),
                               textOf(subtitles, first, cue.time, karaoke));
            continue;
        }
        // A bilingual pair keeps each line at its own track's place, where the editor shows it;
        // lines the draft puts at one place are stacked there, the first above, its partner
        // below. Each is on its own layer with its own style, the first on top, so no player can
        // swap or stack them otherwise.
        const bool stacked = atOnePlace(subtitles, cue);
        events += QStringLiteral("Dialogue: 1,%1,%2,,0,0,0,,%3%4\n")
                      .arg(times, styles.nameOf(subtitles, first), place(subtitles, first, first, stacked ? "an2" : "an5"),
                           textOf(subtitles, first, cue.time, karaoke));
        for (size_t i = 1; i < cue.lines.size(); ++i) {
            const CueLine &partner = cue.lines[i];
            events += QStringLiteral("Dialogue: 0,%1,%2,,0,0,0,,%3%4\n")
                          .arg(times, styles.nameOf(subtitles, partner),
                               stacked ? place(subtitles, first, partner, "an8") : place(subtitles, partner, partner, "an5"),
                               textOf(subtitles, partner, cue.time, karaoke));
        }
    }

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
    file += events;
    return file.toUtf8();
}

} // namespace

double editor_size_in_pixels(double size, QSize canvas)
{
    // Worked out from a bilingual draft whose lines the user stacked edge to edge (README, "The
    // look in 字幕.ass"): one unit is 1/194 of the canvas's shorter side.
    return size * std::min(canvas.width(), canvas.height()) / 194.0;
}

QByteArray ass_file(const Subtitles &subtitles)
{
    return assFile(subtitles, false);
}

QByteArray ass_karaoke_file(const Subtitles &subtitles)
{
    return assFile(subtitles, true);
}
