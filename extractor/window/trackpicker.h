#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QTreeWidget;
class TrackReader;

// The text tracks of the draft named in the window's path field, each with a check box, and the
// two pickers of a bilingual pair, filled from the same list. The draft is read on a thread of
// its own; until it is read, or when it cannot be, a line says why no list shows and the tracks
// and pair given stay chosen.
class TrackPicker : public QWidget
{
    Q_OBJECT

public:
    // `draftPath` empty: no draft was named. `tracks` ticked, `bilingual` ("2,3") picked, as far
    // as the draft has them.
    TrackPicker(const QString &draftPath, const QStringList &tracks, const QString &bilingual,
                QWidget *parent = nullptr);
    // A draft still being read is left to its thread, which ends on its own.
    ~TrackPicker() override;

    // The ticked tracks in the draft's order; without a list, the tracks given.
    QStringList tracks() const;
    // The pair as "N,M", "N," when only one is picked; empty when neither is.
    QString bilingual() const;

    // Where the keyboard goes, in order, and where a refusal of each choice points the user.
    QWidget *trackField() const;
    QWidget *firstOfPair() const;
    QWidget *secondOfPair() const;

    // Whether the draft is still being read.
    bool isReading() const { return m_reader != nullptr; }

signals:
    // The draft was read: its list, or why it could not be read, shows.
    void tracksShown();

private:
    void showTracks();
    void fillPair(QComboBox *picker, const QString &chosen);

    QLabel *m_note;
    QTreeWidget *m_list;
    QComboBox *m_first;
    QComboBox *m_second;
    TrackReader *m_reader = nullptr;
    QStringList m_given; // the tracks chosen before, kept while no list shows
};
