#pragma once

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
};

// Reads the looks of one draft's texts, keeping what they share between them. Each reading
// thread has its own: the reader is not shared, and it needs no thread-local state (whose
// destructors run on a freed block when a Windows thread ends).
class TextLookReader
{
public:
    // The look of the text `material` (content `content`) shown by the text `segment`. Looks
    // only decorate: a member that is missing or of another type keeps the default, and never
    // stops an export. The material's own members come first, as the editor's panel shows them;
    // the content's first style (JSON) or markup fills in what they leave out. The segment's place
    // and scale are taken into `frame`.
    TextLook lookOf(simdjson::dom::element material, simdjson::dom::element segment, std::string_view content,
                    const LookFrame &frame = LookFrame());

private:
    QString fontFamilyOfFile(std::string_view path);
    // The family of the font file `path` (resource `id`) shown by `material`: the file's name
    // where it reads as one, else the name the material gives it; empty for the default.
    QString familyOf(simdjson::dom::element material, std::string_view path, std::string_view id);
    void readJsonStyle(simdjson::dom::element material, std::string_view content, TextLook &look, bool sizeSet,
                       bool colorSet, bool fontSet);
    void readMarkupStyle(simdjson::dom::element material, std::string_view content, TextLook &look, bool sizeSet,
                         bool colorSet, bool fontSet);

    std::unordered_map<std::string, QString> m_families; // font file path → its family
    simdjson::dom::parser m_styleParser;                  // keeps its buffers between contents
};
