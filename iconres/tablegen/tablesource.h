#pragma once

#include <QByteArray>

struct ResourceTables;

// C++ source that defines the tables as `qt_resource_data`, `qt_resource_name`,
// `qt_resource_struct_v1` and `qt_resource_struct_v2` (each with a `_size` constant) inside
// `namespaceName`, including `declarationsHeader` first so that the definitions get the
// header's external linkage.
QByteArray table_source(const ResourceTables &tables, const QByteArray &namespaceName,
                        const QByteArray &declarationsHeader);
