// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_figures.h"

#include <gtest/gtest.h>

#include "lessons/lesson_texts.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;

// Lessons a, n, a sight-word lesson ("the"), t, ch, c, o, with texts for the
// first three. The word-breaking characters are those of texts with
// punctuation of several scripts.
WordAnalysis Record() {
  WordAnalysis record;
  // The no-break space and the sentence marks of several scripts all break words here, so the
  // sentence test can end sentences at them; its cases that count a mark as a letter, or keep it
  // inside a word, replace this list.
  record.wordBreakChars = {" ",      "\u00A0", ",",      ".",      "!",
                           "?",      "\u1362", "\u1367", "\u061F", "\u0964",
                           "\u0965", "\u06D4", "\u3002", "\uFF01", "\uFF1F"};
  TeachingOrderFields& t = record.EnsureTeachingOrder();
  // Rows are 0 a, 1 n, 2 sight-word lesson 1, 3 t, 4 ch, 5 c, 6 o. The number 1 is 1-based and
  // picks the first entry of sightWords, so row 7 is past the end.
  t.teachingOrder = {Lesson("a"),  Lesson("n"), Lesson(int64_t{1}), Lesson("t"),
                     Lesson("ch"), Lesson("c"), Lesson("o")};
  t.sightWords = {{"the"}};
  // The texts of rows 0 to 2 are the earlier words of every later row: a, an, na and the,
  // lower-cased. So at row 3, "An" is not new but "ant" is.
  record.lessonTexts.set(LessonKey("a"), "a");
  record.lessonTexts.set(LessonKey("n"), "An na");
  record.lessonTexts.set(LessonKey(int64_t{1}), "the an");
  return record;
}

std::string Places(const std::vector<WordPlace>& words) {
  std::string out;
  for (const WordPlace& w : words) {
    if (!out.empty()) out += ' ';
    // Only a word's first place is shown, in code points of the text as typed.
    out += w.word + "@" + std::to_string(w.first.start) + "-" + std::to_string(w.first.end);
  }
  return out;
}

// Every figure on one line, so that a case is one string.
std::string Show(const LessonTextFigures& f) {
  return "running " + std::to_string(f.runningWords) + ", distinct " +
         std::to_string(f.distinctWords) + ", readable " + std::to_string(f.readableRunningWords) +
         ", untaught [" + Places(f.untaughtWords) + "], new [" + Places(f.newWords) +
         "], practice " + std::to_string(f.practice) + " in " + std::to_string(f.practiceWords) +
         ", sentences " + std::to_string(f.sentences) + ", longest " +
         std::to_string(f.longestSentence) + "@" + std::to_string(f.longestSentencePlace.start) +
         "-" + std::to_string(f.longestSentencePlace.end);
}

TEST(LessonFiguresTest, FiguresOfSmallTexts) {
  const WordAnalysis record = Record();
  struct Case {
    std::string name;
    size_t lesson;
    std::string text;
    std::string figures;
  };
  // In the first case at row 3, "cat" is untaught because c comes at row 5, and "ran" because r
  // has no lesson. "ant" appears twice, so there are 8 running words but 7 distinct ones. The t
  // turns up five times outside the sight word "the". The line end closes "Nat ran", and the first
  // sentence ends at "cat", giving 4@0-15.
  const Case cases[] = {
      {"a letter lesson: untaught c and r, new words, the letter in four words", 3,
       "An ant, the cat. Nat ran\nTan ant",
       "running 8, distinct 7, readable 6, untaught [cat@12-15 ran@21-24], "
       "new [ant@3-6 cat@12-15 nat@17-20 ran@21-24 tan@25-28], practice 5 in 4, "
       "sentences 3, longest 4@0-15"},
      {"a sight word is read whole: its t is neither untaught nor practised", 3, "The THE",
       "running 2, distinct 1, readable 2, untaught [], new [], practice 0 in 0, "
       "sentences 1, longest 2@0-7"},
      {"a sight-word lesson practises its sight words", 2, "the an the tan",
       "running 4, distinct 3, readable 3, untaught [tan@11-14], new [the@0-3 tan@11-14], "
       "practice 2 in 1, sentences 1, longest 4@0-14"},
      {"the c of the digraph ch is no c", 5, "chat cat",
       "running 2, distinct 2, readable 2, untaught [], new [chat@0-4 cat@5-8], "
       "practice 1 in 1, sentences 1, longest 2@0-8"},
      {"the first lesson: every word new, a letter of no lesson untaught", 0, "a ax a",
       "running 3, distinct 2, readable 2, untaught [ax@2-4], new [a@0-1 ax@2-4], "
       "practice 3 in 2, sentences 1, longest 3@0-6"},
      {"places count the characters the user typed (a dotted capital I is one)", 6, "\u0130 to",
       "running 2, distinct 2, readable 1, untaught [i\u0307@0-1], new [i\u0307@0-1 to@2-4], "
       "practice 1 in 1, sentences 1, longest 2@0-4"},
      {"no words", 3, " ,. \n",
       "running 0, distinct 0, readable 0, untaught [], new [], "
       "practice 0 in 0, sentences 0, longest 0@0-0"},
  };
  // Each case's expected string is the whole Show line, so a change to any figure breaks that case
  // by name.
  for (const Case& c : cases) {
    const std::optional<LessonTextFigures> figures = LessonTextFiguresAt(record, c.lesson, c.text);
    ASSERT_TRUE(figures.has_value()) << c.name;
    EXPECT_EQ(Show(*figures), c.figures) << c.name;
  }
  // Row 7 has no lesson, and a record without a teaching order has no rows, so neither gives
  // figures.
  EXPECT_FALSE(LessonTextFiguresAt(record, 7, "a").has_value());
  EXPECT_FALSE(LessonTextFiguresAt(WordAnalysis(), 0, "a").has_value());
}

