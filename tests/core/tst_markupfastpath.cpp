#include "markupfastpath.h"
#include "subtitletext.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The reading of the editors' markup without the HTML parser must give the parser's text wherever
// it gives a text at all, and give one for the markup real drafts carry.
class MarkupFastPathTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAsTheParser_data();
    void readsAsTheParser();
    void leavesToTheParser_data();
    void leavesToTheParser();
    void everyContentOfTheRealDrafts();
};

namespace {

std::string_view view(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

void collectContents(const QJsonValue &value, QList<QByteArray> &contents)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member.key() == QLatin1String("content") && member.value().isString())
                contents.append(member.value().toString().toUtf8());
            else
                collectContents(member.value(), contents);
        }
    } else if (value.isArray()) {
        for (const QJsonValue element : value.toArray())
            collectContents(element, contents);
    }
}

} // namespace

void MarkupFastPathTest::readsAsTheParser_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    // The shapes of the real drafts, with texts of our own.
    QTest::newRow("JianyingPro") << QByteArray(R"(<font id="" path="C:/Users/张三/AppData/zh-hans.ttf">)"
                                               "<color=(1.000000, 1.000000, 1.000000, 1.000000)><size=8.000000>"
                                               "[今天我们一起来看]</size></color></font>")
                                 << QStringLiteral("今天我们一起来看");
    QTest::newRow("CapCut on a Mac, outline outermost")
        << QByteArray("<outline color=(0.27451,0.61569,0.95294,1) width=0.08><size=15><color=(0.75,0.94,0.96,1)>"
                      "<font id=\"\" path=\"/Applications/CapCut.app/en.ttf\">[Stable coins\nCase study]</font>"
                      "</color></size></outline>")
        << QStringLiteral("Stable coins\nCase study");
    QTest::newRow("useLetterColor") << QByteArray(
        "<useLetterColor><size=15><color=(0,0,0,1)><font id=\"\" path=\"C:/f.ttf\">[13:00]</font>"
        "</color></size></useLetterColor>")
                                    << QStringLiteral("13:00");
    QTest::newRow("written by a tool: no brackets")
        << QByteArray(R"(<font id="" face="">四十岁</font>)") << QStringLiteral("四十岁");

    QTest::newRow("references") << QByteArray("<font><size=8>[Q&amp;A &lt;3&gt; &quot;x&apos; a&nbsp;b]</size></font>")
                                << QStringLiteral("Q&A <3> \"x' a\u00A0b");
    QTest::newRow("numeric references, astral plane")
        << QByteArray("<font>[&#x4F60;&#22909;&#X1F7E7;🟦]</font>") << QStringLiteral("你好\U0001F7E7\U0001F7E6");
    QTest::newRow("a bare ampersand stays") << QByteArray("<font>[R & D &;]</font>") << QStringLiteral("R & D &;");
    QTest::newRow("brackets from references are the editor's too")
        << QByteArray("<font>&#91;x&#93;</font>") << QStringLiteral("x");
    QTest::newRow("only the outer pair") << QByteArray("<font>[[音乐]]</font>") << QStringLiteral("[音乐]");
    QTest::newRow("empty brackets") << QByteArray("<font><size=8>[]</size></font>") << QString();
    QTest::newRow("no text") << QByteArray("<font><size=8></size></font>") << QString();
    QTest::newRow("blanks, tabs and CR LF kept")
        << QByteArray("<font> \t一\r\n二 </font>") << QStringLiteral(" \t一\r\n二 ");
    QTest::newRow("whitespace only") << QByteArray("<font>\n</font>") << QStringLiteral("\n");
    QTest::newRow("C1 control and DEL kept")
        << QByteArray("<font>a\xC2\x85\x7F</font>") << QString::fromUtf16(u"a\u0085\u007F");
    // Where each tag ends: the parser reads quoted values whole and drops stray text up to a blank.
    QTest::newRow("'>' and '/>' inside quoted values")
        << QByteArray(R"(<FONT path='a>b' id="x/>y"><Size=8.0 /x>[大写]</SIZE ></FONT>)") << QStringLiteral("大写");
    QTest::newRow("unquoted value with a slash")
        << QByteArray("<font a=1/><size b c=/>[x]</size></font>") << QStringLiteral("x");
    QTest::newRow("stray quote") << QByteArray("<font \"a b\"=x>[y]</font>") << QStringLiteral("y");
    QTest::newRow("fonts nested") << QByteArray("<font><font>[两层]</font></font>") << QStringLiteral("两层");
}

