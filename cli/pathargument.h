#pragma once

#include <QString>

// A path given on the command line, as Windows users give it. PowerShell completes a folder as
// "C:\草稿\旅行 一\", and the backslash before the closing quote makes the quote part of the
// argument: the program receives C:\草稿\旅行 一". No Windows path ends with a quote, so one
// there is dropped; anything else is kept as it is.
QString path_argument(const QString &argument);
