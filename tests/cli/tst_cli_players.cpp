// The files vellora-cli writes, read back by a real player's demuxers (ffmpeg's, as libass-based
// players and burn-in tools read them), never by our own reader.

#include "testsupport.h"
#include "clirun.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

using namespace testsupport;

namespace {

// One cue as a player times it, in milliseconds.
struct CueTime
{
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const CueTime &other) const { return start == other.start && end == other.end; }
};

char *toString(const CueTime &time)
{
    return QTest::toString(QStringLiteral("%1 → %2 ms").arg(time.start).arg(time.end));
}

// What ffprobe makes of a subtitle file: every event, in its order.
struct ProbedFile
{
    bool ok = false;
    QString error;
    QVector<CueTime> cues;
};

ProbedFile probe(const QString &ffprobe, const QString &file)
{
    QProcess process;
    process.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                            QStringLiteral("packet=pts_time,duration_time"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                            file});
    ProbedFile probed;
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        probed.error = QString::fromUtf8(process.readAllStandardError());
        return probed;
    }
    // A packet line is "seconds,seconds[,side data]", in the stream's own time base (milliseconds
    // for SRT and WebVTT, centiseconds for ASS), which six decimals hold exactly.
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() < 2 || fields[0].isEmpty())
            continue;
        const qint64 start = std::llround(fields[0].toDouble() * 1000);
        probed.cues.append({start, start + std::llround(fields[1].toDouble() * 1000)});
    }
    probed.ok = true;
    return probed;
}

// Our own cues, from the SRT blocks on standard output. With `withoutRepeats`, as ffmpeg's SRT and
// WebVTT readers keep them: they drop a cue that repeats the one before it exactly (times and
// text), as two text tracks of a real draft do.
QVector<CueTime> cuesOf(const QByteArray &srt, bool withoutRepeats)
{
    static const QRegularExpression block(
        QStringLiteral("^\\d+\\n(\\d+):(\\d\\d):(\\d\\d),(\\d{3}) --> (\\d+):(\\d\\d):(\\d\\d),(\\d{3})\\n(.*?)\\n\\n"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption);
    QVector<CueTime> cues;
    QString previousText;
    auto blocks = block.globalMatch(QString::fromUtf8(srt));
    while (blocks.hasNext()) {
        const QRegularExpressionMatch time = blocks.next();
        const auto ms = [&](int first) {
            return ((time.captured(first).toLongLong() * 60 + time.captured(first + 1).toLongLong()) * 60
                    + time.captured(first + 2).toLongLong())
                * 1000
                + time.captured(first + 3).toLongLong();
        };
        const CueTime cue{ms(1), ms(5)};
        if (withoutRepeats && !cues.isEmpty() && cues.last() == cue && previousText == time.captured(9))
            continue;
        cues.append(cue);
        previousText = time.captured(9);
    }
    return cues;
}

// The events of an ASS file that are subtitles of their own: a text that moves through more than
// two keyframes is one event per stretch between them, each taking up where the one before it
// ended, in the same layer and style, with the same text after its tags.
int subtitleEventsOf(const QByteArray &ass)
{
    static const QRegularExpression dialogue(QStringLiteral("^Dialogue: (\\d+),([^,]*),([^,]*),([^,]*),[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,(\\{[^}]*\\})?(.*)$"),
                                             QRegularExpression::MultilineOption);
    int count = 0;
    QString previousEnd;
    QString previousKey;
    auto events = dialogue.globalMatch(QString::fromUtf8(ass));
    while (events.hasNext()) {
        const QRegularExpressionMatch event = events.next();
        const QString key = event.captured(1) + QLatin1Char('\n') + event.captured(4) + QLatin1Char('\n') + event.captured(6);
        if (!(key == previousKey && event.captured(2) == previousEnd))
            ++count;
        previousKey = key;
        previousEnd = event.captured(3);
    }
    return count;
}

} // namespace

class CliPlayersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsThatWouldBreakCues();
    void realDraftsAsPlayersRead_data();
    void realDraftsAsPlayersRead();
    void bilingualAssAsDrawn_data();
    void bilingualAssAsDrawn();

private:
    QString m_drafts;
    QString m_ffprobe;
    QString m_ffmpeg;
};

void CliPlayersTest::initTestCase()
{
    m_ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (m_ffprobe.isEmpty())
        QSKIP("ffprobe (Debian's ffmpeg package) is not installed, so no real player can read the files");
    m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    m_drafts = realDraftsFolder();
}

