// The export's choices as the command line, the window's dialog and the saved settings give them:
// one set of checks, one message for each refusal.

#include "exportchoices.h"

#include <QTest>

#include <functional>

// Drives check_choices with ChoiceTexts built field by field. Each case checks either the single
// ChoiceField and message of the refusal or the ExportChoices that come back. Accepted choices are
// then read back through texts_of and describe_choices, so a saved set must pass the checks again
// and describe itself the same way. timesWords and writerOf are checked for each format mix. The
// two metatype declarations let QFETCH carry ChoiceTexts and ChoiceField as data columns.
Q_DECLARE_METATYPE(ChoiceTexts)
Q_DECLARE_METATYPE(ChoiceField)

class ExportChoicesTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void accepted();
    void readBack();
    void described();
    void wordsTimed_data();
    void wordsTimed();
};

void ExportChoicesTest::refused_data()
{
    QTest::addColumn<ChoiceTexts>("texts");
    QTest::addColumn<ChoiceField>("field");
    QTest::addColumn<QString>("message");

    // Starts from a default ChoiceTexts and applies one edit, so a row's refusal can come only
    // from the fields it sets while every other field keeps its empty value.
    const auto with = [](const std::function<void(ChoiceTexts &)> &set) {
        ChoiceTexts texts;
        set(texts);
        return texts;
    };
    QTest::newRow("unknown format") << with([](ChoiceTexts &t) { t.formats = QStringList{QStringLiteral("srt"), QStringLiteral("docx")}; })
                                    << ChoiceField::Formats << QStringLiteral("不支持的格式“docx”：格式只能是 txt、srt、vtt、ass、json 或 lrc");
    QTest::newRow("a track that is no number") << with([](ChoiceTexts &t) { t.tracks = QStringList{QStringLiteral("英文")}; })
                                               << ChoiceField::Tracks
                                               << QStringLiteral("“英文”不是轨道编号：请写轨道列表中的编号，例如 2 或 1.8");
    // Numbering starts at 1: track 0 is refused with the same message as a word.
    QTest::newRow("track 0") << with([](ChoiceTexts &t) { t.tracks = QStringList{QStringLiteral("0")}; }) << ChoiceField::Tracks
                             << QStringLiteral("“0”不是轨道编号：请写轨道列表中的编号，例如 2 或 1.8");
    // A pair is one text holding two numbers: one number or three numbers are both refused, with
    // the whole text quoted in the message.
    QTest::newRow("one track for a pair") << with([](ChoiceTexts &t) { t.bilingual = QStringList{QStringLiteral("2")}; })
                                          << ChoiceField::Bilingual
                                          << QStringLiteral("双语轨道“2”不是两个轨道编号：请写轨道列表中的两个编号，例如 1,2");
    QTest::newRow("three tracks for a pair") << with([](ChoiceTexts &t) { t.bilingual = QStringList{QStringLiteral("1,2,3")}; })
                                             << ChoiceField::Bilingual
                                             << QStringLiteral("双语轨道“1,2,3”不是两个轨道编号：请写轨道列表中的两个编号，例如 1,2");
    // Spaces around the numbers do not hide a repeat: "2, 2" reads as track 2 twice.
    QTest::newRow("a pair of one track twice") << with([](ChoiceTexts &t) { t.bilingual = QStringList{QStringLiteral("2, 2")}; })
                                               << ChoiceField::Bilingual
                                               << QStringLiteral("双语需要两条不同的轨道，“2, 2”两次写了同一条");
    // When tracks are chosen, both members of each pair must be among them; here 2 is chosen and 3
    // is not, so the message names 3.
    QTest::newRow("a pair outside the chosen tracks") << with([](ChoiceTexts &t) {
        t.tracks = QStringList{QStringLiteral("2")};
        t.bilingual = QStringList{QStringLiteral("2,3")};
    }) << ChoiceField::Bilingual << QStringLiteral("双语轨道 3 不在选出的轨道中");
    // No tracks are chosen here, so no pair is refused for lying outside them; only the overlap is
    // refused: track 2 is in 2,3 and in 4,2, whichever side of the pair it stands on.
    QTest::newRow("a track in two pairs") << with([](ChoiceTexts &t) {
        t.bilingual = QStringList{QStringLiteral("2,3"), QStringLiteral("4,2")};
    }) << ChoiceField::Bilingual << QStringLiteral("双语轨道 2 出现在两对中，每条轨道只能配一对");
    // Two colon-separated fields are not a time, while readBack accepts -0:01:30.000001 with
    // hours, minutes and seconds.
    QTest::newRow("an offset that is no time") << with([](ChoiceTexts &t) { t.offset = QStringLiteral("1:2"); })
                                               << ChoiceField::Offset
                                               << QStringLiteral("时间偏移“1:2”不是时间：请写秒数（-1.5）、毫秒数（250ms）或 SRT 时间（+00:00:02,000）");
    // Twenty digits of milliseconds are refused as too large rather than as not a time, so size is
    // judged apart from form.
    QTest::newRow("an offset too large to hold") << with([](ChoiceTexts &t) { t.offset = QStringLiteral("-99999999999999999999ms"); })
                                                 << ChoiceField::Offset
                                                 << QStringLiteral("时间偏移“-99999999999999999999ms”太大：字幕最多能移动几万小时");
    // offsetClip alone is refused; accepted() shows it passing beside an offset of -250ms.
    QTest::newRow("cutting without an offset") << with([](ChoiceTexts &t) { t.offsetClip = true; })
                                               << ChoiceField::OffsetClip
                                               << QStringLiteral("截掉视频开头之前的部分只能与时间偏移一起使用");
    // The window's own files have no karaoke form either; the fault is mended among the formats.
    QTest::newRow("karaoke without ASS") << with([](ChoiceTexts &t) { t.karaoke = true; }) << ChoiceField::Formats
                                         << QStringLiteral("逐字卡拉OK效果只能写在“字幕.ass”中：请同时选择这个格式");
    // The first refusal in the order of the fields is the one told.
    QTest::newRow("two faults, the format first") << with([](ChoiceTexts &t) {
        t.formats = QStringList{QStringLiteral("doc")};
        t.offset = QStringLiteral("x");
    }) << ChoiceField::Formats << QStringLiteral("不支持的格式“doc”：格式只能是 txt、srt、vtt、ass、json 或 lrc");
}

