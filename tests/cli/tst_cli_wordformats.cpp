// The word-timed files of real drafts read back by others: 字幕.json by Qt's JSON reader, 字幕.lrc
// and the karaoke 字幕.ass by ffmpeg's demuxers, and the karaoke drawn by libass, each checked
// against the SRT blocks of the same run.

#include "clirun.h"
#include "testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace testsupport;

namespace {

// One SRT block of standard output: its times in milliseconds and its text.
struct SrtCue
{
    qint64 start = 0;
    qint64 end = 0;
    QString text;
};

QVector<SrtCue> srtCues(const QByteArray &srt)
{
    static const QRegularExpression block(
        QStringLiteral("^\\d+\\n(\\d+):(\\d\\d):(\\d\\d),(\\d{3}) --> (\\d+):(\\d\\d):(\\d\\d),(\\d{3})\\n(.*?)\\n\\n"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption);
    QVector<SrtCue> cues;
    auto blocks = block.globalMatch(QString::fromUtf8(srt));
    while (blocks.hasNext()) {
        const QRegularExpressionMatch match = blocks.next();
        const auto ms = [&](int first) {
            return ((match.captured(first).toLongLong() * 60 + match.captured(first + 1).toLongLong()) * 60
                    + match.captured(first + 2).toLongLong())
                * 1000
                + match.captured(first + 3).toLongLong();
        };
        cues.append({ms(1), ms(5), match.captured(9)});
    }
    return cues;
}

// One packet as ffprobe reads it: start and duration in milliseconds, size in bytes.
struct Packet
{
    qint64 start = 0;
    qint64 duration = 0;
    int size = 0;
};

QVector<Packet> packets(const QString &ffprobe, const QString &file, QString *error)
{
    QProcess process;
    process.start(ffprobe,
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("packet=pts_time,duration_time,size"), QStringLiteral("-of"),
                   QStringLiteral("csv=p=0"), file});
    QVector<Packet> read;
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return read;
    }
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() < 3 || fields[0].isEmpty())
            continue;
        read.append(
            {std::llround(fields[0].toDouble() * 1000), std::llround(fields[1].toDouble() * 1000), fields[2].toInt()});
    }
    return read;
}

qint64 centiseconds(qint64 milliseconds)
{
    return milliseconds / 10 * 10;
}

} // namespace

class CliWordFormatsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realDraftsReadBack_data();
    void realDraftsReadBack();
    void karaokeLightsUp();

private:
    QByteArray frameAt(const QString &folder, double seconds, int width, int height);

    QString m_drafts;
    QString m_ffprobe;
    QString m_ffmpeg;
};

void CliWordFormatsTest::initTestCase()
{
    m_ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    m_drafts = realDraftsFolder();
}

void CliWordFormatsTest::realDraftsReadBack_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QStringList>("options");

    const QStringList skipped {QStringLiteral("encrypted-draft"), QStringLiteral("jy560-notext"),
                               QStringLiteral("root-jy590-index")};
    if (realDraftsFolder().isEmpty()) {
        QTest::newRow("no real drafts") << QString() << QStringList();
        return;
    }
    for (const QString &draft : QDir(realDraftsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!skipped.contains(draft))
            QTest::newRow(qPrintable(draft)) << draft << QStringList();
    }
    QTest::newRow("bilingual cues, shifted") << QStringLiteral("jy830-subdraft-compound")
                                             << QStringList {QStringLiteral("--bilingual"), QStringLiteral("1.8,1.9"),
                                                             QStringLiteral("--offset"), QStringLiteral("1.5")};
}