// An empty line inside a text, a text starting with a line break and a NUL from JSON content
// would each end a cue early or cut it short: every player must still see three cues.
void CliPlayersTest::textsThatWouldBreakCues()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString draft = writeDraft(QDir(out.path()).filePath(QStringLiteral("草稿")),
                                     draftJson({{"0", "1000000"}, {"1000000", "1000000"}, {"2000000", "1000000"}},
                                               {fontMarkup("上\n\n下"), fontMarkup("\n开头换行"),
                                                R"({"text":"甲\u0000乙\u001b[0m"})"}));
    for (const QStringList &options : {QStringList(), QStringList{QStringLiteral("--compat")}}) {
        const CliRun run = runCli(options + QStringList{QStringLiteral("--format"), QStringLiteral("srt"),
                                                        QStringLiteral("--format"), QStringLiteral("vtt"),
                                                        QStringLiteral("--format"), QStringLiteral("ass"),
                                                        QStringLiteral("-o"), out.path(), draft},
                                  out.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("1\n00:00:00,000 --> 00:00:01,000\n上\n下\n\n"
                                     "2\n00:00:01,000 --> 00:00:02,000\n开头换行\n\n"
                                     "3\n00:00:02,000 --> 00:00:03,000\n甲乙[0m\n\n"));
        for (const QString &file : {QStringLiteral("字幕.srt"), QStringLiteral("字幕.vtt"), QStringLiteral("字幕.ass")}) {
            const ProbedFile probed = probe(m_ffprobe, QDir(out.path()).filePath(file));
            QVERIFY2(probed.ok, qPrintable(file + QStringLiteral(": ") + probed.error));
            QCOMPARE(probed.cues.size(), 3);
        }
    }
}

void CliPlayersTest::realDraftsAsPlayersRead_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QStringList>("options");

    // Every real draft with subtitles, as the window reads it and as --compat does.
    const QStringList skipped{QStringLiteral("encrypted-draft"), QStringLiteral("jy560-notext"),
                              QStringLiteral("root-jy590-index")};
    if (realDraftsFolder().isEmpty()) {
        QTest::newRow("no real drafts") << QString() << QStringList();
        return;
    }
    for (const QString &draft : QDir(realDraftsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (skipped.contains(draft))
            continue;
        QTest::newRow(qPrintable(draft)) << draft << QStringList();
        QTest::newRow(qPrintable(draft + QStringLiteral(" --compat"))) << draft << QStringList{QStringLiteral("--compat")};
    }
    QTest::newRow("bilingual cues") << QStringLiteral("jy830-subdraft-compound")
                                    << QStringList{QStringLiteral("--bilingual"), QStringLiteral("1.8,1.9")};
}

void CliPlayersTest::realDraftsAsPlayersRead()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    QFETCH(QString, draft);
    QFETCH(QStringList, options);
    QTemporaryDir out;
    QVERIFY(out.isValid());

    const CliRun run = runCli(options + QStringList{QStringLiteral("--format"), QStringLiteral("srt"),
                                                    QStringLiteral("--format"), QStringLiteral("vtt"),
                                                    QStringLiteral("--format"), QStringLiteral("ass"),
                                                    QStringLiteral("-o"), out.path(), QDir(m_drafts).filePath(draft)},
                              out.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!cuesOf(run.out, false).isEmpty());

    // A bilingual cue is two events in ASS, one a line.
    QStringList files{QStringLiteral("字幕.srt"), QStringLiteral("字幕.vtt")};
    if (!options.contains(QStringLiteral("--bilingual")))
        files.append(QStringLiteral("字幕.ass"));
    for (const QString &file : files) {
        const ProbedFile probed = probe(m_ffprobe, QDir(out.path()).filePath(file));
        QVERIFY2(probed.ok, qPrintable(file + QStringLiteral(": ") + probed.error));
        // ASS times are centiseconds, ours cut to them.
        const bool ass = file.endsWith(QLatin1String(".ass"));
        const QVector<CueTime> ours = cuesOf(run.out, !ass);
        const qint64 unit = ass ? 10 : 1;
        const auto cut = [unit](CueTime cue) { return CueTime{cue.start / unit * unit, cue.end / unit * unit}; };
        if (ass) {
            // A moving text's stretches: the first starts with its subtitle, the last ends with it.
            const QByteArray written = readFile(QDir(out.path()).filePath(file));
            QCOMPARE(probed.cues.size(), int(written.count("\nDialogue: ")));
            QCOMPARE(subtitleEventsOf(written), ours.size());
            QCOMPARE(probed.cues.first().start, cut(ours.first()).start);
            QCOMPARE(probed.cues.last().end, cut(ours.last()).end);
            continue;
        }
        QCOMPARE(probed.cues.size(), ours.size());
        QCOMPARE(probed.cues.first(), cut(ours.first()));
        QCOMPARE(probed.cues.last(), cut(ours.last()));
    }
}

