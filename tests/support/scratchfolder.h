#pragma once

#include "testsupport.h"

#include <QDir>
#include <QtGlobal>

// The working-folder fixture with the window tests' two set-ups: drafts beside the working folder
// and a drafts root listing one of them. Away from Windows the window's drafts root,
// "C:/Users/...", is relative, so it lies inside the working folder.
class ScratchFolder : public testsupport::WorkingFolder
{
public:
    ScratchFolder()
    {
        if (!isValid())
            qFatal("cannot set up a working folder");
    }

    // `relative` inside the temporary folder, beside the working folder.
    QString path(const QString &relative) const { return filePath(relative); }

    // The draft folder "草稿/<name>" holding `json` as its draft_content.json.
    QString draft(const QString &name, const QByteArray &json) const
    {
        return testsupport::writeDraft(path(QStringLiteral("草稿/") + name), json);
    }

    // A drafts root at `root` whose index lists `draftFolder` first; returns the root.
    static QString draftsRoot(const QString &root, const QString &draftFolder)
    {
        if (!QDir().mkpath(root))
            qFatal("cannot create %s", qPrintable(root));
        testsupport::writeFile(QDir(root).filePath(QStringLiteral("root_meta_info.json")),
                               testsupport::indexJson({{QByteArray(), draftFolder, QByteArray()}}));
        return root;
    }
};
