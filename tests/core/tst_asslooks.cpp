// 字幕.ass as the editor shows a draft: small drafts read by their links with their looks, and
// the lines of the ASS file that say how each text looks and where it is.

#include "assfile.h"
#include "jsontext.h"
#include "linkreader.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

namespace {

// A text material: `members` (JSON members, comma-separated) and the content, a JSON text.
QByteArray textMaterial(const QByteArray &id, const QByteArray &content, const QByteArray &members = QByteArray())
{
    return R"({"id":")" + id + R"(","type":"text","content":)" + jsonString(content)
        + (members.isEmpty() ? QByteArray() : "," + members) + "}";
}

// JSON content of one text in one style (`style`: JSON members of it, comma-separated).
QByteArray styledContent(const QByteArray &text, const QByteArray &style = QByteArray())
{
    const int length = QString::fromUtf8(text).size();
    return R"({"text":)" + jsonString(text) + R"(,"styles":[{"range":[0,)" + QByteArray::number(length) + "]"
        + (style.isEmpty() ? QByteArray() : "," + style) + "}]}";
}

// A segment showing the material `id` from `start` for `duration` (JSON numbers), with `members`
// of its own (its clip, its keyframes).
QByteArray textSegment(const QByteArray &id, const QByteArray &start = "0", const QByteArray &duration = "2000000",
                       const QByteArray &members = QByteArray())
{
    return R"({"material_id":")" + id + R"(","target_timerange":{"start":)" + start + R"(,"duration":)" + duration
        + "}" + (members.isEmpty() ? QByteArray() : "," + members) + "}";
}

QByteArray clipAt(const QByteArray &x, const QByteArray &y, const QByteArray &scale = "1")
{
    return R"("clip":{"transform":{"x":)" + x + R"(,"y":)" + y + R"(},"scale":{"x":)" + scale + R"(,"y":)" + scale
        + "}}";
}

// A draft: a video track, then one text track per entry of `tracks`, and the text materials.
QByteArray draftWithTexts(const QList<QList<QByteArray>> &tracks, const QList<QByteArray> &texts,
                          const QByteArray &more = QByteArray())
{
    QList<QByteArray> shown{kVideoTrack};
    for (const QList<QByteArray> &segments : tracks)
        shown.append(trackJson("text", segments));
    return R"({"materials":{"texts":[)" + texts.join(',') + "]" + more + R"(},"tracks":[)" + shown.join(',') + "]}";
}

// 字幕.ass of `draft` read by its links with its looks, on `canvas`.
QString assOf(const QByteArray &draft, QSize canvas)
{
    LinkReading reading;
    reading.looks = true;
    Subtitles subtitles = read_by_links(JsonText::of(std::string_view(draft.constData(), size_t(draft.size()))), reading);
    subtitles.canvas = canvas;
    return QString::fromUtf8(ass_file(subtitles));
}

} // namespace

class AssLooksTest : public QObject
{
    Q_OBJECT

private slots:
    void assRows_data();
    void assRows();
};

void AssLooksTest::assRows_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QStringList>("lines"); // lines the file holds, whole

    const QSize landscape(1920, 1080);

    // Point 4: no number a canvas cannot show reaches the file.
    QTest::newRow("absurd numbers clamped")
        << draftWithTexts({{textSegment("a", "0", "2000000", clipAt("1e300", "-1e300", "1e300"))}},
                          {textMaterial("a", "大",
                                        R"("font_size":1e308,"border_color":"#000000","border_width":1e308,)"
                                        R"("has_shadow":true,"shadow_distance":1e308,"shadow_angle":1e308)")})
        << landscape
        << QStringList{QStringLiteral("Style: 轨道2,Microsoft YaHei,1920,&H00FFFFFF,&H00FFFFFF,&H00000000,&H19000000,"
                                      "0,0,0,0,100,100,0,0,1,1920,1000,5,0,0,0,1"),
                       QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,"
                                      "{\\an5\\pos(3840,2160)\\xshad438.37\\yshad898.79}大")};
}

void AssLooksTest::assRows()
{
    QFETCH(QByteArray, draft);
    QFETCH(QSize, canvas);
    QFETCH(QStringList, lines);
    const QString file = assOf(draft, canvas);
    const QStringList written = file.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(written.contains(line), qPrintable(QStringLiteral("no line\n%1\nin\n%2").arg(line, file)));
    static const QRegularExpression notANumber(QStringLiteral("\\b(inf|nan)\\b"), QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!file.contains(notANumber), qPrintable(file));
}

QTEST_GUILESS_MAIN(AssLooksTest)
#include "tst_asslooks.moc"
