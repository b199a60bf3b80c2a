// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/affixes.h"

#include <gtest/gtest.h>

#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;
using testing::ScriptedAffixesDialog;

// Repeats kInvalidAffixesMessage word for word, so the dialog's full error text is checked and a
// change to either string must be made to both.
const char kAffixError[] =
    "All affixes must start or end with '-',\nmust be separated by spaces, and must be "
    "unique.\n\nPlease try again.";

// Each row is checked twice: ParseAffixInput gives the normalised list or nullopt, and
// RefusedAffix names the first refused item from the stripped typed text, not from the lower-cased
// one.
TEST(ParseAffixInputTest, ValidationTable) {
  struct Case {
    std::string typed;
    std::optional<Strings> affixes;
    std::string refused;  // the first item refused, as typed
  };
  const Case cases[] = {
      {"-ing re- -s", Strings{"-ing", "re-", "-s"}, ""},
      {"  -ING\tRe-\n", Strings{"-ing", "re-"}, ""},
      {"\u00E9-", Strings{"e\u0301-"}, ""},  // stored decomposed
      {"", Strings{}, ""},
      {" \t ", Strings{}, ""},
      {"-ing ing", std::nullopt, "ing"},
      {"-", std::nullopt, "-"},
      {"re-re-", std::nullopt, "re-re-"},
      {"-re-", std::nullopt, "-re-"},
      {"r-e", std::nullopt, "r-e"},
      {"-s re- -s", std::nullopt, "-s"},
      {"-S -s", std::nullopt, "-s"},              // equal once lower-cased: the second is refused
      {"-ÉS \u0130 -x", std::nullopt, "\u0130"},  // named as typed, not lower-cased
  };
  // The typed text is streamed so that a failure names its row.
  for (const Case& c : cases) {
    EXPECT_EQ(ParseAffixInput(c.typed), c.affixes) << c.typed;
    EXPECT_EQ(RefusedAffix(c.typed), c.refused) << c.typed;
  }
}

// Declare sets the affixes on the record directly and runs ProcessAffixes, without going through
// the dialog.
class AffixesTest : public ::testing::Test, public testing::LoadingFixture {
 protected:
  // "Ubuntu 14" contains neither joiner font name, so markup built with it has no U+200D.
  void Declare(const Strings& affixes, const std::string& font = "Ubuntu 14") {
    analysis.affixes = affixes;
    analysis.ProcessAffixes(font);
  }
  // The word must be in the record, since find's result is dereferenced as it is.
  const WordEntry& Entry(const std::string& word) { return *analysis.words.find(word); }
};

// "ing" has no hyphen, so the first run is refused at item 0 and the error names it. The second
// input lower-cases to "-ing re-" and is taken.
TEST_F(AffixesTest, InvalidInputRunsTheDialogAgainUntilValid) {
  analysis.affixes = {"un-"};
  ScriptedAffixesDialog dialog({{"ing re-"}, {"-ing RE-"}});
  EXPECT_TRUE(analysis.RunAffixesDialog(dialog, ui));
  // SetAffixes is called once, before the first run, not again for each retry.
  EXPECT_EQ(dialog.setTexts, (Strings{"un-"}));
  EXPECT_EQ(dialog.runs, 2);
  // Only the refusal brings a message, because the valid second input shows none.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Error");
  EXPECT_EQ(ui.messages[0].icon, "dialog-error");
  EXPECT_EQ(ui.messages[0].text, std::string("This affix is not accepted: ing\n\n") + kAffixError);
  EXPECT_EQ(analysis.affixes, (Strings{"-ing", "re-"}));
  EXPECT_FALSE(dialog.visible);
}

// The second run is cancelled, so no list is taken and "un-" stays. The call returns false because
// the affixes equal those from before.
TEST_F(AffixesTest, CancelAfterInvalidInputChangesNothing) {
  analysis.affixes = {"un-"};
  ScriptedAffixesDialog dialog({{"bad"}, {"-ok", /*ok=*/false}});
  EXPECT_FALSE(analysis.RunAffixesDialog(dialog, ui));
  EXPECT_EQ(analysis.affixes, (Strings{"un-"}));
  EXPECT_FALSE(dialog.visible);
}

// The lists are compared as vectors, so the same items in another order count as a change. White
// space alone parses to the empty list, which is also a change.
TEST_F(AffixesTest, OrderCountsAsAChangeAndTheSameListDoesNot) {
  analysis.affixes = {"re-", "-ing"};
  ScriptedAffixesDialog same({{"re- -ing"}});
  EXPECT_FALSE(analysis.RunAffixesDialog(same, ui));
  ScriptedAffixesDialog reordered({{"-ing re-"}});
  EXPECT_TRUE(analysis.RunAffixesDialog(reordered, ui));
  ScriptedAffixesDialog emptied({{"  "}});
  EXPECT_TRUE(analysis.RunAffixesDialog(emptied, ui));
  EXPECT_TRUE(analysis.affixes.empty());
}

