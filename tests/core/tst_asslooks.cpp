// 字幕.ass as the editor shows a draft: small drafts read by their links with their looks, and
// the lines of the ASS file that say how each text looks and where it is.

#include "assfile.h"
#include "asslook.h"
#include "jsontext.h"
#include "linkreader.h"
#include "subtitleedits.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>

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
    return R"({"material_id":")" + id + R"(","target_timerange":{"start":)" + start + R"(,"duration":)" + duration + "}"
        + (members.isEmpty() ? QByteArray() : "," + members) + "}";
}

QByteArray clipAt(const QByteArray &x, const QByteArray &y, const QByteArray &scale = "1")
{
    return R"("clip":{"transform":{"x":)" + x + R"(,"y":)" + y + R"(},"scale":{"x":)" + scale + R"(,"y":)" + scale
        + "}}";
}

// A segment's `common_keyframes` member: for each of `properties` ("KFTypePositionX" and the like)
// its keyframes, time (microseconds from the segment's start) and value.
QByteArray keyframes(const QList<std::pair<QByteArray, QList<std::pair<qint64, double>>>> &properties)
{
    QList<QByteArray> entries;
    for (const auto &[type, keys] : properties) {
        QList<QByteArray> list;
        for (const auto &[time, value] : keys)
            list.append(R"({"curveType":"Line","time_offset":)" + QByteArray::number(time) + R"(,"values":[)"
                        + QByteArray::number(value) + "]}");
        entries.append(R"({"property_type":")" + type + R"(","keyframe_list":[)" + list.join(',') + "]}");
    }
    return R"("common_keyframes":[)" + entries.join(',') + "]";
}

// A draft: a video track, then one text track per entry of `tracks`, and the text materials.
QByteArray draftWithTexts(const QList<QList<QByteArray>> &tracks, const QList<QByteArray> &texts,
                          const QByteArray &more = QByteArray())
{
    QList<QByteArray> shown {kVideoTrack};
    for (const QList<QByteArray> &segments : tracks)
        shown.append(trackJson("text", segments));
    return R"({"materials":{"texts":[)" + texts.join(',') + "]" + more + R"(},"tracks":[)" + shown.join(',') + "]}";
}

// A draft whose first track shows the compound clip holding `inner` from 0 s to 2 s, the
// segment's `clip` as given.
QByteArray clipDraft(const QByteArray &inner, const QByteArray &clip, const QByteArray &id = "C")
{
    return R"({"materials":{"texts":[],"drafts":[{"id":")" + id + R"(","type":"combination","draft":)" + inner
        + R"(}]},"tracks":[{"type":"video","segments":[)" + textSegment(id, "0", "2000000", clip) + "]}]}";
}

// 字幕.ass of `draft` read by its links with its looks, on `canvas`; the tracks numbered in
// `bilingual`, if any, made bilingual cues.
QString assOf(const QByteArray &draft, QSize canvas, const QStringList &bilingual)
{
    LinkReading reading;
    reading.looks = true;
    Subtitles subtitles
        = read_by_links(JsonText::of(std::string_view(draft.constData(), size_t(draft.size()))), reading);
    subtitles.canvas = canvas;
    if (bilingual.size() == 2)
        pair_bilingual(subtitles, track_index(subtitles, bilingual[0]), track_index(subtitles, bilingual[1]));
    return QString::fromUtf8(ass_file(subtitles));
}

} // namespace

class AssLooksTest : public QObject
{
    Q_OBJECT

private slots:
    void assRows_data();
    void assRows();
    void numbers_data();
    void numbers();
    void manyCues();
};

