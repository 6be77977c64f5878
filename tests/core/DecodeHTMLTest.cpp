/*
 * Checks the HTML reference decoder from two sides: a table of input and expected text is run
 * through DecodeHTML, and two further tests walk the rows that HtmlLat1 returns. Those two pin the
 * layout, three runs each sorted by name, and the relation between Code10, Result and Code20 in a
 * row. The string cases show the outcome in running text, including input that has to come through
 * unchanged.
 */
#include "webinfo/HTMLDecode.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

struct DecodeCase
{
    const char* text;
    const char* decoded;
};

class DecodeHTMLCases : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeHTMLCases, DecodesEachReferenceOnce)
{
    EXPECT_EQ(DecodeHTML(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().decoded));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeHTMLCases,
    ::testing::Values(DecodeCase{"Caf&eacute;", "Café"},
                      DecodeCase{"Caf&Eacute; &EACUTE; &eAcute;", "CafÉ &EACUTE; &eAcute;"},
                      DecodeCase{"Tom &amp; Jerry", "Tom & Jerry"},
                      DecodeCase{"a&nbsp;b", "a b"},
                      DecodeCase{"it&apos;s &int;x", "its x"},
                      DecodeCase{"so&shy;ft &lrm;&rlm;end", "soft end"},
                      DecodeCase{"Vit&otilde;ria", "Vitõria"},
                      DecodeCase{"It&#8217;s &rsquo;", "It’s ’"},
                      DecodeCase{"&#233;&#xE9;&#XE9;&#x1F600;", "ééé😀"},
                      // An escaped reference stays a reference: decoded once, never twice.
                      DecodeCase{"&amp;lt; &amp;hellip; &amp;eacute;", "&lt; &hellip; &eacute;"},
                      DecodeCase{"&lt;b&gt; &quot;q&quot; &hellip; &euro;5 &mdash;", "<b> \"q\" … €5 —"},
                      DecodeCase{"&alpha;&Omega;&thetasym;&there4;", "αΩϑ∴"},
                      // Not references: left as they are.
                      DecodeCase{"A & B; &unknown; &; &#; &#x; &#0; &#xD800; &#1114112; &#12a;",
                                 "A & B; &unknown; &; &#; &#x; &#0; &#xD800; &#1114112; &#12a;"},
                      DecodeCase{"&amp &eacute", "&amp &eacute"},
                      DecodeCase{"no entities", "no entities"},
                      DecodeCase{"&&amp;;", "&&;"}));

TEST(DecodeHTMLTable, HoldsTheHtml4EntitiesAndAposInThreeSortedRuns)
{
    const auto table = HtmlLat1();
    ASSERT_EQ(table.size(), 253u);
    // A name that occurred twice would leave the set smaller than the table, so a size of 253
    // proves that the names are unique.
    QSet<QStringView> names;
    for (const HTMLDecode& row : table)
        names.insert(row.Name);
    EXPECT_EQ(names.size(), 253);

    // Exclusive ends of the runs: rows 0 to 95, 96 to 128 and 129 to 252. The order starts afresh
    // at each boundary, where yuml is followed by Dagger, so the inner loop begins at start + 1
    // and never compares rows of two runs.
    const std::size_t runEnds[] = {96, 96 + 33, 253};
    std::size_t start = 0;
    for (const std::size_t end : runEnds) {
        for (std::size_t i = start + 1; i < end; ++i)
            EXPECT_LT(table[i - 1].Name, table[i].Name) << "row " << i;
        start = end;
    }
    EXPECT_EQ(table[0].Name, u"AElig");
    EXPECT_EQ(table[95].Name, u"yuml");
    EXPECT_EQ(table[96].Name, u"Dagger");
    EXPECT_EQ(table[128].Name, u"zwnj");
    EXPECT_EQ(table[129].Name, u"Alpha");
    EXPECT_EQ(table[252].Name, u"zeta");
}

TEST(DecodeHTMLTable, ResultIsTheCharacterSaveForTheDocumentedRows)
{
    // These names decode to nothing, which is why "so&shy;ft" becomes "soft" and "&int;x" becomes
    // "x" in the string cases.
    const QSet<QStringView> removed = {u"shy", u"lrm", u"rlm", u"apos", u"int"};
    for (const HTMLDecode& row : HtmlLat1()) {
        SCOPED_TRACE(row.Name.toString().toStdString());
        ASSERT_EQ(row.Code10.size(), 1);
        if (row.Name == u"nbsp") {
            EXPECT_EQ(row.Code10, u"\u00A0");
            EXPECT_EQ(row.Result, u" ");
        } else if (removed.contains(row.Name)) {
            EXPECT_TRUE(row.Result.isEmpty());
        } else {
            EXPECT_EQ(row.Result, row.Code10);
        }
        // Only rsquo carries a second code. A null view equals an empty one, so either form passes
        // for the other rows.
        EXPECT_EQ(row.Code20, row.Name == u"rsquo" ? QStringView(u"#8217") : QStringView());
    }
}

} // namespace
