// The files vellora-cli writes, read back by a real player's demuxers (ffmpeg's, as libass-based
// players and burn-in tools read them), never by our own reader.

#include "testsupport.h"
#include "tst_cli_run.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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
                            QStringLiteral("packet=pts,duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                            file});
    ProbedFile probed;
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        probed.error = QString::fromUtf8(process.readAllStandardError());
        return probed;
    }
    // Subtitle streams are timed in milliseconds; a packet line is "pts,duration[,side data]".
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.size() < 2 || fields[0].isEmpty())
            continue;
        const qint64 start = fields[0].toLongLong();
        probed.cues.append({start, start + fields[1].toLongLong()});
    }
    probed.ok = true;
    return probed;
}

// Our own cues, from the SRT blocks on standard output, as a player keeps them: ffmpeg drops a
// cue that repeats the one before it exactly (times and text), as two text tracks of a real
// draft do.
QVector<CueTime> cuesOf(const QByteArray &srt)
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
        if (!cues.isEmpty() && cues.last() == cue && previousText == time.captured(9))
            continue;
        cues.append(cue);
        previousText = time.captured(9);
    }
    return cues;
}

} // namespace

class CliPlayersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realDraftsAsPlayersRead_data();
    void realDraftsAsPlayersRead();

private:
    QString m_drafts;
    QString m_ffprobe;
};

void CliPlayersTest::initTestCase()
{
    m_drafts = realDraftsFolder();
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    m_ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (m_ffprobe.isEmpty())
        QSKIP("ffprobe (Debian's ffmpeg package) is not installed, so no real player can read the files");
}

void CliPlayersTest::realDraftsAsPlayersRead_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QStringList>("options");

    // Every real draft with subtitles, as the window reads it and as --compat does.
    const QStringList skipped{QStringLiteral("encrypted-draft"), QStringLiteral("jy560-notext"),
                              QStringLiteral("root-jy590-index")};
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
    QFETCH(QString, draft);
    QFETCH(QStringList, options);
    QTemporaryDir out;
    QVERIFY(out.isValid());

    const CliRun run = runCli(options + QStringList{QStringLiteral("--format"), QStringLiteral("srt"),
                                                    QStringLiteral("--format"), QStringLiteral("vtt"),
                                                    QStringLiteral("-o"), out.path(), QDir(m_drafts).filePath(draft)},
                              out.path());
    QCOMPARE(run.exitCode, 0);
    const QVector<CueTime> ours = cuesOf(run.out);
    QVERIFY(!ours.isEmpty());

    for (const QString &file : {QStringLiteral("字幕.srt"), QStringLiteral("字幕.vtt")}) {
        const ProbedFile probed = probe(m_ffprobe, QDir(out.path()).filePath(file));
        QVERIFY2(probed.ok, qPrintable(file + QStringLiteral(": ") + probed.error));
        QCOMPARE(probed.cues.size(), ours.size());
        QCOMPARE(probed.cues.first(), ours.first());
        QCOMPARE(probed.cues.last(), ours.last());
    }
}

QTEST_GUILESS_MAIN(CliPlayersTest)
#include "tst_cli_players.moc"
