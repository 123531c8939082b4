#pragma once

#include <cstddef>

// The bundle's tables in Qt's compiled-resource format, generated from 1.ico at build time by
// iconres-tablegen. Qt reads them in place for as long as the bundle is registered, so they are
// constants in static storage. Numbers inside them are big-endian.
namespace iconres {

// qt_resource_data: the icon's entry, a 4-byte payload length and then the payload, which is the
// icon's size before compression (4 bytes) followed by its zlib stream.
extern const unsigned char qt_resource_data[];
extern const std::size_t qt_resource_data_size;

// qt_resource_name: the names "ico" and "1.ico", each a 2-byte length in UTF-16 code units, the
// 4-byte hash Qt looks names up by, and the name in UTF-16.
extern const unsigned char qt_resource_name[];
extern const std::size_t qt_resource_name_size;

// qt_resource_struct_v1: the tree for Qt before 5.8, nodes root, "ico" and "1.ico" of 14 bytes.
extern const unsigned char qt_resource_struct_v1[];
extern const std::size_t qt_resource_struct_v1_size;

// qt_resource_struct_v2: the same nodes, each followed by an 8-byte modification time in
// milliseconds since 1970 UTC (0 for the directories), which Qt 5.8 and later understand.
extern const unsigned char qt_resource_struct_v2[];
extern const std::size_t qt_resource_struct_v2_size;

} // namespace iconres
