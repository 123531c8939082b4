#pragma once

#include "textlook.h"

#include <QSize>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <vector>

// The subtitles of one draft as every reader produces them, every edit changes them and every
// writer takes them. Times are whole microseconds on the draft's timeline.

// When one subtitle starts and ends.
struct SubtitleTiming
{
    qint64 start = 0;
    qint64 end = 0;
};

// One word of a line, for formats that time words: a span of the line's text rather than a copy,
// since a draft of speech captions has a word for nearly every character.
struct CueWord
{
    int from = 0;   // in UTF-16 units of CueLine::text
    int length = 0;
    SubtitleTiming time;
};

// A word of speech recognition as the draft keeps it with its caption.
struct SpokenWord
{
    QString text;
    SubtitleTiming time;
};

// One line of a cue: a subtitle of one text track.
struct CueLine
{
    QString text; // may hold line breaks of its own
    int track = -1; // index into Subtitles::tracks; -1 when read by position, which knows no tracks
    int look = -1;  // index into Subtitles::looks; -1 when looks were not read
    // The line's words with their times on the timeline, one after the other, spelling `text`
    // when joined; made by time_words() for formats that time words, empty before.
    std::vector<CueWord> words;
    // The words of speech recognition as the draft keeps them with the caption, in its order, their
    // times in microseconds as the draft gives them: relative to the cue, or to the recording, and
    // not always spelling `text`. Empty for other texts.
    std::vector<SpokenWord> spoken;

    QStringView textOf(const CueWord &word) const { return QStringView(text).mid(word.from, word.length); }
};

// What is shown from one time to another: one line, or two of a bilingual cue, the first above.
struct Cue
{
    SubtitleTiming time;
    std::vector<CueLine> lines; // never empty

    // The lines' texts, one below the other.
    QString text() const;
};

// A text track as the editor shows it. Tracks of the draft are numbered by their place in
// `tracks`, from 1; a track inside a compound clip is numbered under the clip's track, "1.8"
// (and "1.8.2" one clip deeper). Clips on one track share the numbers of their inner tracks.
struct TextTrack
{
    QString number;
    // Its subtitles by the `type` of their text material: "subtitle" (speech recognition and
    // imported captions), or any other (texts and titles placed by hand).
    int speechCaptions = 0;
    int otherTexts = 0;

    int count() const { return speechCaptions + otherTexts; }
    // "字幕识别" (speech captions), "文本" (other texts) or "混合" (both), as track lists show it.
    QString kind() const;
};

struct Subtitles
{
    std::vector<Cue> cues; // ordered by start
    std::vector<TextTrack> tracks; // read by links: every text track, in the order of the draft
    std::vector<TextLook> looks;   // read with looks: what CueLine::look indexes
    // Texts of the draft that no cue shows (read by position: the text materials past the last
    // segment); "文本.txt" lists them after the cues' texts.
    std::vector<QString> extraTexts;
    QSize canvas{1920, 1080}; // in pixels; the editor's default where the draft gives none
    double fps = 30;          // the editor's default where the draft gives none

    // One frame, within which two cues count as shown together.
    qint64 frame() const;
};
