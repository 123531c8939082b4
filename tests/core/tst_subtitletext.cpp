/*
 * Tests subtitle_text, which takes the raw bytes of stored subtitle content and returns an
 * optional QString, and clean_subtitle_text, which tidies a text before it is written to a file.
 * Each _data method declares columns and adds rows, and QTest runs the slot of the same name once
 * per row, fetching that row's values. Content is either markup, where the text of the first font
 * element is taken, or JSON whose "text" string is used as it stands. Rows in noFontElement_data
 * must give no value at all, which is not the same as an empty string.
 */
#include "cuetext.h"
#include "subtitletext.h"
#include "testsupport.h"

#include <QTest>

using testsupport::fontMarkup;

class SubtitleTextTest : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void noFontElement_data();
    void noFontElement();
    void cleanedForFiles_data();
    void cleanedForFiles();
};

void SubtitleTextTest::texts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    // The editor's own pair of brackets around a marked-up text is syntax, not subtitle.
    QTest::newRow("editor brackets removed") << fontMarkup("[你好世界]") << QStringLiteral("你好世界");
    // Only one outer pair is stripped, so "[[音乐]]" keeps its inner brackets as "[音乐]".
    QTest::newRow("only the outer pair removed") << fontMarkup("[[音乐]]") << QStringLiteral("[音乐]");
    QTest::newRow("empty brackets") << fontMarkup("[]") << QString();
    QTest::newRow("inner brackets kept") << fontMarkup("中[间]") << QStringLiteral("中[间]");
    QTest::newRow("unclosed bracket kept") << fontMarkup("[未闭合") << QStringLiteral("[未闭合");
    // A single "[" is both the first and the last character, yet it is kept, so stripping needs
    // two distinct brackets.
    QTest::newRow("a lone bracket kept") << fontMarkup("[") << QStringLiteral("[");
    // Bracket stripping applies to markup only; a JSON "text" value is returned unchanged.
    QTest::newRow("JSON text keeps brackets") << QByteArray(R"({"text":"[原样]"})") << QStringLiteral("[原样]");
    QTest::newRow("plain font") << QByteArray("<font>Hello</font>") << QStringLiteral("Hello");
    QTest::newRow("element names ignore case") << QByteArray("<FONT><B>Hi</B></FONT>") << QStringLiteral("Hi");
    QTest::newRow("font deep inside") << QByteArray("<div><p><span><font>深处</font></span></p></div>")
                                      << QStringLiteral("深处");
    // Document order decides, and the text of the p element before the first font is not part of
    // the result.
    QTest::newRow("first font wins") << QByteArray("<p>前言</p><font>一</font><font>二</font>") << QStringLiteral("一");
    QTest::newRow("character references decoded")
        << fontMarkup("Tom &amp; Jerry &lt;3 &#x4F60;") << QStringLiteral("Tom & Jerry <3 你");
    QTest::newRow("spaces and line breaks kept") << fontMarkup("  第一行\n第二行 ") << QStringLiteral("  第一行\n第二行 ");
    // Line endings are not normalised here; clean_subtitle_text does that, as in the "CR LF and a
    // lone CR" row below.
    QTest::newRow("CR LF inside a text kept as is") << fontMarkup("一\r\n二\r三") << QStringLiteral("一\r\n二\r三");
    QTest::newRow("font inside select") << QByteArray("<select><font>选项</font></select>") << QStringLiteral("选项");
    QTest::newRow("upper-case names with attributes")
        << QByteArray("<FONT COLOR=\"#fff\"><Size=8.000000>大写</SIZE></FONT>") << QStringLiteral("大写");
    // Just inside the tag limit: the parser must neither run out of stack nor give up.
    QTest::newRow("nested to the tag limit")
        << "<font>" + QByteArray(4095 * 3, 'x').replace("xxx", "<b>") + "深" << QStringLiteral("深");
    QTest::newRow("whitespace only") << QByteArray("<font> </font>") << QStringLiteral(" ");
    // The text of every descendant is joined in order, not only the font's direct text: "前" + "中"
    // + "后".
    QTest::newRow("text broken by an element: all text")
        << QByteArray("<font>前<b>中</b>后</font>") << QStringLiteral("前中后");
    QTest::newRow("two elements deeper down: all text")
        << fontMarkup("<i>甲</i><i>乙</i>") << QStringLiteral("甲乙");
    // An empty font still yields a value, an empty QString, unlike the rows in noFontElement_data.
    QTest::newRow("empty font") << QByteArray("<font></font>") << QString();
    QTest::newRow("comment only") << QByteArray("<font><!-- x --></font>") << QString();
    // A font never closed still gives the text that follows it up to the end of the input.
    QTest::newRow("unclosed font") << QByteArray("<font><size=8>未闭合") << QStringLiteral("未闭合");
    QTest::newRow("newer editors: JSON with text")
        << QByteArray(R"({"styles":[{"range":[0,2],"size":8}],"text":"你好"})") << QStringLiteral("你好");
    QTest::newRow("JSON with escapes")
        << QByteArray(R"(  {"text":"a\n\"b\" \u4f60"})") << QStringLiteral("a\n\"b\" 你");
    // With no string "text", the markup search runs over the whole input and finds the font tag
    // inside the "note" value.
    QTest::newRow("JSON without text: markup rule")
        << QByteArray(R"({"styles":[],"note":"<font>x</font>"})") << QStringLiteral("x");
}

