/*
 * Builds the export options dialog from the ChoiceTexts it is given, and reads the fields back.
 * The constructor makes one checkbox per row of subtitle_formats, in table order, and groups the
 * other fields. texts() reads every field into a fresh ChoiceTexts. accept() checks that through
 * check_choices; a refusal is shown inside the dialog, with focus on the field that fieldOf picks.
 * m_choices is kept only when the check passes. Index i of m_formats is row i of the table, and
 * texts() relies on that.
 */
#include "exportoptionsdialog.h"

#include "subtitleformats.h"
#include "trackpicker.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ExportOptionsDialog::ExportOptionsDialog(const ChoiceTexts &texts, const QString &draftPath, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("导出选项"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false); // Windows' "?" would lead nowhere
    // Wide enough for the offset's examples and a track's first text at a glance.
    setMinimumWidth(560);

    auto *files = new QGroupBox(QStringLiteral("写出的文件"), this);
    auto *filesRow = new QHBoxLayout(files);
    // No formats given means the window's defaults, so the boxes for "文本.txt" and "字幕.srt" start
    // ticked.
    const QStringList chosen = texts.formats.isEmpty() ? window_format_names() : texts.formats;
    for (const SubtitleFormat &format : subtitle_formats()) {
        auto *box = new QCheckBox(format.file(), files);
        box->setObjectName(QStringLiteral("format_") + format.name);
        // Names go through subtitle_format_named, so "SRT" ticks the srt box and an unknown name
        // ticks nothing.
        for (const QString &name : chosen) {
            const SubtitleFormat *named = subtitle_format_named(name);
            if (named && named->name == format.name)
                box->setChecked(true);
        }
        filesRow->addWidget(box);
        m_formats.push_back(box);
    }
    filesRow->addStretch();

    auto *reading = new QGroupBox(QStringLiteral("读取草稿"), this);
    m_byPosition = new QRadioButton(QStringLiteral("按位置（第二条轨道的片段依次配文字，与以前相同）"), reading);
    m_byPosition->setObjectName(QStringLiteral("byPosition"));
    m_byLinks = new QRadioButton(QStringLiteral("按关联（每条文字轨道，片段配它关联的文字）"), reading);
    m_byLinks->setObjectName(QStringLiteral("byLinks"));
    (texts.byLinks ? m_byLinks : m_byPosition)->setChecked(true);
    // The files that need the tracks come from the format table, so that a new one is named here too.
    QStringList byTrackFiles;
    // With the table as it stands, this names "字幕.ass", "字幕.json" and "字幕.lrc".
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (format.showsLooks || format.timesWords)
            byTrackFiles.append(format.file());
    }
    auto *readingNote = new QLabel(QStringLiteral("选了轨道、双语、每条轨道一组文件，或写出 %1 时，总是按关联读取")
                                       .arg(byTrackFiles.join(QStringLiteral("、"))),
                                   reading);
    readingNote->setWordWrap(true);
    auto *readingColumn = new QVBoxLayout(reading);
    readingColumn->addWidget(m_byPosition);
    readingColumn->addWidget(m_byLinks);
    readingColumn->addWidget(readingNote);

    auto *tracks = new QGroupBox(QStringLiteral("文字轨道"), this);
    // Only the first bilingual pair is offered. value(0) gives a default pair when the list is
    // empty.
    m_tracks = new TrackPicker(draftPath, texts.tracks, texts.bilingual.value(0), tracks);
    m_splitTracks = new QCheckBox(QStringLiteral("每条轨道写一组文件（字幕.2.srt、文本.2.txt…）"), tracks);
    m_splitTracks->setObjectName(QStringLiteral("splitTracks"));
    m_splitTracks->setChecked(texts.splitTracks);
    auto *tracksColumn = new QVBoxLayout(tracks);
    tracksColumn->addWidget(m_tracks);
    tracksColumn->addWidget(m_splitTracks);

    auto *time = new QGroupBox(QStringLiteral("时间"), this);
    m_offset = new QLineEdit(texts.offset, time);
    m_offset->setObjectName(QStringLiteral("offset"));
    m_offset->setPlaceholderText(QStringLiteral("如 -1.5、250ms、+00:00:02,000；空着不偏移"));
    auto *offsetLabel = new QLabel(QStringLiteral("时间偏移："), time);
    offsetLabel->setBuddy(m_offset);
    m_offsetClip = new QCheckBox(QStringLiteral("截掉视频开头之前的部分"), time);
    m_offsetClip->setObjectName(QStringLiteral("offsetClip"));
    m_offsetClip->setChecked(texts.offsetClip);
    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(m_offset, 1);
    auto *timeColumn = new QVBoxLayout(time);
    timeColumn->addLayout(offsetRow);
    timeColumn->addWidget(m_offsetClip);

    auto *text = new QGroupBox(QStringLiteral("文字与文件"), this);
    m_stripEndPunctuation = new QCheckBox(QStringLiteral("去掉每条字幕末尾的标点"), text);
    m_stripEndPunctuation->setObjectName(QStringLiteral("stripEndPunctuation"));
    m_stripEndPunctuation->setChecked(texts.stripEndPunctuation);
    m_bom = new QCheckBox(QStringLiteral("文件开头加 BOM（有些播放器和电视需要）"), text);
    m_bom->setObjectName(QStringLiteral("bom"));
    m_bom->setChecked(texts.bom);
    m_crlf = new QCheckBox(QStringLiteral("在所有系统上都用 CR LF 换行"), text);
    m_crlf->setObjectName(QStringLiteral("crlf"));
    m_crlf->setChecked(texts.crlf);
    m_mergeDuplicates = new QCheckBox(QStringLiteral("文字和时间完全相同的字幕只保留一条"), text);
    m_mergeDuplicates->setObjectName(QStringLiteral("mergeDuplicates"));
    m_mergeDuplicates->setChecked(texts.mergeDuplicates);
    m_check = new QCheckBox(QStringLiteral("检查字幕：每行字数、每秒字数、显示时长、间隔和重复，结果写在日志里"), text);
    m_check->setObjectName(QStringLiteral("check"));
    m_check->setChecked(texts.check);
    m_checkProfile = texts.checkProfile; // set in the settings file; the dialog keeps it
    auto *textColumn = new QVBoxLayout(text);
    textColumn->addWidget(m_stripEndPunctuation);
    textColumn->addWidget(m_mergeDuplicates);
    textColumn->addWidget(m_check);
    textColumn->addWidget(m_bom);
    textColumn->addWidget(m_crlf);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    // The text can be selected, so a message can be copied. The label stays hidden until refuse
    // shows it.
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    m_problem->setPalette(warning);
    m_problem->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Set here, not left to Qt's catalogue: the dialog reads Chinese even where it is missing.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportOptionsDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The group boxes stack in this order, with the problem line just above the buttons.
    for (QWidget *part : QList<QWidget *> {files, reading, tracks, time, text, m_problem, buttons})
        layout->addWidget(part);

    // Top to bottom, as the fields are read.
    QList<QWidget *> order(m_formats.begin(), m_formats.end());
    order << m_byPosition << m_byLinks << m_tracks->trackField() << m_tracks->firstOfPair() << m_tracks->secondOfPair()
          << m_splitTracks << m_offset << m_offsetClip << m_stripEndPunctuation << m_mergeDuplicates << m_check << m_bom << m_crlf
          << buttons->button(QDialogButtonBox::Ok) << buttons->button(QDialogButtonBox::Cancel);
    // Linking each neighbour to the next sets the whole sequence. The picker's three fields are
    // listed one by one because they live inside it.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The table has six rows, so m_formats is never empty here.
    m_formats.front()->setFocus();
}

