/*
 * Runs run_extraction on the worker's thread for the folder the user gave, unchanged, turning
 * entries, empty-draft warnings and failures into the worker's signals.
 */
#include "manualworker.h"

#include "extractionrun.h"

sdhqzm1::sdhqzm1(const QString &js_path, const ExportChoices &choices)
    : js_path(js_path)
    , m_choices(choices)
{
}

void sdhqzm1::run()
{
    run_extraction(*this, m_choices, [this] { return js_path; },
                   [this](const QString &entry) { emit _signal1(entry); },
                   [this](const QString &message) { emit noSubtitles(message); },
                   [this](const QString &message) { emit failed(message); });
}
