#pragma once

#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// A temporary folder for one test whose subfolder "work" is the working folder, where exports
// write their files, until the fixture goes away. Away from Windows the window's drafts root,
// "C:/Users/...", is relative, so it lies in "work" too.
class ScratchFolder
{
public:
    ScratchFolder()
        : m_previous(QDir::currentPath())
    {
        if (!m_temp.isValid() || !QDir(m_temp.path()).mkdir(QStringLiteral("work"))
            || !QDir::setCurrent(m_temp.filePath(QStringLiteral("work")))) {
            qFatal("cannot set up a working folder");
        }
    }
    ~ScratchFolder() { QDir::setCurrent(m_previous); }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // `relative` inside the temporary folder, beside "work".
    QString path(const QString &relative) const { return m_temp.filePath(relative); }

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
                               R"({"all_draft_store":[{"draft_fold_path":)"
                                   + testsupport::jsonString(draftFolder.toUtf8()) + "}]}");
        return root;
    }

private:
    QString m_previous;
    QTemporaryDir m_temp;
};
