#include "jsontext.h"
#include "linkreader.h"
#include "subtitleexport.h"
#include "testsupport.h"
#include "wordtiming.h"

#include <QDir>
#include <QTest>

#include <map>

using namespace testsupport;

// Each word of a line timed for a viewer: as spoken where the draft's words can be matched to
// the text, else spread over the cue. The expectations were worked out by hand from the drafts'
// JSON (ms × 1000, moved and squeezed into the cue as the rule says), apart from this program.
namespace {

struct Timed
{
    const char *text; // UTF-8
    qint64 start = 0;
    qint64 end = 0;
};
using TimedWords = QVector<Timed>;

std::vector<SpokenWord> spokenWords(const TimedWords &words)
{
    std::vector<SpokenWord> spoken;
    for (const Timed &word : words)
        spoken.push_back({QString::fromUtf8(word.text), {word.start, word.end}});
    return spoken;
}

// The words as "text start end" lines, so that a failure shows the whole line.
QString described(const std::vector<SpokenWord> &words)
{
    QStringList lines;
    for (const SpokenWord &word : words)
        lines.append(QStringLiteral("\"%1\" %2 %3").arg(word.text).arg(word.time.start).arg(word.time.end));
    return lines.join(QLatin1Char('\n'));
}

QString described(const CueLine &line)
{
    std::vector<SpokenWord> words;
    for (const CueWord &word : line.words)
        words.push_back({line.textOf(word).toString(), word.time});
    return described(words);
}

// A draft of one speech caption from 2 s to 3 s whose material keeps `words` as given.
std::string captionWithWords(const QByteArray &words)
{
    return draftOf({trackJson("text", {segmentJson("A", "2000000")})},
                   {QByteArray("{\"id\":\"A\",\"type\":\"subtitle\",\"content\":") + jsonString(R"({"text":"a b"})")
                    + ",\"words\":" + words + "}"})
        .toStdString();
}

} // namespace

Q_DECLARE_METATYPE(TimedWords)

class WordTimingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void timedWords_data();
    void timedWords();
    void spokenWordsRead_data();
    void spokenWordsRead();
    void sharedListCopiedWithinBound();
    void manyCues();
    void everyRealCaptionInsideItsCue();

private:
    const Subtitles &realDraft(const QString &name);

    QString m_drafts;
    std::map<QString, Subtitles> m_read;
};

void WordTimingTest::initTestCase()
{
    m_drafts = realDraftsFolder();
}

const Subtitles &WordTimingTest::realDraft(const QString &name)
{
    auto read = m_read.find(name);
    if (read == m_read.end())
        read = m_read.emplace(name, read_subtitles_by_links(QDir(m_drafts).filePath(name), true)).first;
    return read->second;
}

