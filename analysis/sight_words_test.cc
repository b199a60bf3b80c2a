// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/sight_words.h"

#include <gtest/gtest.h>

#include "analysis/teaching_order_test_support.h"

namespace tavlen {
namespace {

using testing::AddWord;
using testing::DialogAnswer;
using testing::FakeConcordanceDialog;
using testing::FakeSightWordsDialog;
using testing::FakeUi;
using Strings = std::vector<std::string>;

// These helpers build lesson keys for sight-word numbers and for graphemes.
LessonKey Num(int64_t n) { return LessonKey(n); }
LessonKey Key(const char* s) { return LessonKey(std::string(s)); }

// Words "ba" (3), "ab", "ca": teaching order a, b, c.
WordAnalysis WorkedExample() {
  WordAnalysis a;
  // Counts weight each word by its number: a has 3 + 1 + 1 = 5, b has 3 + 1 = 4 and c has 1. The
  // text export checks these numbers.
  AddWord(a, "ba", 3);
  AddWord(a, "ab", 1);
  AddWord(a, "ca", 1);
  a.CalculateTeachingOrder(true, true);
  return a;
}

// Each answer is one run of the dialog. `runs` counts the runs and `errors` counts the error
// messages shown.
TEST(AskForSightWordsTest, ValidatesUntilUniqueOrCancelled) {
  struct Case {
    const char* name;
    std::deque<DialogAnswer> answers;
    std::optional<Strings> expected;
    int runs;
    size_t errors;
  };
  // The third case shows that "é" comes back decomposed, as e plus a combining acute.
  const Case cases[] = {
      {"stripped, lower-cased, split", {{"Hello  THE"}}, Strings{"hello", "the"}, 1, 0},
      {"duplicates refused, then accepted", {{"the the"}, {"the a"}}, Strings{"the", "a"}, 2, 1},
      {"anything goes but duplicates", {{"a -x- é"}}, Strings{"a", "-x-", "e\u0301"}, 1, 0},
      {"empty text is the empty list", {{"  "}}, Strings{}, 1, 0},
      {"cancel is no answer", {{"the", false}}, std::nullopt, 1, 0},
  };
  for (const auto& c : cases) {
    WordAnalysis a;
    FakeSightWordsDialog dialog(c.answers);
    FakeUi ui;
    EXPECT_EQ(AskForSightWords({"old"}, dialog, ui), c.expected) << c.name;
    // Whatever the number of runs, the words are set once and the dialog is hidden once.
    EXPECT_EQ(dialog.shown, (std::vector<Strings>{{"old"}})) << c.name;
    EXPECT_EQ(dialog.runs, c.runs) << c.name;
    EXPECT_EQ(dialog.hides, 1) << c.name;
    ASSERT_EQ(ui.messages.size(), c.errors) << c.name;
    if (c.errors > 0) {
      EXPECT_EQ(ui.messages[0].text,
                "All sight words must be separated by spaces, and must be unique.\n\n"
                "Please try again.");
      EXPECT_EQ(ui.messages[0].icon, "dialog-error");
    }
  }
}

TEST(SightWordLessonTest, NewLessonGetsTheNextNumberWhereverItStands) {
  WordAnalysis a = WorkedExample();
  // Positions count in the growing list. After the first insert the order is a, 1, b, c, so
  // position 3 falls before c and the last insert goes in front of all.
  EXPECT_EQ(a.InsertSightWordsInTeachingOrder(1, {"the"}), 1);
  EXPECT_EQ(a.InsertSightWordsInTeachingOrder(3, {"is"}), 2);
  EXPECT_EQ(a.InsertSightWordsInTeachingOrder(0, {"of"}), 3);
  EXPECT_EQ(a.teaching->teachingOrder,
            (std::vector<Lesson>{int64_t{3}, "a", int64_t{1}, "b", int64_t{2}, "c"}));
  EXPECT_EQ(a.teaching->sightWords, (std::vector<Strings>{{"the"}, {"is"}, {"of"}}));
  // Example words are not worked out again.
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("b"), (Strings{"ba", "ab"}));
}

TEST(SightWordLessonTest, RemovingRenumbersLessonsAndTheirTexts) {
  // Lessons 3, 2, 1 in that order; lesson 1 is removed.
  WordAnalysis a = WorkedExample();
  // Each insert at 0 goes in front, giving 3, 2, 1, a, b, c. Lesson 1 therefore sits at row 2.
  a.InsertSightWordsInTeachingOrder(0, {"one"});
  a.InsertSightWordsInTeachingOrder(0, {"two"});
  a.InsertSightWordsInTeachingOrder(0, {"three"});
  ASSERT_EQ(a.teaching->teachingOrder[2], Lesson(int64_t{1}));
  a.lessonTexts.set(Num(3), "text 3");
  a.lessonTexts.set(Key("a"), "text a");
  a.lessonTexts.set(Num(1), "text 1");
  a.lessonTexts.set(Num(2), "text 2");

  // Text 1 goes, and texts 2 and 3 move down one. The grapheme key "a" is untouched, which leaves
  // three texts.
  EXPECT_EQ(a.RemoveSightWordsFromTeachingOrder(2), 1);
  EXPECT_EQ(a.teaching->teachingOrder,
            (std::vector<Lesson>{int64_t{2}, int64_t{1}, "a", "b", "c"}));
  EXPECT_EQ(a.teaching->sightWords, (std::vector<Strings>{{"two"}, {"three"}}));
  EXPECT_EQ(a.lessonTexts.size(), 3u);
  EXPECT_EQ(a.lessonTexts.at(Num(1)), "text 2");
  EXPECT_EQ(a.lessonTexts.at(Num(2)), "text 3");
  EXPECT_EQ(a.lessonTexts.at(Key("a")), "text a");

  // Removing the highest number leaves no text under it; a later lesson
  // under that number starts empty.
  EXPECT_EQ(a.RemoveSightWordsFromTeachingOrder(0), 2);
  EXPECT_FALSE(a.lessonTexts.contains(Num(2)));
  EXPECT_EQ(a.InsertSightWordsInTeachingOrder(0, {"new"}), 2);
  EXPECT_FALSE(a.lessonTexts.contains(Num(2)));
  // A letter lesson is never removed as a sight-word lesson.
  EXPECT_EQ(a.RemoveSightWordsFromTeachingOrder(2), 0);
  EXPECT_EQ(a.teaching->teachingOrder.size(), 5u);
}

TEST(SightWordLessonTest, AddButtonInsertsOnlyANonEmptyAnswer) {
  WordAnalysis a = WorkedExample();
  FakeUi ui;
  {
    FakeSightWordsDialog dialog({{""}});
    EXPECT_FALSE(AskForSightWordLesson(a, 1, dialog, ui).has_value());
    FakeSightWordsDialog cancelled({{"x", false}});
    EXPECT_FALSE(AskForSightWordLesson(a, 1, cancelled, ui).has_value());
    FakeSightWordsDialog unused({{"x"}});
    // WorkedExample has three lessons, so row 3 does not exist and the dialog never runs.
    EXPECT_FALSE(AskForSightWordLesson(a, 3, unused, ui).has_value());  // no such row
    EXPECT_EQ(unused.runs, 0);
    EXPECT_FALSE(a.dataChanged);
  }
  FakeSightWordsDialog dialog({{"The A"}});
  auto row = AskForSightWordLesson(a, 1, dialog, ui);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(*row, (TeachingOrderRow{"\u2686\u2686", "", "the  a", 1}));
  EXPECT_EQ(dialog.shown, (std::vector<Strings>{{}}));
  EXPECT_TRUE(a.dataChanged);
  EXPECT_EQ(a.TeachingOrderListRows()[1], *row);
  // In the export the sight-word lesson shows "StWds" with an empty count, and its words are
  // joined by two spaces.
  EXPECT_EQ(a.GetTeachingOrderText(ui), "a\t5\t\nStWds\t\tthe  a\nb\t4\tba  ab\nc\t1\tca\n");
}

TEST(SightWordLessonTest, RemoveButtonKeepsRowsAndRecordInStep) {
  WordAnalysis a = WorkedExample();
  // The inserts give 1, a, 2, b, 3, c. Row 1 is "a" and row 2 is lesson 2.
  a.InsertSightWordsInTeachingOrder(0, {"one"});
  a.InsertSightWordsInTeachingOrder(2, {"two"});
  a.InsertSightWordsInTeachingOrder(4, {"three"});
  std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
  a.selectedGrapheme = Num(2);

  EXPECT_FALSE(a.RemoveSightWordLesson(1, 0));  // a letter row: nothing happens
  EXPECT_FALSE(a.dataChanged);
  EXPECT_TRUE(a.selectedGrapheme.has_value());

  ASSERT_TRUE(a.RemoveSightWordLesson(2, 2));
  RemoveSightWordRow(rows, 2, 2);
  EXPECT_EQ(rows, a.TeachingOrderListRows());
  // After the removal the rows are 1, a, b, 2, c, so the former lesson 3 is now numbered 2.
  EXPECT_EQ(rows[3].sightWordNumber, 2);  // "three" was 3
  EXPECT_FALSE(a.selectedGrapheme.has_value());
  EXPECT_TRUE(a.dataChanged);
}

TEST(ReorderTest, DraggingALetterMovesItsExampleWords) {
  WordAnalysis a = WorkedExample();  // a, b, c; "ab" and "ba" are examples of b
  std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
  // Walking backwards from c, c takes ca, a takes ba and ab, and b gets nothing.
  std::swap(rows[0], rows[1]);  // b above a
  a.TeachingOrderModified(rows);
  EXPECT_EQ(a.teaching->teachingOrder, (std::vector<Lesson>{"b", "a", "c"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("a"), (Strings{"ba", "ab"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("b"), (Strings{}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("c"), (Strings{"ca"}));
  const auto newRows = a.TeachingOrderListRows();
  EXPECT_EQ(newRows[1].examples, "\u200Bb<b>a</b>  <b>a</b>b");
  // A reorder changes examples only: b's count of 4 moves with its row.
  EXPECT_EQ(newRows[0].count, "4");  // counts stay
}

TEST(ReorderTest, SightWordRowsAndMarkedLettersAreReadBack) {
  WordAnalysis a;
  // With diacritics separated, "a" plus a combining acute counts toward both a and the diacritic.
  // The diacritic's row shows a display letter that differs from its grapheme.
  a.separateCombDiacritics = true;
  AddWord(a, "a\u0301", 1);
  AddWord(a, "ka", 2);
  AddWord(a, "k", 1);
  a.CalculateTeachingOrder(true, true);
  ASSERT_EQ(a.teaching->teachingOrder, (std::vector<Lesson>{"k", "a", "\u0301"}));
  a.InsertSightWordsInTeachingOrder(0, {"the"});
  std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
  ASSERT_EQ(rows[3].letter, "\u25CC\u0301");
  // Move the diacritic lesson to the top and the sight words to the end.
  std::vector<TeachingOrderRow> moved = {rows[3], rows[1], rows[2], rows[0]};
  EXPECT_EQ(LessonsOfRows(moved), (std::vector<Lesson>{"\u0301", "k", "a", int64_t{1}}));
  // Walking backwards, the sight-word lesson is skipped and a takes ka (2) and the accented a (1).
  // k takes k, and the diacritic finds no word left.
  a.TeachingOrderModified(moved);
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("\u0301"), (Strings{}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("a"), (Strings{"ka", "a\u0301"}));
  EXPECT_EQ(a.teaching->graphemeExampleWords.at("k"), (Strings{"k"}));
  EXPECT_EQ(a.TeachingOrderListRows()[3], rows[0]);
}

TEST(OpenLessonTest, EditsRemovesOrShowsPhrases) {
  WordAnalysis a = WorkedExample();
  a.fileNames = {"t.txt"};
  a.fileLines = {{"ba ab ca"}};
  a.InsertSightWordsInTeachingOrder(0, {"the"});
  // Row 1 is lesson 1, the words "the".
  a.InsertSightWordsInTeachingOrder(0, {"of"});  // lessons: 2, 1, a, b, c
  FakeUi ui;
  FakeConcordanceDialog concordance;

  FakeSightWordsDialog cancel({{"x", false}});
  EXPECT_EQ(OpenLesson(a, 1, cancel, concordance, ui).kind, OpenLessonOutcome::Kind::kNothing);
  EXPECT_EQ(cancel.shown, (std::vector<Strings>{{"the"}}));
  EXPECT_FALSE(a.dataChanged);

  FakeSightWordsDialog edit({{"THE & a"}});
  auto outcome = OpenLesson(a, 1, edit, concordance, ui);
  EXPECT_EQ(outcome.kind, OpenLessonOutcome::Kind::kSightWordsChanged);
  EXPECT_EQ(outcome.examples, "the  &  a");
  EXPECT_EQ(a.teaching->sightWords[0], (Strings{"the", "&", "a"}));
  EXPECT_TRUE(a.dataChanged);

  std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
  FakeSightWordsDialog empty({{""}});
  outcome = OpenLesson(a, 1, empty, concordance, ui);
  ASSERT_EQ(outcome.kind, OpenLessonOutcome::Kind::kLessonRemoved);
  // Lesson 1 goes, and lesson 2 becomes 1. The order is now 1, a, b, c.
  RemoveSightWordRow(rows, 1, outcome.removedNumber);
  EXPECT_EQ(rows, a.TeachingOrderListRows());
  EXPECT_EQ(rows[0].sightWordNumber, 1);

  // The sight-word paths never start the busy display.
  EXPECT_TRUE(ui.events.empty());

  // First letter lesson: only the words of "a" (none) and "of" are readable.
  // Reading the texts for phrases is long work at Bible size, shown as such
  // and over before any message.
  FakeSightWordsDialog unused({});
  EXPECT_EQ(OpenLesson(a, 1, unused, concordance, ui).kind, OpenLessonOutcome::Kind::kNoPhrases);
  // One step for each of the texts.
  EXPECT_EQ(ui.events,
            (Strings{"begin Finding the phrases…", "step", "end", "message Information"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Information");
  EXPECT_EQ(ui.messages[0].text, "No phrases of two or more words available.");
  EXPECT_TRUE(concordance.runs.empty());

  // Row 2 is "b", shown in the concordance under its display letter.
  EXPECT_EQ(OpenLesson(a, 2, unused, concordance, ui).kind, OpenLessonOutcome::Kind::kPhrasesShown);
  ASSERT_EQ(concordance.runs.size(), 1u);
  EXPECT_EQ(concordance.runs[0].first, "b");
  EXPECT_EQ(concordance.runs[0].second, "\tba ab\t ca");
  EXPECT_EQ(unused.runs, 0);
}

}  // namespace
}  // namespace tavlen
