#pragma once

#include "outputfile.h"
#include "subtitleedits.h"
#include "subtitleformats.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// How a draft is read.
enum class Reading {
    Position, // the window's rules: the second track's segments paired with the texts in order
    Links,    // every text track, each segment with the material it names, as current editors write
};

// Two text tracks (TextTrack::number) shown as one bilingual cue: `first` above `second`.
struct TrackPair
{
    QString first;
    QString second;
};

// What an export reads and writes. The defaults are the window's export.
struct ExportChoices
{
    Reading reading = Reading::Position;
    QStringList tracks; // read by links, only these text tracks (TextTrack::number); empty: all

    // The files written (SubtitleFormat::name), in the order of subtitle_formats().
    QStringList formats = window_format_names();
    // One set of files per text track, "字幕.2.srt", read by links.
    bool splitTracks = false;
    // Pairs of tracks whose cues with equal times become one cue of two lines, read by links; a
    // track is in one pair at most.
    std::vector<TrackPair> bilingual;
    qint64 offset = 0; // microseconds added to every time
    BeforeZero beforeZero = BeforeZero::Refuse;
    bool stripEndPunctuation = false;
    bool mergeDuplicates = false; // keep one of each cue that repeats another's text and times
    // Check the subtitles as written against a profile (check_profile_named()); an empty name
    // takes the profile their text asks for. None: no check.
    std::optional<QString> check;
    // Words lit as they are spoken, in the chosen formats that have such a form (ASS).
    bool karaoke = false;

    TextFileStyle style;

    // Whether the choices need the draft's tracks or looks, and so its reading by links.
    bool byTracks() const;
    // Why the choices need the draft read by its tracks, for a user who asked for position; empty
    // when they do not.
    QString whyByTracks() const;
    // Whether a chosen format shows the draft's looks.
    bool styled() const;
    // Whether a chosen file shows the lines' words (CueLine::words), so that they must be timed.
    bool timesWords() const;
    // The writer of a chosen format: its karaoke form when karaoke is chosen and it has one.
    SubtitleWriter writerOf(const SubtitleFormat &format) const;
    // Whether these are the window's own choices, which write what the window always wrote.
    bool isDefault() const;
};

// The choices as a user gives them, before they are checked: the command line's option values,
// the window's dialog fields and the saved settings all come in this form, so that all three are
// refused with one message.
struct ChoiceTexts
{
    QStringList formats; // format names, any case; empty: the window's files
    bool byLinks = false;
    QStringList tracks; // track numbers as the track list shows them, "2", "1.8"
    QStringList bilingual; // pairs of track numbers, "2,3" each; none: no pairing
    bool splitTracks = false;
    QString offset; // "-1.5", "250ms", "+00:00:02,000"; empty: none
    bool offsetClip = false;
    bool stripEndPunctuation = false;
    bool mergeDuplicates = false;
    bool check = false;
    QString checkProfile; // "zh", "en", "shorts"; empty: the one the text asks for
    bool karaoke = false;
    bool bom = false;
    bool crlf = false;
};

// The choice a refusal is about, for a front end to point at its own field or option.
enum class ChoiceField { Formats, Tracks, Bilingual, Offset, OffsetClip, Check };

struct ChoiceProblem
{
    ChoiceField field;
    QString message; // Chinese, naming no front end
};

struct CheckedChoices
{
    ExportChoices choices;               // meaningful only without a problem
    std::optional<ChoiceProblem> problem; // the first refusal, in the order of ChoiceTexts
};

// `texts` turned into choices, or the first reason they cannot be: an unknown format, a track
// number that is none, a pair that is not two different tracks or lies outside the chosen ones,
// an offset that is not a time, cutting before 0 without an offset, karaoke without a format that
// has it (refused as a problem of the formats, which is where it is mended).
CheckedChoices check_choices(const ChoiceTexts &texts);

// The texts that give `choices` back through check_choices().
ChoiceTexts texts_of(const ExportChoices &choices);

// One line naming every choice that differs from the window's own, for a log that tells why the
// files differ from last time; empty for the default choices.
QString describe_choices(const ExportChoices &choices);

// Whether `text` is a track number as the track list shows them: "2", "1.8", "1.8.2".
bool is_track_number(const QString &text);
