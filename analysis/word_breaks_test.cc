// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_breaks.h"

#include <gtest/gtest.h>

#include "analysis/word_discovery_test_support.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;
using testing::ScriptedWordBreaksDialog;

class WordBreaksTest : public ::testing::Test, public testing::LoadingFixture {
 protected:
  // Runs what the Word-Breaking Characters button runs, with these moves.
  bool Edit(std::function<void(Strings&, Strings&)> moves, bool accept = true) {
    dialog.moves = std::move(moves);
    dialog.accept = accept;
    return EditWordBreaks(analysis, dialog, ui);
  }
  static void ToForming(const std::string& row, Strings& breaks, Strings& forms) {
    ScriptedWordBreaksDialog::MoveRow(row, breaks, forms);
  }
  static void ToBreaking(const std::string& row, Strings& breaks, Strings& forms) {
    ScriptedWordBreaksDialog::MoveRow(row, forms, breaks);
  }
  ScriptedWordBreaksDialog dialog;
};

TEST_F(WordBreaksTest, FixedSpacesNeverShownAndAlwaysFirst) {
  ASSERT_TRUE(Load("a.txt", "b;a\u00A0c,d"));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", ";", ","}));
  ASSERT_TRUE(Edit([](Strings& breaks, Strings& forms) { ToBreaking("a", breaks, forms); }));
  EXPECT_EQ(dialog.shownBreak, (Strings{";", ","}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", ",", ";", "a"}));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"b", "c", "d"}));
}

TEST_F(WordBreaksTest, AcceptingWithoutAMoveOnlyReorders) {
  ASSERT_TRUE(Load("a.txt", "b;a,c"));
  analysis.dataChanged = false;
  EXPECT_FALSE(Edit(nullptr));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(analysis.dataChanged);
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", ",", ";"}));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"a", "b", "c"}));

  // A move and its move back count as no change either.
  EXPECT_FALSE(Edit([](Strings& breaks, Strings& forms) {
    ToForming(";", breaks, forms);
    ToBreaking(";", breaks, forms);
  }));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WordBreaksTest, CancellingDiscardsTheMoves) {
  ASSERT_TRUE(Load("a.txt", "b;a,c"));
  const Strings breaks = analysis.wordBreakChars;
  const Strings forms = analysis.wordFormChars;
  EXPECT_FALSE(Edit([](Strings& b, Strings& f) { ToForming(";", b, f); }, /*accept=*/false));
  EXPECT_EQ(analysis.wordBreakChars, breaks);
  EXPECT_EQ(analysis.wordFormChars, forms);
}

TEST_F(WordBreaksTest, ApostropheToWordFormingRebuildsTheWords) {
  ASSERT_TRUE(Load("a.txt", "don't do it. Don't!\n"));
  EXPECT_EQ(analysis.GetNumWords(), 4);  // don, t, do, it
  WordEntry& it = *analysis.words.find("it");
  it.exclude = true;
  analysis.dataChanged = false;
  ui.prefix = "T:";

  ASSERT_TRUE(Edit([](Strings& breaks, Strings& forms) { ToForming("'", breaks, forms); }));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "T:Reprocessing texts");
  EXPECT_EQ(ui.messages[0].icon, "dialog-warning");
  EXPECT_EQ(ui.messages[0].text,
            "T:The list of word-breaking characters changed, so all\nof the text data is being "
            "reprocessed.");
  EXPECT_EQ(Words(), (Strings{"don't", "do", "it"}));
  EXPECT_EQ(Count("don't"), 2);
  EXPECT_FALSE(analysis.words.find("it")->exclude);
  EXPECT_TRUE(analysis.dataChanged);
  EXPECT_TRUE(analysis.chars.contains("'"));
}

// Reprocessing every text takes a while at the size of a Bible: the user is
// told, with the share done before each text, and the telling ends also
// when the work runs out of memory, which leaves the words as they were.
TEST_F(WordBreaksTest, ReprocessingShowsItsProgressAndEndsAlsoOnFailure) {
  ASSERT_TRUE(Load("a.txt", "don't"));
  ASSERT_TRUE(Load("b.txt", "won't"));
  ASSERT_TRUE(Load("c.txt", "can't"));
  ui.prefix = "T:";
  EXPECT_FALSE(Edit(nullptr));
  EXPECT_TRUE(ui.busy.empty());

  ASSERT_TRUE(Edit([](Strings& breaks, Strings& forms) { ToForming("'", breaks, forms); }));
  EXPECT_EQ(ui.busy, (Strings{"begin T:Reprocessing the texts…", "end"}));
  EXPECT_EQ(ui.progress, (std::vector<double>{0.0, 1.0 / 3, 2.0 / 3}));

  const Strings words = Words();
  ui.busy.clear();
  ui.progress.clear();
  ui.failAtProgress = 2;
  EXPECT_THROW(Edit([](Strings& breaks, Strings& forms) { ToBreaking("'", breaks, forms); }),
               std::bad_alloc);
  EXPECT_EQ(ui.busy, (Strings{"begin T:Reprocessing the texts…", "end"}));
  EXPECT_EQ(Words(), words);
}

TEST_F(WordBreaksTest, ALetterWithItsDiacriticBreaksAtEachCodePoint) {
  ASSERT_TRUE(Load("a.txt", "be\u0301d bed"));
  ASSERT_TRUE(Edit([](Strings& breaks, Strings& forms) { ToBreaking("e\u0301", breaks, forms); }));
  // Both "e" and U+0301 now split words, so the plain "bed" splits too.
  EXPECT_EQ(Words(), (Strings{"b", "d"}));
  EXPECT_EQ(Count("b"), 2);
}

TEST_F(WordBreaksTest, SeparateMarksAreShownWithADottedCircleAndReadBackWithout) {
  analysis.separateCombDiacritics = true;
  ASSERT_TRUE(Load("a.txt", "ca\u0301 ;"));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"c", "a", "\u0301"}));
  ASSERT_TRUE(
      Edit([](Strings& breaks, Strings& forms) { ToBreaking("\u25CC\u0301", breaks, forms); }));
  EXPECT_EQ(dialog.shownForm, (Strings{"c", "a", "\u25CC\u0301"}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", ";", "\u0301"}));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"a", "c"}));
}

// A dotted circle in the text itself must survive the dialog and never become
// an empty entry, while the display prefix is still removed.
TEST_F(WordBreaksTest, ADottedCircleOfTheTextSurvivesTheDialog) {
  analysis.separateCombDiacritics = true;
  ASSERT_TRUE(Load("a.txt", "\u25CC x\u25CC\u0301"));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", "\u25CC"}));
  ASSERT_TRUE(
      Edit([](Strings& breaks, Strings& forms) { ToForming("\u25CC\u25CC", breaks, forms); }));
  EXPECT_EQ(dialog.shownBreak, (Strings{"\u25CC\u25CC"}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0"}));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"x", "\u0301", "\u25CC"}));
  EXPECT_EQ(Words(), (Strings{"\u25CC", "x\u25CC\u0301"}));

  // Whatever a dialog returns, no empty or doubled entry reaches the lists.
  dialog.moves = [](Strings& breaks, Strings& forms) {
    breaks.push_back("");
    breaks.push_back("\u25CC");
    forms.push_back("x");
    forms.push_back(" ");
  };
  ChooseWordBreaks(analysis, dialog);
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0"}));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"x", "\u0301", "\u25CC"}));
}

TEST(ShowClusterTest, DisplayRuleRoundTrips) {
  struct Case {
    std::string cluster, shown;
  };
  const Case cases[] = {
      {"a", "a"},
      {"\u0301", "\u25CC\u0301"},
      {"\u0903", "\u0903"},  // a spacing mark (Mc) gets no circle
      {"\u25CC", "\u25CC\u25CC"},
      {"\u25CC\u0301", "\u25CC\u25CC\u0301"},
      {"\u200D\u0301", "\u200D\u0301"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowCluster(c.cluster), c.shown);
    EXPECT_EQ(ReadBackCluster(c.shown), c.cluster);
  }
}

TEST_F(WordBreaksTest, SeparateDiacriticsRebuildsCharactersButNotWords) {
  ASSERT_TRUE(Load("a.txt", "cafe\u0301 don't"));
  ASSERT_TRUE(Edit([](Strings& breaks, Strings& forms) { ToForming("'", breaks, forms); }));
  const auto words = analysis.words;
  analysis.dataChanged = analysis.teachingOrderChanged = false;

  SetSeparateDiacritics(analysis, true);
  EXPECT_TRUE(analysis.separateCombDiacritics);
  EXPECT_TRUE(analysis.dataChanged);
  EXPECT_TRUE(analysis.teachingOrderChanged);
  // The move of the apostrophe is lost; the accent is a cluster of its own.
  EXPECT_EQ(analysis.wordFormChars, (Strings{"c", "a", "f", "e", "\u0301", "d", "o", "n", "t"}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", "'"}));
  EXPECT_EQ(analysis.chars.size(), 12u);
  EXPECT_TRUE(analysis.words == words);

  SetSeparateDiacritics(analysis, false);
  EXPECT_EQ(analysis.wordFormChars, (Strings{"c", "a", "f", "e\u0301", "d", "o", "n", "t"}));
}

}  // namespace
}  // namespace tavlen
