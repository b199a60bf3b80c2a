// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_edit.h"

#include <gtest/gtest.h>

#include <deque>

#include "analysis/word_discovery_test_support.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;

const std::string kGray = "<span foreground=\"gray\">";
const std::string kJ = "\u200D";

TEST(DivisionTest, CheckAndMarkupTable) {
  struct Case {
    std::string typed;
    bool valid;
    std::string markup;        // without joiners (valid divisions only)
    std::string joinedMarkup;  // with joiners
  };
  const Case cases[] = {
      {"walk -ing", true, "<b>walk</b>" + kGray + "ing</span>",
       "<b>walk" + kJ + "</b>" + kGray + kJ + "ing</span>"},
      {"re- work -ing", true, kGray + "re</span><b>work</b>" + kGray + "ing</span>",
       kGray + "re" + kJ + "</span><b>" + kJ + "work" + kJ + "</b>" + kGray + kJ + "ing</span>"},
      // The empty suffix of a lone "-" after a root.
      {"work -", true, "<b>work</b>" + kGray + "</span>",
       "<b>work" + kJ + "</b>" + kGray + kJ + "</span>"},
      // Two prefixes: the boundary between the grey spans gets joiners too.
      {"re- re- work", true, kGray + "re</span>" + kGray + "re</span><b>work</b>",
       kGray + "re" + kJ + "</span>" + kGray + kJ + "re" + kJ + "</span><b>" + kJ + "work</b>"},
      // One root with an inner hyphen; adjacent roots form one bold run.
      {"a-b", true, "<b>a-b</b>", "<b>a-b</b>"},
      {"black bird -s", true, "<b>blackbird</b>" + kGray + "s</span>",
       "<b>blackbird" + kJ + "</b>" + kGray + kJ + "s</span>"},
      {"Work", true, "<b>work</b>", "<b>work</b>"},  // lower-cased first
      // A suffix goes to the suffix stage at once; a root cannot follow it.
      {"-ing work", false, "", ""},
      {"-", false, "", ""},    // a lone "-" is no prefix
      {"re-", false, "", ""},  // no root
      {"re- -ing", false, "", ""},
      // Whatever ends with "-" before the first root is a prefix.
      {"work- ing", true, kGray + "work</span><b>ing</b>",
       kGray + "work" + kJ + "</span><b>" + kJ + "ing</b>"},
      {"work ing-", false, "", ""},   // a root ending with "-"
      {"a-b-c", false, "", ""},       // two inner hyphens
      {"re-- work", false, "", ""},   // prefix with two hyphens
      {"work -in-g", false, "", ""},  // suffix with a second hyphen
      {"work -ing stem", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    const Strings morphemes = ParseDivision(c.typed);
    EXPECT_EQ(IsValidDivision(morphemes), c.valid) << c.typed;
    if (!c.valid) continue;
    EXPECT_EQ(DivisionMarkup(morphemes, ""), c.markup) << c.typed;
    EXPECT_EQ(DivisionMarkup(morphemes, kJ), c.joinedMarkup) << c.typed;
  }
}

TEST(LevenshteinRatioTest, WeightedCostsCountedInCodePoints) {
  struct Case {
    std::string s, t;
    double ratio;
  };
  const Case cases[] = {
      {"walking", "walking", 1.0},
      {"abcdef", "ab", 0.5},
      {"abcdefg", "ab", 4.0 / 9.0},
      {"abc", "axc", 2.0 * 2 / 6},  // a substitution costs as much as a deletion and an insertion
      {"work", "", 0.0},
      {"", "", 1.0},
      // Code points, not bytes: e + U+0301 against e is 2·1/3.
      {"e\u0301", "e", 2.0 / 3.0},
      {"\u05E9\u05DC\u05D5\u05DD", "\u05E9\u05DC\u05DD", 2.0 * 3 / 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LevenshteinRatio(c.s, c.t), c.ratio) << c.s << " / " << c.t;
    EXPECT_DOUBLE_EQ(LevenshteinRatio(c.t, c.s), c.ratio) << c.t << " / " << c.s;
  }
}

// The word-edit dialog as a user answers it: each run takes the next answer;
// none left means Cancel. Records what each run was shown.
class ScriptedWordEditDialog : public WordEditDialogPort {
 public:
  struct Shown {
    std::string word, affixForm;
    bool excluded;
    std::vector<ConcordanceLine> concordance;
  };
  explicit ScriptedWordEditDialog(std::deque<WordEditAnswer> answers)
      : answers_(std::move(answers)) {}
  WordEditAnswer Run(const std::string& word, const std::string& affixForm, bool excluded,
                     const std::vector<ConcordanceLine>& concordance) override {
    shown.push_back({word, affixForm, excluded, concordance});
    hidden = false;
    if (answers_.empty()) return WordEditAnswer{};
    WordEditAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void Hide() override { hidden = true; }

  std::vector<Shown> shown;
  bool hidden = false;

 private:
  std::deque<WordEditAnswer> answers_;
};

// Message boxes recorded; yes/no questions answered from a script (yes when
// it runs out) and recorded.
class QuestionUi : public testing::RecordingUi {
 public:
  bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                        const std::string& text) override {
    questions.push_back({title, icon, text});
    if (answers.empty()) return true;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<bool> answers;
  std::vector<testing::ShownMessage> questions;
};

WordEditAnswer Divide(const std::string& division) { return {true, false, division}; }
WordEditAnswer Exclude() { return {true, true, ""}; }

class WordEditTest : public ::testing::Test, public testing::LoadingFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load("a.txt", "They were walking home.\nA long walking tour.\nabcdefg abcdef"));
    analysis.dataChanged = analysis.teachingOrderChanged = false;
  }
  WordEditOutcome Edit(const std::string& word, std::deque<WordEditAnswer> answers) {
    dialog = std::make_unique<ScriptedWordEditDialog>(std::move(answers));
    return EditWord(analysis, word, *dialog, qui);
  }
  const WordEntry& Entry(const std::string& word) { return *analysis.words.find(word); }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& m : qui.messages) titles.push_back(m.title);
    return titles;
  }

  QuestionUi qui;
  std::unique_ptr<ScriptedWordEditDialog> dialog;
};