void WordTimingTest::timedWords_data()
{
    QTest::addColumn<QString>("draft"); // empty: the cue is made here, from the columns below
    QTest::addColumn<qint64>("cueStart");
    QTest::addColumn<qint64>("cueEnd");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TimedWords>("spoken");
    QTest::addColumn<bool>("spread"); // the cue's time spread by length, no speech followed
    QTest::addColumn<TimedWords>("words");

    // Times relative to the cue; upper-case text, lower-case words with " " entries between.
    QTest::newRow("cc891 cue 4, as spoken")
        << QStringLiteral("cc891-timelines-texttemplates") << qint64(7500000) << qint64(8700000)
        << QStringLiteral("CHỈ 200M LÀ ĐẾN TRƯỜNG") << TimedWords() << false
        << TimedWords{{"CHỈ ", 7500000, 7660000}, {"200M ", 7660000, 8100000}, {"LÀ ", 8140000, 8260000},
                      {"ĐẾN ", 8260000, 8420000}, {"TRƯỜNG", 8500000, 8700000}};
    // The sentence's 23 words run on to 2680 ms; those of this half end at 680 ms, inside.
    QTest::newRow("cc891 cue 5, the first half of a shared list")
        << QStringLiteral("cc891-timelines-texttemplates") << qint64(8833333) << qint64(9766666)
        << QStringLiteral("PHÒNG Ở NGÕ ") << TimedWords() << false
        << TimedWords{{"PHÒNG ", 8833333, 9033333}, {"Ở ", 9193333, 9233333}, {"NGÕ ", 9393333, 9513333}};
    // "mọi người nhá" end at 1747 ms of a 1666.667 ms cue: squeezed by 1666667/1747000 from the
    // cue's start. "282/64", spoken "2 8 2 trên 6 tư", takes the cue's start up to "MỌI".
    QTest::newRow("cc891 cue 6, a number spoken in words, squeezed")
        << QStringLiteral("cc891-timelines-texttemplates") << qint64(9766666) << qint64(11433333)
        << QStringLiteral("282/64 MỌI NGƯỜI NHÁ") << TimedWords() << false
        << TimedWords{{"282/64 ", 9766666, 10899083}, {"MỌI ", 10899083, 11051726}, {"NGƯỜI ", 11051726, 11166208},
                      {"NHÁ", 11242529, 11433333}};
    // "Đại Kim" is one spoken word for two shown ones, which share its 400 ms by their letters.
    QTest::newRow("cc891 cue 7, one spoken word for two shown")
        << QStringLiteral("cc891-timelines-texttemplates") << qint64(13466666) << qint64(16833333)
        << QStringLiteral("ĐẰNG NÀY LÀ NGAY SÁT KHU BIỆT THỰ ĐẠI KIM RỒI") << TimedWords() << false
        << TimedWords{{"ĐẰNG ", 13466666, 13706666}, {"NÀY ", 13746666, 13946666}, {"LÀ ", 13946666, 14146666},
                      {"NGAY ", 14466666, 14666666}, {"SÁT ", 14946666, 15146666}, {"KHU ", 15386666, 15586666},
                      {"BIỆT ", 15626666, 15786666}, {"THỰ ", 15826666, 16026666}, {"ĐẠI ", 16106666, 16306666},
                      {"KIM ", 16306666, 16506666}, {"RỒI", 16626666, 16826666}};
    // Times in the recording (336060 ms on): moved so that "young" starts with the cue.
    QTest::newRow("cc380 cue 1, recording times moved to the cue")
        << QStringLiteral("cc380-autocaptions-words") << qint64(300000) << qint64(1133333)
        << QStringLiteral("young people ") << TimedWords() << false
        << TimedWords{{"young ", 300000, 580000}, {"people ", 620000, 1060000}};
    // "wander" to "street" take 1240 ms of the recording, for a cue of 833.333 ms.
    QTest::newRow("cc380 cue 2, moved and squeezed")
        << QStringLiteral("cc380-autocaptions-words") << qint64(1600000) << qint64(2433333)
        << QStringLiteral("wander through the street ") << TimedWords() << false
        << TimedWords{{"wander ", 1600000, 1922580}, {"through ", 1922580, 2056989}, {"the ", 2083870, 2191397},
                      {"street ", 2191397, 2433333}};
    // CapCut 2 keeps one object per word; times relative to the cue, which starts at 0.1 s.
    QTest::newRow("cc210 cue 1, words as objects")
        << QStringLiteral("cc210-markup-242") << qint64(100000) << qint64(1966666)
        << QStringLiteral("这才是让人羡慕的生活男人") << TimedWords() << false
        << TimedWords{{"这", 100000, 200000},   {"才", 240000, 320000},   {"是", 360000, 440000},
                      {"让", 440000, 560000},   {"人", 560000, 720000},   {"羡", 760000, 840000},
                      {"慕", 880000, 960000},   {"的", 1000000, 1080000}, {"生", 1120000, 1200000},
                      {"活", 1280000, 1480000}, {"男", 1640000, 1800000}, {"人", 1840000, 1959000}};

    QTest::newRow("no spoken words: spread by length")
        << QString() << qint64(0) << qint64(1300000) << QStringLiteral("hello big world") << TimedWords() << true
        << TimedWords{{"hello ", 0, 500000}, {"big ", 500000, 800000}, {"world", 800000, 1300000}};
    QTest::newRow("less than half the letters spoken: spread")
        << QString() << qint64(0) << qint64(1100000) << QStringLiteral("one two three")
        << TimedWords{{"three", 0, 300000}} << true
        << TimedWords{{"one ", 0, 300000}, {"two ", 300000, 600000}, {"three", 600000, 1100000}};
    QTest::newRow("CJK spread: each character a word")
        << QString() << qint64(1000000) << qint64(1400000) << QStringLiteral("你好世界") << TimedWords() << true
        << TimedWords{{"你", 1000000, 1100000}, {"好", 1100000, 1200000}, {"世", 1200000, 1300000},
                      {"界", 1300000, 1400000}};
    // "我们" is one spoken word for two shown ones; the comma, unspoken, fills the pause.
    QTest::newRow("CJK as spoken, a word shared by two characters")
        << QString() << qint64(2000000) << qint64(3000000) << QStringLiteral("我们，走吧")
        << TimedWords{{"我们", 0, 400000}, {"走", 500000, 700000}, {"吧", 700000, 1000000}} << false
        << TimedWords{{"我", 2000000, 2200000}, {"们", 2200000, 2400000}, {"，", 2400000, 2500000},
                      {"走", 2500000, 2700000}, {"吧", 2700000, 3000000}};
    // "the" is said twice in the shared list; the one before "dog" belongs to this line.
    QTest::newRow("a word said twice: the one nearest the line's others")
        << QString() << qint64(0) << qint64(1000000) << QStringLiteral("the dog")
        << TimedWords{{"the", 0, 100000}, {"cat", 100000, 200000}, {"saw", 200000, 300000}, {"the", 300000, 400000},
                      {"dog", 400000, 500000}}
        << false << TimedWords{{"the ", 300000, 400000}, {"dog", 400000, 500000}};
    QTest::newRow("overlapping speech never goes back")
        << QString() << qint64(0) << qint64(1000000) << QStringLiteral("a b")
        << TimedWords{{"a", 0, 500000}, {"b", 300000, 800000}} << false
        << TimedWords{{"a ", 0, 500000}, {"b", 500000, 800000}};
}

