#pragma once

#include "exportchoices.h"

#include <QThread>

// sdhqzm1 ("手动获取字幕"): the manual extraction worker. On its own thread it converts the draft
// folder `js_path` that the user typed or dropped.
class sdhqzm1 : public QThread
{
    Q_OBJECT

public:
    // `choices` are copied: choices changed later apply to later exports, never to this one.
    explicit sdhqzm1(const QString &js_path, const ExportChoices &choices = ExportChoices());

    const QString js_path; // the draft folder, exactly as the user gave it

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
