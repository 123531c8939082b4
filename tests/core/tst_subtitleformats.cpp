/*
 * Checks the SRT, WebVTT, plain-text and ASS writers against exact output. The cases cover times
 * cut from microseconds to milliseconds or centiseconds, hours wider than two digits, and WebVTT
 * markup escaped with empty lines dropped. Plain text lists a cue's lines and then the extra
 * texts. ASS gets styles, layers and positions from each track's look on the canvas. subtitlesOf
 * and line build the input, and assEventsOf keeps only an ASS file's events.
 */
#include "assfile.h"
#include "srtfile.h"
#include "textfile.h"
#include "webvttfile.h"

#include <QTest>

namespace {

// Microseconds in an hour, the unit all cue times use here.
constexpr qint64 kHour = 3'600'000'000;

// Track and look default to -1; the ASS tests set them to pick entries in subtitles.tracks and
// subtitles.looks.
CueLine line(const QString &text, int track = -1, int look = -1)
{
    CueLine line;
    line.text = text;
    line.track = track;
    line.look = look;
    return line;
}

// Subtitles of these cues, each of one line.
Subtitles subtitlesOf(std::initializer_list<std::pair<SubtitleTiming, QString>> cues)
{
    Subtitles subtitles;
    for (const auto &[time, text] : cues)
        subtitles.cues.push_back({time, {line(text)}});
    return subtitles;
}

} // namespace

class SubtitleFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void timestamps_data();
    void timestamps();
    void webvttCueTexts_data();
    void webvttCueTexts();
    void textLines();
    void assEvents_data();
    void assEvents();
    void assStyles();
};

void SubtitleFormatsTest::timestamps_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("srtLine");
    QTest::addColumn<QByteArray>("webvttLine");

    QTest::newRow("start of the timeline") << qint64(0) << qint64(2'500'000)
                                           << QStringLiteral("00:00:00,000 --> 00:00:02,500")
                                           << QByteArray("00:00:00.000 --> 00:00:02.500");
    // 61'999'999 µs is 61.999999 s, written 00:01:01,999, not rounded up to 02,000. 3'661'001'999
    // µs is 1 h 1 min 1.001999 s, giving 01:01:01,001.
    QTest::newRow("microseconds cut, never rounded")
        << qint64(61'999'999) << qint64(3'661'001'999) << QStringLiteral("00:01:01,999 --> 01:01:01,001")
        << QByteArray("00:01:01.999 --> 01:01:01.001");
    // 999 µs is under a millisecond, so 99 h + 999 µs prints as 99:00:00,000.
    QTest::newRow("past a day") << 25 * kHour << 99 * kHour + 999 << QStringLiteral("25:00:00,000 --> 99:00:00,000")
                                << QByteArray("25:00:00.000 --> 99:00:00.000");
    // 999'999 h + 59'999'999 µs gives 999999:00:59,999: hours are not wrapped or padded past two
    // digits.
    QTest::newRow("hours take the digits they need")
        << 100 * kHour << 999'999 * kHour + 59'999'999 << QStringLiteral("100:00:00,000 --> 999999:00:59,999")
        << QByteArray("100:00:00.000 --> 999999:00:59.999");
}

void SubtitleFormatsTest::timestamps()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QString, srtLine);
    QFETCH(QByteArray, webvttLine);
    const Subtitles subtitles = subtitlesOf({{{start, end}, QStringLiteral("字")}});

    // srt_blocks gives one string per cue, and srt_file is exactly their UTF-8 bytes. WebVTT adds
    // its header and uses a full stop before the milliseconds.
    QCOMPARE(srt_blocks(subtitles), QStringList{QStringLiteral("1\n") + srtLine + QStringLiteral("\n字\n\n")});
    QCOMPARE(srt_file(subtitles), (QStringLiteral("1\n") + srtLine + QStringLiteral("\n字\n\n")).toUtf8());
    QCOMPARE(webvtt_file(subtitles), "WEBVTT\n\n1\n" + webvttLine + "\n字\n\n");
}

