#pragma once

#include "exportchoices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

// Small drafts written as the editor would, for tests that need files on disk.
namespace testsupport {

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

// What an earlier export left in a folder, for the tests that a failed export keeps it.
inline const QByteArray kOldText = "旧文本\n";
inline const QByteArray kOldSubtitles = "1\n00:00:00,000 --> 00:00:01,000\n旧字幕\n\n";
// Writes them as "文本.txt" and "字幕.srt" into `folder` (empty: the working folder).
void writeOldOutputs(const QString &folder = QString());
// Whether both files in `folder` still hold exactly that; a warning names the one that does not.
bool oldOutputsKept(const QString &folder = QString());

// The message of the ExtractionError that `action` throws; a null text when it throws none.
QString failureOf(const std::function<void()> &action);

// Words of English in a message meant for the user, once the paths it names (either separator,
// any case), the program's name and the draft members users look up are taken out: no text of
// the system or of a library may reach the user.
QStringList englishWordsIn(QString message, const QStringList &paths);

// The editor's markup around one subtitle text.
QByteArray fontMarkup(const QByteArray &text);

// A JSON string literal (quotes included) holding `text`.
QByteArray jsonString(const QByteArray &text);

struct Segment
{
    QByteArray start;    // JSON number text, written as is
    QByteArray duration; // JSON number text, written as is
};

// draft_content.json text: a video track first, then the subtitle track with `segments`, and one
// text material per content (raw string values, escaped here).
QByteArray draftJson(const std::vector<Segment> &segments, const QList<QByteArray> &contents);

// draft_content.json text with `count` subtitles "<word>1", "<word>2", ..., one every `step`
// microseconds, each lasting `duration`.
QByteArray numberedDraft(int count, const QByteArray &word, qint64 step = 1'000'000, qint64 duration = 1'000'000);

// A draft of two subtitles, the second with an ampersand escaped as the editor writes it, and the
// SRT blocks it gives.
QByteArray twoSubtitleDraft();
inline const QByteArray kTwoSubtitleBlocks
    = "1\n00:00:00,000 --> 00:00:02,500\n你好\n\n2\n00:00:03,000 --> 00:00:04,000\n猫 & 狗\n\n";

// Drafts as current editors write them, built from their parts: segments that name their text
// material by `material_id`, typed tracks, materials with an `id`.
QByteArray segmentJson(const QByteArray &materialId, const QByteArray &start, const QByteArray &duration = "1000000");
QByteArray trackJson(const QByteArray &type, const QList<QByteArray> &segments);
QByteArray materialJson(const QByteArray &id, const QByteArray &content);
QByteArray draftOf(const QList<QByteArray> &tracks, const QList<QByteArray> &materials);

// A video track of one clip, as drafts have before their subtitles.
inline const QByteArray kVideoTrack = trackJson("video", {segmentJson("V", "0", "9000000")});

// One entry of a drafts index as the editor writes it.
struct IndexEntry
{
    QByteArray name;     // null: no draft_name member
    QString folder;      // draft_fold_path
    QByteArray modified; // JSON number text; null: no tm_draft_modified member
};

// A drafts index (root_meta_info.json) listing `entries` in order.
QByteArray indexJson(const QList<IndexEntry> &entries);

// A temporary folder whose subfolder "工作 文件夹" is the process's working folder while the fixture
// lives, as the window's exports write into the working folder; drafts go beside it.
class WorkingFolder
{
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

    bool isValid() const { return m_valid; }
    QString path() const { return m_root.path(); }          // the temporary folder
    QString filePath(const QString &name) const { return m_root.filePath(name); }
    QString work() const { return filePath(QStringLiteral("工作 文件夹")); } // the working folder

private:
    QTemporaryDir m_root;
    QString m_previous;
    bool m_valid = false;
};

// Every choice of `texts` as a "key=value" line named as in the settings file, so that a
// comparison shows which one differs.
QStringList choiceLines(const ChoiceTexts &texts);

// An ini file for a window's settings in a folder of its own that lasts as long as the test
// program, so that no test reads or writes the settings of the program or of the user. Tests
// that save choices use a file of their own.
QString scratchSettingsFile();

// Creates `folder` and writes `json` into its draft_content.json; returns the folder.
QString writeDraft(const QString &folder, const QByteArray &json);

// The folder of drafts saved by real editor versions (VELLORA_REALWORLD overrides it), or an
// empty text when it is not there; tests then skip, saying why, with VELLORA_REAL_DRAFTS_OR_SKIP.
QString realDraftsFolder();

// SRT blocks numbered from 1, one per `lines` entry ("<times>\n<text>").
QByteArray srt(const QList<QByteArray> &lines);

// The line end that output files carry on this platform.
QByteArray platformText(QByteArray text);

} // namespace testsupport

// Sets `folder` to the folder of real drafts, or skips the test, saying why, when it is not there.
#define VELLORA_REAL_DRAFTS_OR_SKIP(folder)                                                                            \
    do {                                                                                                               \
        (folder) = testsupport::realDraftsFolder();                                                                    \
        if ((folder).isEmpty())                                                                                        \
            QSKIP(                                                                                                     \
                "../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project"); \
    } while (false)