TEST(LessonFiguresTest, SentencesEndAtTheMarksOfManyScriptsAndAtLineEnds) {
  struct Case {
    std::string name;
    std::string text;
    size_t sentences;
    size_t longest;
    Strings wordForming = {};  // characters the project counts as letters
    Strings breaks = {};       // word-breaking characters in place of the record's
  };
  const Case cases[] = {
      {"Latin", "a b. c d e! f? g", 4, 3},
      {"Ethiopic full stop and question mark",
       "\u1200 \u1208\u1362 \u1210 \u1218 \u1220\u1367 \u1228", 3, 3},
      {"Arabic question mark and Urdu full stop",
       "\u0627 \u0628\u061F \u062A \u062B \u062C\u06D4 \u062D", 3, 3},
      {"danda and double danda", "\u0915 \u0916\u0964 \u0917 \u0918 \u0919\u0965 \u091A", 3, 3},
      {"ideographic and full-width marks",
       "\u6211 \u4F60\u3002\u4ED6 \u5979 \u5B83\uFF01\u4EEC\uFF1F", 3, 3},
      {"line ends", "a b\nc d e\r\nf", 3, 3},
      {"runs of marks end one sentence", "a b... c?! d", 3, 2},
      {"a text without a mark is one sentence", "a b c", 1, 3},
      {"a mark that breaks no word ends the sentence after its word", "a b? c", 2, 2, {}, {" "}},
      {"a mark the project counts as a letter ends nothing", "a!b c. d", 2, 2, {"!"}, {" ", "."}},
      {"marks alone make no sentence", ". ! \n ?", 0, 0},
  };
  for (const Case& c : cases) {
    WordAnalysis record = Record();
    // Every case starts from the fixture and sets its own letters. It replaces the break
    // characters only when it lists some, so an empty list keeps the record's fifteen.
    record.wordFormChars = c.wordForming;
    if (!c.breaks.empty()) record.wordBreakChars = c.breaks;
    // Row 6 is the last row, so every letter with a lesson is taught. Letters of the other scripts
    // have no lesson but still form words and sentences.
    const std::optional<LessonTextFigures> figures = LessonTextFiguresAt(record, 6, c.text);
    ASSERT_TRUE(figures.has_value()) << c.name;
    EXPECT_EQ(figures->sentences, c.sentences) << c.name;
    EXPECT_EQ(figures->longestSentence, c.longest) << c.name;
  }
}

