#include "safefoldername.h"

#include <QStringList>

namespace {

// Most file systems allow 255 bytes a name; Chinese takes three bytes a character in UTF-8, and a
// " (2)" may still be added.
constexpr int kMaxUtf8Bytes = 200;

bool forbiddenOnWindows(QChar c)
{
    return c.category() == QChar::Other_Control || QStringLiteral("<>:\"/\\|?*").contains(c);
}

// Windows opens a device for these names, with or without an extension, in any case.
bool isDeviceName(const QString &stem)
{
    static const QStringList devices = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                          QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        for (const QString &digit : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                     QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("¹"), QStringLiteral("²"),
                                     QStringLiteral("³")}) {
            names.append(QStringLiteral("COM") + digit);
            names.append(QStringLiteral("LPT") + digit);
        }
        return names;
    }();
    return devices.contains(stem, Qt::CaseInsensitive);
}

QString cutToUtf8Bytes(const QString &name, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < name.size()) {
        const ushort unit = name.at(i).unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const int length = pair ? 4 : unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        i += pair ? 2 : 1;
    }
    return name.left(i);
}

// Windows drops trailing dots and spaces, so "草稿." and "草稿" would be one folder.
QString trimmed(QString name)
{
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    while (name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    return name;
}

} // namespace

QString safe_folder_name(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        if (forbiddenOnWindows(c))
            c = QLatin1Char('_');
    }
    safe = trimmed(cutToUtf8Bytes(safe, kMaxUtf8Bytes));
    if (safe.isEmpty())
        return QStringLiteral("草稿");

    int stemEnd = safe.indexOf(QLatin1Char('.'));
    if (stemEnd < 0)
        stemEnd = safe.size();
    // "CON .txt" is the device too: Windows ignores spaces before the extension.
    int stemLength = stemEnd;
    while (stemLength > 0 && safe.at(stemLength - 1) == QLatin1Char(' '))
        --stemLength;
    if (isDeviceName(safe.left(stemLength)))
        safe.insert(stemLength, QLatin1Char('_'));
    return safe;
}

QString UniqueFolderNames::take(const QString &name)
{
    const QString base = safe_folder_name(name);
    QString candidate = base;
    for (int number = 2; m_taken.contains(candidate.toCaseFolded()); ++number)
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(number);
    m_taken.insert(candidate.toCaseFolded());
    return candidate;
}
