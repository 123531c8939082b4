#include "subtitleformats.h"

#include <QTest>

namespace {

constexpr qint64 kHour = 3'600'000'000;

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
    QTest::newRow("microseconds cut, never rounded")
        << qint64(61'999'999) << qint64(3'661'001'999) << QStringLiteral("00:01:01,999 --> 01:01:01,001")
        << QByteArray("00:01:01.999 --> 01:01:01.001");
    QTest::newRow("past a day") << 25 * kHour << 99 * kHour + 999 << QStringLiteral("25:00:00,000 --> 99:00:00,000")
                                << QByteArray("25:00:00.000 --> 99:00:00.000");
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
    const std::vector<SubtitleEntry> entries{{{start, end}, QStringLiteral("字")}};

    QCOMPARE(srt_blocks(entries), QStringList{QStringLiteral("1\n") + srtLine + QStringLiteral("\n字\n\n")});
    QCOMPARE(webvtt_file(entries), "WEBVTT\n\n1\n" + webvttLine + "\n字\n\n");
}

void SubtitleFormatsTest::webvttCueTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("cue");

    QTest::newRow("plain") << QStringLiteral("你好") << QByteArray("你好\n");
    QTest::newRow("markup characters escaped")
        << QStringLiteral("猫 & 狗 <3 -->") << QByteArray("猫 &amp; 狗 &lt;3 --&gt;\n");
    QTest::newRow("two lines kept") << QStringLiteral("上句\n下句") << QByteArray("上句\n下句\n");
    QTest::newRow("empty lines would end the cue")
        << QStringLiteral("\n上句\n\n\r\n下句\n") << QByteArray("上句\n下句\n");
    QTest::newRow("no text") << QString() << QByteArray();
}

void SubtitleFormatsTest::webvttCueTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, cue);
    const std::vector<SubtitleEntry> entries{{{0, 1'000}, text}, {{1'000, 2'000}, QStringLiteral("下一条")}};

    QCOMPARE(webvtt_file(entries),
             "WEBVTT\n\n1\n00:00:00.000 --> 00:00:00.001\n" + cue
                 + "\n2\n00:00:00.001 --> 00:00:00.002\n下一条\n\n");
}

void SubtitleFormatsTest::textLines()
{
    QCOMPARE(text_lines({QStringLiteral("一"), QString(), QStringLiteral("二\n三")}), QByteArray("一\n\n二\n三\n"));
    QCOMPARE(text_lines({}), QByteArray());
}

QTEST_GUILESS_MAIN(SubtitleFormatsTest)
#include "tst_subtitleformats.moc"
