#include "iconres.h"

#include "icontables.h"

#include <QByteArray>
#include <QList>
#include <QVector>
#include <QtGlobal>

#include <algorithm>

// Qt exports these for compiled resource bundles without declaring them in any header; rcc's
// output declares them the same way.
QT_BEGIN_NAMESPACE
bool qRegisterResourceData(int, const unsigned char *, const unsigned char *, const unsigned char *);
bool qUnregisterResourceData(int, const unsigned char *, const unsigned char *, const unsigned char *);
QT_END_NAMESPACE

namespace iconres {
namespace {

bool isDecimal(const QByteArray &piece)
{
    return !piece.isEmpty()
        && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QVector<int> versionNumbers(const char *text)
{
    QVector<int> numbers;
    const QList<QByteArray> pieces = QByteArray(text).split('.');
    for (const QByteArray &piece : pieces) {
        bool fits = false;
        const int number = isDecimal(piece) ? piece.toInt(&fits, 10) : 0;
        numbers.append(fits ? number : 0);
    }
    return numbers;
}

// What the bundle decided about the running Qt. Decided once, on first use, which is the
// load-time registration unless someone calls qInitResources() even earlier.
struct LoadedFormat
{
    QVector<int> qt_version;                 // the running Qt's version, e.g. {5, 15, 8}
    int rcc_version;                         // the tree format handed to Qt, 1 or 2
    const unsigned char *qt_resource_struct; // the tree in that format
};

const LoadedFormat &loadedFormat()
{
    static const LoadedFormat format = [] {
        const char *running = qVersion();
        const int rcc_version = rcc_version_for(running);
        return LoadedFormat{versionNumbers(running), rcc_version,
                            rcc_version == 1 ? qt_resource_struct_v1 : qt_resource_struct_v2};
    }();
    return format;
}

} // namespace

int rcc_version_for(const char *qtVersionText)
{
    const QVector<int> qt_version = versionNumbers(qtVersionText);
    const QVector<int> firstWithTimes = {5, 8, 0};
    const bool older = std::lexicographical_compare(qt_version.begin(), qt_version.end(),
                                                    firstWithTimes.begin(), firstWithTimes.end());
    return older ? 1 : 2;
}

void qInitResources()
{
    const LoadedFormat &format = loadedFormat();
    qRegisterResourceData(format.rcc_version, format.qt_resource_struct, qt_resource_name, qt_resource_data);
}

void qCleanupResources()
{
    const LoadedFormat &format = loadedFormat();
    qUnregisterResourceData(format.rcc_version, format.qt_resource_struct, qt_resource_name, qt_resource_data);
}

void ensure_loaded()
{
    // A function-local static is initialised exactly once per process, also when threads race or
    // when another file's static initialiser gets here before this file's own one has run.
    static const bool registered = (qInitResources(), true);
    Q_UNUSED(registered)
}

namespace {

// Registers the bundle as the program loads, before main() runs, like rcc-generated bundles.
const struct LoadWithProgram
{
    LoadWithProgram() { ensure_loaded(); }
} loadWithProgram;

} // namespace

} // namespace iconres
