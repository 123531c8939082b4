#pragma once

// Vellora's window icon, compiled into the program at the resource path ":/ico/1.ico".
//
// The bundle registers itself when the program loads. Linking the library alone does not get it
// there: the linker takes an object file out of a static library only when something refers to
// it. So every part that reads the icon calls ensure_loaded() once.

namespace iconres {

// Brings the bundle in. Its first call anywhere in the process (normally the load-time one)
// registers the bundle; every later call does nothing, even after qCleanupResources().
void ensure_loaded();

// Registers the bundle with Qt's resource system, handing over the tree in the format chosen
// when the bundle was loaded. Qt refusing it is not reported: the window then falls back to the
// platform's default icon.
void qInitResources();

// Unregisters the bundle. The program never calls it, so the icon stays until the process ends.
void qCleanupResources();

// The tree format, 1 or 2, to hand to the Qt whose version text (as qVersion() gives it) is
// `qtVersionText`: 2 from Qt 5.8.0 on, since older versions know no modification times; the
// numbers between the dots are compared one by one, "5.8" coming before "5.8.0". A piece that is
// not a decimal whole number that fits an int (empty, signed, "rc1") counts as 0, and so does a
// null text: Qt's own texts never have such pieces, and reading them as old picks format 1, which
// every Qt 5 understands.
int rcc_version_for(const char *qtVersionText);

} // namespace iconres
