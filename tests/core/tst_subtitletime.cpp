/*
 * Tests get_time, which turns microseconds into an "HH:MM:SS,mmm" timestamp and refuses negative
 * times and times of 24 hours or more. It also tests format_time, which joins a start and an end
 * timestamp, and write_digits, which writes a number's decimal digits into a char buffer.
 * failureOf runs a lambda and returns the message of the failure it raises, and that message is
 * what the refusal rows compare. The timestamp rows sit on the edges of every field.
 */
#include "subtitletime.h"
#include "testsupport.h"

#include <QTest>

#include <limits>

using testsupport::failureOf;

class SubtitleTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void timestamps_data();
    void timestamps();
    void refusedTimes_data();
    void refusedTimes();
    void timeLines_data();
    void timeLines();
    void timeLineReportsTheStartFirst();
    void digits_data();
    void digits();
};

void SubtitleTimeTest::timestamps_data()
{
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<QString>("timestamp");

    QTest::newRow("zero") << qint64(0) << "00:00:00,000";
    QTest::newRow("one microsecond") << qint64(1) << "00:00:00,000";
    QTest::newRow("below a millisecond") << qint64(999) << "00:00:00,000";
    QTest::newRow("one millisecond") << qint64(1'000) << "00:00:00,001";
    QTest::newRow("two-digit milliseconds") << qint64(50'000) << "00:00:00,050";
    QTest::newRow("just below 100 ms") << qint64(99'999) << "00:00:00,099";
    QTest::newRow("100 ms") << qint64(100'000) << "00:00:00,100";
    QTest::newRow("just below a second") << qint64(999'999) << "00:00:00,999";
    QTest::newRow("one second") << qint64(1'000'000) << "00:00:01,000";
    // 1,999,999 µs is 1 s plus 999,999 µs, and 999,999 / 1000 = 999 ms; dropping the rest gives
    // ",999", where rounding would give "00:00:02,000".
    QTest::newRow("cut, not rounded") << qint64(1'999'999) << "00:00:01,999";
    // 123,456,789 µs is 123 s, which is 2 min 3 s, plus 456,789 µs, cut to 456 ms.
    QTest::newRow("minutes and seconds") << qint64(123'456'789) << "00:02:03,456";
    QTest::newRow("just below a minute") << qint64(59'999'999) << "00:00:59,999";
    QTest::newRow("exactly a minute") << qint64(60'000'000) << "00:01:00,000";
    QTest::newRow("just below an hour") << qint64(3'599'999'999) << "00:59:59,999";
    QTest::newRow("exactly an hour") << qint64(3'600'000'000) << "01:00:00,000";
    // One microsecond below 86,400,000,000, which is 24 hours; this is the largest accepted time.
    QTest::newRow("largest") << qint64(86'399'999'999) << "23:59:59,999";
}

void SubtitleTimeTest::timestamps()
{
    QFETCH(qint64, microseconds);
    QFETCH(QString, timestamp);
    QCOMPARE(get_time(microseconds), timestamp);
}

void SubtitleTimeTest::refusedTimes_data()
{
    QTest::addColumn<qint64>("microseconds");
    QTest::addColumn<QString>("message");

    const QString over24 = QStringLiteral("暂不支持超过24小时的字幕文件转换");
    // The 24-hour bound is exclusive, so exactly 24 hours is already refused.
    QTest::newRow("exactly 24 hours") << qint64(86'400'000'000) << over24;
    QTest::newRow("far beyond") << std::numeric_limits<qint64>::max() << over24;
    QTest::newRow("negative") << qint64(-1) << QStringLiteral("字幕时间不能为负数（-1 微秒）");
    // The message carries all 19 digits of the minimum as well as its sign.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min()
                                   << QStringLiteral("字幕时间不能为负数（-9223372036854775808 微秒）");
}

void SubtitleTimeTest::refusedTimes()
{
    QFETCH(qint64, microseconds);
    QFETCH(QString, message);
    // The formatted string is discarded; only the failure message is compared.
    QCOMPARE(failureOf([&] { get_time(microseconds); }), message);
}

void SubtitleTimeTest::timeLines_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("line");

    QTest::newRow("first subtitle") << qint64(0) << qint64(2'500'000) << "00:00:00,000 --> 00:00:02,500";
    // The order of start and end is not checked; each is formatted on its own.
    QTest::newRow("end before start kept") << qint64(5'000'000) << qint64(1'000'000)
                                           << "00:00:05,000 --> 00:00:01,000";
    QTest::newRow("last of the day") << qint64(86'399'000'000) << qint64(86'399'999'999)
                                     << "23:59:59,000 --> 23:59:59,999";
}

void SubtitleTimeTest::timeLines()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QString, line);
    QCOMPARE(format_time(start, end), line);
    // 12 characters per timestamp plus 5 for " --> " gives 29.
    QCOMPARE(line.size(), 29);
}

void SubtitleTimeTest::timeLineReportsTheStartFirst()
{
    // Both times are invalid here; the message naming -5 shows the start is checked before the
    // end.
    const QString message = failureOf([] { format_time(-5, 86'400'000'000); });
    QVERIFY2(message.contains(QLatin1String("-5")), qPrintable(message));
    QCOMPARE(failureOf([] { format_time(1'000'000, 86'400'000'000); }),
             QStringLiteral("暂不支持超过24小时的字幕文件转换"));
}

void SubtitleTimeTest::digits_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("zero") << qint64(0) << 1 << QByteArray("0");
    // The width is a minimum digit count, filled with leading zeros: 7 at width 3 gives "007".
    QTest::newRow("padded") << qint64(7) << 3 << QByteArray("007");
    QTest::newRow("wider than asked") << qint64(12345) << 2 << QByteArray("12345");
    QTest::newRow("each power's edge") << qint64(99) << 1 << QByteArray("99");
    // 99 fits one pair of digits, while 100 needs a pair "00" and a single leading "1".
    QTest::newRow("one past it") << qint64(100) << 1 << QByteArray("100");
    QTest::newRow("a word's time at 12 h") << qint64(43'199'999'999) << 1 << QByteArray("43199999999");
    // The int64 maximum has 19 digits, which fits the 32-byte buffer in digits().
    QTest::newRow("19 digits") << std::numeric_limits<qint64>::max() << 1 << QByteArray("9223372036854775807");
}

// Written two digits at a time from the end, so the edges of the digit count are where it breaks.
void SubtitleTimeTest::digits()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QByteArray, written);
    char out[32];
    const char *end = write_digits(out, value, width);
    // The returned pointer marks the end of what was written, so end - out is its length; no
    // terminator is expected.
    QCOMPARE(QByteArray(out, int(end - out)), written);
}

QTEST_APPLESS_MAIN(SubtitleTimeTest)
#include "tst_subtitletime.moc"
