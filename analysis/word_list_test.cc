// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the word list and the status bar: filter, sort orders,
// markup safety of the user's words and the summary text.
#include "analysis/word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/word_analysis.h"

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

// The words are decomposed; what the keyboard types composed finds them.
TEST(WordListTest, FilterIsLiteralLowerCasedAndDecomposed) {
  EXPECT_TRUE(WordFilterMatches("", "<b>x</b>"));
  EXPECT_TRUE(WordFilterMatches("A.", "\u200B<b>a.b</b>"));
  EXPECT_FALSE(WordFilterMatches("a.", "\u200B<b>ab</b>"));
  EXPECT_TRUE(WordFilterMatches("\u00E9", "<b>e\u0301</b>")) << "composed finds decomposed";
  EXPECT_TRUE(
      WordFilterMatches("K\u00D3LO", "\u200B<span foreground=\"gray\">e</span><b>ko\u0301lo</b>"));
  EXPECT_FALSE(WordFilterMatches("\u00F2", "<b>ko\u0301lo</b>")) << "another accent";
  EXPECT_EQ(WordFilterNeedle("\u1EC6"), "e\u0323\u0302") << "lower-cased, marks in canonical order";
  EXPECT_TRUE(WordFilterMatches("\u0130", "<b>i\u0307x</b>")) << "full lower-casing";
}

TEST(WordListTest, UsersWordsWithMarkupCharactersAreShownAsWritten) {
  EXPECT_EQ(SafeMarkup("\u200B<b>a&b<c</b>"), "\u200B<b>a&amp;b&lt;c</b>");
  EXPECT_EQ(SafeMarkup("<span foreground=\"gray\">x></span><b><i>y</i></b>"),
            "<span fgalpha=\"60%\">x&gt;</span><b><i>y</i></b>");
  EXPECT_EQ(SafeMarkup("<span color=\"red\">"), "&lt;span color=\"red\"&gt;");
}

// The rows the view showed when its filter and sort models did the work:
// the rows WordFilterMatches lets through, sorted with the column's compare
// function as GTK's sort model uses it (a descending order negates it), and
// before any header click by count, highest first, ties in the given order.
std::vector<std::string> ShownByTheModels(const std::vector<WordListRow>& rows,
                                          const std::string& filter, WordListSort sort,
                                          bool ascending) {
  std::vector<WordListRow> shown;
  for (const WordListRow& row : rows) {
    if (WordFilterMatches(filter, row.markup)) shown.push_back(row);
  }
  auto compare = [&](const WordListRow& a, const WordListRow& b) {
    const int order = sort == WordListSort::kWord
                          ? CompareWordColumn(a.markup, b.markup)
                          : CompareFreqColumn(a.count, a.markup, b.count, b.markup);
    return (ascending ? order : -order) < 0;
  };
  if (sort == WordListSort::kStoreOrder) {
    std::stable_sort(shown.begin(), shown.end(),
                     [](const WordListRow& a, const WordListRow& b) { return a.count > b.count; });
  } else {
    std::sort(shown.begin(), shown.end(), compare);
  }
  std::vector<std::string> words;
  for (const WordListRow& row : shown) words.push_back(row.word);
  return words;
}

std::vector<std::string> ShownByTheIndex(const WordListIndex& index, const std::string& filter,
                                         WordListSort sort, bool ascending) {
  std::vector<std::string> words;
  for (size_t i : index.Shown(filter, sort, ascending)) words.push_back(index.rows()[i].word);
  return words;
}

TEST(WordListIndexTest, ShowsTheSameRowsInTheSameOrderAsTheFilterAndSortModels) {
  // Equal counts, affix markup, capitals, a word whose displayed form sorts
  // differently from its key, and words that only the tags would match.
  const std::vector<WordListRow> rows = {
      {"\u200B<b>ba</b>", 5, "ba"},
      {"\u200B<b>ab</b>", 5, "ab"},
      {"\u200B<b>Cab</b>", 7, "Cab"},
      {"\u200B<span foreground=\"gray\">re</span><b>bound</b>", 5, "rebound"},
      {"\u200B<b>d</b>", 1, "d"},
      {"\u200B<b>\u00E9t\u00E9</b>", 2, "\u00E9t\u00E9"},
      {"\u200B<b>span</b>", 2, "span"},
      {"\u200B<b>zz</b>", 5, "zz"},
      {"\u200B<b>e\u0301te\u0301</b>", 2, "e\u0301te\u0301"},
  };
  const WordListIndex index(rows);
  for (const std::string filter : {"", "b", "AB", "ebo", "span", "\u00C9", "x", "gray"}) {
    for (WordListSort sort :
         {WordListSort::kStoreOrder, WordListSort::kWord, WordListSort::kCount}) {
      for (bool ascending : {true, false}) {
        EXPECT_EQ(ShownByTheIndex(index, filter, sort, ascending),
                  ShownByTheModels(rows, filter, sort, ascending))
            << "filter \"" << filter << "\" sort " << static_cast<int>(sort) << " ascending "
            << ascending;
      }
    }
  }
  EXPECT_TRUE(WordListIndex().Shown("", WordListSort::kWord, true).empty());
}

