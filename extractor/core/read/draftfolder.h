#pragma once

#include <QString>
#include <QStringList>

// The files of a JianyingPro draft folder.

QString draft_file_name();      // "draft_content.json", the timeline file of the Windows editions
QString draft_info_file_name(); // "draft_info.json", the timeline file of macOS and newer editions

// Where a draft folder keeps its timeline. Editors since CapCut 7.7 keep the live timeline under
// `Timelines/<main_timeline_id>/`, named by `Timelines/project.json`; some no longer write a
// timeline file at the folder's top at all.
struct TimelineFile
{
    enum class Place {
        Content,   // draft_content.json at the top: what the window's rules were made for
        Info,      // draft_info.json at the top, the folder having no draft_content.json
        Timelines, // the main timeline under Timelines/, the folder having neither
    };
    QString path;
    Place place = Place::Content;
    // Timeline files before `path` in the order below that a newer editor encrypted, so that they
    // were passed over.
    QStringList encrypted;
};

// The first timeline file of `draftFolder` that is not encrypted, in this order:
// draft_content.json, draft_info.json, then the main timeline that Timelines/project.json names
// (its draft_content.json, then its draft_info.json). Throws ExtractionError when there is none,
// when every one there is encrypted (saying what the user can do instead), and when project.json
// is damaged or names a timeline that is missing.
TimelineFile timeline_file_of(const QString &draftFolder);

// What to tell the user when nothing exists at the draft folder path `folder`.
QString missing_draft_folder_message(const QString &folder);
