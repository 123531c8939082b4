#include "materialmembersjson.h"

#include <cmath>
#include <cstring>

MaterialMembers::MaterialMembers(simdjson::dom::element material)
{
    static const std::pair<std::string_view, Member MaterialMembers::*> kNames[] = {
        {"font_path", &MaterialMembers::fontPath},         {"font_id", &MaterialMembers::fontId},
        {"font_title", &MaterialMembers::fontTitle},       {"fonts", &MaterialMembers::fonts},
        {"font_size", &MaterialMembers::fontSize},         {"text_color", &MaterialMembers::textColor},
        {"text_alpha", &MaterialMembers::textAlpha},       {"bold_width", &MaterialMembers::boldWidth},
        {"italic_degree", &MaterialMembers::italicDegree}, {"border_color", &MaterialMembers::borderColor},
        {"border_alpha", &MaterialMembers::borderAlpha},   {"border_width", &MaterialMembers::borderWidth},
        {"has_shadow", &MaterialMembers::hasShadow},       {"shadow_color", &MaterialMembers::shadowColor},
        {"shadow_alpha", &MaterialMembers::shadowAlpha},   {"shadow_distance", &MaterialMembers::shadowDistance},
        {"shadow_angle", &MaterialMembers::shadowAngle},   {"line_max_width", &MaterialMembers::lineMaxWidth},
        {"alignment", &MaterialMembers::alignment},
    };
    simdjson::dom::object object;
    if (material.get(object) != simdjson::SUCCESS)
        return;
    for (const simdjson::dom::key_value_pair field : object) {
        // Most members are none of these: the first letter and the length tell, mostly.
        if (field.key.size() < 5 || !std::strchr("abfhilst", field.key.front()))
            continue;
        for (const auto &[name, member] : kNames) {
            if (field.key.size() == name.size() && field.key.front() == name.front() && field.key == name) {
                this->*member = field.value;
                break;
            }
        }
    }
}

std::optional<double> numberOf(const MaterialMembers::Member &member)
{
    double value = 0;
    if (!member || member->get_double().get(value) != simdjson::SUCCESS || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::string_view> stringOf(const MaterialMembers::Member &member)
{
    std::string_view value;
    if (!member || member->get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}
