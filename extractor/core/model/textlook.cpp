/*
 * Equality for the look types. Letter fields are compared as one tuple, so a field added to
 * LetterLook must also go into letterFields, or sameLetters and every operator== ignore it.
 * Doubles are compared exactly.
 */
#include "textlook.h"

#include <tuple>

namespace {

auto letterFields(const LetterLook &look)
{
    return std::tie(look.font, look.size, look.color, look.alpha, look.bold, look.italic, look.border,
                    look.borderColor, look.borderAlpha, look.borderWidth, look.shadow, look.shadowColor,
                    look.shadowAlpha, look.shadowDistance, look.shadowAngle);
}

} // namespace

bool LetterLook::sameLetters(const LetterLook &other) const
{
    return letterFields(*this) == letterFields(other);
}

bool LetterLook::operator==(const LetterLook &other) const
{
    // fontFile counts here but not in sameLetters, so two looks naming different files for the
    // same family are the same letters yet unequal.
    return sameLetters(other) && fontFile == other.fontFile;
}

bool LookRange::operator==(const LookRange &other) const
{
    return from == other.from && length == other.length && look == other.look;
}

bool TextLook::operator==(const TextLook &other) const
{
    // TextLook adds its alignment, placement, wrap width, ranges and moves, compared element by
    // element, to the letters' comparison.
    return LetterLook::operator==(other)
        && std::tie(alignment, x, y, scaleX, scaleY, lineMaxWidth, ranges, moves)
        == std::tie(other.alignment, other.x, other.y, other.scaleX, other.scaleY, other.lineMaxWidth, other.ranges,
                    other.moves);
}
