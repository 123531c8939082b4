#include "trackreader.h"

#include "extractionerror.h"

#include <new>

TrackReader::TrackReader(const QString &draftPath, QObject *parent)
    : QThread(parent)
    , m_draftPath(draftPath)
{
}

void TrackReader::run()
{
    // Nothing may escape QThread::run: it would end the whole program.
    try {
        m_tracks = track_summaries(m_draftPath);
    } catch (const ExtractionError &error) {
        m_error = error.message();
    } catch (const std::bad_alloc &) {
        m_error = QStringLiteral("内存不足，无法读取草稿的文字轨道");
    }
}
