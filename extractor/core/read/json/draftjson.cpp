/*
 * Describes a draft file for parse errors, with its encryption messages.
 */
#include "draftjson.h"

JsonKind draft_kind()
{
    return {QStringLiteral("草稿文件"), QStringLiteral("较新版本的剪映可能会加密保存草稿，这样的草稿无法读取"),
            QStringLiteral("已被较新版本的剪映加密，无法读取")};
}