// The figures come out of the marking pass: the same pass gives the same
// marking with and without them, and with the earlier words read from the
// record or kept by the caller.
TEST(LessonFiguresTest, TheMarkingPassGivesTheFiguresWithoutChangingTheMarking) {
  const WordAnalysis record = Record();
  const std::string text = "An ant, the cat. Nat ran\nTan ant";
  // Without earlier words, the marking gathers them from the stored texts of rows 0 to 2. The call
  // with `earlier` must mark the same ranges as this one.
  const LessonMarking plain = MarkLessonText(record, 3, text, "an");
  LessonTextFigures figures;
  const EarlierWords earlier = EarlierWords::Before(record, 3);
  const LessonMarking withFigures = MarkLessonText(record, 3, text, "an", &earlier, &figures);
  EXPECT_EQ(withFigures.untaught, plain.untaught);
  EXPECT_EQ(withFigures.filter, plain.filter);
  EXPECT_EQ(withFigures.newWord, plain.newWord);
  EXPECT_EQ(figures, *LessonTextFiguresAt(record, 3, text));

  // No figures without a lesson, nor when the text must be renormalised first.
  figures.runningWords = 99;
  // With no row, the marking makes the whole text untaught and gives the default figures.
  MarkLessonText(record, std::nullopt, text, "", nullptr, &figures);
  EXPECT_EQ(figures, LessonTextFigures());
  figures.runningWords = 99;
  // The composed é is not NFD, so the call stops before scanning, and the figures stay reset.
  EXPECT_EQ(MarkLessonText(record, 3, "\u00E9t\u00E9", "", nullptr, &figures).kind,
            LessonMarking::Kind::kRenormalise);
  EXPECT_EQ(figures, LessonTextFigures());
  // On their own, the figures of such a text are those of its NFD form.
  EXPECT_EQ(Places(LessonTextFiguresAt(record, 3, "\u00C9t\u00E9")->untaughtWords),
            "e\u0301te\u0301@0-5");
}

TEST(LessonFiguresTest, CheckAllLessonsCountsEveryStoredTextInOnePass) {
  WordAnalysis record = Record();
  // Blank text has no word, so row 3 counts as having no text. Row 5 has no stored text at all.
  record.lessonTexts.set(LessonKey("t"), "  \n");  // no word: no text
  record.lessonTexts.set(LessonKey("ch"), "Chat ant.\nThe cat tan");
  record.lessonTexts.set(LessonKey("o"), "\u00C0 to cot");  // composed: counted in NFD
  const std::optional<std::vector<LessonCheck>> table = CheckAllLessons(record);
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 7u);
  // Rows 3 (t) and 5 (c) are the ones without text.
  const bool hasText[] = {true, true, true, false, true, false, true};
  for (size_t i = 0; i < table->size(); ++i) {
    const LessonCheck& row = (*table)[i];
    EXPECT_EQ(row.index, i);
    EXPECT_EQ(row.hasText, hasText[i]) << i;
    // Each row is what the editor finds for that lesson's text.
    const std::string* text =
        record.lessonTexts.find(LessonKeyOf(record.teaching->teachingOrder[i]));
    if (row.hasText) {
      // A row with text must match the figures the editor gets for that row alone.
      EXPECT_EQ(row.figures, *LessonTextFiguresAt(record, i, *text)) << i;
    } else {
      EXPECT_EQ(row.figures.runningWords, 0u) << i;
    }
  }
  // The sight-word row carries its 1-based number and its words, and has no letter.
  EXPECT_EQ((*table)[2].sightWordNumber, 1);
  EXPECT_EQ((*table)[2].sightWords, Strings{"the"});
  EXPECT_EQ((*table)[2].letter, "");
  EXPECT_EQ((*table)[4].letter, "ch");
  // At row 4, the earlier words are a, an, na and the, so "the" is not new. The c of "chat"
  // belongs to ch, which gives 1 practice. "cat" is untaught because c comes at row 5. The
  // sentence after the line end, "The cat tan", spans 10-21.
  EXPECT_EQ(Show((*table)[4].figures),
            "running 5, distinct 5, readable 4, untaught [cat@14-17], "
            "new [chat@0-4 ant@5-8 cat@14-17 tan@18-21], practice 1 in 1, sentences 2, "
            "longest 3@10-21");
  // The composed À counts as A plus a combining grave, two code points. The grave has no lesson,
  // so the word is untaught.
  EXPECT_EQ(Places((*table)[6].figures.untaughtWords), "a\u0300@0-2");

  // A record without a teaching order gives no table at all, not an empty one.
  EXPECT_FALSE(CheckAllLessons(WordAnalysis()).has_value());
}

}  // namespace
}  // namespace tavlen
