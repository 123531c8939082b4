#pragma once

#include <QString>

// The --help text: every option, with examples that use each of them.
QString cli_usage();

// The first lines of it, the forms of the command, and where to find the rest: what a usage
// error shows.
QString cli_synopsis();