// Each row must be refused, and both the field blamed and the whole message must match exactly.
void ExportChoicesTest::refused()
{
    QFETCH(ChoiceTexts, texts);
    QFETCH(ChoiceField, field);
    QFETCH(QString, message);

    const CheckedChoices checked = check_choices(texts);
    QVERIFY(checked.problem);
    QCOMPARE(checked.problem->field, field);
    QCOMPARE(checked.problem->message, message);
}

void ExportChoicesTest::accepted()
{
    ChoiceTexts texts;
    // Case is folded and repeats are dropped, so ASS, srt and ass become srt then ass: the written
    // order, not the given one.
    texts.formats = QStringList{QStringLiteral("ASS"), QStringLiteral("srt"), QStringLiteral("ass")};
    // Track numbers are trimmed and repeats dropped in first-seen order: " 1.8 " and the later
    // "1.8" are one track.
    texts.tracks = QStringList{QStringLiteral(" 1.8 "), QStringLiteral("1.9"), QStringLiteral("1.8"), QStringLiteral("2"),
                               QStringLiteral("3")};
    // Both pairs use only chosen tracks and share none, so no bilingual rule refuses them.
    texts.bilingual = QStringList{QStringLiteral("1.9, 1.8"), QStringLiteral("2,3")};
    texts.offset = QStringLiteral("-250ms");
    texts.offsetClip = true;
    const CheckedChoices checked = check_choices(texts);
    QVERIFY(!checked.problem);
    // Formats in the order their files are written, each once; numbers as the track list shows them.
    QCOMPARE(checked.choices.formats, (QStringList{QStringLiteral("srt"), QStringLiteral("ass")}));
    QCOMPARE(checked.choices.tracks, (QStringList{QStringLiteral("1.8"), QStringLiteral("1.9"), QStringLiteral("2"),
                                                  QStringLiteral("3")}));
    // Compared as texts_of writes the pairs back: the space is removed and the order inside a pair
    // is kept, 1.9 before 1.8.
    QCOMPARE(texts_of(checked.choices).bilingual, (QStringList{QStringLiteral("1.9,1.8"), QStringLiteral("2,3")}));
    // -250ms becomes -250000, so the offset is held in microseconds: 250 × 1000.
    QCOMPARE(checked.choices.offset, qint64(-250'000));
    // offsetClip set to true comes out as BeforeZero::Clip.
    QVERIFY(checked.choices.beforeZero == BeforeZero::Clip);

    // Nothing given is the window's own export.
    QVERIFY(!check_choices(ChoiceTexts()).problem);
    // Empty texts must be both accepted and isDefault.
    QVERIFY(check_choices(ChoiceTexts()).choices.isDefault());
}

// What is saved and shown again gives the same choices back.
void ExportChoicesTest::readBack()
{
    ChoiceTexts texts;
    texts.formats = QStringList{QStringLiteral("txt"), QStringLiteral("vtt")};
    texts.byLinks = true;
    texts.bilingual = QStringList{QStringLiteral("2,3")};
    texts.splitTracks = true;
    texts.offset = QStringLiteral("-0:01:30.000001");
    texts.offsetClip = true;
    texts.stripEndPunctuation = texts.bom = texts.crlf = true;
    // problem is not looked at here; the checks on the round-tripped texts below would fail if
    // these choices were wrong.
    const ExportChoices choices = check_choices(texts).choices;

    const ChoiceTexts again = texts_of(choices);
    // texts_of writes the offset as signed seconds: 0 h 1 min 30.000001 s is 90.000001 seconds,
    // with the sign and the last microsecond kept.
    QCOMPARE(again.offset, QStringLiteral("-90.000001"));
    const CheckedChoices checked = check_choices(again);
    QVERIFY(!checked.problem);
    // The descriptions compare every described choice at once, and the offset is also compared as
    // a number, so any rounding in the seconds text would fail here.
    QCOMPARE(describe_choices(checked.choices), describe_choices(choices));
    QCOMPARE(checked.choices.offset, choices.offset);
}

void ExportChoicesTest::described()
{
    // Default choices describe to an empty string.
    QCOMPARE(describe_choices(ExportChoices()), QString());
    ChoiceTexts texts;
    texts.formats = QStringList{QStringLiteral("srt"), QStringLiteral("ass")};
    texts.tracks = QStringList{QStringLiteral("2"), QStringLiteral("3")};
    texts.offset = QStringLiteral("1.5");
    texts.karaoke = true;
    texts.crlf = true;
    const CheckedChoices checked = check_choices(texts);
    QVERIFY(!checked.problem);
    // The description lists the files by output name in written order, then the tracks, the offset
    // with sign and unit (1.5 shows as +1.5 秒), karaoke and CR LF.
    QCOMPARE(describe_choices(checked.choices),
             QStringLiteral("导出选项：写出 字幕.srt、字幕.ass；只导出轨道 2、3；时间偏移 +1.5 秒；逐字卡拉OK；CR LF 换行"));
    // karaoke survives texts_of, so saved settings keep it.
    QVERIFY(texts_of(checked.choices).karaoke);
}

void ExportChoicesTest::wordsTimed_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<bool>("karaoke");
    QTest::addColumn<bool>("timed");
    QTest::addColumn<bool>("karaokeAss");

    // No formats means the window's own files, for which words are not timed.
    QTest::newRow("the window's files") << QStringList() << false << false << false;
    // json alone, or lrc beside srt, times words without karaoke.
    QTest::newRow("json") << QStringList{QStringLiteral("json")} << false << true << false;
    QTest::newRow("lrc") << QStringList{QStringLiteral("srt"), QStringLiteral("lrc")} << false << true << false;
    // ASS without karaoke neither times words nor gets the karaoke writer.
    QTest::newRow("ass") << QStringList{QStringLiteral("ass")} << false << false << false;
    // With karaoke, ASS times words and gets writeKaraoke, while the srt beside it keeps its plain
    // writer.
    QTest::newRow("ass with karaoke") << QStringList{QStringLiteral("ass"), QStringLiteral("srt")} << true << true << true;
}

// Words are timed only for files that show them, and karaoke changes the ASS writer alone.
void ExportChoicesTest::wordsTimed()
{
    QFETCH(QStringList, formats);
    QFETCH(bool, karaoke);
    QFETCH(bool, timed);
    QFETCH(bool, karaokeAss);
    ChoiceTexts texts;
    texts.formats = formats;
    texts.karaoke = karaoke;
    const CheckedChoices checked = check_choices(texts);
    QVERIFY(!checked.problem);
    QCOMPARE(checked.choices.timesWords(), timed);
    // The result is dereferenced at once, so the test takes ass and srt to be known format names.
    const SubtitleFormat &ass = *subtitle_format_named(QStringLiteral("ass"));
    // Compares writer identity: writerOf(ass) is writeKaraoke exactly when the row expects the
    // karaoke writer.
    QCOMPARE(checked.choices.writerOf(ass) == ass.writeKaraoke, karaokeAss);
    const SubtitleFormat &srt = *subtitle_format_named(QStringLiteral("srt"));
    QVERIFY(checked.choices.writerOf(srt) == srt.write);
}

QTEST_GUILESS_MAIN(ExportChoicesTest)
#include "tst_exportchoices.moc"
