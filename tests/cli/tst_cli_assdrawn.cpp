// 字幕.ass as libass draws it (ffmpeg's subtitles filter, as burn-in tools and libass-based players
// draw it), on real drafts: where the texts are and how wide, frame by frame.

#include "clirun.h"
#include "testsupport.h"

#include <QDir>
#include <QPointF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

using namespace testsupport;

namespace {

// 字幕.ass in `folder` drawn by libass (ffmpeg's subtitles filter) over a blank video of
// `width`×`height` pixels, `fps` frames a second for `seconds`: the frames one after the other,
// RGB. libass scales the canvas of the file to the video.
QByteArray drawnFrames(const QString &ffmpegPath, const QString &folder, int width, int height, int fps, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(folder); // the file by a bare name: filter arguments have their own escapes
    ffmpeg.start(ffmpegPath,
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"),
                  QStringLiteral("color=c=0x336699:s=%1x%2:r=%3:d=%4").arg(width).arg(height).arg(fps).arg(seconds),
                  QStringLiteral("-vf"), QStringLiteral("subtitles=字幕.ass"), QStringLiteral("-f"),
                  QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                  QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(120'000))
        return QByteArray();
    return ffmpeg.readAllStandardOutput();
}

// Whether the pixel at `offset` of a frame drawn over 0x336699 shows anything else.
bool isInk(const QByteArray &frames, qsizetype offset)
{
    const auto *pixel = reinterpret_cast<const uchar *>(frames.constData()) + offset;
    return std::abs(pixel[0] - 0x33) + std::abs(pixel[1] - 0x66) + std::abs(pixel[2] - 0x99) > 60;
}

// The times of the SRT blocks on standard output, in milliseconds.
QVector<qint64> cueEnds(const QByteArray &srt)
{
    static const QRegularExpression time(QStringLiteral("--> (\\d+):(\\d\\d):(\\d\\d),(\\d{3})"));
    QVector<qint64> ends;
    auto matches = time.globalMatch(QString::fromUtf8(srt));
    while (matches.hasNext()) {
        const QRegularExpressionMatch end = matches.next();
        ends.append(
            ((end.captured(1).toLongLong() * 60 + end.captured(2).toLongLong()) * 60 + end.captured(3).toLongLong())
                * 1000
            + end.captured(4).toLongLong());
    }
    return ends;
}

} // namespace

class CliAssDrawnTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void longLinesWrapInFrame();
    void keyframedTextMoves_data();
    void keyframedTextMoves();

private:
    QString m_drafts;
    QString m_ffmpeg;
};

void CliAssDrawnTest::initTestCase()
{
    m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg (Debian's ffmpeg package, with libass) is not installed, so no player can draw the file");
    m_drafts = realDraftsFolder();
}

// A portrait draft's long captions ("BÂY GIỜ MỚI LÀ NĂM RƯỠI SÁNG THÔI NHƯNG MÀ", 1080×1920) wrap in
// the editor's box, 0.82 of the width: drawn by libass, every frame of the draft (two a second)
// leaves the outer twentieth of the width on both sides blank, and the lines still fill most of it.
void CliAssDrawnTest::longLinesWrapInFrame()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const CliRun run = runCli({QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("-o"), out.path(),
                               QDir(m_drafts).filePath(QStringLiteral("cc891-timelines-texttemplates"))},
                              out.path());
    QCOMPARE(run.exitCode, 0);
    const QVector<qint64> ends = cueEnds(run.out);
    QVERIFY(ends.size() > 10);

    // A quarter of the canvas each way: libass draws it scaled, and the frames stay small.
    const int width = 270;
    const int height = 480;
    const QByteArray frames = drawnFrames(m_ffmpeg, out.path(), width, height, 2, ends.last() / 1000.0 + 1);
    const qsizetype frameSize = qsizetype(width) * height * 3;
    QVERIFY2(frames.size() >= frameSize * 100, "ffmpeg drew too few frames");
    const int edge = width / 20;
    int widest = 0;
    for (qsizetype frame = 0; frame + frameSize <= frames.size(); frame += frameSize) {
        int left = width;
        int right = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (isInk(frames, frame + (qsizetype(y) * width + x) * 3)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY2(right < 0 || (left >= edge && right < width - edge),
                 qPrintable(QStringLiteral("frame %1 (%2 s) has ink from column %3 to %4 of %5")
                                .arg(frame / frameSize)
                                .arg(double(frame / frameSize) / 2)
                                .arg(left)
                                .arg(right)
                                .arg(width)));
        widest = std::max(widest, right - left);
    }
    QVERIFY2(widest > width / 2, "no line fills half the width: the captions were not drawn");
}

void CliAssDrawnTest::keyframedTextMoves_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QPointF>("place"); // in pixels of the 1920×1080 canvas

    // The label "🟧 计划失控" of track 1.10 of the compound clip, shown from 3.97 s: its keyframes
    // (at 2.01 s and 2.26 s of the segment) take it from (−0.469, 0.463) down to y 0.241, then
    // right to x 0.380.
    QTest::newRow("before its keyframes") << 4.5 << QPointF(510, 290);
    QTest::newRow("after them") << 6.3 << QPointF(1325, 410);
}

// A text that the draft's position keyframes move, drawn by libass on two frames: each time at
// the place its keyframes give, the ink of its black letters centred there.
void CliAssDrawnTest::keyframedTextMoves()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    QFETCH(double, seconds);
    QFETCH(QPointF, place);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const CliRun run = runCli({QStringLiteral("--format"), QStringLiteral("ass"), QStringLiteral("-o"), out.path(),
                               QDir(m_drafts).filePath(QStringLiteral("jy830-subdraft-compound"))},
                              out.path());
    QCOMPARE(run.exitCode, 0);

    const int width = 1920;
    const int height = 1080;
    QProcess ffmpeg;
    ffmpeg.setWorkingDirectory(out.path());
    ffmpeg.start(m_ffmpeg,
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("color=c=0x336699:s=%1x%2:d=10").arg(width).arg(height),
                  QStringLiteral("-vf"), QStringLiteral("subtitles=字幕.ass"), QStringLiteral("-ss"),
                  QString::number(seconds), QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                  QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
                  QStringLiteral("-")});
    QVERIFY(ffmpeg.waitForFinished(60'000));
    const QByteArray frame = ffmpeg.readAllStandardOutput();
    QVERIFY2(frame.size() == width * height * 3, ffmpeg.readAllStandardError().constData());

    // Black letters in the band of the labels, left of the small black title at the top right and
    // above the captions at the bottom.
    double sumX = 0;
    double sumY = 0;
    int count = 0;
    for (int y = 230; y < 500; ++y) {
        for (int x = 0; x < 1450; ++x) {
            const auto *pixel = reinterpret_cast<const uchar *>(frame.constData()) + (qsizetype(y) * width + x) * 3;
            if (pixel[0] + pixel[1] + pixel[2] < 80) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    QVERIFY2(count > 200, "the label is not drawn");
    const QPointF centre(sumX / count, sumY / count);
    QVERIFY2(std::abs(centre.x() - place.x()) <= 40 && std::abs(centre.y() - place.y()) <= 20,
             qPrintable(QStringLiteral("the label's ink is centred at (%1, %2)").arg(centre.x()).arg(centre.y())));
}

QTEST_GUILESS_MAIN(CliAssDrawnTest)
#include "tst_cli_assdrawn.moc"
