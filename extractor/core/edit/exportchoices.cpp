/*
 * Turns the user's choice texts into ExportChoices and back again. check_choices runs the helpers
 * in the order formats, tracks, bilingual pairs, offset, check profile, karaoke. Each fills its
 * part of one ExportChoices, and the chain stops at the first ChoiceProblem. Pairs must follow
 * tracks and karaoke must follow formats, since each reads what the earlier step stored. texts_of
 * writes choices back as texts, and describe_choices names each field that differs from a
 * default-constructed ExportChoices, which isDefault relies on. The member queries use the flags
 * of the subtitle_formats() table to decide whether a draft must be read by its tracks.
 */
#include "exportchoices.h"

#include "qualitycheck.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// The offset as a user reads it back: seconds with as few decimals as it needs, "+1.5", "-0.25".
QString offsetText(qint64 offset)
{
    // The text is whole seconds and a six-digit microsecond part, with trailing zeros and a bare
    // point dropped: 1,500,000 gives "+1.5", -250,000 gives "-0.25" and 2,000,000 gives "+2".
    QString text = QString::number(std::abs(offset) / 1'000'000) + QLatin1Char('.')
        + QStringLiteral("%1").arg(std::abs(offset) % 1'000'000, 6, 10, QLatin1Char('0'));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + text;
}

std::optional<ChoiceProblem> chooseFormats(const QStringList &names, ExportChoices &choices)
{
    // Giving no names leaves the default window_format_names() in place rather than choosing no
    // format.
    if (names.isEmpty())
        return std::nullopt;
    choices.formats.clear();
    for (const QString &name : names) {
        const SubtitleFormat *format = subtitle_format_named(name.trimmed());
        if (!format) {
            QStringList known;
            for (const SubtitleFormat &each : subtitle_formats())
                known.append(each.name);
            // The last known name goes after the conjunction: names A, B, C make "A、B 或 C".
            const QString last = known.takeLast();
            return ChoiceProblem{ChoiceField::Formats, QStringLiteral("不支持的格式“%1”：格式只能是 %2 或 %3")
                                                           .arg(name, known.join(QStringLiteral("、")), last)};
        }
        // The table's own name is stored, so a format named twice is kept once.
        if (!choices.formats.contains(format->name))
            choices.formats.append(format->name);
    }
    // Files are written in the order of the table, whatever order they were named in.
    QStringList ordered;
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (choices.formats.contains(format.name))
            ordered.append(format.name);
    }
    choices.formats = ordered;
    return std::nullopt;
}

std::optional<ChoiceProblem> chooseTracks(const QStringList &numbers, ExportChoices &choices)
{
    for (const QString &number : numbers) {
        const QString trimmed = number.trimmed();
        // The trimmed number is tested and stored, while the message quotes the text as given; a
        // repeated number is stored once.
        if (!is_track_number(trimmed))
            return ChoiceProblem{ChoiceField::Tracks,
                                 QStringLiteral("“%1”不是轨道编号：请写轨道列表中的编号，例如 2 或 1.8").arg(number)};
        if (!choices.tracks.contains(trimmed))
            choices.tracks.append(trimmed);
    }
    return std::nullopt;
}

std::optional<ChoiceProblem> choosePairs(const QStringList &texts, ExportChoices &choices)
{
    QStringList paired;
    for (const QString &text : texts) {
        if (text.trimmed().isEmpty())
            continue;
        // Exactly two comma-separated numbers are needed: "1,2" passes, while "1,2,3" and "1" do
        // not.
        const QStringList numbers = text.split(QLatin1Char(','));
        if (numbers.size() != 2 || !is_track_number(numbers[0].trimmed()) || !is_track_number(numbers[1].trimmed()))
            return ChoiceProblem{ChoiceField::Bilingual,
                                 QStringLiteral("双语轨道“%1”不是两个轨道编号：请写轨道列表中的两个编号，例如 1,2").arg(text)};
        const TrackPair pair{numbers[0].trimmed(), numbers[1].trimmed()};
        if (pair.first == pair.second)
            return ChoiceProblem{ChoiceField::Bilingual, QStringLiteral("双语需要两条不同的轨道，“%1”两次写了同一条").arg(text)};
        for (const QString &number : {pair.first, pair.second}) {
            // When tracks were chosen, both members of a pair must be among them; this reads
            // choices.tracks, so chooseTracks must already have run.
            if (!choices.tracks.isEmpty() && !choices.tracks.contains(number))
                return ChoiceProblem{ChoiceField::Bilingual, QStringLiteral("双语轨道 %1 不在选出的轨道中").arg(number)};
            // Which partner a cue of a track in two pairs would take is anybody's guess.
            if (paired.contains(number))
                return ChoiceProblem{ChoiceField::Bilingual,
                                     QStringLiteral("双语轨道 %1 出现在两对中，每条轨道只能配一对").arg(number)};
            // paired spans all pairs, so "1,2" followed by "2,3" is refused at 2.
            paired.append(number);
        }
        choices.bilingual.push_back(pair);
    }
    return std::nullopt;
}