TEST_F(WordEditTest, ValidDivisionMakesTheWordManualAndReturnsTheRowMarkup) {
  WordEditOutcome outcome = Edit("walking", {Divide("  Walk\t-ING\n")});
  EXPECT_EQ(outcome.kind, WordEditOutcome::Kind::kDivided);
  EXPECT_EQ(outcome.rowMarkup, "\u200B<b>walk</b>" + kGray + "ing</span>");
  EXPECT_EQ(Entry("walking"),
            (WordEntry{2, true, false, "walk -ing", "<b>walk</b>" + kGray + "ing</span>"}));
  EXPECT_TRUE(analysis.dataChanged);
  EXPECT_TRUE(analysis.teachingOrderChanged);
  EXPECT_TRUE(qui.messages.empty());
  EXPECT_TRUE(qui.questions.empty());  // ratio 1.0
  EXPECT_TRUE(dialog->hidden);

  // The dialog was shown the word, its stored form, its flag and its
  // concordance in the loaded texts, once per activation.
  ASSERT_EQ(dialog->shown.size(), 1u);
  EXPECT_EQ(dialog->shown[0].word, "walking");
  EXPECT_EQ(dialog->shown[0].affixForm, "walking");
  EXPECT_FALSE(dialog->shown[0].excluded);
  ASSERT_EQ(dialog->shown[0].concordance.size(), 2u);
  EXPECT_EQ(dialog->shown[0].concordance[0].item, "walking");
  EXPECT_EQ(dialog->shown[0].concordance[1].pre, "long ");
}