TEST_F(AffixesTest, EditAffixesReprocessesAndMarksTheData) {
  ASSERT_TRUE(Load("a.txt", "reworking works"));
  // Clears both flags so that only EditAffixes can set them again.
  analysis.dataChanged = analysis.teachingOrderChanged = false;
  ScriptedAffixesDialog dialog({{"re- -ing -s"}});
  ASSERT_TRUE(EditAffixes(analysis, dialog, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Reprocessing texts");
  EXPECT_EQ(ui.messages[0].text,
            "The list of affixes changed, so all of the\ntext data is being reprocessed.");
  // "-ing" does not end "works" but "-s" does, and no prefix matches, so the result is "work -s".
  EXPECT_EQ(Entry("works").affixForm, "work -s");
  EXPECT_TRUE(analysis.dataChanged);
  EXPECT_TRUE(analysis.teachingOrderChanged);
  // The reprocessing, after the message, is shown as long work.
  EXPECT_EQ(ui.busy, (std::vector<std::string>{"begin Reprocessing the texts…", "end"}));

  // With nothing scripted, nothing changes, so EditAffixes returns before the message and the busy
  // work. That is why their counts stay at 1 and 2.
  ScriptedAffixesDialog cancelled({});
  EXPECT_FALSE(EditAffixes(analysis, cancelled, ui));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.busy.size(), 2u);
}

// Prefixes are tried longest first, as "a.", "re", "un", "u", so "u" gets "u- ". The suffix is
// sought in the form after the prefix split, so "rest" becomes "re- st" and "-est" no longer
// matches. "reing" leaves an empty middle, "re-  -ing", with two spaces.
TEST_F(AffixesTest, AffixAndMarkupForms) {
  ASSERT_TRUE(Load("a.txt", "reworking undo reing rest re ing a.b axb u"));
  Declare({"re-", "-ing", "un-", "u-", "-est", "a.-"});
  struct Case {
    std::string word, affixForm, markup;
  };
  const Case cases[] = {
      {"reworking", "re- work -ing",
       "<span foreground=\"gray\">re</span><b>work</b><span foreground=\"gray\">ing</span>"},
      {"undo", "un- do", "<span foreground=\"gray\">un</span><b>do</b>"},
      {"reing", "re-  -ing",
       "<span foreground=\"gray\">re</span><b></b><span foreground=\"gray\">ing</span>"},
      {"rest", "re- st", "<span foreground=\"gray\">re</span><b>st</b>"},
      {"re", "re- ", "<span foreground=\"gray\">re</span><b></b>"},
      {"ing", " -ing", "<b></b><span foreground=\"gray\">ing</span>"},
      {"a", "a", "<b>a</b>"},  // "a." is not matched by "a" and any character
      {"u", "u- ", "<span foreground=\"gray\">u</span><b></b>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entry(c.word).affixForm, c.affixForm) << c.word;
    EXPECT_EQ(Entry(c.word).markupForm, c.markup) << c.word;
  }
  // "." is word-breaking, so "a.b" never reached the words; check the literal
  // match on the record directly.
  analysis.words.set("a.b", WordEntry::FirstFound("a.b"));
  analysis.words.set("axb", WordEntry::FirstFound("axb"));
  analysis.ProcessAffixes("Ubuntu 14");
  // "a." is matched as literal text, so "a.b" splits while "axb", in which "x" stands in place of
  // ".", stays whole.
  EXPECT_EQ(Entry("a.b").affixForm, "a.- b");
  EXPECT_EQ(Entry("axb").affixForm, "axb");
}

// The font names are matched case-sensitively, so "ismara 12" gets no joiner. The joiners close
// the gray prefix, open and close the bold part, and open the gray suffix, and they never enter
// the affix form.
TEST_F(AffixesTest, JoinerFontsPutZeroWidthJoinersAtBoundaries) {
  ASSERT_TRUE(Load("a.txt", "reworking"));
  const std::string j = "\u200D";
  const std::string joined = "<span foreground=\"gray\">re" + j + "</span><b>" + j + "work" + j +
                             "</b><span foreground=\"gray\">" + j + "ing</span>";
  struct Case {
    std::string font;
    bool joiner;
  };
  const Case cases[] = {
      {"Ismara Sans 14", true}, {"Dunvel 12", true}, {"ismara 12", false}, {"Ubuntu 14", false}};
  for (const Case& c : cases) {
    // Each Declare reprocesses the record, so the markup is rebuilt for that row's font.
    Declare({"re-", "-ing"}, c.font);
    EXPECT_EQ(Entry("reworking").markupForm == joined, c.joiner) << c.font;
    EXPECT_EQ(Entry("reworking").affixForm, "re- work -ing");
  }
}

// A font applied to the record (a project opened, a font chosen) redraws the
// joiners of the markup; the affix forms, from which the lessons are worked
// out, change only where they did not follow the rule, and teachingOrderChanged
// stays for the caller to decide.
TEST_F(AffixesTest, ReapplyingForAFontRedrawsTheMarkupAndMendsStaleForms) {
  ASSERT_TRUE(Load("a.txt", "reworking redo rest"));
  Declare({"re-", "-ing"});
  WordEntry& redo = *analysis.words.find("redo");
  // MarkAffixes skips hand-divided entries, so these forms must survive the reapplying below.
  redo.manual = true;
  redo.affixForm = "r edo";
  redo.markupForm = "<b>r</b>edo";
  analysis.teachingOrderChanged = false;
  analysis.dataChanged = false;

  // Only markup changes here, and markup changes do not count toward the return value.
  EXPECT_FALSE(analysis.ReapplyAffixes("Ismara Sans 14")) << "no affix form changed";
  EXPECT_EQ(Entry("reworking").markupForm,
            "<span foreground=\"gray\">re\u200D</span><b>\u200Dwork\u200D</b>"
            "<span foreground=\"gray\">\u200Ding</span>");
  EXPECT_EQ(Entry("reworking").affixForm, "re- work -ing");
  EXPECT_EQ(Entry("redo").markupForm, "<b>r</b>edo") << "a hand-divided word keeps its markup";
  // Only ProcessAffixes sets teachingOrderChanged; ReapplyAffixes leaves it as it is.
  EXPECT_FALSE(analysis.teachingOrderChanged);
  EXPECT_FALSE(analysis.dataChanged);

  // Forms as a project saved by an older program may hold them.
  analysis.words.find("rest")->affixForm = "rest";
  analysis.words.find("reworking")->markupForm = "<b>reworking</b>";
  // The stale affix form of "rest" is rewritten, so this call returns true.
  EXPECT_TRUE(analysis.ReapplyAffixes("Ubuntu 14"));
  EXPECT_EQ(Entry("rest").affixForm, "re- st");
  EXPECT_EQ(Entry("reworking").markupForm,
            "<span foreground=\"gray\">re</span><b>work</b><span foreground=\"gray\">ing</span>");
  EXPECT_EQ(Entry("redo").affixForm, "r edo");
  EXPECT_FALSE(analysis.teachingOrderChanged);

  // With no affixes, every form goes back to the word itself.
  analysis.affixes.clear();
  // Every entry that is not divided by hand goes back to the word. A second pass finds nothing to
  // change and returns false.
  EXPECT_TRUE(analysis.ReapplyAffixes("Ubuntu 14"));
  EXPECT_EQ(Entry("rest").affixForm, "rest");
  EXPECT_FALSE(analysis.ReapplyAffixes("Ubuntu 14"));
}

TEST_F(AffixesTest, HandDividedAndExcludedWordsKeepTheirForms) {
  ASSERT_TRUE(Load("a.txt", "redo rerun rework"));
  WordEntry& redo = *analysis.words.find("redo");
  redo.manual = true;
  redo.affixForm = "r edo";
  analysis.words.find("rerun")->exclude = true;
  // The excluded "rerun" is skipped, so it keeps the first-found form it had before the affixes.
  Declare({"re-"});
  EXPECT_EQ(Entry("redo").affixForm, "r edo");
  EXPECT_EQ(Entry("rerun").affixForm, "rerun");
  EXPECT_EQ(Entry("rework").affixForm, "re- work");
  // Removing the affixes gives every other word its first-found forms back.
  Declare({});
  // The whole entry, not just its affix form, equals its first-found state, markup included.
  EXPECT_EQ(Entry("rework"), (WordEntry{1, false, false, "rework", "<b>rework</b>"}));
  EXPECT_EQ(Entry("redo").affixForm, "r edo");
}

// An affix never takes a letter away from its accents: the French declaration
// with the affixes a new user would try.
TEST_F(AffixesTest, AffixesKeepALetterWithItsCombiningMarks) {
  ASSERT_TRUE(LoadPath(testing::CorpusPath("udhr/fra_fra.txt")));
  Declare({"re-", "-ing", "-s"});
  const std::string reputation = "re\u0301putation";
  // "re" would leave U+0301 at the start of the rest, so the prefix is refused, and no shorter
  // prefix exists.
  EXPECT_EQ(Entry(reputation).affixForm, reputation);
  EXPECT_EQ(Entry(reputation).markupForm, "<b>" + reputation + "</b>");
  EXPECT_EQ(Entry("re\u0300gne").affixForm, "re\u0300gne");
  // The suffix "s" begins with no mark, so it splits while "re" before the accent stays.
  EXPECT_EQ(Entry("re\u0301solus").affixForm, "re\u0301solu -s");
  EXPECT_EQ(Entry("reconnaissance").affixForm, "re- connaissance");
  EXPECT_EQ(Entry("religion").markupForm, "<span foreground=\"gray\">re</span><b>ligion</b>");
  // No lesson may begin with a combining mark, which would happen if an affix cut a letter from
  // its accent.
  analysis.CalculateTeachingOrder(true, true);
  for (const Lesson& lesson : analysis.teaching->teachingOrder) {
    const std::string& grapheme = std::get<std::string>(lesson);
    size_t pos = 0;
    EXPECT_FALSE(unicode::IsMark(unicode::NextCodePoint(grapheme, pos))) << grapheme;
  }

  // With the marks as letters of their own, the prefix is cut as declared.
  analysis.separateCombDiacritics = true;
  Declare({"re-", "-ing", "-s"});
  // Once marks count as letters, wholeLetters is false, and U+0301 is left at the start of the
  // stem.
  EXPECT_EQ(Entry(reputation).affixForm, "re- \u0301putation");
}

TEST_F(AffixesTest, AnAffixThatWouldSplitALetterGivesWayToTheNextShorterOne) {
  ASSERT_TRUE(Load("a.txt", "re\u0301gne apre\u0300s"));
  // U+200D after "un" makes PrefixEndsAtLetterBoundary fail, and no shorter prefix matches, so the
  // word stays whole. U+2060 below works the same way.
  analysis.words.set("un\u200Ddo", WordEntry::FirstFound("un\u200Ddo"));
  analysis.words.set("un\u2060do", WordEntry::FirstFound("un\u2060do"));
  Declare({"re-", "r-", "un-", "-\u0300s", "-s"});
  struct Case {
    std::string word, affixForm, markup;
  };
  const std::string gray = "<span foreground=\"gray\">";
  const Case cases[] = {
      {"re\u0301gne", "r- e\u0301gne", gray + "r</span><b>e\u0301gne</b>"},
      {"apre\u0300s", "apre\u0300 -s", "<b>apre\u0300</b>" + gray + "s</span>"},
      {"un\u200Ddo", "un\u200Ddo", "<b>un\u200Ddo</b>"},
      {"un\u2060do", "un\u2060do", "<b>un\u2060do</b>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Entry(c.word).affixForm, c.affixForm) << c.word;
    EXPECT_EQ(Entry(c.word).markupForm, c.markup) << c.word;
  }
}

TEST(AffixLabelTest, WrapsAtSpacesIntoLinesOfThirtyToForty) {
  testing::RecordingUi ui;
  // The first line is 37 characters: from index 40 down, the first space is at 37. The next line
  // starts at 38, where a run of 36 reaches a space at 31, giving 31 characters. The 5 characters
  // of "anti-" are too few to search.
  AffixLabel label = AffixLabelText({"-ing", "re-", "-s", "un-", "-ed", "-ment", "pre-", "-ation",
                                     "-ly", "dis-", "over-", "-ness", "-ful", "-less", "anti-"},
                                    ui);
  EXPECT_EQ(label.markup,
            "-ing re- -s un- -ed -ment pre- -ation\n-ly dis- over- -ness -ful -less\nanti-");
  EXPECT_TRUE(label.vernacular);

  // A run without a space in reach moves the search on by one character.
  std::string longAffix = "-" + std::string(45, 'x');
  // The 46-character affix has no space within runs 30 to 40 until start reaches 6, where run 40
  // hits the space at index 46. The 7 characters left are not searched.
  EXPECT_EQ(AffixLabelText({longAffix, "ab-", "-cd"}, ui).markup, longAffix + "\nab- -cd");

  // Affixes are text, not markup.
  EXPECT_EQ(AffixLabelText({"&-", "-<b>"}, ui).markup, "&amp;- -&lt;b&gt;");

  // The prefix shows that the empty text is passed through Translate.
  ui.prefix = "T:";
  label = AffixLabelText({}, ui);
  EXPECT_EQ(label.markup, "T:<i>empty</i>");
  EXPECT_FALSE(label.vernacular);
}

}  // namespace
}  // namespace tavlen
