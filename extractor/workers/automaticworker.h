#pragma once

#include "exportchoices.h"

#include <QThread>

// zdhqzm1 ("自动获取字幕"): the automatic extraction worker. On its own thread it finds the draft
// JianyingPro lists first in the drafts index under `js_root_path` and converts it.
class zdhqzm1 : public QThread
{
    Q_OBJECT

public:
    // `choices` are copied: choices changed later apply to later exports, never to this one.
    explicit zdhqzm1(const QString &js_root_path, const ExportChoices &choices = ExportChoices());

    const QString js_root_path; // the drafts root, as the window formed it (ends with "/")

signals:
    // _signal1: one subtitle entry, sent after every output file is complete, in order; choices
    // other than the default are named by one line sent before the first entry.
    void _signal1(const QString &s);
    // The run failed; `message` tells the user what and where. Nothing was sent through _signal1.
    void failed(const QString &message);
    // The run wrote its files, but the draft has no subtitles, so they are empty; `message` says so.
    void noSubtitles(const QString &message);

protected:
    void run() override;

private:
    const ExportChoices m_choices;
};