void WordTimingTest::timedWords()
{
    QFETCH(QString, draft);
    QFETCH(qint64, cueStart);
    QFETCH(qint64, cueEnd);
    QFETCH(QString, text);
    QFETCH(TimedWords, spoken);
    QFETCH(bool, spread);
    QFETCH(TimedWords, words);
    Cue cue{{cueStart, cueEnd}, {CueLine()}};
    cue.lines[0].text = text;
    cue.lines[0].spoken = spokenWords(spoken);
    if (!draft.isEmpty()) {
        if (m_drafts.isEmpty())
            QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
        const std::vector<Cue> &cues = realDraft(draft).cues;
        const auto read
            = std::find_if(cues.begin(), cues.end(), [&](const Cue &c) { return c.time.start == cueStart; });
        QVERIFY(read != cues.end());
        cue = *read;
        QCOMPARE(cue.time.end, cueEnd);
        QCOMPARE(cue.lines[0].text, text);
        QVERIFY(!cue.lines[0].spoken.empty());
    }
    Subtitles subtitles;
    subtitles.cues.push_back(cue);

    const int spreadLines = time_words(subtitles);

    QCOMPARE(described(subtitles.cues[0].lines[0]), described(spokenWords(words)));
    QCOMPARE(spreadLines, spread ? 1 : 0);
}

void WordTimingTest::spokenWordsRead_data()
{
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<TimedWords>("spoken");

    QTest::newRow("milliseconds as microseconds, \" \" entries kept")
        << QByteArray(R"({"text":["a"," ","b"],"start_time":[0,400,400.5],"end_time":[400,400,900]})")
        << TimedWords{{"a", 0, 400000}, {" ", 400000, 400000}, {"b", 400500, 900000}};
    QTest::newRow("damaged entries left out")
        << QByteArray(R"({"text":[1,"a","b","c","d","e"],"start_time":[0,-5,"1",300,500,1e13],)"
                      R"("end_time":[1,10,2,200,600,1e13]})")
        << TimedWords{{"d", 500000, 600000}};
    QTest::newRow("arrays of unequal length: as far as all three go")
        << QByteArray(R"({"text":["a","b","c"],"start_time":[0,1],"end_time":[1,2,3]})")
        << TimedWords{{"a", 0, 1000}, {"b", 1000, 2000}};
    QTest::newRow("one object per word, as CapCut 2 keeps them")
        << QByteArray(R"([{"end_time":100,"start_time":0,"text":"a"},{"text":"b"},)"
                      R"({"end_time":300,"start_time":200,"text":"c"}])")
        << TimedWords{{"a", 0, 100000}, {"c", 200000, 300000}};
    QTest::newRow("no arrays") << QByteArray(R"({"text":"a"})") << TimedWords();
}