void AssLooksTest::assRows_data()
{
    QTest::addColumn<QByteArray>("draft");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QStringList>("lines"); // lines the file holds; "…" stands for any text
    QTest::addColumn<QStringList>("bilingual"); // the tracks of bilingual cues, if any

    const QSize landscape(1920, 1080);

    // Point 4: no number a canvas cannot show reaches the file.
    QTest::newRow("absurd numbers clamped")
        << draftWithTexts({{textSegment("a", "0", "2000000", clipAt("1e300", "-1e300", "1e300"))}},
                          {textMaterial("a", "大",
                                        R"("font_size":1e308,"border_color":"#000000","border_width":1e308,)"
                                        R"("has_shadow":true,"shadow_distance":1e308,"shadow_angle":1e308)")})
        << landscape
        << QStringList {QStringLiteral("Style: 轨道2,Microsoft YaHei,1920,&H00FFFFFF,&H00FFFFFF,&H00000000,&H19000000,"
                                       "0,0,0,0,100,100,0,0,1,1920,1000,5,0,0,0,1"),
                        QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,"
                                       "{\\an5\\pos(3840,2160)\\xshad438.37\\yshad898.79}大")}
        << QStringList();

    // Keyframes a hundred days either way of the segment, at the farthest place a text may be: it
    // is half-way between them, at the centre, for the whole of its two seconds.
    QTest::newRow("absurd keyframes clamped")
        << draftWithTexts({{textSegment("a", "0", "2000000",
                                        R"("common_keyframes":[{"property_type":"KFTypePositionX","keyframe_list":[)"
                                        R"({"time_offset":-1e300,"values":[1e300]},{"time_offset":1e300,"values":[-1e300]},)"
                                        R"({"time_offset":"soon","values":[0]},{"time_offset":5,"values":[]}]}])")}},
                          {textMaterial("a", "大")})
        << landscape
        << QStringList{QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)}大")}
        << QStringList();

    // Point 3: a family only from a name that reads as one.
    const auto fontRow = [&](const char *name, const QByteArray &members, const QString &family) {
        QTest::newRow(name) << draftWithTexts({{textSegment("a")}}, {textMaterial("a", "字", members)}) << landscape
                            << QStringList {QStringLiteral("Style: 轨道2,%1,…").arg(family)} << QStringList();
    };
    const QByteArray hashed = R"("font_path":"/Users/a/Library/Fonts/75f24c1d9f6930d570b3b7c10a6cedc1.ttf")";
    fontRow("hashed file name", hashed + R"(,"font_title":"none","fonts":[])", QStringLiteral("Microsoft YaHei"));
    fontRow("hashed file name, the material's title", hashed + R"(,"font_title":"新青年体")",
            QStringLiteral("新青年体"));
    fontRow(
        "hashed file name, the resource's title",
        hashed
            + R"(,"font_title":"none","fonts":[{"path":"/Users/a/Library/Fonts/75f24c1d9f6930d570b3b7c10a6cedc1.ttf","title":"山雁体"}])",
        QStringLiteral("山雁体"));
    fontRow("an id for a name", R"("font_path":"C:/Fonts/4EC50BA9-3A82-4346-8EE1-43A50B38C825.otf")",
            QStringLiteral("Microsoft YaHei"));
    fontRow("a name without letters", R"("font_path":"C:/Fonts/7068531367386026526.ttf")",
            QStringLiteral("Microsoft YaHei"));
    fontRow("a file name that reads as a family, without its style word",
            R"("font_path":"C:/Fonts/KFGQPC Uthman Taha Naskh Regular.ttf","font_title":"Uthman")",
            QStringLiteral("KFGQPC Uthman Taha Naskh"));
    fontRow("the editor's system font, Windows separators",
            R"("font_path":"C:\\CapCut\\Resources\\Font\\SystemFont\\en.ttf","font_title":"none")",
            QStringLiteral("Microsoft YaHei"));

    // Point 1: lines wrap at the editor's box, line_max_width of the canvas's width (0.82 when the
    // draft has none): players wrap at spaces within the margins; CJK text, which has none, gets
    // its breaks in the file. A size-15 letter is 150 px wide, the box 1920 − 2 × 480 px.
    const auto wrapRow = [&](const char *name, const QByteArray &text, const QByteArray &members, const QString &event,
                             const QString &margins) {
        QTest::newRow(name) << draftWithTexts({{textSegment("a")}}, {textMaterial("a", text, members)}) << landscape
                            << QStringList{QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)}")
                                               + event,
                                           QStringLiteral("Style: 轨道2,…,5,%1,0,1").arg(margins)}
                            << QStringList();
    };
    wrapRow("CJK wrapped at the box", "一二三四五六七八九十甲乙丙丁", R"("line_max_width":0.5)",
            QStringLiteral("一二三四五六\\N七八九十甲乙\\N丙丁"), QStringLiteral("480,480"));
    wrapRow("punctuation never starts a line", "一二三四五六，七", R"("line_max_width":0.5)",
            QStringLiteral("一二三四五\\N六，七"), QStringLiteral("480,480"));
    wrapRow("the editor's own breaks kept", "一二三四\n五六七八九十甲", R"("line_max_width":0.5)",
            QStringLiteral("一二三四\\N五六七八九十\\N甲"), QStringLiteral("480,480"));
    wrapRow("a break after a space takes its place", "一二三四五六 七八", R"("line_max_width":0.5)",
            QStringLiteral("一二三四五六\\N七八"), QStringLiteral("480,480"));
    wrapRow("Latin text left to the players' wrapping", "BÂY GIỜ MỚI LÀ NĂM RƯỠI SÁNG THÔI NHƯNG MÀ BÂY GIỜ MỚI LÀ",
            R"("line_max_width":0.5)", QStringLiteral("BÂY GIỜ MỚI LÀ NĂM RƯỠI SÁNG THÔI NHƯNG MÀ BÂY GIỜ MỚI LÀ"),
            QStringLiteral("480,480"));
    wrapRow("no line_max_width: the editor's 0.82", "短", QByteArray(), QStringLiteral("短"), QStringLiteral("172,172"));
    // Scaled, the box holds as many letters: the editor scales the wrapped text.
    QTest::newRow("the box scaled with the text")
        << draftWithTexts({{textSegment("a", "0", "2000000", clipAt("0", "0", "0.5"))}},
                          {textMaterial("a", "一二三四五六七八九十甲乙丙丁", R"("line_max_width":0.5)")})
        << landscape
        << QStringList{QStringLiteral("Style: 轨道2,…,5,720,720,0,1"),
                       QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)}"
                                      "一二三四五六\\N七八九十甲乙\\N丙丁")}
        << QStringList();

    // Point 2: a compound clip shows its canvas scaled and moved, and its texts with it.
    const QByteArray inner
        = draftWithTexts({{textSegment("a"), textSegment("b", "1000000", "500000", clipAt("0.2", "-0.4", "0.8"))}},
                         {textMaterial("a", "中"), textMaterial("b", "偏")});
    QTest::newRow("compound clip's place and scale")
        << clipDraft(inner, clipAt("0.5", "0.5", "0.5")) << landscape
        << QStringList {QStringLiteral("Style: 轨道1.2,Microsoft YaHei,75,…"),
                        QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道1.2,,0,0,0,,{\\an5\\pos(1440,270)}中"),
                        QStringLiteral("Style: 轨道1.2 样式2,Microsoft YaHei,60,…"),
                        QStringLiteral(
                            "Dialogue: 0,0:00:01.00,0:00:01.50,轨道1.2 样式2,,0,0,0,,{\\an5\\pos(1536,378)}偏")}
        << QStringList();
    QTest::newRow("compound clips nested")
        << clipDraft(clipDraft(inner, clipAt("0.5", "0.5", "0.5")), clipAt("-0.5", "0", "0.5"), "D") << landscape
        << QStringList {QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道1.1.2,,0,0,0,,{\\an5\\pos(720,405)}中")}
        << QStringList();

    // Point 7: a bilingual pair keeps each line at its track's place; lines at one place stack.
    const auto pairRow = [&](const char *name, const QByteArray &secondY, const QStringList &events) {
        QTest::newRow(name) << draftWithTexts({{textSegment("zh", "0", "2000000", clipAt("0", "-0.75"))},
                                               {textSegment("en", "0", "2000000", clipAt("0", secondY))}},
                                              {textMaterial("zh", "你好"), textMaterial("en", "Hello")})
                            << landscape << events << QStringList {QStringLiteral("2"), QStringLiteral("3")};
    };
    pairRow("bilingual lines at their own places", "0.1",
            {QStringLiteral("Dialogue: 1,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,945)}你好"),
             QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道3,,0,0,0,,{\\an5\\pos(960,486)}Hello")});
    pairRow("bilingual lines at one place stacked", "-0.75",
            {QStringLiteral("Dialogue: 1,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an2\\pos(960,945)}你好"),
             QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道3,,0,0,0,,{\\an8\\pos(960,945)}Hello")});

    // Point 5: the content's styles are the rich text the editor draws; the material's members
    // count only where the content says nothing. A size is 10 px a unit on a 1920-wide canvas.
    const QByteArray oldMaterial = R"("font_size":15,"text_color":"#ffffff","border_color":"#ff0000","border_width":0.1)";
    QTest::newRow("the content's look over the material's")
        << draftWithTexts({{textSegment("a")}},
                          {textMaterial("a",
                                        styledContent("字", R"("size":5,"fill":{"content":{"solid":{"color":[1,0.870588,0]}}},)"
                                                            R"("strokes":[{"content":{"solid":{"color":[0,0,0]}},"width":0.06}])"),
                                        oldMaterial)})
        << landscape
        << QStringList{QStringLiteral("Style: 轨道2,Microsoft YaHei,50,&H0000DEFF,&H0000DEFF,&H00000000,&HFF000000,"
                                      "0,0,0,0,100,100,0,0,1,3,0,5,172,172,0,1")}
        << QStringList();
    QTest::newRow("the material's look where the content says nothing")
        << draftWithTexts({{textSegment("a")}}, {textMaterial("a", styledContent("字", R"("size":5)"), oldMaterial)})
        << landscape
        << QStringList{QStringLiteral("Style: 轨道2,Microsoft YaHei,50,&H00FFFFFF,&H00FFFFFF,&H000000FF,&HFF000000,"
                                      "0,0,0,0,100,100,0,0,1,5,0,5,172,172,0,1")}
        << QStringList();
    QTest::newRow("no strokes in the content: no outline")
        << draftWithTexts({{textSegment("a")}}, {textMaterial("a", styledContent("字", R"("strokes":[])"), oldMaterial)})
        << landscape << QStringList{QStringLiteral("Style: 轨道2,Microsoft YaHei,150,&H00FFFFFF,&H00FFFFFF,&HFF0000FF,…")}
        << QStringList();
    QTest::newRow("shadow, bold and font from the content")
        << draftWithTexts(
               {{textSegment("a")}},
               {textMaterial("a",
                             styledContent("字", R"("size":12,"bold":true,"font":{"path":"C:/Fonts/得意黑.ttf"},)"
                                                 R"("shadows":[{"angle":-45,"content":{"solid":{"color":[0,0,0]}},"distance":8,"alpha":0.8}])"))})
        << landscape
        << QStringList{QStringLiteral("Style: 轨道2,得意黑,120,&H00FFFFFF,&H00FFFFFF,&HFF000000,&H33000000,"
                                      "-1,0,0,0,100,100,0,0,1,0,8,5,172,172,0,1"),
                       QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)\\xshad5.66\\yshad5.66}字")}
        << QStringList();
    const QByteArray white = R"("size":12,"fill":{"content":{"solid":{"color":[1,1,1]}}})";
    const QByteArray yellow = R"("size":20,"fill":{"content":{"solid":{"color":[1,0.870588,0]}}})";
    const QByteArray shadow = R"(,"shadows":[{"angle":-45,"content":{"solid":{"color":[0,0,0]}},"distance":8}])";
    QTest::newRow("a yellow word in a white line")
        << draftWithTexts({{textSegment("a")}},
                          {textMaterial("a", R"({"text":"白白黄黄白白","styles":[{"range":[0,2],)" + white + shadow
                                                 + R"(},{"range":[2,4],)" + yellow + shadow + R"(},{"range":[4,6],)"
                                                 + white + shadow + "}]}")})
        << landscape
        << QStringList{QStringLiteral("Style: 轨道2,Microsoft YaHei,120,&H00FFFFFF,…"),
                       QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)\\xshad5.66\\yshad5.66}"
                                      "白白{\\fs200\\c&H00DEFF&}黄黄{\\r\\xshad5.66\\yshad5.66}白白")}
        << QStringList();
    QTest::newRow("stretches that look alike are one")
        << draftWithTexts({{textSegment("a")}},
                          {textMaterial("a", R"({"text":"白黄黄黄","styles":[{"range":[0,1],)" + white
                                                 + R"(},{"range":[1,2],)" + yellow + R"(},{"range":[2,4],)" + yellow + "}]}")})
        << landscape
        << QStringList{QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)}"
                                      "白{\\fs200\\c&H00DEFF&}黄黄黄")}
        << QStringList();

    // Point 6: position keyframes move a text: one \move between two keyframes, an event from each
    // keyframe to the next where there are more, times from the event's start in milliseconds.
    const auto moveRow = [&](const char *name, const QByteArray &keys, const QStringList &events) {
        QTest::newRow(name) << draftWithTexts({{textSegment("a", "1000000", "2000000", clipAt("0", "0") + "," + keys)}},
                                              {textMaterial("a", "动")})
                            << landscape << events << QStringList();
    };
    const QByteArray x = "KFTypePositionX";
    const QByteArray y = "KFTypePositionY";
    moveRow("two keyframes: one \\move", keyframes({{x, {{500000, 0}, {1500000, 0.5}}}}),
            {QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,轨道2,,0,0,0,,{\\an5\\move(960,540,1440,540,500,1500)}动")});
    moveRow("more keyframes: an event from each to the next",
            keyframes({{x, {{0, 0}, {1000000, 0.5}, {1500000, -0.5}}}, {y, {{0, 0}, {1500000, 0.5}}}}),
            {QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\move(960,540,1440,360,0,1000)}动"),
             QStringLiteral("Dialogue: 0,0:00:02.00,0:00:03.00,轨道2,,0,0,0,,{\\an5\\move(1440,360,480,270,0,500)}动")});
    moveRow("two keyframes at one time: a jump", keyframes({{y, {{1000000, 0}, {1000000, 0.5}}}}),
            {QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,轨道2,,0,0,0,,{\\an5\\move(960,540,960,270,1000,1000)}动")});
    moveRow("a jump among more keyframes",
            keyframes({{x, {{500000, 0}, {1500000, 0.5}}}, {y, {{1000000, 0}, {1000000, 0.5}}}}),
            {QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\move(960,540,1200,540,500,1000)}动"),
             QStringLiteral("Dialogue: 0,0:00:02.00,0:00:03.00,轨道2,,0,0,0,,{\\an5\\move(1200,270,1440,270,0,500)}动")});
    moveRow("one keyframe: its place", keyframes({{x, {{0, 0.5}}}}),
            {QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,轨道2,,0,0,0,,{\\an5\\pos(1440,540)}动")});
    moveRow("keyframes past the subtitle's end", keyframes({{x, {{1000000, 0}, {4000000, 0.5}}}}),
            {QStringLiteral("Dialogue: 0,0:00:01.00,0:00:03.00,轨道2,,0,0,0,,{\\an5\\move(960,540,1120,540,1000,2000)}动")});
    const QByteArray movingInner = draftWithTexts(
        {{textSegment("m", "0", "4000000", keyframes({{x, {{1500000, 0}, {2500000, 0.5}}}}))}}, {textMaterial("m", "内")});
    QTest::newRow("keyframes in a compound clip shown faster")
        << clipDraft(movingInner, clipAt("0.5", "0.5", "0.5") + R"(,"speed":2)") << landscape
        << QStringList{QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道1.2,,0,0,0,,{\\an5\\move(1440,270,1680,270,750,1250)}内")}
        << QStringList();
    QTest::newRow("keyframes in a compound clip whose start is cut")
        << clipDraft(movingInner, R"("source_timerange":{"start":1000000,"duration":2000000})") << landscape
        << QStringList{QStringLiteral("Dialogue: 0,0:00:00.00,0:00:02.00,轨道1.2,,0,0,0,,{\\an5\\move(960,540,1440,540,500,1500)}内")}
        << QStringList();

    // Point 8: a line's leading spaces shift it in the editor; libass drops plain ones.
    QTest::newRow("leading spaces") << draftWithTexts({{textSegment("a")}},
                                                      {textMaterial("a", styledContent("  高情商\n     爱的 储蓄罐 "))})
                                    << landscape
                                    << QStringList {QStringLiteral(
                                           "Dialogue: 0,0:00:00.00,0:00:02.00,轨道2,,0,0,0,,{\\an5\\pos(960,540)}"
                                           "\\h\\h高情商\\N\\h\\h\\h\\h\\h爱的 储蓄罐 ")}
                                    << QStringList();
}

void AssLooksTest::assRows()
{
    QFETCH(QByteArray, draft);
    QFETCH(QSize, canvas);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, bilingual);
    const QString file = assOf(draft, canvas, bilingual);
    const QStringList written = file.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int gap = line.indexOf(QChar(0x2026));
        const bool found = std::any_of(written.begin(), written.end(), [&](const QString &each) {
            return gap < 0
                ? each == line
                : each.size() >= line.size() - 1 && each.startsWith(line.left(gap)) && each.endsWith(line.mid(gap + 1));
        });
        QVERIFY2(found, qPrintable(QStringLiteral("no line\n%1\nin\n%2").arg(line, file)));
    }
    static const QRegularExpression notANumber(QStringLiteral("\\b(inf|nan)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!file.contains(notANumber), qPrintable(file));
}

// Numbers in 字幕.ass: at most two decimals without trailing zeros, rounded as the files have
// always been (an exact tie away from zero), no "-0", no inf or nan.
void AssLooksTest::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("written");
    const auto row = [](const char *name, double value, const char *written) {
        QTest::newRow(name) << value << QString::fromLatin1(written);
    };
    row("whole", 960, "960");
    row("one decimal", 2.5, "2.5");
    row("two decimals", 12345.678, "12345.68");
    row("tie .125 away from zero", 0.125, "0.13");
    row("tie .375", 0.375, "0.38");
    row("tie .625 negative", -1562.625, "-1562.63");
    row("tie .875", 7.875, "7.88");
    row("just under a tie", 0.004999, "0");
    row("0.005 lies above its tie", 0.005, "0.01");
    row("negative zero", -0.004, "0");
    row("large", 123456789012.345, "123456789012.35");
    row("beyond the fast digits", 1e15 + 0.5, "1000000000000000.5");
    row("not a number", std::nan(""), "0");
    row("infinite", HUGE_VAL, "0");
}

void AssLooksTest::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, written);
    QCOMPARE(ass_number(value), written);
}

// Enough subtitles for their looks to be read, and their events written, on every core and
// joined: every event once, in the subtitles' order, each in its own look's style, the styles
// named in the order the subtitles first use them.
void AssLooksTest::manyCues()
{
    constexpr int kCount = 5'000; // two parts of at least 2,048 on two cores and more
    QList<QByteArray> segments;
    QList<QByteArray> texts;
    for (int i = 0; i < kCount; ++i) {
        const QByteArray id = "T" + QByteArray::number(i);
        segments.append(textSegment(id, QByteArray::number(i * 1'000'000LL), "500000"));
        texts.append(textMaterial(id, QByteArray::number(i), R"("font_size":)" + QByteArray::number(5 + i % 3 * 3)));
    }
    const QStringList lines = assOf(draftWithTexts({segments}, texts), QSize(1920, 1080), {}).split(QLatin1Char('\n'));
    QStringList styles;
    QStringList events;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Style: ")))
            styles.append(line.section(QLatin1Char(','), 0, 0).mid(7));
        else if (line.startsWith(QLatin1String("Dialogue: ")))
            events.append(line);
    }
    QCOMPARE(styles,
             (QStringList {QStringLiteral("轨道2"), QStringLiteral("轨道2 样式2"), QStringLiteral("轨道2 样式3")}));
    QCOMPARE(events.size(), kCount);
    for (int i = 0; i < events.size(); ++i) {
        QCOMPARE(events[i].section(QLatin1Char('}'), -1), QString::number(i));
        QCOMPARE(events[i].section(QLatin1Char(','), 3, 3), styles[i % 3]);
    }
}

QTEST_GUILESS_MAIN(AssLooksTest)
#include "tst_asslooks.moc"
