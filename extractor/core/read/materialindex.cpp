/*
 * Indexes one array's materials by `id` so that a segment finds its material without a scan. The
 * constructor keeps each material that has an id as a Place, recording its position in the array,
 * then builds an open-addressing table of Place numbers probed linearly from the id's hash. find()
 * walks the same probe sequence and stops at the first free cell.
 */
#include "materialindex.h"

#include "json/draftjson.h"

#include <functional>

namespace {

// The table size is a power of two, so `& mask` picks a cell. For example, 10 materials give 16,
// then 32, since 16 < 20.
size_t tableSizeFor(size_t count)
{
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    return size;
}

} // namespace

MaterialIndex::MaterialIndex(simdjson::dom::array materials)
{
    for (const simdjson::dom::element material : materials) {
        // Counts every element, those without an id too, so a Place's `first` is its true position
        // in the array.
        const auto index = uint32_t(m_arraySize++);
        std::string_view id;
        if (material.at_key(draft_member::kId).get(id) == simdjson::SUCCESS)
            m_places.push_back({id, material, index, 0, false});
    }
    // Half empty at most, so that a probe ends soon. A repeated id stays in m_places, unreachable:
    // the table leads to its first material, which knows of the second.
    m_table.assign(tableSizeFor(m_places.size()), 0);
    const size_t mask = m_table.size() - 1;
    for (size_t i = 0; i < m_places.size(); ++i) {
        size_t cell = std::hash<std::string_view>()(m_places[i].id) & mask;
        while (m_table[cell] != 0 && m_places[m_table[cell] - 1].id != m_places[i].id)
            cell = (cell + 1) & mask;
        if (m_table[cell] == 0) {
            // Stored as i + 1 because 0 marks a free cell.
            m_table[cell] = uint32_t(i + 1);
            continue;
        }
        Place &first = m_places[m_table[cell] - 1];
        if (!first.repeated) {
            first.repeated = true;
            // Only the second holder's position is kept; a third finds `repeated` already set.
            first.second = m_places[i].first;
        }
    }
}

const MaterialIndex::Place *MaterialIndex::find(std::string_view id) const
{
    // A default-constructed index has no table, and `size() - 1` would wrap around.
    if (m_table.empty())
        return nullptr;
    const size_t mask = m_table.size() - 1;
    for (size_t cell = std::hash<std::string_view>()(id) & mask; m_table[cell] != 0; cell = (cell + 1) & mask) {
        const Place &place = m_places[m_table[cell] - 1];
        if (place.id == id)
            return &place;
    }
    return nullptr;
}
