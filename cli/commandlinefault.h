#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

// What is wrong with a command line that QCommandLineParser refused, read against the same
// `options` (long ones written with one dash or two, a value after "=" or as the next argument):
// an unknown option, an option without its value, or a value given to an option that takes none.
// The message is Chinese and names the option as the user wrote it; Qt's own texts are English.
QString command_line_fault(const QStringList &arguments, const QList<QCommandLineOption> &options);
