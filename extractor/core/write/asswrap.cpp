#include "asswrap.h"

#include "cuetext.h"

namespace {

// Letters as wide as their size: CJK, full-width forms and CJK punctuation, and (as a surrogate
// pair's first half) emoji and the rarer ideographs.
bool isWide(QChar c)
{
    const char16_t u = c.unicode();
    return is_cjk(c) || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6)
        || c.isHighSurrogate();
}

// Punctuation that never starts a line, and punctuation that never ends one. These run for every
// letter of a CJK subtitle, so they ask no text.
bool closes(QChar c)
{
    switch (c.unicode()) {
    case u'，':
    case u'。':
    case u'、':
    case u'；':
    case u'：':
    case u'？':
    case u'！':
    case u'）':
    case u'」':
    case u'』':
    case u'》':
    case u'〉':
    case u'】':
    case u'〕':
    case u'”':
    case u'’':
    case u'…':
    case u'·':
    case u',':
    case u'.':
    case u';':
    case u':':
    case u'?':
    case u'!':
    case u')':
    case u']':
    case u'}':
    case u'%':
        return true;
    default:
        return false;
    }
}

bool opens(QChar c)
{
    switch (c.unicode()) {
    case u'（':
    case u'「':
    case u'『':
    case u'《':
    case u'〈':
    case u'【':
    case u'〔':
    case u'“':
    case u'‘':
    case u'(':
    case u'[':
    case u'{':
        return true;
    default:
        return false;
    }
}

// A letter's width in ems of its size.
double emsOf(QChar c)
{
    if (isWide(c))
        return 1;
    if (c.isLowSurrogate())
        return 0;
    return c == QLatin1Char(' ') ? 0.3 : 0.55;
}

} // namespace

std::vector<qsizetype> cjk_line_breaks(QStringView text, double width, double em,
                                       const std::vector<EmStretch> &stretches)
{
    std::vector<qsizetype> breaks;
    if (!(width > 0) || !(em > 0))
        return breaks;
    const auto emAt = [&](qsizetype i) {
        for (const EmStretch &stretch : stretches) {
            if (i >= stretch.from && i < stretch.from + stretch.length)
                return stretch.em;
        }
        return em;
    };
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        bool wide = false;
        for (qsizetype i = from; i < end && !wide; ++i)
            wide = isWide(text.at(i));
        if (wide) {
            double used = 0; // since the line's start
            double atChance = 0; // up to the last place a break may go
            qsizetype chance = -1; // that place
            qsizetype lineStart = from;
            for (qsizetype i = from; i < end; ++i) {
                const QChar c = text.at(i);
                if (i > lineStart && c != QLatin1Char(' ')) {
                    const QChar before = text.at(i - 1);
                    const bool afterSpace = before == QLatin1Char(' ');
                    if (afterSpace
                        || ((isWide(c) || isWide(before)) && !closes(c) && !opens(before) && !c.isLowSurrogate())) {
                        chance = i;
                        atChance = used;
                    }
                }
                used += emsOf(c) * emAt(i);
                if (used > width && chance > lineStart) {
                    breaks.push_back(chance);
                    used -= atChance;
                    lineStart = chance;
                    chance = -1;
                }
            }
        }
        from = end + 1;
    }
    return breaks;
}
