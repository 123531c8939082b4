#include "draftsroot.h"

#include "extractionerror.h"
#include "userprofile.h"

QString drafts_root(const QString &givenRoot)
{
    if (!givenRoot.isEmpty())
        return givenRoot;
    const std::optional<QString> login = current_login_name();
    if (!login)
        throw ExtractionError(QStringLiteral("无法获取当前用户的登录名，请用 --root 指定剪映草稿根目录"));
    return drafts_root_for(*login);
}
