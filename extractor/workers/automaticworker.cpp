#include "automaticworker.h"

#include "draftsindex.h"
#include "extractionrun.h"

// Runs run_extraction on the worker's thread with the choices copied at construction. It finds the
// draft through the drafts index and turns entries, empty-draft warnings and failures into
// signals.
zdhqzm1::zdhqzm1(const QString &js_root_path, const ExportChoices &choices)
    : js_root_path(js_root_path)
    , m_choices(choices)
{
}

void zdhqzm1::run()
{
    run_extraction(*this, m_choices, [this] { return draft_folder_from_index(js_root_path); },
                   [this](const QString &entry) { emit _signal1(entry); },
                   [this](const QString &message) { emit noSubtitles(message); },
                   [this](const QString &message) { emit failed(message); });
}
