/*
 * Fills a MaterialMembers in one pass over a material object. Each key is compared only with the
 * wanted names that share its first letter, and a match stores the member's value in the field
 * that a pointer-to-member names. numberOf and stringOf then read those stored values, giving none
 * for an absent member or one of the wrong type.
 */
#include "materialmembersjson.h"

#include <cmath>
#include <vector>

namespace {

using Member = MaterialMembers::Member MaterialMembers::*;

struct Name
{
    std::string_view name;
    // The MaterialMembers field that receives the matching value.
    Member member;
};

// The names a member can have, by its first letter: a material has some 80 members, most of them
// none of these, and every subtitle's material is walked.
const std::vector<Name> &namesStartingWith(char letter)
{
    // Returned for letters that no wanted name starts with, so the caller's inner loop runs zero
    // times.
    static const std::vector<Name> kNone;
    static const std::vector<Name> kA = {{"alignment", &MaterialMembers::alignment}};
    static const std::vector<Name> kB = {{"bold_width", &MaterialMembers::boldWidth},
                                         {"border_color", &MaterialMembers::borderColor},
                                         {"border_alpha", &MaterialMembers::borderAlpha},
                                         {"border_width", &MaterialMembers::borderWidth}};
    static const std::vector<Name> kF = {{"font_path", &MaterialMembers::fontPath},
                                         {"font_id", &MaterialMembers::fontId},
                                         {"font_title", &MaterialMembers::fontTitle},
                                         {"fonts", &MaterialMembers::fonts},
                                         {"font_size", &MaterialMembers::fontSize}};
    static const std::vector<Name> kH = {{"has_shadow", &MaterialMembers::hasShadow}};
    static const std::vector<Name> kI = {{"italic_degree", &MaterialMembers::italicDegree}};
    static const std::vector<Name> kL = {{"line_max_width", &MaterialMembers::lineMaxWidth}};
    static const std::vector<Name> kS = {{"shadow_color", &MaterialMembers::shadowColor},
                                         {"shadow_alpha", &MaterialMembers::shadowAlpha},
                                         {"shadow_distance", &MaterialMembers::shadowDistance},
                                         {"shadow_angle", &MaterialMembers::shadowAngle}};
    static const std::vector<Name> kT
        = {{"text_color", &MaterialMembers::textColor}, {"text_alpha", &MaterialMembers::textAlpha}};
    switch (letter) {
    case 'a':
        return kA;
    case 'b':
        return kB;
    case 'f':
        return kF;
    case 'h':
        return kH;
    case 'i':
        return kI;
    case 'l':
        return kL;
    case 's':
        return kS;
    case 't':
        return kT;
    default:
        return kNone;
    }
}

} // namespace

MaterialMembers::MaterialMembers(simdjson::dom::element material)
{
    simdjson::dom::object object;
    // A material that is no object leaves every member empty.
    if (material.get(object) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::key_value_pair field : object) {
        // Every wanted name has at least five characters ("fonts" is the shortest), so shorter
        // keys, the empty key among them, are skipped before front() is read.
        if (field.key.size() < 5)
            continue;
        for (const Name &name : namesStartingWith(field.key.front())) {
            if (field.key == name.name) {
                // A repeated key overwrites the earlier value, so the last one in the object wins.
                this->*name.member = field.value;
                break;
            }
        }
    }
}

std::optional<double> numberOf(const MaterialMembers::Member &member)
{
    double value = 0;
    // Integer members count too, as get_double converts them; a non-finite value is treated like a
    // missing one.
    if (!member || member->get_double().get(value) != simdjson::SUCCESS || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::string_view> stringOf(const MaterialMembers::Member &member)
{
    // The view points into the parser's storage and lives only as long as the document the element
    // came from.
    std::string_view value;
    if (!member || member->get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}
