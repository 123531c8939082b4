#pragma once

#include <QString>

// The path that the text of the path field names: without the white space around it and one
// pair of double quotes around that. Explorer's "复制为路径" (Ctrl+Shift+C) copies a path with its
// quotes, "C:\草稿\旅行 一", and no Windows path begins and ends with a quote.
QString path_in_field(const QString &text);
