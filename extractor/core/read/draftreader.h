#pragma once

#include "draftfolder.h"
#include "linkreader.h"
#include "subtitles.h"

#include <QString>

// How an export wants its draft read.
struct DraftReading
{
    bool byLinks = false; // by links whatever the draft looks like; else by position where it can be
    LinkReading links;    // how, when read by links
};

struct ReadDraft
{
    Subtitles subtitles; // canvas and frame rate included
    // Why the draft was read by its links although position was asked for (the draft itself proves
    // pairing by position wrong, or it has no draft_content.json at its top); empty otherwise.
    QString readByLinks;
};

// The draft in the timeline file, parsed once and read whole; the parsed file is gone when this
// returns, so that writing the files never holds it as well. Throws ExtractionError naming the
// file and member, FewerTextsThanSegments, and ChoiceError for a track the draft lacks.
ReadDraft read_draft(const TimelineFile &timeline, const DraftReading &reading);

// The timeline file of the draft folder `path`, or of the folder holding the file `path` (a file
// dropped or pasted from inside a draft folder). Throws ExtractionError, also when nothing exists
// at `path`.
TimelineFile timeline_file_at(const QString &path);

// Whether anything (a folder, or a file) exists at `draftFolder`; an empty path names nothing.
bool draft_folder_exists(const QString &draftFolder);