TEST(WordListIndexTest, RefreshFollowsTheRecord) {
  WordAnalysis analysis;
  for (const auto& [word, count] : {std::pair{"ab", 3}, {"cd", 3}, {"ef", 1}}) {
    WordEntry entry = WordEntry::FirstFound(word);
    entry.count = count;
    analysis.words.set(word, entry);
  }
  WordListIndex index(WordListRows(analysis));
  EXPECT_FALSE(index.Refresh(analysis));
  // The filter texts and the word order are worked out when first asked
  // for; a refresh must not leave the old ones in use.
  EXPECT_TRUE(ShownByTheIndex(index, "zA", WordListSort::kWord, true).empty());
  EXPECT_EQ(ShownByTheIndex(index, "", WordListSort::kWord, true),
            (std::vector<std::string>{"ab", "cd", "ef"}));

  // A word divided by hand: only its markup changes, and the word order with it.
  analysis.words.at("ab").markupForm = "<span foreground=\"gray\">z</span><b>ab</b>";
  EXPECT_TRUE(index.Refresh(analysis));
  EXPECT_EQ(index.rows(), WordListRows(analysis));
  EXPECT_EQ(ShownByTheIndex(index, "zA", WordListSort::kWord, true),
            std::vector<std::string>{"ab"});
  EXPECT_EQ(ShownByTheIndex(index, "", WordListSort::kWord, true),
            (std::vector<std::string>{"cd", "ef", "ab"}));

  // A new word or a new count: the rows are made anew.
  analysis.words.at("ef").count = 4;
  EXPECT_TRUE(index.Refresh(analysis));
  EXPECT_EQ(ShownByTheIndex(index, "", WordListSort::kStoreOrder, true),
            (std::vector<std::string>{"ef", "ab", "cd"}));
  analysis.words.set("gh", WordEntry::FirstFound("gh"));
  EXPECT_TRUE(index.Refresh(analysis));
  EXPECT_EQ(index.rows(), WordListRows(analysis));
}

TEST(ExamplesPrefixTest, CutsBetweenWordsAfterTheLimit) {
  struct Case {
    std::string examples;
    size_t limit;
    std::string shown;
  };
  const Case cases[] = {
      {"", 3, ""},
      {"ab  cd", 10, "ab  cd"},
      // The word that reaches the limit is shown whole.
      {"ab  cd  ef", 3, "ab  cd  \u2026"},
      {"ab  cd  ef", 4, "ab  cd  \u2026"},
      {"ab  cd  ef", 2, "ab  \u2026"},
      // Tags are not characters and are never cut.
      {"<b>a</b>b  <b>a</b>c  d", 2, "<b>a</b>b  \u2026"},
      {"<span foreground=\"gray\">x</span>  y", 1, "<span foreground=\"gray\">x</span>  \u2026"},
      // A character of several bytes counts once.
      {"\u00E9\u00E9  \u0915\u093F  z", 2, "\u00E9\u00E9  \u2026"},
      // A single long word is shown whole.
      {"abcdef", 2, "abcdef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExamplesPrefix(c.examples, c.limit), c.shown) << c.examples << " / " << c.limit;
  }
}

TEST(StatusBarTest, SummaryText) {
  const std::string texts = "Texts: {}", words = "Unique words: {}", filtered = "({} filtered)";
  EXPECT_EQ(SummaryText(texts, 0, words, 0, 0, filtered), "Texts: 0  Unique words: 0");
  EXPECT_EQ(SummaryText(texts, 2, words, 250, 17, filtered),
            "Texts: 2  Unique words: 250  (17 filtered)");
  EXPECT_EQ(SummaryText(texts, 1, words, 3, 3, filtered), "Texts: 1  Unique words: 3");
  // A translation places the number and the colon as its language does.
  EXPECT_EQ(SummaryText("Textes\u202F: {}", 1, "Mots distincts\u202F: {}", 3, 2, "({} filtrés)"),
            "Textes\u202F: 1  Mots distincts\u202F: 3  (2 filtrés)");
}

}  // namespace
}  // namespace tavlen