// Every cue of the SRT, in each word-timed file: as many, the same first and last times and texts.
void CliWordFormatsTest::realDraftsReadBack()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    if (m_ffprobe.isEmpty())
        QSKIP("ffprobe (Debian's ffmpeg package) is not installed, so no real player can read the files");
    QFETCH(QString, draft);
    QFETCH(QStringList, options);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const CliRun run
        = runCli(options
                     + QStringList {QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--format"),
                                    QStringLiteral("lrc"), QStringLiteral("--format"), QStringLiteral("ass"),
                                    QStringLiteral("--karaoke"), QStringLiteral("-o"), out.path(),
                                    QDir(m_drafts).filePath(draft)},
                 out.path());
    QCOMPARE(run.exitCode, 0);
    const QVector<SrtCue> srt = srtCues(run.out);
    QVERIFY(!srt.isEmpty());
    // Spread words are told, as one line on standard error; the drafts whose captions keep their
    // speech have every line timed by it.
    const QStringList spoken{QStringLiteral("cc210-markup-242"), QStringLiteral("cc380-autocaptions-words"),
                             QStringLiteral("cc591mac-autocaptions"), QStringLiteral("cc891-timelines-texttemplates"),
                             QStringLiteral("jy590-json-track1")};
    if (!spoken.contains(draft))
        QVERIFY2(run.err.contains("条字幕没有可对齐的逐字时间，按字数平均分配了时间"), run.err.constData());

    QFile jsonFile(QDir(out.path()).filePath(QStringLiteral("字幕.json")));
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonArray cues
        = QJsonDocument::fromJson(jsonFile.readAll(), &error).object().value(QStringLiteral("cues")).toArray();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QCOMPARE(cues.size(), srt.size());
    for (const int i : {0, int(srt.size()) - 1}) {
        const QJsonObject cue = cues[i].toObject();
        QCOMPARE(qint64(cue.value(QStringLiteral("start_us")).toDouble()) / 1000, srt[i].start);
        QCOMPARE(qint64(cue.value(QStringLiteral("end_us")).toDouble()) / 1000, srt[i].end);
        QCOMPARE(cue.value(QStringLiteral("text")).toString(), srt[i].text);
        // The words spell the text and lie inside the cue.
        QString spelt;
        for (const QJsonValue &word : cue.value(QStringLiteral("words")).toArray()) {
            spelt += word.toObject().value(QStringLiteral("text")).toString();
            QVERIFY(word.toObject().value(QStringLiteral("start_us")).toDouble()
                    >= cue.value(QStringLiteral("start_us")).toDouble());
            QVERIFY(word.toObject().value(QStringLiteral("end_us")).toDouble()
                    <= cue.value(QStringLiteral("end_us")).toDouble());
        }
        // A bilingual cue's words run on from the first line to the second, without the break.
        QCOMPARE(spelt.remove(QLatin1Char('\n')), QString(srt[i].text).remove(QLatin1Char('\n')));
    }

    // LRC: a line per cue (empty lines end cues early), times in centiseconds. ffmpeg drops a line
    // that repeats the one before it (time and text), as two tracks of a real draft do.
    int repeats = 0;
    for (int i = 1; i < srt.size(); ++i)
        repeats += srt[i].start / 10 == srt[i - 1].start / 10 && srt[i].text == srt[i - 1].text;
    QString probeError;
    QVector<Packet> lrc = packets(m_ffprobe, QDir(out.path()).filePath(QStringLiteral("字幕.lrc")), &probeError);
    QVERIFY2(!lrc.isEmpty(), qPrintable(probeError));
    lrc.erase(std::remove_if(lrc.begin(), lrc.end(), [](const Packet &p) { return p.size <= 1; }), lrc.end());
    QCOMPARE(lrc.size(), srt.size() - repeats);
    QCOMPARE(lrc.first().start, centiseconds(srt.first().start));
    QCOMPARE(lrc.last().start, centiseconds(srt.last().start));

    // Karaoke ASS: an event per line, as plain ASS.
    const QVector<Packet> ass = packets(m_ffprobe, QDir(out.path()).filePath(QStringLiteral("字幕.ass")), &probeError);
    QVERIFY2(!ass.isEmpty(), qPrintable(probeError));
    int lines = 0;
    for (const SrtCue &cue : srt)
        lines += options.contains(QStringLiteral("--bilingual")) ? int(cue.text.count(QLatin1Char('\n')) + 1) : 1;
    if (!options.contains(QStringLiteral("--bilingual")))
        QCOMPARE(ass.size(), lines);
    QCOMPARE(ass.first().start, centiseconds(srt.first().start));
    QCOMPARE(ass.first().start + ass.first().duration, centiseconds(srt.first().end));
}

// One frame of the karaoke 字幕.ass in `folder` drawn by libass over a black video, RGB.
QByteArray CliWordFormatsTest::frameAt(const QString &folder, double seconds, int width, int height)
{
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder); // the file by a bare name: filter arguments have their own escapes
    ffmpeg.start(m_ffmpeg,
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("color=c=black:s=%1x%2:d=3").arg(width).arg(height),
                  QStringLiteral("-vf"), QStringLiteral("subtitles=字幕.ass"), QStringLiteral("-ss"),
                  QString::number(seconds), QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                  QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                  QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(60'000))
        return QByteArray();
    return ffmpeg.readAllStandardOutput();
}

// The first cue of a draft with speech captions ("young people", 0.30 s to 1.13 s, white text):
// near its end more of the line is lit in the draft's white than near its start, the rest shown
// in the dimmed grey.
void CliWordFormatsTest::karaokeLightsUp()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg (Debian's ffmpeg package, with libass) is not installed, so no player can draw the file");
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const CliRun run = runCli({QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--karaoke"),
                               QStringLiteral("--track"), QStringLiteral("2"), QStringLiteral("-o"), out.path(),
                               QDir(m_drafts).filePath(QStringLiteral("cc380-autocaptions-words"))},
                              out.path());
    QCOMPARE(run.exitCode, 0);

    const int width = 1920;
    const int height = 1013;
    const auto litAndDim = [&](double seconds) {
        const QByteArray frame = frameAt(out.path(), seconds, width, height);
        int lit = 0;
        int dim = 0;
        for (int i = 0; i + 2 < frame.size(); i += 3) {
            const auto *pixel = reinterpret_cast<const uchar *>(frame.constData()) + i;
            if (pixel[0] >= 0xF0 && pixel[1] >= 0xF0 && pixel[2] >= 0xF0)
                ++lit;
            else if (std::abs(pixel[0] - 0x7F) <= 8 && std::abs(pixel[1] - 0x7F) <= 8 && std::abs(pixel[2] - 0x7F) <= 8)
                ++dim;
        }
        return std::make_pair(lit, dim);
    };
    const auto early = litAndDim(0.35);
    const auto late = litAndDim(1.05);
    QVERIFY2(early.second > 100, "the words still to be spoken are not drawn dimmed");
    QVERIFY2(late.first > 2 * early.first + 100,
             qPrintable(QStringLiteral("lit pixels: %1 early, %2 late").arg(early.first).arg(late.first)));
    QVERIFY2(late.second < early.second, "the dimmed part does not shrink");
}

QTEST_GUILESS_MAIN(CliWordFormatsTest)
#include "tst_cli_wordformats.moc"
