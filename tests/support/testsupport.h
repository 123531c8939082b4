#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Small drafts written as the editor would, for tests that need files on disk.
namespace testsupport {

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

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

// Drafts as current editors write them, built from their parts: segments that name their text
// material by `material_id`, typed tracks, materials with an `id`.
QByteArray segmentJson(const QByteArray &materialId, const QByteArray &start, const QByteArray &duration = "1000000");
QByteArray trackJson(const QByteArray &type, const QList<QByteArray> &segments);
QByteArray materialJson(const QByteArray &id, const QByteArray &content);
QByteArray draftOf(const QList<QByteArray> &tracks, const QList<QByteArray> &materials);

// Creates `folder` and writes `json` into its draft_content.json; returns the folder.
QString writeDraft(const QString &folder, const QByteArray &json);

// The folder of drafts saved by real editor versions (VELLORA_REALWORLD overrides it), or an
// empty text when it is not there; tests then skip, saying why.
QString realDraftsFolder();

// The line end that output files carry on this platform.
QByteArray platformText(QByteArray text);

} // namespace testsupport
