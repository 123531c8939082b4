#include "cuetext.h"

#include <algorithm>

namespace {

bool isControl(QChar c)
{
    const ushort u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Whether a text needs cleaning at all: most subtitles do not, and the check allocates nothing.
bool needsCleaning(const QString &text)
{
    const QChar *c = text.constData();
    const QChar *end = c + text.size();
    // Nearly every subtitle is one line without control characters: nothing to look at further.
    if (std::none_of(c, end, isControl))
        return false;
    if (*c == QLatin1Char('\n') || end[-1] == QLatin1Char('\n'))
        return true;
    bool lineBlank = true; // of the line so far
    for (; c != end; ++c) {
        if (*c == QLatin1Char('\n')) {
            if (lineBlank)
                return true;
            lineBlank = true;
        } else if (*c != QLatin1Char('\t') && isControl(*c)) {
            return true;
        } else if (!c->isSpace()) {
            lineBlank = false;
        }
    }
    // A text of one line is the cue's whole text, blank or not; only lines among others go.
    return lineBlank && text.contains(QLatin1Char('\n'));
}

} // namespace

QString clean_subtitle_text(const QString &text)
{
    if (!needsCleaning(text))
        return text;
    const bool severalLines = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    QString kept;
    kept.reserve(text.size());
    QString line;
    const auto endLine = [&] {
        if (severalLines && line.trimmed().isEmpty()) {
            line.clear();
            return;
        }
        if (!kept.isEmpty())
            kept += QLatin1Char('\n');
        kept += line;
        line.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endLine();
        } else if (c == QLatin1Char('\t') || !isControl(c)) {
            line += c;
        }
    }
    endLine();
    return kept;
}
