#pragma once

#include <QString>

class JsonFile;

// A draft's timeline file (draft_content.json and the like) as read for the export. A file
// encrypted by a newer editor gets a message of its own, distinct from a damaged one.
JsonFile draft_json_file(const QString &path);
