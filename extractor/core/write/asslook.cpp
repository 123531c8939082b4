#include "asslook.h"

#include "assfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kDefaultFont = QStringLiteral("Microsoft YaHei"); // what Chinese Windows shows text in

// The longest line a canvas can show, in its pixels: no letter, outline or shadow is larger.
double longerSide(QSize canvas)
{
    return std::max(canvas.width(), canvas.height());
}

// &HBBGGRR& and &HAA& as override tags write a colour and an alpha.
QString tagColor(quint32 rgb)
{
    const quint32 bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return QStringLiteral("&H%1&").arg(bgr, 6, 16, QLatin1Char('0')).toUpper();
}

QString tagAlpha(double alpha)
{
    const quint32 transparency = quint32(std::lround((1 - std::clamp(alpha, 0.0, 1.0)) * 255));
    return QStringLiteral("&H%1&").arg(transparency, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

double editor_size_in_pixels(double size, QSize canvas)
{
    // Worked out from the real drafts whose texts stack or fill the frame (README, "The look in
    // 字幕.ass"): one unit is 1/192 of the canvas's width, 10 px on a 1920-wide canvas.
    return size * canvas.width() / 192.0;
}

double bounded(double value, double lo, double hi)
{
    return value >= lo ? std::min(value, hi) : lo;
}

char *write_ass_number(char *out, double value)
{
    if (!std::isfinite(value))
        value = 0;
    char *end = out;
    if (std::abs(value) < 1e12) {
        // Every place of every subtitle is written here, so without a string made per number.
        // Both round the exact binary value, but an exact tie (a fraction of .125, .375, .625 or
        // .875) goes to the even digit with std::to_chars and away from zero with Qt, whose
        // digits the files have always had: such a value is nudged away from zero first.
        const double eighths = std::abs(value - std::trunc(value)) * 8;
        if (eighths == std::floor(eighths) && int(eighths) % 2 == 1)
            value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
        end = std::to_chars(out, out + kAssNumberCapacity, value, std::chars_format::fixed, 2).ptr;
    } else {
        // Far beyond any clamped value: Qt's digits, as ever.
        const QByteArray digits = QByteArray::number(value, 'f', 2);
        end = std::copy(digits.begin(), digits.begin() + std::min(digits.size(), kAssNumberCapacity), out);
    }
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    if (end - out == 2 && out[0] == '-' && out[1] == '0') {
        out[0] = '0';
        return out + 1;
    }
    return end;
}

QString ass_number(double value)
{
    char digits[kAssNumberCapacity];
    return QString::fromLatin1(digits, int(write_ass_number(digits, value) - digits));
}

QString ass_color(quint32 rgb, double alpha)
{
    const quint32 transparency = quint32(std::lround((1 - std::clamp(alpha, 0.0, 1.0)) * 255));
    const quint32 bgr = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return QStringLiteral("&H%1%2")
        .arg(transparency, 2, 16, QLatin1Char('0'))
        .arg(bgr, 6, 16, QLatin1Char('0'))
        .toUpper();
}

QString ass_font(const LetterLook &letters)
{
    return letters.font.isEmpty() ? kDefaultFont : QString(letters.font).remove(QLatin1Char(','));
}

double font_pixels(double size, double scaleY, QSize canvas)
{
    return bounded(editor_size_in_pixels(size, canvas) * scaleY, 0.5, longerSide(canvas));
}

double outline_pixels(const LetterLook &letters, double fontSize)
{
    return letters.border ? bounded(letters.borderWidth, 0, 1) * fontSize : 0;
}

double shadow_pixels(const LetterLook &letters, QSize canvas)
{
    // The editor's distance, like its sizes, follows the canvas's width: pixels of a 1920-wide one.
    return letters.shadow ? bounded(letters.shadowDistance * canvas.width() / 1920.0, 0, longerSide(canvas)) : 0;
}

double width_percent(const TextLook &look)
{
    return bounded(100 * look.scaleX / look.scaleY, 1, 1000);
}

int side_margin(const TextLook &look, QSize canvas)
{
    // Players wrap a line that is wider than the space between the margins, also when the event
    // places it with \pos, so the margins give the editor's box its width wherever it is.
    const double box = look.lineMaxWidth * canvas.width() * look.scaleX;
    return int(bounded(std::floor((canvas.width() - box) / 2), 0, canvas.width() / 2 - 1));
}

QPointF box_centre(double x, double y, QSize canvas)
{
    return QPointF(bounded(canvas.width() / 2.0 * (1 + x), -canvas.width(), 2.0 * canvas.width()),
                   bounded(canvas.height() / 2.0 * (1 - y), -canvas.height(), 2.0 * canvas.height()));
}

QString shadow_tags(const LetterLook &letters, QSize canvas)
{
    if (!letters.shadow)
        return QString();
    const double distance = shadow_pixels(letters, canvas);
    const double angle = letters.shadowAngle * std::acos(-1.0) / 180;
    return QStringLiteral("\\xshad%1\\yshad%2")
        .arg(ass_number(distance * std::cos(angle)), ass_number(-distance * std::sin(angle)));
}

QString range_tags(const LetterLook &letters, const TextLook &box, QSize canvas)
{
    QString tags;
    if (ass_font(letters) != ass_font(box))
        tags += QStringLiteral("\\fn") + ass_font(letters);
    const double size = font_pixels(letters.size, box.scaleY, canvas);
    const double boxSize = font_pixels(box.size, box.scaleY, canvas);
    if (ass_number(size) != ass_number(boxSize))
        tags += QStringLiteral("\\fs") + ass_number(size);
    if (letters.color != box.color)
        tags += QStringLiteral("\\c") + tagColor(letters.color);
    if (tagAlpha(letters.alpha) != tagAlpha(box.alpha))
        tags += QStringLiteral("\\1a") + tagAlpha(letters.alpha);
    if (letters.bold != box.bold)
        tags += letters.bold ? QStringLiteral("\\b1") : QStringLiteral("\\b0");
    if (letters.italic != box.italic)
        tags += letters.italic ? QStringLiteral("\\i1") : QStringLiteral("\\i0");
    const double outline = outline_pixels(letters, size);
    if (ass_number(outline) != ass_number(outline_pixels(box, boxSize)))
        tags += QStringLiteral("\\bord") + ass_number(outline);
    if (letters.border && (!box.border || letters.borderColor != box.borderColor))
        tags += QStringLiteral("\\3c") + tagColor(letters.borderColor);
    if (letters.border && (!box.border || tagAlpha(letters.borderAlpha) != tagAlpha(box.borderAlpha)))
        tags += QStringLiteral("\\3a") + tagAlpha(letters.borderAlpha);
    const QString shadow = shadow_tags(letters, canvas);
    if (shadow != shadow_tags(box, canvas))
        tags += shadow.isEmpty() ? QStringLiteral("\\shad0") : shadow;
    if (letters.shadow && (!box.shadow || letters.shadowColor != box.shadowColor))
        tags += QStringLiteral("\\4c") + tagColor(letters.shadowColor);
    if (letters.shadow && (!box.shadow || tagAlpha(letters.shadowAlpha) != tagAlpha(box.shadowAlpha)))
        tags += QStringLiteral("\\4a") + tagAlpha(letters.shadowAlpha);
    return tags;
}

QString reset_tags(const TextLook &box, QSize canvas)
{
    return QStringLiteral("\\r") + shadow_tags(box, canvas);
}