void CliPlayersTest::bilingualAssAsDrawn_data()
{
    QTest::addColumn<QString>("tracks");

    // Whichever track comes first, each line stays at its track's place.
    QTest::newRow("Chinese first") << QStringLiteral("1.8,1.9");
    QTest::newRow("English first") << QStringLiteral("1.9,1.8");
}

// One frame of a bilingual 字幕.ass drawn by libass (ffmpeg's subtitles filter) over a blank video
// of the canvas: the two lines in the draft's colour, each at its own track's place, as the editor
// shows them, whichever comes first in the pair.
void CliPlayersTest::bilingualAssAsDrawn()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    QFETCH(QString, tracks);
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg (Debian's ffmpeg package, with libass) is not installed, so no player can draw the file");
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const CliRun run = runCli({QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("--bilingual"), tracks,
                               QStringLiteral("-o"), out.path(), QDir(m_drafts).filePath(QStringLiteral("jy830-subdraft-compound"))},
                              out.path());
    QCOMPARE(run.exitCode, 0);

    // The draft's canvas is 1920×1080; at 0.5 s only the first pair and a small title at the top
    // right are shown. The Chinese line (size 15, scale 0.9) is taller than the English one (0.5).
    const int width = 1920;
    const int height = 1080;
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(out.path()); // the file by a bare name: filter arguments have their own escapes
    ffmpeg.start(m_ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                            QStringLiteral("-i"), QStringLiteral("color=c=0x336699:s=%1x%2:d=1").arg(width).arg(height),
                            QStringLiteral("-vf"), QStringLiteral("subtitles=字幕.ass"), QStringLiteral("-ss"),
                            QStringLiteral("0.5"), QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                            QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), QStringLiteral("-")});
    QVERIFY(ffmpeg.waitForFinished(60'000));
    const QByteArray frame = ffmpeg.readAllStandardOutput();
    QVERIFY2(frame.size() == width * height * 3, ffmpeg.readAllStandardError().constData());

    // Pixels in the draft's text colour (text_color #171616), in the lower half of the frame.
    const auto isText = [&](int x, int y) {
        const auto *pixel = reinterpret_cast<const uchar *>(frame.constData()) + (size_t(y) * width + x) * 3;
        return std::abs(pixel[0] - 0x17) + std::abs(pixel[1] - 0x16) + std::abs(pixel[2] - 0x16) <= 24;
    };
    QVector<int> rows;
    int left = width;
    int right = -1;
    for (int y = height / 2; y < height; ++y) {
        bool any = false;
        for (int x = 0; x < width; ++x) {
            if (isText(x, y)) {
                any = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (any)
            rows.append(y);
    }
    QVERIFY2(rows.size() > 40, "no text drawn in the draft's colour");
    // Two bands of rows: the two lines.
    int split = -1;
    for (int i = 1; i < rows.size(); ++i) {
        if (rows[i] - rows[i - 1] > 2) {
            QVERIFY2(split < 0, "more than two lines drawn");
            split = i;
        }
    }
    QVERIFY2(split > 0, "the two lines touch or only one is drawn");
    const int upperHeight = rows[split - 1] - rows.first();
    const int lowerHeight = rows.last() - rows[split];
    QVERIFY2(upperHeight > lowerHeight, "the Chinese line is not above the English one");

    // Each line at its track's clip.transform y, in pixels from the top: 1080 / 2 × (1 + 0.7546…)
    // and 1080 / 2 × (1 + 0.8629…); x 0 is the middle. Within 2 % of the canvas.
    const double chinese = (rows.first() + rows[split - 1]) / 2.0;
    const double english = (rows[split] + rows.last()) / 2.0;
    QVERIFY2(std::abs(chinese - 947.5) <= height * 0.02, qPrintable(QString::number(chinese)));
    QVERIFY2(std::abs(english - 1006) <= height * 0.02, qPrintable(QString::number(english)));
    QVERIFY2(std::abs((left + right) / 2.0 - width / 2.0) <= width * 0.02, qPrintable(QString::number((left + right) / 2.0)));
}

QTEST_GUILESS_MAIN(CliPlayersTest)
#include "tst_cli_players.moc"