void WordTimingTest::spokenWordsRead()
{
    QFETCH(QByteArray, words);
    QFETCH(TimedWords, spoken);
    const std::string draft = captionWithWords(words);
    LinkReading reading;
    reading.words = true;

    const Subtitles read = read_by_links(JsonText::of(draft), reading);
    const Subtitles unasked = read_by_links(JsonText::of(draft));

    QCOMPARE(described(read.cues.at(0).lines.at(0).spoken), described(spokenWords(spoken)));
    QVERIFY(unasked.cues.at(0).lines.at(0).spoken.empty());
}

// Enough cues to be timed on every core: each line as spoken, or spread when its words do not
// match, and the count of spread lines summed over the parts.
void WordTimingTest::manyCues()
{
    constexpr int kCount = 5'000; // two parts of at least 2,048 on two cores and more
    Subtitles subtitles;
    for (int i = 0; i < kCount; ++i) {
        const qint64 start = i * 1'000'000LL;
        CueLine line;
        line.text = i % 4 == 0 ? QStringLiteral("不对") : QStringLiteral("你好");
        line.spoken = spokenWords({{"你", 0, 100'000}, {"好", 100'000, 300'000}});
        subtitles.cues.push_back({{start, start + 400'000}, {line}});
    }
    QCOMPARE(time_words(subtitles), kCount / 4);
    for (int i = 0; i < kCount; ++i) {
        const qint64 start = i * 1'000'000LL;
        const TimedWords expected = i % 4 == 0
            ? TimedWords {{"不", start, start + 200'000}, {"对", start + 200'000, start + 400'000}}
            : TimedWords {{"你", start, start + 100'000}, {"好", start + 100'000, start + 300'000}};
        QCOMPARE(described(subtitles.cues[size_t(i)].lines[0]), described(spokenWords(expected)));
    }
}

void WordTimingTest::sharedListCopiedWithinBound()
{
    // One material of 100,000 words shown by 11 segments: copying its list into every line would
    // let a small draft fill the memory; a million words are copied, the eleventh line has none.
    QByteArray texts;
    QByteArray times;
    for (int i = 0; i < 100'000; ++i) {
        texts += i ? ",\"w\"" : "\"w\"";
        times += (i ? "," : "") + QByteArray::number(i);
    }
    QList<QByteArray> segments;
    for (int i = 0; i < 11; ++i)
        segments.append(segmentJson("A", QByteArray::number(i * 1000000)));
    const std::string draft
        = draftOf({trackJson("text", segments)},
                  {QByteArray(R"({"id":"A","type":"subtitle","content":"w","words":{"text":[)") + texts
                   + "],\"start_time\":[" + times + "],\"end_time\":[" + times + "]}}"})
              .toStdString();
    LinkReading reading;
    reading.words = true;

    const Subtitles read = read_by_links(JsonText::of(draft), reading);

    QCOMPARE(read.cues.size(), size_t(11));
    for (size_t i = 0; i < 10; ++i)
        QCOMPARE(read.cues[i].lines[0].spoken.size(), size_t(100'000));
    QVERIFY(read.cues[10].lines[0].spoken.empty());
}

void WordTimingTest::everyRealCaptionInsideItsCue()
{
    if (m_drafts.isEmpty())
        QSKIP("../shared/realworld/ (drafts saved by real editors, lent to the project) is not beside the project");
    const QStringList skipped{QStringLiteral("encrypted-draft"), QStringLiteral("root-jy590-index")};
    int followed = 0;
    for (const QString &name : QDir(m_drafts).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(name))
            continue;
        Subtitles subtitles = realDraft(name);
        int lines = 0;
        for (const Cue &cue : subtitles.cues)
            lines += int(cue.lines.size());
        followed += lines - time_words(subtitles);
        for (size_t c = 0; c < subtitles.cues.size(); ++c) {
            const Cue &cue = subtitles.cues[c];
            for (const CueLine &line : cue.lines) {
                const QString where = QStringLiteral("%1, cue %2: ").arg(name).arg(c + 1) + described(line);
                QString spelled;
                qint64 previousEnd = cue.time.start;
                for (const CueWord &word : line.words) {
                    spelled += line.textOf(word);
                    QVERIFY2(previousEnd <= word.time.start && word.time.start <= word.time.end
                                 && word.time.end <= cue.time.end,
                             qPrintable(where));
                    previousEnd = word.time.end;
                }
                QVERIFY2(spelled == line.text, qPrintable(where));
            }
        }
    }
    // Speech was followed somewhere, not spread everywhere.
    QVERIFY(followed > 0);
}

QTEST_GUILESS_MAIN(WordTimingTest)
#include "tst_wordtiming.moc"
