#include "exportsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kGroup = QStringLiteral("export");
const QString kFormats = QStringLiteral("formats");
const QString kReading = QStringLiteral("reading");
const QString kTracks = QStringLiteral("tracks");
const QString kBilingual = QStringLiteral("bilingual");
const QString kSplitTracks = QStringLiteral("split_tracks");
const QString kOffset = QStringLiteral("offset");
const QString kOffsetClip = QStringLiteral("offset_clip");
const QString kStripEndPunctuation = QStringLiteral("strip_end_punctuation");
const QString kMergeDuplicates = QStringLiteral("merge_duplicates");
const QString kCheck = QStringLiteral("check");
const QString kCheckProfile = QStringLiteral("check_profile");
const QString kBom = QStringLiteral("bom");
const QString kCrlf = QStringLiteral("crlf");
const QString kByPosition = QStringLiteral("position");
const QString kByLinks = QStringLiteral("links");

void useUtf8(QSettings &settings)
{
    // Without it Qt 5 reads a hand-edited file in Latin-1 and writes Chinese as escapes.
    settings.setIniCodec("UTF-8");
}

// A value as its text. Written by hand without quotes, "srt,txt" comes back as a list, which the
// comma joins again; QSettings itself writes such a value quoted.
QString valueText(const QVariant &value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QStringList items(const QString &text)
{
    QStringList list;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            list.append(item.trimmed());
    }
    return list;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<bool> boolean(const QString &text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("true"))
        return true;
    if (word == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// One key: how its text goes into the choices (false when it is not a value of that key), and
// how the choice goes back to the window's own.
struct Key
{
    QString name;
    std::function<bool(const QString &, ChoiceTexts &)> read;
    std::function<void(ChoiceTexts &)> reset;
};

Key booleanKey(const QString &name, bool ChoiceTexts::*member)
{
    return {name,
            [member](const QString &text, ChoiceTexts &texts) {
                const std::optional<bool> value = boolean(text);
                if (value)
                    texts.*member = *value;
                return value.has_value();
            },
            [member](ChoiceTexts &texts) { texts.*member = false; }};
}

const std::vector<Key> &keys()
{
    static const std::vector<Key> all {
        {kFormats,
         [](const QString &text, ChoiceTexts &texts) {
             const QStringList names = items(text);
             for (const QString &name : names) {
                 if (!subtitle_format_named(name))
                     return false;
             }
             texts.formats = names;
             return true;
         },
         [](ChoiceTexts &texts) { texts.formats.clear(); }},
        {kReading,
         [](const QString &text, ChoiceTexts &texts) {
             const QString word = text.trimmed().toLower();
             if (word != kByLinks && word != kByPosition)
                 return false;
             texts.byLinks = word == kByLinks;
             return true;
         },
         [](ChoiceTexts &texts) { texts.byLinks = false; }},
        {kTracks,
         [](const QString &text, ChoiceTexts &texts) {
             const QStringList numbers = items(text);
             for (const QString &number : numbers) {
                 if (!is_track_number(number))
                     return false;
             }
             texts.tracks = numbers;
             return true;
         },
         [](ChoiceTexts &texts) { texts.tracks.clear(); }},
        // Whether these two are values is for check_choices() to say, with the rest.
        {kBilingual,
         [](const QString &text, ChoiceTexts &texts) {
             // One pair as the dialog sets it ("2,3"); more, written by hand, apart by ";".
             texts.bilingual.clear();
             for (const QString &pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                 texts.bilingual.append(pair.trimmed());
             return true;
         },
         [](ChoiceTexts &texts) { texts.bilingual.clear(); }},
        booleanKey(kSplitTracks, &ChoiceTexts::splitTracks),
        {kOffset,
         [](const QString &text, ChoiceTexts &texts) {
             texts.offset = text;
             return true;
         },
         [](ChoiceTexts &texts) { texts.offset.clear(); }},
        booleanKey(kOffsetClip, &ChoiceTexts::offsetClip),
        booleanKey(kStripEndPunctuation, &ChoiceTexts::stripEndPunctuation),
        booleanKey(kMergeDuplicates, &ChoiceTexts::mergeDuplicates),
        booleanKey(kCheck, &ChoiceTexts::check),
        {kCheckProfile,
         [](const QString &text, ChoiceTexts &texts) {
             texts.checkProfile = text.trimmed();
             return true;
         },
         [](ChoiceTexts &texts) { texts.checkProfile.clear(); }},
        booleanKey(kBom, &ChoiceTexts::bom),
        booleanKey(kCrlf, &ChoiceTexts::crlf),
    };
    return all;
}

const Key &keyNamed(const QString &name)
{
    for (const Key &key : keys()) {
        if (key.name == name)
            return key;
    }
    return keys().front(); // every caller names one of the keys
}

// The key whose value check_choices() refused.
QString keyOf(ChoiceField field)
{
    switch (field) {
    case ChoiceField::Formats:
        return kFormats;
    case ChoiceField::Tracks:
        return kTracks;
    case ChoiceField::Bilingual:
        return kBilingual;
    case ChoiceField::Offset:
        return kOffset;
    case ChoiceField::OffsetClip:
        return kOffsetClip;
    case ChoiceField::Check:
        return kCheckProfile;
    }
    return kFormats;
}

} // namespace

ExportSettings::ExportSettings(const QString &iniPath)
    : m_file(iniPath)
{
}

QString ExportSettings::programSettingsFile()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    // A file made there, not QFileInfo::isWritable: on Windows that reads only the folder's
    // read-only flag, and "Program Files" refuses programs run without elevation all the same.
    QTemporaryFile probe(folder.filePath(QStringLiteral("vellora-XXXXXX.tmp")));
    if (probe.open())
        return folder.filePath(QStringLiteral("vellora.ini"));
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vellora"), QStringLiteral("vellora"))
        .fileName();
}

LoadedChoices ExportSettings::load() const
{
    LoadedChoices loaded;
    QSettings settings(m_file, QSettings::IniFormat);
    useUtf8(settings);
    const QString where = QDir::toNativeSeparators(m_file);
    if (settings.status() != QSettings::NoError) {
        loaded.ignored.append(QStringLiteral("设置文件“%1”无法读取，导出选项改用默认值").arg(where));
        loaded.choices = check_choices(loaded.texts).choices;
        return loaded;
    }
    const auto ignore = [&](const QString &key, const QString &value) {
        loaded.ignored.append(
            QStringLiteral("已忽略设置文件“%1”中 [export] 的 %2=%3：这个值无效，改用默认值").arg(where, key, value));
    };

    settings.beginGroup(kGroup);
    std::vector<std::pair<QString, QString>> given; // the keys read, with the text of each
    for (const Key &key : keys()) {
        if (!settings.contains(key.name))
            continue;
        const QString text = valueText(settings.value(key.name));
        if (key.read(text, loaded.texts))
            given.emplace_back(key.name, text);
        else
            ignore(key.name, text);
    }

    // Each value is fine alone, yet together they may not be (a pair outside the chosen tracks, a
    // clip without an offset): the refused one is left out, and the rest checked again.
    CheckedChoices checked = check_choices(loaded.texts);
    for (std::size_t round = 0; checked.problem && round < keys().size(); ++round) {
        const QString name = keyOf(checked.problem->field);
        QString text;
        for (const auto &[key, value] : given) {
            if (key == name)
                text = value;
        }
        ignore(name, text);
        keyNamed(name).reset(loaded.texts);
        checked = check_choices(loaded.texts);
    }
    if (checked.problem) { // cannot happen with the window's own choices; kept safe all the same
        loaded.texts = ChoiceTexts();
        checked = check_choices(loaded.texts);
    }
    loaded.choices = checked.choices;
    return loaded;
}

QString ExportSettings::save(const ChoiceTexts &texts) const
{
    QSettings settings(m_file, QSettings::IniFormat);
    useUtf8(settings);
    settings.beginGroup(kGroup);
    settings.setValue(kFormats, texts.formats.join(QLatin1Char(',')));
    settings.setValue(kReading, texts.byLinks ? kByLinks : kByPosition);
    settings.setValue(kTracks, texts.tracks.join(QLatin1Char(',')));
    settings.setValue(kBilingual, texts.bilingual.join(QLatin1Char(';')));
    settings.setValue(kSplitTracks, booleanText(texts.splitTracks));
    settings.setValue(kOffset, texts.offset);
    settings.setValue(kOffsetClip, booleanText(texts.offsetClip));
    settings.setValue(kStripEndPunctuation, booleanText(texts.stripEndPunctuation));
    settings.setValue(kMergeDuplicates, booleanText(texts.mergeDuplicates));
    settings.setValue(kCheck, booleanText(texts.check));
    settings.setValue(kCheckProfile, texts.checkProfile);
    settings.setValue(kBom, booleanText(texts.bom));
    settings.setValue(kCrlf, booleanText(texts.crlf));
    settings.endGroup();
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return QString();
    return QStringLiteral("无法把导出选项保存到“%1”：这次选的导出选项只用到关闭窗口为止")
        .arg(QDir::toNativeSeparators(m_file));
}