std::optional<ChoiceProblem> chooseOffset(const ChoiceTexts &texts, ExportChoices &choices)
{
    if (!texts.offset.trimmed().isEmpty()) {
        const std::optional<qint64> offset = parse_offset(texts.offset);
        // This is tested before the parse result, so an offset that is too large gets its own
        // message whatever parse_offset returned.
        if (offset_too_large(texts.offset))
            return ChoiceProblem{ChoiceField::Offset,
                                 QStringLiteral("时间偏移“%1”太大：字幕最多能移动几万小时").arg(texts.offset)};
        if (!offset)
            return ChoiceProblem{ChoiceField::Offset,
                                 QStringLiteral("时间偏移“%1”不是时间：请写秒数（-1.5）、毫秒数（250ms）或 SRT 时间（+00:00:02,000）")
                                     .arg(texts.offset)};
        choices.offset = *offset;
    }
    if (texts.offsetClip) {
        // A blank or whitespace-only offset counts as none here too, so asking to clip without an
        // offset is refused.
        if (texts.offset.trimmed().isEmpty())
            return ChoiceProblem{ChoiceField::OffsetClip, QStringLiteral("截掉视频开头之前的部分只能与时间偏移一起使用")};
        choices.beforeZero = BeforeZero::Clip;
    }
    return std::nullopt;
}

std::optional<ChoiceProblem> chooseKaraoke(bool karaoke, ExportChoices &choices)
{
    choices.karaoke = karaoke;
    if (!karaoke)
        return std::nullopt;
    QStringList files;
    // Any chosen format with a karaoke writer satisfies karaoke. Otherwise every such format's
    // file is named in the refusal, which is filed under Formats.
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (!format.writeKaraoke)
            continue;
        if (choices.formats.contains(format.name))
            return std::nullopt;
        files.append(QStringLiteral("“%1”").arg(format.file()));
    }
    return ChoiceProblem{ChoiceField::Formats,
                         QStringLiteral("逐字卡拉OK效果只能写在%1中：请同时选择这个格式").arg(files.join(QStringLiteral("、")))};
}

} // namespace

bool ExportChoices::byTracks() const
{
    // Only the links know a caption's spoken words, which time the words of the formats that show them.
    return !tracks.isEmpty() || splitTracks || !bilingual.empty() || styled() || timesWords();
}

QString ExportChoices::whyByTracks() const
{
    // Reasons come in this order: looks, then word timing, then chosen tracks, pairs and split
    // files. These mirror the conditions of byTracks.
    QStringList files;
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (format.showsLooks && formats.contains(format.name))
            files.append(format.file());
    }
    if (!files.isEmpty())
        return QStringLiteral("%1 要用每条文字轨道的样式").arg(files.join(QStringLiteral("、")));
    // files is still empty here, since the first loop returns as soon as it has found any.
    for (const SubtitleFormat &format : subtitle_formats()) {
        if (formats.contains(format.name) && (format.timesWords || (karaoke && format.writeKaraoke)))
            files.append(format.file());
    }
    if (!files.isEmpty())
        return QStringLiteral("%1 要用字幕识别的逐字时间").arg(files.join(QStringLiteral("、")));
    if (!tracks.isEmpty())
        return QStringLiteral("选了要导出的轨道");
    if (!bilingual.empty())
        return QStringLiteral("选了双语轨道");
    if (splitTracks)
        return QStringLiteral("要每条轨道写一组文件");
    return QString();
}

bool ExportChoices::styled() const
{
    for (const QString &name : formats) {
        const SubtitleFormat *format = subtitle_format_named(name);
        if (format && format->showsLooks)
            return true;
    }
    return false;
}

bool ExportChoices::timesWords() const
{
    for (const QString &name : formats) {
        const SubtitleFormat *format = subtitle_format_named(name);
        if (format && (format->timesWords || (karaoke && format->writeKaraoke)))
            return true;
    }
    return false;
}

SubtitleWriter ExportChoices::writerOf(const SubtitleFormat &format) const
{
    // The plain writer is used when karaoke is off or the format has no karaoke form.
    return karaoke && format.writeKaraoke ? format.writeKaraoke : format.write;
}

bool ExportChoices::isDefault() const
{
    // A beforeZero set without an offset is not described, so such choices still count as default.
    return describe_choices(*this).isEmpty();
}

bool is_track_number(const QString &text)
{
    // A track number has up to nine dot-separated parts, each one to six digits without a leading
    // zero: "2" and "1.8.2" pass, while "0", "01", "1.0" and "1234567" fail.
    static const QRegularExpression trackNumber(QStringLiteral("^[1-9][0-9]{0,5}(\\.[1-9][0-9]{0,5}){0,8}$"));
    return trackNumber.match(text).hasMatch();
}