void MarkupFastPathTest::readsAsTheParser()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    const std::optional<QString> fast = editor_markup_text(view(content));
    QVERIFY(fast.has_value());
    QCOMPARE(*fast, text);
    QCOMPARE(parsed_markup_text(view(content)).value_or(QStringLiteral("<no text>")), text);
}

void MarkupFastPathTest::leavesToTheParser_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("JSON") << QByteArray(R"({"text":"<font>x</font>"})");
    QTest::newRow("leading blank") << QByteArray(" <font>x</font>");
    QTest::newRow("no font") << QByteArray("<size=8>[x]</size>");
    QTest::newRow("an HTML element") << QByteArray("<font><b>x</b></font>");
    QTest::newRow("text beside an element") << QByteArray("<font>前<size>中</size></font>");
    QTest::newRow("empty element") << QByteArray("<font><size=8/>[x]</font>");
    QTest::newRow("left open") << QByteArray("<font><size=8>[x]</size>");
    QTest::newRow("unclosed quote") << QByteArray("<font id=\"x>[y]</font>");
    QTest::newRow("closed out of order") << QByteArray("<font><size>x</font></size>");
    QTest::newRow("text after the markup") << QByteArray("<font>x</font>\n");
    QTest::newRow("'<' in the text") << QByteArray("<font>a < b</font>");
    QTest::newRow("unknown reference") << QByteArray("<font>&hellip;</font>");
    QTest::newRow("reference without ';'") << QByteArray("<font>&amp x</font>");
    QTest::newRow("numeric without ';'") << QByteArray("<font>&#65 x</font>");
    QTest::newRow("number the parser drops") << QByteArray("<font>a&#0;b</font>");
    QTest::newRow("number of Windows-1252") << QByteArray("<font>&#150;</font>");
    QTest::newRow("not UTF-8") << QByteArray("<font>\xE4\xBD</font>");
    QTest::newRow("surrogate in UTF-8") << QByteArray("<font>\xED\xA0\x80</font>");
    QTest::newRow("control character") << QByteArray("<font>a\x01</font>");
    QTest::newRow("NUL") << QByteArray("<font>a\0b</font>", 16);
    // QString::fromUtf8 drops it from the parser's text.
    QTest::newRow("byte-order mark first") << QByteArray("<font>\xEF\xBB\xBFx</font>");
}

void MarkupFastPathTest::leavesToTheParser()
{
    QFETCH(QByteArray, content);
    QVERIFY(!editor_markup_text(view(content)).has_value());
}

void MarkupFastPathTest::everyContentOfTheRealDrafts()
{
    QString folder;
    VELLORA_REAL_DRAFTS_OR_SKIP(folder);

    int markup = 0;
    QDirIterator files(folder, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QJsonDocument draft = QJsonDocument::fromJson(testsupport::readFile(file));
        QList<QByteArray> contents;
        collectContents(draft.object(), contents);
        for (const QByteArray &content : contents) {
            if (!content.startsWith('<'))
                continue; // JSON contents and empty ones are not markup
            ++markup;
            const std::optional<QString> fast = editor_markup_text(view(content));
            if (!fast)
                QFAIL(qPrintable(
                    QStringLiteral("%1: not read without the parser: %2").arg(file, QString::fromUtf8(content))));
            QCOMPARE(*fast, parsed_markup_text(view(content)).value_or(QStringLiteral("<no text>")));
        }
    }
    QVERIFY(markup > 0);
}

QTEST_APPLESS_MAIN(MarkupFastPathTest)
#include "tst_markupfastpath.moc"
