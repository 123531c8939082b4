/*
 * Resolves which drafts root to read. A root given on the command line is returned as is.
 * Otherwise each candidate editor's root for the current login name is tried in turn, and the
 * first that exists is announced on standard error and returned; when none exists, the error names
 * every place searched.
 */
#include "draftsroot.h"

#include "console.h"

#include "extractionerror.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString editorName(Editor editor)
{
    return editor == Editor::Jianying ? QStringLiteral("剪映") : QStringLiteral("CapCut");
}

QString shown(const QString &path)
{
    return QStringLiteral("“%1”").arg(QDir::toNativeSeparators(path));
}

} // namespace

QString drafts_root(const QString &givenRoot, std::optional<Editor> editor)
{
    // A given root is returned without checking that it exists, and nothing is printed for it.
    if (!givenRoot.isEmpty())
        return givenRoot;
    const std::optional<QString> login = current_login_name();
    if (!login)
        throw ExtractionError(QStringLiteral("无法获取当前用户的登录名，请用 --root 指定剪映草稿根目录"));

    // Without --editor, Editor::Jianying's root is tried before Editor::CapCut's, so when both
    // exist the first one wins.
    const std::vector<Editor> editors = editor ? std::vector<Editor>{*editor}
                                               : std::vector<Editor>{Editor::Jianying, Editor::CapCut};
    QStringList missing;
    for (const Editor each : editors) {
        const QString root = editor_drafts_root(each, *login);
        if (QFileInfo::exists(root)) {
            // Two editors may be installed: which drafts were read must not be a guess.
            write_stderr_line(QStringLiteral("vellora-cli：使用%1的草稿目录%2").arg(editorName(each), shown(root)));
            return root;
        }
        // Each root not found is remembered, so the final error lists all of them, joined by "nor
        // found".
        missing.append(QStringLiteral("%1的草稿目录%2").arg(editorName(each), shown(root)));
    }
    throw ExtractionError(QStringLiteral("未找到%1；可用 --root 指定草稿根目录").arg(missing.join(QStringLiteral("，也未找到"))));
}