ChoiceTexts ExportOptionsDialog::texts() const
{
    ChoiceTexts texts;
    // The boxes were pushed in table order, so index i names row i. Names come out in table order,
    // whatever order they were given in.
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i]->isChecked())
            texts.formats.append(subtitle_formats()[i].name);
    }
    texts.byLinks = m_byLinks->isChecked();
    texts.tracks = m_tracks->tracks();
    // The dialog offers one pair, the one most people need; the library takes more.
    texts.bilingual.clear();
    if (!m_tracks->bilingual().isEmpty())
        texts.bilingual.append(m_tracks->bilingual());
    texts.splitTracks = m_splitTracks->isChecked();
    texts.offset = m_offset->text();
    texts.offsetClip = m_offsetClip->isChecked();
    texts.stripEndPunctuation = m_stripEndPunctuation->isChecked();
    texts.mergeDuplicates = m_mergeDuplicates->isChecked();
    texts.check = m_check->isChecked();
    texts.checkProfile = m_checkProfile;
    texts.bom = m_bom->isChecked();
    texts.crlf = m_crlf->isChecked();
    return texts;
}

void ExportOptionsDialog::accept()
{
    const ChoiceTexts given = texts();
    // No format would mean the window's two files to the library, not none.
    if (given.formats.isEmpty()) {
        // Refused before check_choices sees it, with focus on the first format box.
        refuse(m_formats.front(), QStringLiteral("请至少勾选一种要写出的文件"));
        return;
    }
    // check_choices either names one problem with its field, which becomes the focused widget, or
    // gives the checked choices. m_choices changes only in the second case.
    const CheckedChoices checked = check_choices(given);
    if (checked.problem) {
        refuse(fieldOf(checked.problem->field), checked.problem->message);
        return;
    }
    m_choices = checked.choices;
    // m_choices is set before the dialog closes as accepted.
    QDialog::accept();
}

void ExportOptionsDialog::refuse(QWidget *field, const QString &message)
{
    // In the dialog rather than in a box: the reason stays in sight while the field is mended.
    m_problem->setText(message);
    m_problem->show();
    // Focus moves to the field to change. Nothing here hides the label again, so it stays until
    // the next refusal replaces its text.
    field->setFocus(Qt::OtherFocusReason);
}

QWidget *ExportOptionsDialog::fieldOf(ChoiceField field) const
{
    // Each field that check_choices can name maps to the widget a user edits, and a pair maps to
    // its first box. The return after the switch covers values outside the listed cases.
    switch (field) {
    case ChoiceField::Formats:
        return m_formats.front();
    case ChoiceField::Tracks:
        return m_tracks->trackField();
    case ChoiceField::Bilingual:
        return m_tracks->firstOfPair();
    case ChoiceField::Offset:
        return m_offset;
    case ChoiceField::OffsetClip:
        return m_offsetClip;
    case ChoiceField::Check:
        return m_check;
    }
    return m_formats.front();
}
