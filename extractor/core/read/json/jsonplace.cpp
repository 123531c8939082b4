/*
 * Builds JsonPlace values by copying: each added step, outer link or subtitle number gives a new
 * place, and text() spells the path only when asked, putting the outer place's path first.
 */
#include "jsonplace.h"

JsonPlace JsonPlace::with(Step step) const
{
    JsonPlace place = *this;
    // Steps past kMaxSteps are dropped, so the text then stops before the deepest members.
    if (place.m_count < kMaxSteps)
        place.m_steps[place.m_count++] = step;
    return place;
}

JsonPlace JsonPlace::inside(const JsonPlace &outer)
{
    JsonPlace place;
    place.m_outer = &outer;
    return place;
}

JsonPlace JsonPlace::ofSubtitle(size_t number) const
{
    JsonPlace place = *this;
    place.m_subtitle = number;
    return place;
}

QString JsonPlace::text() const
{
    // An outer place counts only when it has steps or an outer of its own; a bare top-level outer
    // adds nothing, not even "顶层".
    const bool nested = m_outer && (m_outer->m_count > 0 || m_outer->m_outer);
    if (m_count == 0 && !nested)
        return QStringLiteral("顶层");
    QString text = nested ? m_outer->text() : QString();
    for (size_t i = 0; i < m_count; ++i) {
        if (m_steps[i].name) {
            if (!text.isEmpty())
                text += QLatin1Char('.');
            text += QLatin1String(m_steps[i].name);
        } else {
            text += QStringLiteral("[%1]").arg(m_steps[i].index);
        }
    }
    if (m_subtitle > 0)
        text += QStringLiteral("（第 %1 条字幕）").arg(m_subtitle);
    return text;
}
