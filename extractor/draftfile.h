#pragma once

#include <QString>

class JsonFile;

// How a draft file encrypted by a newer editor is reported.
enum class EncryptedDrafts {
    AsNotJson, // the window's message: not JSON, with a hint that newer editors may encrypt drafts
    Named,     // a message of its own, distinct from a damaged file
};

// A draft's timeline file (draft_content.json and the like) as read for the export.
JsonFile draft_json_file(const QString &path, EncryptedDrafts encrypted);
