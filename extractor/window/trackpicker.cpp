/*
 * Builds the picker's widgets, then, when a draft is named, starts a TrackReader and fills the
 * list in showTracks once that thread finishes. Until then the pair pickers hold only "无" and the
 * pair given, and tracks() returns the tracks given. showTracks checks the given tracks and pair
 * against the draft. It ticks and picks those that are present and names the rest in the note.
 * tracksShown follows on every outcome, whether the draft was read, could not be read or has no
 * text tracks.
 */
#include "trackpicker.h"

#include "subtitletime.h"
#include "trackreader.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Column indices of the list; the Number column also carries each row's check box.
enum Column { Number, Kind, Count, FirstStart, FirstText };

// Splits "N,M" into two trimmed numbers, padding with empty strings: "2" gives ["2", ""] and an
// empty text gives ["", ""]. Callers use only the first two.
QStringList pairOf(const QString &bilingual)
{
    QStringList pair = bilingual.split(QLatin1Char(','));
    for (QString &number : pair)
        number = number.trimmed();
    while (pair.size() < 2)
        pair.append(QString());
    return pair;
}

} // namespace

TrackPicker::TrackPicker(const QString &draftPath, const QStringList &tracks, const QString &bilingual, QWidget *parent)
    : QWidget(parent)
    , m_note(new QLabel(this))
    , m_list(new QTreeWidget(this))
    , m_first(new QComboBox(this))
    , m_second(new QComboBox(this))
    , m_given(tracks)
{
    m_note->setObjectName(QStringLiteral("trackNote"));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse); // an error's path can be copied
    m_list->setObjectName(QStringLiteral("tracks"));
    m_list->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("类型"), QStringLiteral("条数"),
                             QStringLiteral("开始"), QStringLiteral("第一条")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumHeight(120);
    // Shown only once the draft has been read and has text tracks; while it is hidden, tracks()
    // answers with the tracks given.
    m_list->hide();
    m_first->setObjectName(QStringLiteral("firstOfPair"));
    m_second->setObjectName(QStringLiteral("secondOfPair"));
    const QStringList pair = pairOf(bilingual);
    fillPair(m_first, pair[0]);
    fillPair(m_second, pair[1]);

    auto *pairRow = new QHBoxLayout;
    pairRow->addWidget(new QLabel(QStringLiteral("双语："), this));
    pairRow->addWidget(m_first, 1);
    pairRow->addWidget(new QLabel(QStringLiteral("在上，"), this));
    pairRow->addWidget(m_second, 1);
    pairRow->addWidget(new QLabel(QStringLiteral("在下"), this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_note);
    layout->addWidget(m_list);
    layout->addLayout(pairRow);

    if (draftPath.isEmpty()) {
        m_note->setText(
            QStringLiteral("轨道列表来自主窗口路径框中的草稿：先在路径框中填写或拖入草稿文件夹，再打开导出选项"));
        return;
    }
    m_note->setText(QStringLiteral("正在读取草稿的文字轨道…"));
    // No Qt parent: showTracks takes ownership and deletes it, or, if this widget goes first, the
    // destructor arranges its deletion.
    m_reader = new TrackReader(draftPath);
    // Queued: the slot runs on this thread once the reader's run has returned.
    connect(m_reader, &QThread::finished, this, &TrackPicker::showTracks);
    m_reader->start();
}

TrackPicker::~TrackPicker()
{
    if (!m_reader)
        return;
    // Waiting would hold the window still for as long as the draft takes; the reader deletes
    // itself once done instead.
    disconnect(m_reader, nullptr, this, nullptr);
    // Deletion on finish takes the place of showTracks, which would otherwise touch this destroyed
    // widget.
    connect(m_reader, &QThread::finished, m_reader, &QObject::deleteLater);
    // A reader that has already finished will not emit again, so it is scheduled for deletion
    // directly.
    if (m_reader->isFinished())
        m_reader->deleteLater();
}

