#pragma once

#include "fontnamejson.h"
#include "textlook.h"

#include <simdjson.h>

#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

// Where the draft holding a text lies in the top-level one, in clip.transform's units: a
// compound clip's place and scale, composed through every clip around it (DraftScope).
struct LookFrame
{
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double timeScale = 1; // microseconds of the top-level timeline to one of the segment's draft
    qint64 cut = 0;       // microseconds of the segment's start that its clip hides, on the top-level timeline
};

// Reads the looks of one draft's texts, keeping what they share between them. Each reading
// thread has its own: the reader is not shared, and it needs no thread-local state (whose
// destructors run on a freed block when a Windows thread ends).
class TextLookReader
{
public:
    // The look of the text `material` (content `content`) shown by the text `segment`. Looks
    // only decorate: a member that is missing or of another type keeps the default, and never
    // stops an export. The content's styles come first, as the editor draws them (JSON: the first
    // style the text's own, a later one that differs a LookRange; markup: its first tags); the
    // material's members count where the content says nothing. The segment's place and scale,
    // and the places its position keyframes move it through (TextLook::moves, their times from
    // the start of its subtitle), are taken into `frame`.
    TextLook lookOf(simdjson::dom::element material, simdjson::dom::element segment, std::string_view content,
                    const LookFrame &frame = LookFrame());

private:
    struct NamedFile
    {
        QString family; // from the file's name; empty when it reads as none
        QString file;   // the path as the draft spells it
    };
    const NamedFile &namedFile(std::string_view path);
    // The font file `path` (resource `id`) for `letters` of the material being read: the family
    // its name gives, else the name the material gives it; empty for the default.
    void setFont(LetterLook &letters, std::string_view path, std::string_view id);
    void setFont(LetterLook &letters, std::string_view path, std::string_view id, const LetterLook &known);
    LetterLook materialLetters(simdjson::dom::element material, TextLook &box);
    LetterLook styleLetters(simdjson::dom::element style, const LetterLook &fallback);
    void readJsonStyles(std::string_view content, TextLook &look);
    void readMarkupStyle(std::string_view content, TextLook &look);

    std::unordered_map<std::string, NamedFile> m_files; // by path
    MaterialFonts m_materialFonts;                       // of the material being read
    simdjson::dom::parser m_styleParser;                  // keeps its buffers between contents
};
