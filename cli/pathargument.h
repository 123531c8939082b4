#pragma once

#include <QString>

// Paths given on the command line, as Windows users give them. A backslash before a closing quote
// makes the quote part of the argument: PowerShell completes a folder as "C:\草稿\旅行 一\", and
// the program receives C:\草稿\旅行 一" (from cmd, with the blank before a `>nul` after it too).
// When more arguments follow, the quote no longer closes anything, and Windows joins them into the
// path: C:\草稿\旅行 一" -o D:\字幕. No Windows path holds a quote, so one there is one of these.
// A path that exists as written is always taken as written: elsewhere a quote is a legal character.

// `argument` without a quote at its end and the white space around that quote; anything else is
// kept as it is.
QString path_argument(const QString &argument);

// Empty, or the usage error for an argument into which Windows joined the arguments after it: the
// path as the user typed it, and the same path as it should be written.
QString joined_path_fault(const QString &argument);
