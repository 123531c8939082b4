#include "textlook.h"

#include <tuple>

bool TextLook::operator==(const TextLook &other) const
{
    const auto fields = [](const TextLook &look) {
        return std::tie(look.font, look.size, look.color, look.alpha, look.bold, look.italic, look.border,
                        look.borderColor, look.borderAlpha, look.borderWidth, look.shadow, look.shadowColor,
                        look.shadowAlpha, look.shadowDistance, look.shadowAngle, look.alignment, look.x, look.y,
                        look.scaleX, look.scaleY, look.lineMaxWidth);
    };
    return fields(*this) == fields(other);
}