CheckedChoices check_choices(const ChoiceTexts &texts)
{
    CheckedChoices checked;
    ExportChoices &choices = checked.choices;
    // The plain flags are copied before any check, so they are set even when a later step is
    // refused.
    choices.reading = texts.byLinks ? Reading::Links : Reading::Position;
    choices.splitTracks = texts.splitTracks;
    choices.stripEndPunctuation = texts.stripEndPunctuation;
    choices.style.byteOrderMark = texts.bom;
    choices.style.crlf = texts.crlf;
    checked.problem = chooseFormats(texts.formats, choices);
    if (!checked.problem)
        checked.problem = chooseTracks(texts.tracks, choices);
    if (!checked.problem)
        checked.problem = choosePairs(texts.bilingual, choices);
    if (!checked.problem)
        checked.problem = chooseOffset(texts, choices);
    // This is set whatever the earlier steps found, since no check depends on it.
    choices.mergeDuplicates = texts.mergeDuplicates;
    if (!checked.problem && texts.check) {
        const QString name = texts.checkProfile.trimmed();
        // A blank profile name stores an empty string, meaning the profile the text asks for. A
        // known name stores the table's spelling, so "ZH" becomes "zh". With check off, check
        // stays unset.
        if (!name.isEmpty() && !check_profile_named(name))
            checked.problem = ChoiceProblem{ChoiceField::Check,
                                            QStringLiteral("没有“%1”这个检查标准：只能是 zh、en 或 shorts").arg(texts.checkProfile)};
        else
            choices.check = name.isEmpty() ? QString() : check_profile_named(name)->name;
    }
    // Karaoke comes last because it tests choices.formats, which chooseFormats has already
    // settled.
    if (!checked.problem)
        checked.problem = chooseKaraoke(texts.karaoke, choices);
    return checked;
}

ChoiceTexts texts_of(const ExportChoices &choices)
{
    ChoiceTexts texts;
    texts.formats = choices.formats;
    texts.byLinks = choices.reading == Reading::Links;
    texts.tracks = choices.tracks;
    for (const TrackPair &pair : choices.bilingual)
        texts.bilingual.append(pair.first + QLatin1Char(',') + pair.second);
    texts.splitTracks = choices.splitTracks;
    // The offset text and the clip flag are written only for a non-zero offset, so check_choices
    // never receives clipping without an offset.
    if (choices.offset != 0)
        texts.offset = offsetText(choices.offset);
    texts.offsetClip = choices.offset != 0 && choices.beforeZero == BeforeZero::Clip;
    texts.stripEndPunctuation = choices.stripEndPunctuation;
    texts.mergeDuplicates = choices.mergeDuplicates;
    texts.check = choices.check.has_value();
    texts.checkProfile = choices.check.value_or(QString());
    texts.karaoke = choices.karaoke;
    texts.bom = choices.style.byteOrderMark;
    texts.crlf = choices.style.crlf;
    return texts;
}

QString describe_choices(const ExportChoices &choices)
{
    // A default-constructed ExportChoices holds the window's export and is the baseline each field
    // is compared with.
    const ExportChoices window;
    QStringList parts;
    // List equality depends on order, which works because chooseFormats stores formats in table
    // order. An empty list is described as writing no file.
    if (choices.formats != window.formats) {
        QStringList files;
        for (const SubtitleFormat &format : subtitle_formats()) {
            if (choices.formats.contains(format.name))
                files.append(format.file());
        }
        parts.append(files.isEmpty() ? QStringLiteral("不写文件") : QStringLiteral("写出 %1").arg(files.join(QStringLiteral("、"))));
    }
    if (choices.reading == Reading::Links)
        parts.append(QStringLiteral("按关联读取"));
    if (!choices.tracks.isEmpty())
        parts.append(QStringLiteral("只导出轨道 %1").arg(choices.tracks.join(QStringLiteral("、"))));
    if (!choices.bilingual.empty())
        parts.append(QStringLiteral("双语轨道 %1").arg(texts_of(choices).bilingual.join(QStringLiteral("、"))));
    if (choices.splitTracks)
        parts.append(QStringLiteral("每条轨道一组文件"));
    if (choices.offset != 0) {
        parts.append(QStringLiteral("时间偏移 %1 秒%2")
                         .arg(offsetText(choices.offset),
                              choices.beforeZero == BeforeZero::Clip ? QStringLiteral("（截掉视频开头之前的部分）") : QString()));
    }
    if (choices.stripEndPunctuation)
        parts.append(QStringLiteral("去掉句末标点"));
    if (choices.mergeDuplicates)
        parts.append(QStringLiteral("合并完全相同的字幕"));
    if (choices.check)
        parts.append(choices.check->isEmpty() ? QStringLiteral("检查字幕") : QStringLiteral("按 %1 检查字幕").arg(*choices.check));
    if (choices.karaoke)
        parts.append(QStringLiteral("逐字卡拉OK"));
    if (choices.style.byteOrderMark)
        parts.append(QStringLiteral("带 BOM"));
    if (choices.style.crlf)
        parts.append(QStringLiteral("CR LF 换行"));
    return parts.isEmpty() ? QString() : QStringLiteral("导出选项：") + parts.join(QStringLiteral("；"));
}