TEST_F(WordEditTest, RefusedInputRunsTheDialogAgainFromTheStoredEntry) {
  // Empty division, then a very different division refused at the question,
  // then a lone "-" accepted at the question but invalid, then a valid one.
  qui.answers = {false, true};
  WordEditOutcome outcome =
      Edit("abcdefg", {Divide("   "), Divide("ab"), Divide("-"), Divide("abc- defg")});
  EXPECT_EQ(outcome.kind, WordEditOutcome::Kind::kDivided);
  EXPECT_EQ(Titles(), (Strings{"Error", "Invalid entry"}));
  EXPECT_EQ(qui.messages[0].icon, "dialog-error");
  EXPECT_EQ(qui.messages[0].text, kEmptyDivisionMessage);
  EXPECT_EQ(qui.messages[1].icon, "dialog-error");
  EXPECT_EQ(qui.messages[1].text, kInvalidDivisionMessage);
  ASSERT_EQ(qui.questions.size(), 2u);  // "ab" (ratio 4/9) and "-" (ratio 0)
  EXPECT_EQ(qui.questions[0].title, "Significant Change");
  EXPECT_EQ(qui.questions[0].icon, "dialog-warning");
  EXPECT_EQ(qui.questions[0].text,
            "Your word division 'ab' reflects a very different word form\nthan the original "
            "word 'abcdefg'. Are you sure it is correct?");
  ASSERT_EQ(dialog->shown.size(), 4u);
  for (const auto& shown : dialog->shown) EXPECT_EQ(shown.affixForm, "abcdefg");
  EXPECT_EQ(Entry("abcdefg").affixForm, "abc- defg");

  // Ratio exactly 0.5 asks nothing.
  qui.questions.clear();
  Edit("abcdef", {Divide("ab")});
  EXPECT_TRUE(qui.questions.empty());
  EXPECT_EQ(Entry("abcdef").affixForm, "ab");
}

TEST_F(WordEditTest, CancelChangesNothingEvenAfterRefusedInput) {
  const WordEntry before = Entry("walking");
  WordEditOutcome outcome = Edit("walking", {Divide("-ing walk")});
  EXPECT_EQ(outcome.kind, WordEditOutcome::Kind::kCancelled);
  EXPECT_EQ(outcome.rowMarkup, "");
  EXPECT_EQ(Titles(), (Strings{"Invalid entry"}));
  EXPECT_EQ(Entry("walking"), before);
  EXPECT_FALSE(analysis.dataChanged || analysis.teachingOrderChanged);
  EXPECT_TRUE(dialog->hidden);
}

TEST_F(WordEditTest, ExclusionKeepsTheManualFlagAndAHandDivisionClearsIt) {
  Edit("walking", {Divide("walk -ing")});
  analysis.dataChanged = analysis.teachingOrderChanged = false;
  WordEditOutcome outcome = Edit("walking", {Exclude()});
  EXPECT_EQ(outcome.kind, WordEditOutcome::Kind::kExcluded);
  EXPECT_EQ(outcome.rowMarkup, "\u200B" + kGray + "walking</span>");
  EXPECT_EQ(Entry("walking"), (WordEntry{2, true, true, "walking", kGray + "walking</span>"}));
  EXPECT_TRUE(analysis.dataChanged && analysis.teachingOrderChanged);

  // Unchecking the box and confirming the stored text divides it again.
  Edit("walking", {Divide("walking")});
  ASSERT_EQ(dialog->shown.size(), 1u);
  EXPECT_TRUE(dialog->shown[0].excluded);
  EXPECT_EQ(Entry("walking"), (WordEntry{2, true, false, "walking", "<b>walking</b>"}));
}

TEST_F(WordEditTest, JoinerFontsAndWordsWithoutConcordance) {
  qui.font = "Dunvel Sans 12";
  analysis.words.set("absent", WordEntry::FirstFound("absent"));
  WordEditOutcome outcome = Edit("absent", {Divide("ab- sent")});
  EXPECT_TRUE(dialog->shown[0].concordance.empty());
  EXPECT_EQ(outcome.rowMarkup, "\u200B" + kGray + "ab" + kJ + "</span><b>" + kJ + "sent</b>");

  EXPECT_EQ(Edit("nowhere", {Divide("no where")}).kind, WordEditOutcome::Kind::kUnknownWord);
  EXPECT_TRUE(dialog->shown.empty());
}

TEST(WordEditHeadingTest, WordIsEscapedTranslatedAndCountedWithTheDirectionMark) {
  testing::RecordingUi ui;
  EXPECT_EQ(WordEditHeading("a&b", ui),
            "<b>Indicate how you want to analyze the word: 'a&amp;b'</b>");
  EXPECT_EQ(WordConcordanceHeading("<x>", 3, false, ui),
            "Concordance of the word: <b>&lt;x&gt;</b> (3 occurrences)");
  EXPECT_EQ(WordConcordanceHeading("w", 1, true, ui),
            "Concordance of the word: <b>w</b>\u200F (1 occurrences)");
  ui.prefix = "T:";
  EXPECT_EQ(WordConcordanceHeading("w", 2, false, ui),
            "T:Concordance of the word: <b>w</b>T: (2 occurrences)");
}

}  // namespace
}  // namespace tavlen
