// The rules of the word list and the status bar: filter, sort orders,
// markup safety of the user's words and the summary text.
#include "analysis/word_list.h"

#include <gtest/gtest.h>

namespace tavlen {
namespace {

TEST(WordListTest, CompareFunctionsNeverAnswerZero) {
  EXPECT_LT(CompareWordColumn("\u200B<b>ab</b>", "\u200B<b>b</b>"), 0);
  EXPECT_GT(CompareWordColumn("\u200B<b>ab</b>", "\u200B<b>ab</b>"), 0);
  EXPECT_LT(CompareFreqColumn(1, "<b>z</b>", 2, "<b>a</b>"), 0);
  EXPECT_GT(CompareFreqColumn(5, "<b>ab</b>", 5, "<b>ba</b>"), 0);
  EXPECT_LT(CompareFreqColumn(5, "<b>ab</b>", 5, "<b>ab</b>"), 0);
  // Displayed words compare without tags but not lower-cased.
  EXPECT_LT(CompareWordColumn("<span foreground=\"gray\">re</span><b>Zed</b>", "<b>rea</b>"), 0);
}

TEST(WordListTest, FilterIsLiteralAndNotNormalised) {
  EXPECT_TRUE(WordFilterMatches("", "<b>x</b>"));
  EXPECT_TRUE(WordFilterMatches("A.", "\u200B<b>a.b</b>"));
  EXPECT_FALSE(WordFilterMatches("a.", "\u200B<b>ab</b>"));
  EXPECT_FALSE(WordFilterMatches("\u00E9", "<b>e\u0301</b>"))
      << "composed does not find decomposed";
  EXPECT_TRUE(WordFilterMatches("\u0130", "<b>i\u0307x</b>")) << "full lower-casing";
}

TEST(WordListTest, UsersWordsWithMarkupCharactersAreShownAsWritten) {
  EXPECT_EQ(SafeMarkup("\u200B<b>a&b<c</b>"), "\u200B<b>a&amp;b&lt;c</b>");
  EXPECT_EQ(SafeMarkup("<span foreground=\"gray\">x></span><b><i>y</i></b>"),
            "<span foreground=\"gray\">x&gt;</span><b><i>y</i></b>");
  EXPECT_EQ(SafeMarkup("<span color=\"red\">"), "&lt;span color=\"red\"&gt;");
}

TEST(StatusBarTest, SummaryText) {
  EXPECT_EQ(SummaryText("Texts", 0, "Unique words", 0, 0, "filtered"), "Texts: 0  Unique words: 0");
  EXPECT_EQ(SummaryText("Texts", 2, "Unique words", 250, 17, "filtered"),
            "Texts: 2  Unique words: 250  (17 filtered)");
  EXPECT_EQ(SummaryText("Texts", 1, "Unique words", 3, 3, "filtered"), "Texts: 1  Unique words: 3");
}

}  // namespace
}  // namespace tavlen
