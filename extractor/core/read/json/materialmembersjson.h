#pragma once

#include <optional>
#include <simdjson.h>
#include <string_view>

// The members of a text material that its look takes, found in one pass over it: a material has
// some 80 members, and each look-up by name would walk them again, for every subtitle.
struct MaterialMembers
{
    using Member = std::optional<simdjson::dom::element>;
    Member fontPath, fontId, fontTitle, fonts, fontSize, textColor, textAlpha, boldWidth, italicDegree, borderColor,
        borderAlpha, borderWidth, hasShadow, shadowColor, shadowAlpha, shadowDistance, shadowAngle, lineMaxWidth,
        alignment;

    // The members of `material`, which may be of any type, or none.
    explicit MaterialMembers(simdjson::dom::element material);
};

// A member's number, when it is a finite one.
std::optional<double> numberOf(const MaterialMembers::Member &member);

// A member's text, when it is one.
std::optional<std::string_view> stringOf(const MaterialMembers::Member &member);
