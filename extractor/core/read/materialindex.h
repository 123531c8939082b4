#pragma once

#include <cstdint>
#include <simdjson.h>
#include <string_view>
#include <vector>

// The materials of one array (`materials.texts`, `materials.text_templates`) by their `id`, built
// once per draft: ids are views into the parsed document and the whole index is two flat arrays,
// so that a hundred thousand materials cost no allocation each.
class MaterialIndex
{
public:
    // Where an id is found in its array; `repeated` when another material has it too, since then
    // no segment naming it can be paired for sure.
    struct Place
    {
        std::string_view id;
        simdjson::dom::element material; // the first one's; arrays have no quick access by index
        uint32_t first = 0;
        uint32_t second = 0; // meaningful when `repeated`
        bool repeated = false;
    };

    MaterialIndex() = default;
    // Materials without an id are left out: they can be no segment's material, and one missing is
    // reported by the segment that needs it.
    explicit MaterialIndex(simdjson::dom::array materials);

    const Place *find(std::string_view id) const;
    // How many elements the array has, those without an id included.
    size_t arraySize() const { return m_arraySize; }

private:
    std::vector<Place> m_places;
    std::vector<uint32_t> m_table; // open addressing: 1 + index in m_places, 0 for a free cell
    size_t m_arraySize = 0;
};
