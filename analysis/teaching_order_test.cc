// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/teaching_order.h"

#include <gtest/gtest.h>

#include "analysis/teaching_order_test_support.h"
#include "analysis/word_analysis.h"

namespace tavlen {
namespace {

using testing::AddWord;
using testing::DialogAnswer;
using testing::FakeDigraphsDialog;
using testing::FakeUi;
using Strings = std::vector<std::string>;

// Wraps strings as letter lessons to compare with teachingOrder.
std::vector<Lesson> Graphemes(const Strings& gs) { return {gs.begin(), gs.end()}; }

template <class V>
std::vector<std::pair<std::string, V>> Items(const OrderedMap<std::string, V>& map) {
  return {map.begin(), map.end()};
}

TEST(GraphemeSplitterTest, SplitsAsThePatternDoes) {
  struct Case {
    const char* name;
    Strings digraphs;
    bool separate;
    std::string text;
    Strings expected;
  };
  // The "ng", "ngg" case shows that the first matching digraph wins, which is why
  // CalculateTeachingOrder sorts digraphs longest first.
  const Case cases[] = {
      {"plain letters", {}, false, "abc", {"a", "b", "c"}},
      {"longest digraph first", {"ngg", "ng"}, false, "nggongx", {"ngg", "o", "ng", "x"}},
      {"digraphs tried in list order", {"ng", "ngg"}, false, "nggo", {"ng", "g", "o"}},
      {"diacritics join the letter", {}, false, "a\u0301\u0300b", {"a\u0301\u0300", "b"}},
      {"diacritics join a digraph", {"ng"}, false, "ng\u0301a", {"ng\u0301", "a"}},
      {"separated diacritics stand alone", {}, true, "a\u0301b", {"a", "\u0301", "b"}},
      {"zero-width space and word joiner skipped", {}, false, "a\u200Bb\u2060c", {"a", "b", "c"}},
      {"joiners on both sides", {}, false, "a\u200Db", {"a\u200D", "b"}},
      {"leading joiner", {}, false, "\u200Dab", {"\u200Da", "b"}},
      {"lone joiner at the end is a grapheme", {}, false, "a\u200D\u200D", {"a\u200D", "\u200D"}},
      {"joiner before a skipped character", {}, false, "\u200D\u200Bx", {"\u200D", "x"}},
      {"case-sensitive digraphs", {"ng"}, false, "Ng", {"N", "g"}},
      {"digraph with pattern characters is literal",
       {"a.", "[b"},
       false,
       "a.[bab",
       {"a.", "[b", "a", "b"}},
      {"other scripts", {}, false, "дом", {"д", "о", "м"}},
  };
  for (const auto& c : cases) {
    // A new splitter per case, since digraphs and separation are fixed when it is built.
    GraphemeSplitter splitter(c.digraphs, c.separate);
    EXPECT_EQ(splitter.Split(c.text), c.expected) << c.name;
  }
}

TEST(DisplayLetterTest, MarksNonSpacingMarksWithDottedCircle) {
  // Only a non-spacing mark gets the dotted circle in front; GraphemeOfDisplayLetter takes it off
  // and leaves other letters unchanged.
  EXPECT_EQ(DisplayLetter("a"), "a");
  EXPECT_EQ(DisplayLetter("\u0301"), "\u25CC\u0301");
  EXPECT_EQ(DisplayLetter("\u200Da"), "\u200Da");  // U+200D is Cf, not Mn
  EXPECT_EQ(GraphemeOfDisplayLetter("\u25CC\u0301"), "\u0301");
  EXPECT_EQ(GraphemeOfDisplayLetter("ng"), "ng");
}

TEST(ParseTypedListTest, StripsLowersNormalisesAndSplits) {
  // Trims, lowercases, decomposes to NFD and splits at whitespace; blank input gives an empty
  // list.
  EXPECT_EQ(ParseTypedList("  Hello \t THE\n"), (Strings{"hello", "the"}));
  EXPECT_EQ(ParseTypedList("\u00C9"), (Strings{"e\u0301"}));
  EXPECT_TRUE(ParseTypedList("   ").empty());
}

// The worked example: ba (3, met first), ab (1), ca (1), every occurrence.
TEST(CalculateTeachingOrderTest, WorkedExample) {
  WordAnalysis a;
  AddWord(a, "ba", 3);
  AddWord(a, "ab", 1);
  AddWord(a, "ca", 1);
  a.teachingOrderChanged = true;
  // Weights: b 3+1, a 3+1+1, c 1. Pass 1 takes c (1) with ca; then b and a tie at 4 and b, met
  // first, leaves with ba and ab; a leaves last with no words and so becomes lesson 0.
  a.CalculateTeachingOrder(/*excludeAffixes=*/true, /*countWords=*/true);

  ASSERT_TRUE(a.HasTeachingOrder());
  const auto& t = *a.teaching;
  EXPECT_EQ(Items(t.graphemeUse),
            (std::vector<std::pair<std::string, int64_t>>{{"b", 4}, {"a", 5}, {"c", 1}}));
  EXPECT_EQ(t.teachingOrder, Graphemes({"a", "b", "c"}));
  EXPECT_EQ(Items(t.graphemeExampleWords), (std::vector<std::pair<std::string, Strings>>{
                                               {"c", {"ca"}}, {"b", {"ba", "ab"}}, {"a", {}}}));
  EXPECT_EQ(Items(t.analysisWords),
            (std::vector<std::pair<std::string, int64_t>>{{"ba", 3}, {"ab", 1}, {"ca", 1}}));
  // A non-empty calculation clears the flag; compare the empty record below, where it stays set.
  EXPECT_FALSE(a.teachingOrderChanged);

  // Examples start with U+200B, put the lesson's grapheme in bold and separate words with two
  // spaces; the count column is graphemeUse as text.
  const std::vector<TeachingOrderRow> expected = {
      {"a", "5", "\u200B", 0},
      {"b", "4", "\u200B<b>b</b>a  a<b>b</b>", 0},
      {"c", "1", "\u200B<b>c</b>a", 0},
  };
  EXPECT_EQ(a.TeachingOrderListRows(), expected);
  FakeUi ui;
  // The text export has letter, count and examples joined by tabs, without markup.
  EXPECT_EQ(a.GetTeachingOrderText(ui), "a\t5\t\nb\t4\tba  ab\nc\t1\tca\n");
}

TEST(CalculateTeachingOrderTest, TiesGoToTheGraphemeMetFirst) {
  // x and y have the same frequency; y is met first, so it is taken out
  // first and becomes the later lesson. Equal-weight examples keep word order.
  WordAnalysis a;
  AddWord(a, "yo", 1);
  AddWord(a, "xo", 1);
  AddWord(a, "ox", 1);
  AddWord(a, "oy", 1);
  AddWord(a, "o", 5);
  a.CalculateTeachingOrder(true, true);
  // o weighs 9 and leaves last; x then beats o 2 to 7.
  EXPECT_EQ(a.teaching->teachingOrder, Graphemes({"o", "x", "y"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("y"), (Strings{"yo", "oy"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("x"), (Strings{"xo", "ox"}));
}

TEST(CalculateTeachingOrderTest, DigraphsAreSortedLongestFirstInPlace) {
  WordAnalysis a;
  a.digraphs = {"ng", "ab", "ngg"};
  AddWord(a, "nggo", 2);
  AddWord(a, "ngo", 1);
  a.CalculateTeachingOrder(true, true);
  // "ab", as long as "ng", keeps its place after it because the sort is stable.
  EXPECT_EQ(a.digraphs, (Strings{"ngg", "ng", "ab"}));
  EXPECT_EQ(a.teaching->wordsAsGraphemes.at("nggo"), (Strings{"ngg", "o"}));
  EXPECT_EQ(a.teaching->wordsAsGraphemes.at("ngo"), (Strings{"ng", "o"}));
  // Weights ngg 2, ng 1, o 3: ng leaves first, then ngg, then o.
  EXPECT_EQ(a.teaching->teachingOrder, Graphemes({"o", "ngg", "ng"}));
}

TEST(CalculateTeachingOrderTest, AffixesCountedKeepCountingThroughTheElimination) {
  WordAnalysis a;
  AddWord(a, "rewa", 1, "re- wa");
  AddWord(a, "wa", 2);
  AddWord(a, "ra", 1);
  a.CalculateTeachingOrder(/*excludeAffixes=*/false, true);
  const auto& t = *a.teaching;
  // Affix morphs keep their hyphen as key, and "wa" adds 1 from rewa and 2 from itself.
  EXPECT_EQ(Items(t.analysisMorphemes),
            (std::vector<std::pair<std::string, int64_t>>{{"re-", 1}, {"wa", 3}, {"ra", 1}}));
  EXPECT_EQ(t.morphemesAsGraphemes.at("re-"), (Strings{"r", "e"}));
  EXPECT_EQ(Items(t.graphemeUse),
            (std::vector<std::pair<std::string, int64_t>>{{"r", 2}, {"e", 1}, {"w", 3}, {"a", 4}}));
  // After e and w leave, the root "ra" leaves with a, but "re-" still counts
  // for r, so r is taken out last and taught first.
  EXPECT_EQ(t.teachingOrder, Graphemes({"r", "a", "w", "e"}));
  EXPECT_EQ(t.graphemeExampleWords.at("e"), (Strings{"rewa"}));
  EXPECT_EQ(t.graphemeExampleWords.at("w"), (Strings{"wa"}));
  EXPECT_EQ(t.graphemeExampleWords.at("a"), (Strings{"ra"}));
  EXPECT_EQ(t.graphemeExampleWords.at("r"), (Strings{}));
}

TEST(CalculateTeachingOrderTest, AffixesExcludedGiveAffixOnlyGraphemesNoLesson) {
  WordAnalysis a;
  AddWord(a, "rewa", 1, "re- wa");
  AddWord(a, "wa", 2);
  AddWord(a, "ra", 1);
  // e occurs only in the affix "re-", so it gets no weight; r weighs 1 from ra and leaves first,
  // taking both words with it.
  a.CalculateTeachingOrder(/*excludeAffixes=*/true, true);
  const auto& t = *a.teaching;
  EXPECT_FALSE(t.analysisMorphemes.contains("re-"));
  EXPECT_FALSE(t.graphemeUse.contains("e"));
  EXPECT_EQ(t.teachingOrder, Graphemes({"a", "w", "r"}));
  EXPECT_EQ(t.graphemeExampleWords.at("r"), (Strings{"rewa", "ra"}));
}

TEST(CalculateTeachingOrderTest, RootEqualToAnAffixLeavesInItsPlace) {
  // The example word's affix morph "ka-" removes the root "ka" from the pool.
  WordAnalysis a;
  AddWord(a, "kaxo", 1, "ka- xo");
  AddWord(a, "ka", 5);
  a.CalculateTeachingOrder(false, true);
  // Pass 1: x (1) leaves with kaxo; its morphs remove "xo" and, through
  // "ka-" -> "ka", the root "ka". Then only "ka-" counts: k 1, a 1, o 0.
  EXPECT_EQ(a.teaching->teachingOrder, Graphemes({"a", "k", "o", "x"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("k"), (Strings{"ka"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("a"), (Strings{}));
}

TEST(CalculateTeachingOrderTest, AWordShapedLikeAnAffixLosesItsHyphensAsAMorph) {
  // "-" made word-forming: the word "-ab" is its own morph, an affix by its
  // shape, whose graphemes are those of "ab".
  WordAnalysis a;
  AddWord(a, "-ab", 2);
  a.CalculateTeachingOrder(/*excludeAffixes=*/false, true);
  // The word keeps "-" as a grapheme while the morph drops it, so "-" has no use and gets no
  // lesson.
  EXPECT_EQ(a.teaching->wordsAsGraphemes.at("-ab"), (Strings{"-", "a", "b"}));
  EXPECT_EQ(a.teaching->morphemesAsGraphemes.at("-ab"), (Strings{"a", "b"}));
  EXPECT_FALSE(a.teaching->graphemeUse.contains("-"));
}

TEST(CalculateTeachingOrderTest, ExcludedWordsWeighNothingButLeaveThePool) {
  WordAnalysis a;
  AddWord(a, "zo", 5, "", /*exclude=*/true);
  AddWord(a, "ab", 3);
  AddWord(a, "ba", 9, "", /*exclude=*/true);
  AddWord(a, "a", 1);
  // Weights: a 3 from ab plus 1 from "a", b 3; z and o tie at 0, and z, met first, leaves first.
  a.CalculateTeachingOrder(true, true);
  const auto& t = *a.teaching;
  EXPECT_EQ(Items(t.graphemeUse),
            (std::vector<std::pair<std::string, int64_t>>{{"z", 0}, {"o", 0}, {"a", 4}, {"b", 3}}));
  // The word stays in analysisWords with weight 0.
  EXPECT_EQ(t.analysisWords.at("zo"), 0);
  // z and o get no lesson; z still takes its word out of the pool.
  EXPECT_EQ(t.teachingOrder, Graphemes({"a", "b"}));
  EXPECT_EQ(t.graphemeExampleWords.at("z"), (Strings{"zo"}));
  EXPECT_EQ(t.graphemeExampleWords.at("o"), (Strings{}));
  // The excluded word comes last among the examples of b.
  EXPECT_EQ(t.graphemeExampleWords.at("b"), (Strings{"ab", "ba"}));
}

TEST(CalculateTeachingOrderTest, CountingOnceLetsExcludedMorphsAddOne) {
  auto build = [](WordAnalysis& a) {
    AddWord(a, "xa", 4);
    AddWord(a, "ya", 1);
    AddWord(a, "yb", 1, "", /*exclude=*/true);
  };
  WordAnalysis once;
  build(once);
  // Counting once adds 1 per remaining morph, excluded or not: x 1, a 2, y 2, b 1 on the first
  // pass.
  once.CalculateTeachingOrder(true, /*countWords=*/false);
  EXPECT_EQ(once.teaching->analysisWords.at("xa"), 1);
  EXPECT_EQ(once.teaching->teachingOrder, Graphemes({"y", "a", "x"}));
  // y has frequency 2 (ya and the excluded yb), b only 1, yet x wins the
  // tie with b by coming first; y then takes yb with it.
  EXPECT_EQ(once.teaching->graphemeExampleWords.at("y"), (Strings{"yb"}));

  WordAnalysis each;
  build(each);
  // Weights x 4, a 5, y 1, b 0; after b and y leave, x and a tie at 4 and x leaves first.
  each.CalculateTeachingOrder(true, /*countWords=*/true);
  // Every occurrence counted: b (0) goes first and takes yb, then y (1).
  EXPECT_EQ(each.teaching->teachingOrder, Graphemes({"a", "x", "y"}));
  EXPECT_EQ(each.teaching->graphemeExampleWords.at("b"), (Strings{"yb"}));
  EXPECT_EQ(each.teaching->graphemeExampleWords.at("y"), (Strings{"ya"}));
}

TEST(CalculateTeachingOrderTest, SeparatedDiacritics) {
  WordAnalysis joined;
  AddWord(joined, "a\u0301b", 2);
  joined.CalculateTeachingOrder(true, true);
  EXPECT_EQ(joined.teaching->wordsAsGraphemes.at("a\u0301b"), (Strings{"a\u0301", "b"}));

  WordAnalysis separate;
  separate.separateCombDiacritics = true;
  AddWord(separate, "a\u0301b", 2);
  AddWord(separate, "ab", 1);
  // Weights a 3, U+0301 2, b 3; the mark leaves first with its word, then a beats b on the tie.
  separate.CalculateTeachingOrder(true, true);
  EXPECT_EQ(separate.teaching->wordsAsGraphemes.at("a\u0301b"), (Strings{"a", "\u0301", "b"}));
  EXPECT_EQ(separate.teaching->teachingOrder, Graphemes({"b", "a", "\u0301"}));
  const auto rows = separate.TeachingOrderListRows();
  ASSERT_EQ(rows.size(), 3u);
  // The mark is shown with a dotted circle in the letter column, and only the mark is bold in its
  // example.
  EXPECT_EQ(rows[2].letter, "\u25CC\u0301");
  EXPECT_EQ(rows[2].examples, "\u200Ba<b>\u0301</b>b");
}

TEST(CalculateTeachingOrderTest, EmptyRecordGetsAnEmptyTeachingOrder) {
  WordAnalysis a;
  EXPECT_TRUE(a.TeachingOrderListRows().empty());
  a.lessonTexts.set(LessonKey(int64_t{1}), "sight text");
  a.lessonTexts.set(LessonKey(std::string("a")), "letter text");
  a.selectedGrapheme = LessonKey(int64_t{1});
  a.teachingOrderChanged = true;
  // Text stored for sight-word lesson 1 is dropped and the letter text kept; the selection,
  // pointing at a sight-word lesson, is cleared.
  a.CalculateTeachingOrder(true, true);
  ASSERT_TRUE(a.HasTeachingOrder());
  EXPECT_EQ(*a.teaching, TeachingOrderFields{});
  // With nothing to order the flag stays set, unlike after the worked example.
  EXPECT_TRUE(a.teachingOrderChanged);
  EXPECT_FALSE(a.selectedGrapheme.has_value());
  EXPECT_FALSE(a.lessonTexts.contains(LessonKey(int64_t{1})));
  EXPECT_TRUE(a.lessonTexts.contains(LessonKey(std::string("a"))));
  FakeUi ui;
  EXPECT_EQ(a.GetTeachingOrderText(ui), "");
}

TEST(CalculateTeachingOrderTest, RecalculationDropsSightWordLessonsAndKeepsLetterSelection) {
  WordAnalysis a;
  AddWord(a, "ab", 1);
  a.CalculateTeachingOrder(true, true);
  // A sight-word lesson at index 0, which the recalculation below must drop.
  a.InsertSightWordsInTeachingOrder(0, {"the"});
  a.selectedGrapheme = LessonKey(std::string("a"));
  a.CalculateTeachingOrder(true, true);
  EXPECT_TRUE(a.teaching->sightWords.empty());
  EXPECT_EQ(a.teaching->teachingOrder, Graphemes({"b", "a"}));
  // The selected letter is kept because "a" is still a lesson after recalculating.
  EXPECT_EQ(a.selectedGrapheme, LessonKey(std::string("a")));
}

TEST(TeachingOrderRowsTest, SightWordsAndMarkupAsStored) {
  WordAnalysis a;
  AddWord(a, "a&b", 1);
  a.CalculateTeachingOrder(true, true);
  a.InsertSightWordsInTeachingOrder(1, {"the", "<i>"});
  const auto rows = a.TeachingOrderListRows();
  ASSERT_EQ(rows.size(), 4u);
  // A sight-word row shows U+2686 twice, an empty count, its words unescaped and its number.
  EXPECT_EQ(rows[1], (TeachingOrderRow{"\u2686\u2686", "", "the  <i>", 1}));
  // "a&b": the three graphemes tie and a, met first, is the last lesson.
  EXPECT_EQ(rows[3].letter, "a");
  EXPECT_EQ(rows[3].examples, "\u200B<b>a</b>&b");
  FakeUi ui;
  ui.prefix = "T:";
  // The sight-word line's label goes through the UI, as the prefix set on the fake shows.
  EXPECT_EQ(a.GetTeachingOrderText(ui).substr(0, 15), "b\t1\t\nT:StWds\t\tt");
}

TEST(EditDigraphsTest, ValidatesAndRunsAgainUntilValidOrCancelled) {
  struct Case {
    const char* name;
    std::deque<DialogAnswer> answers;
    Strings expectedDigraphs;
    int expectedRuns;
    size_t expectedErrors;
    bool expectedChanged;
  };
  // Each invalid answer shows one error and runs the dialog again; a list equal to the old one,
  // order included, sets neither change flag.
  const Case cases[] = {
      {"valid list in typed order", {{" NG  ch\t"}}, {"ng", "ch"}, 1, 0, true},
      {"empty text clears the list", {{""}}, {}, 1, 0, true},
      {"too short, then duplicate, then valid", {{"ng x"}, {"ng ng"}, {"ng"}}, {"ng"}, 3, 2, true},
      {"composed e-acute has two code points after NFD", {{"\u00E9"}}, {"e\u0301"}, 1, 0, true},
      {"cancel changes nothing", {{"zz", false}}, {"sh", "th"}, 1, 0, false},
      {"invalid then cancel changes nothing", {{"q"}, {"zz", false}}, {"sh", "th"}, 2, 1, false},
      {"same list again is no change", {{"sh th"}}, {"sh", "th"}, 1, 0, false},
      {"new order is a change", {{"th sh"}}, {"th", "sh"}, 1, 0, true},
  };
  for (const auto& c : cases) {
    WordAnalysis a;
    a.digraphs = {"sh", "th"};
    FakeDigraphsDialog dialog(c.answers);
    FakeUi ui;
    EditDigraphs(a, dialog, ui);
    EXPECT_EQ(a.digraphs, c.expectedDigraphs) << c.name;
    EXPECT_EQ(dialog.runs, c.expectedRuns) << c.name;
    // The dialog is shown and hidden once, however many times it runs.
    EXPECT_EQ(dialog.shown.size(), 1u) << c.name;
    EXPECT_EQ(dialog.hides, 1) << c.name;
    EXPECT_EQ(ui.messages.size(), c.expectedErrors) << c.name;
    EXPECT_EQ(a.dataChanged, c.expectedChanged) << c.name;
    EXPECT_EQ(a.teachingOrderChanged, c.expectedChanged) << c.name;
  }
  // A default analysis checks the exact text of the validation error.
  WordAnalysis a;
  FakeDigraphsDialog dialog({{"x"}});
  FakeUi ui;
  EditDigraphs(a, dialog, ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Error");
  EXPECT_EQ(ui.messages[0].icon, "dialog-error");
  EXPECT_EQ(ui.messages[0].text,
            "All digraphs must have at least two characters,\nmust be separated by spaces, and "
            "must be unique.\n\nPlease try again.");
}

}  // namespace
}  // namespace tavlen