void SubtitleTextTest::texts()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    // The string_view is given the byte count explicitly, so the function never relies on a
    // terminating NUL.
    const std::optional<QString> result = subtitle_text(std::string_view(content.constData(), size_t(content.size())));
    QVERIFY(result.has_value());
    QCOMPARE(*result, text);
}

void SubtitleTextTest::noFontElement_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("只有文字");
    QTest::newRow("other markup") << QByteArray("<p><b>粗体</b></p>");
    QTest::newRow("font in a comment") << QByteArray("<!-- <font>x</font> -->");
    // Only the exact element name counts; "fonts" does not match.
    QTest::newRow("font-like name") << QByteArray("<fonts>x</fonts>");
    QTest::newRow("JSON whose text is no string") << QByteArray(R"({"text":5})");
    // Refused before parsing: no subtitle is marked up like this.
    QTest::newRow("thousands of nested tags") << "<font>" + QByteArray(5000 * 3, 'x').replace("xxx", "<b>") + "深";
    // The row above opens 5000 b tags plus the font, 5001 in all, against 4096 in "nested to the
    // tag limit"; this one holds one mebibyte of text plus the 13 bytes of the two font tags.
    QTest::newRow("over a megabyte") << "<font>" + QByteArray(1024 * 1024, 'a') + "</font>";
}

void SubtitleTextTest::noFontElement()
{
    QFETCH(QByteArray, content);
    QVERIFY(!subtitle_text(std::string_view(content.constData(), size_t(content.size()))).has_value());
}

void SubtitleTextTest::cleanedForFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");

    QTest::newRow("plain, untouched") << QStringLiteral("你好 世界\t!") << QStringLiteral("你好 世界\t!");
    // Lines that are empty or hold only spaces and tabs are dropped, and the lines around them are
    // joined with one line break.
    QTest::newRow("an empty line inside") << QStringLiteral("上\n\n下") << QStringLiteral("上\n下");
    QTest::newRow("a blank line inside") << QStringLiteral("上\n \t \n下") << QStringLiteral("上\n下");
    // Breaks at the start and the end go, so the result begins and ends with text.
    QTest::newRow("starting and ending with breaks") << QStringLiteral("\n\n开头\n") << QStringLiteral("开头");
    QTest::newRow("CR LF and a lone CR") << QStringLiteral("一\r\n二\r三") << QStringLiteral("一\n二\n三");
    // The length 9 is given because the literal holds a NUL: 甲, NUL, 乙, ESC, '[', '0', 'm',
    // U+0085, 丙. Only the control characters are removed, so the printable "[0m" stays.
    QTest::newRow("NUL, escape and C1 controls") << QString::fromUtf16(u"甲\u0000乙\u001b[0m\u0085丙", 9)
                                                 << QStringLiteral("甲乙[0m丙");
    // A text that is one blank line and nothing else stays whole, while the next row, made of
    // breaks and a blank line, becomes empty.
    QTest::newRow("one blank line stays the whole text") << QStringLiteral("   ") << QStringLiteral("   ");
    QTest::newRow("only breaks") << QStringLiteral("\n \n") << QString();
}

void SubtitleTextTest::cleanedForFiles()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(clean_subtitle_text(text), cleaned);
}

QTEST_APPLESS_MAIN(SubtitleTextTest)
#include "tst_subtitletext.moc"