QStringList TrackPicker::tracks() const
{
    // A hidden list means the draft was not read yet, could not be read or has no tracks. From a
    // shown list, an empty result means nothing is ticked, which the note tells the user exports
    // every track.
    if (m_list->isHidden())
        return m_given;
    QStringList ticked;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_list->topLevelItem(row);
        if (item->checkState(Number) == Qt::Checked)
            ticked.append(item->text(Number));
    }
    return ticked;
}

QString TrackPicker::bilingual() const
{
    const QString first = m_first->currentData().toString();
    const QString second = m_second->currentData().toString();
    // "无" carries empty data, so both pickers at "无" give an empty pair, and only the second at
    // "无" gives e.g. "2,".
    if (first.isEmpty() && second.isEmpty())
        return QString();
    return first + QLatin1Char(',') + second;
}

QWidget *TrackPicker::trackField() const
{
    return m_list;
}

QWidget *TrackPicker::firstOfPair() const
{
    return m_first;
}

QWidget *TrackPicker::secondOfPair() const
{
    return m_second;
}

void TrackPicker::fillPair(QComboBox *picker, const QString &chosen)
{
    picker->clear();
    // "无" comes first with empty data, so it sits at index 0, the fallback used below.
    picker->addItem(QStringLiteral("无"), QString());
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *track = m_list->topLevelItem(row);
        const QString number = track->text(Number);
        const QString first = track->text(FirstText);
        picker->addItem(first.isEmpty() ? number : QStringLiteral("%1（%2）").arg(number, first), number);
    }
    // Before the draft is read, or when it cannot be, the pair given stays as it was.
    if (m_list->topLevelItemCount() == 0 && !chosen.isEmpty())
        picker->addItem(chosen, chosen);
    // findData gives -1 when `chosen` is absent, e.g. a track number not in the draft, so the
    // picker falls back to "无" at index 0.
    picker->setCurrentIndex(qMax(0, picker->findData(chosen)));
}

void TrackPicker::showTracks()
{
    // Taking ownership here deletes the reader when this slot returns, on every path.
    std::unique_ptr<TrackReader> reader(m_reader);
    m_reader = nullptr;
    reader->wait(); // returns at once: makes sure the thread function has left
    if (!reader->error().isEmpty()) {
        m_note->setText(reader->error());
        emit tracksShown();
        return;
    }
    if (reader->tracks().empty()) {
        m_note->setText(QStringLiteral("草稿中没有文字轨道"));
        emit tracksShown();
        return;
    }

    // Starts as every given track; each track found in the draft is removed below, leaving those
    // the draft lacks.
    QStringList missing = m_given;
    for (const TrackSummary &track : reader->tracks()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(Number, track.number);
        item->setText(Kind, track.kind);
        item->setText(Count, QString::number(track.count));
        if (track.firstStart) {
            item->setText(FirstStart, timestamp_text(*track.firstStart));
            item->setText(FirstText, track.firstText);
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Number, m_given.contains(track.number) ? Qt::Checked : Qt::Unchecked);
        missing.removeAll(track.number);
    }
    // FirstText is left out: the header's last section stretches to the remaining width.
    for (int column = Number; column < FirstText; ++column)
        m_list->resizeColumnToContents(column);
    m_list->setCurrentItem(m_list->topLevelItem(0));

    // Read from the pickers before they are refilled, while they still hold the pair given, added
    // by fillPair when the list was empty.
    const QStringList pair = pairOf(bilingual());
    for (const QString &number : pair) {
        // A pair number not in the list is reported with the missing tracks, once; the refill
        // below then drops it to "无".
        if (!number.isEmpty() && !missing.contains(number) && m_list->findItems(number, Qt::MatchExactly).isEmpty())
            missing.append(number);
    }
    fillPair(m_first, pair[0]);
    fillPair(m_second, pair[1]);

    QString note = QStringLiteral("勾选要导出的轨道；一条也不勾选时导出全部轨道");
    if (!missing.isEmpty())
        note += QStringLiteral("。之前选的轨道 %1 不在这个草稿中，已不再选择").arg(missing.join(QStringLiteral("、")));
    m_note->setText(note);
    m_list->show();
    emit tracksShown();
}
