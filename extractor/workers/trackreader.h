#pragma once

#include "tracksummary.h"

#include <QString>
#include <QThread>

#include <vector>

// Reads the text tracks of one draft on its own thread: a draft of tens of thousands of
// subtitles takes a second or two to read, too long to hold the window still. Once `finished`
// has been received, either tracks() or error() holds the outcome; before that neither may be
// read.
class TrackReader : public QThread
{
    Q_OBJECT

public:
    explicit TrackReader(const QString &draftPath, QObject *parent = nullptr);

    const QString &draftPath() const { return m_draftPath; }
    // The draft's text tracks, in the order of the draft; empty also when it has none.
    const std::vector<TrackSummary> &tracks() const { return m_tracks; }
    // Why the draft could not be read, for the user; empty when it was read.
    const QString &error() const { return m_error; }

protected:
    void run() override;

private:
    const QString m_draftPath;
    std::vector<TrackSummary> m_tracks;
    QString m_error;
};
