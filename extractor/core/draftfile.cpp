/*
 * Builds the reader for a draft's timeline file, with its kind name and encryption messages.
 */
#include "draftfile.h"

#include "jsonfile.h"

JsonFile draft_json_file(const QString &path)
{
    return JsonFile(path, QStringLiteral("草稿文件"),
                    QStringLiteral("较新版本的剪映可能会加密保存草稿，这样的草稿无法读取"),
                    QStringLiteral("已被较新版本的剪映加密，无法读取"));
}