void SubtitleFormatsTest::webvttCueTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cue");

    QTest::newRow("plain") << QStringLiteral("你好") << QByteArray("你好\n");
    QTest::newRow("markup characters escaped")
        << QStringLiteral("猫 & 狗 <3 -->") << QByteArray("猫 &amp; 狗 &lt;3 --&gt;\n");
    QTest::newRow("two lines kept") << QStringLiteral("上句\n下句") << QByteArray("上句\n下句\n");
    // Empty lines, including one holding only a CR, are dropped, since a blank line would end the
    // WebVTT cue early.
    QTest::newRow("empty lines would end the cue")
        << QStringLiteral("\n上句\n\n\r\n下句\n") << QByteArray("上句\n下句\n");
    // An empty text writes no text line, so the time line is followed directly by the blank line
    // before cue 2.
    QTest::newRow("no text") << QString() << QByteArray();
}

void SubtitleFormatsTest::webvttCueTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, cue);
    // Times of 1'000 µs are 1 ms. The second cue shows that the first ends cleanly, whatever its
    // text was.
    const Subtitles subtitles = subtitlesOf({{{0, 1'000}, text}, {{1'000, 2'000}, QStringLiteral("下一条")}});

    QCOMPARE(webvtt_file(subtitles),
             "WEBVTT\n\n1\n00:00:00.000 --> 00:00:00.001\n" + cue
                 + "\n2\n00:00:00.001 --> 00:00:00.002\n下一条\n\n");
}

void SubtitleFormatsTest::textLines()
{
    // Each text is followed by a newline: an empty text becomes an empty line and an inner newline
    // is kept. An empty list gives no bytes.
    QCOMPARE(text_lines({QStringLiteral("一"), QString(), QStringLiteral("二\n三")}), QByteArray("一\n\n二\n三\n"));
    QCOMPARE(text_lines({}), QByteArray());
    // A bilingual cue's lines one below the other, then the texts no cue shows.
    Subtitles subtitles = subtitlesOf({{{0, 1}, QStringLiteral("一")}});
    subtitles.cues.front().lines.push_back(line(QStringLiteral("one")));
    subtitles.extraTexts = {QStringLiteral("二")};
    // The cue's two lines come one per line, then the extra text that no cue shows.
    QCOMPARE(text_file(subtitles), QByteArray("一\none\n二\n"));
}

// The events of a one-subtitle ASS file, without its header and styles.
QByteArray assEventsOf(const Cue &cue, const std::vector<TextLook> &looks, QSize canvas = QSize(1920, 1080))
{
    Subtitles subtitles;
    subtitles.cues = {cue};
    // The track numbers name the styles, as 轨道2 and 轨道1.8.
    subtitles.tracks = {{QStringLiteral("2")}, {QStringLiteral("1.8")}};
    subtitles.looks = looks;
    subtitles.canvas = canvas;
    const QByteArray file = ass_file(subtitles);
    // Cuts the file at its first "Dialogue:", dropping the header and styles.
    return file.mid(file.indexOf("Dialogue:"));
}

void SubtitleFormatsTest::assEvents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("event");

    // 1'239'999 µs is cut to 0:00:01.23. 25 h + 9'999 µs drops its under-a-centisecond part,
    // giving 25:00:00.00. The default look centres the text at (960,540) on the 1920×1080 canvas.
    QTest::newRow("times cut to centiseconds") << QStringLiteral("你好") << qint64(1'239'999) << qint64(kHour * 25 + 9'999)
                                               << QStringLiteral("0:00:01.23,25:00:00.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)}你好");
    // Braces become \{ and \}, and each backslash from the text gets U+2060 after it, so "\b1" and
    // "\n" stay text rather than being read as ASS tags.
    QTest::newRow("braces and backslashes stay text")
        << QStringLiteral("{\\b1}a\\nb}") << qint64(0) << qint64(10'000)
        << QString::fromUtf8("0:00:00.00,0:00:00.01,轨道2,,0,0,0,,{\\an5\\pos(960,540)}\\{\\\u2060b1\\}a\\\u2060nb\\}");
    // The editor's CR LF becomes the ASS hard break \N.
    QTest::newRow("the editor's line breaks kept") << QStringLiteral("第一行\r\n第二行") << qint64(0) << qint64(10'000)
                                                   << QStringLiteral("0:00:00.00,0:00:00.01,轨道2,,0,0,0,,{\\an5\\pos(960,540)}第一行\\N第二行");
}

void SubtitleFormatsTest::assEvents()
{
    QFETCH(QString, text);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QString, event);
    const Cue cue{{start, end}, {line(text, 0, 0)}};
    // A one-line cue is written on layer 0.
    QCOMPARE(QString::fromUtf8(assEventsOf(cue, {TextLook()})), QStringLiteral("Dialogue: 0,") + event + QLatin1Char('\n'));
}

void SubtitleFormatsTest::assStyles()
{
    TextLook chinese;
    chinese.font = QStringLiteral("得意黑");
    chinese.color = 0x112233;
    chinese.alpha = 0.5;
    chinese.border = true;
    chinese.borderColor = 0xFFFFFF;
    chinese.borderWidth = 0.1;
    chinese.scaleX = chinese.scaleY = 0.9;
    chinese.y = -0.75; // a quarter of the canvas above its bottom edge
    TextLook english = chinese;
    english.scaleX = english.scaleY = 0.5;
    english.border = false;
    english.y = 0.5;

    Subtitles subtitles;
    subtitles.cues = {{{0, 1'000'000}, {line(QStringLiteral("你好"), 0, 0), line(QStringLiteral("Hello"), 1, 1)}}};
    subtitles.tracks = {{QStringLiteral("2")}, {QStringLiteral("1.8")}};
    subtitles.looks = {chinese, english};
    subtitles.canvas = QSize(1080, 1920);
    const QString file = QString::fromUtf8(ass_file(subtitles));

    QVERIFY2(file.contains(QStringLiteral("\nPlayResX: 1080\nPlayResY: 1920\n")), qPrintable(file));
    // Sizes follow the canvas's width and the clip's scale; colours are &HAABBGGRR with
    // the alpha turned round; the outline is a share of the letter size; the margins leave the
    // editor's box between them, 0.82 of the canvas's width scaled by the clip (1080 × 0.82 × 0.9).
    const double chineseSize = editor_size_in_pixels(15, QSize(1080, 1920)) * 0.9;
    QCOMPARE(editor_size_in_pixels(15, QSize(1920, 1080)), 150.0);
    QCOMPARE(editor_size_in_pixels(15, QSize(1080, 1920)), 84.375);
    // Colour 0x112233 is written 332211 after the alpha byte 80 (half transparent). The opaque
    // white border is &H00FFFFFF and the outline is 0.1 of the size. Margins are (1080 − 1080 ×
    // 0.82 × 0.9) / 2 = 141.48, written as 141.
    QVERIFY2(file.contains(QStringLiteral("Style: 轨道2,得意黑,%1,&H80332211,&H80332211,&H00FFFFFF,&HFF000000,0,0,0,0,100,100,0,0,1,%2,0,5,141,141,0,1\n")
                               .arg(QString::number(chineseSize, 'f', 2), QString::number(chineseSize * 0.1, 'f', 2))),
             qPrintable(file));
    QVERIFY2(file.contains(QStringLiteral("Style: 轨道1.8,得意黑,")), qPrintable(file));
    // Each line of the pair at its own track's place, the first on the upper layer.
    QVERIFY2(file.endsWith(QStringLiteral("Dialogue: 1,0:00:00.00,0:00:01.00,轨道2,,0,0,0,,{\\an5\\pos(540,1680)}你好\n"
                                          "Dialogue: 0,0:00:00.00,0:00:01.00,轨道1.8,,0,0,0,,{\\an5\\pos(540,480)}Hello\n")),
             qPrintable(file));
    // Where the draft puts both at one place, they meet there, the first above.
    subtitles.looks[1].y = chinese.y;
    const QString stacked = QString::fromUtf8(ass_file(subtitles));
    QVERIFY2(stacked.endsWith(QStringLiteral("Dialogue: 1,0:00:00.00,0:00:01.00,轨道2,,0,0,0,,{\\an2\\pos(540,1680)}你好\n"
                                             "Dialogue: 0,0:00:00.00,0:00:01.00,轨道1.8,,0,0,0,,{\\an8\\pos(540,1680)}Hello\n")),
             qPrintable(stacked));
}

QTEST_GUILESS_MAIN(SubtitleFormatsTest)
#include "tst_subtitleformats.moc"
