// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_texts.h"

#include <gtest/gtest.h>

namespace tavlen {
namespace {

WordAnalysis RecordWithLessons() {
  WordAnalysis record;
  TeachingOrderFields& fields = record.EnsureTeachingOrder();
  fields.teachingOrder = {Lesson("a"), Lesson(int64_t{1}), Lesson("\u0301"), Lesson("ch")};
  fields.sightWords = {{"the"}};
  return record;
}

TEST(LessonTextsTest, SelectingLessonsStoresAndLoadsTheirTexts) {
  WordAnalysis record = RecordWithLessons();
  record.lessonTexts.set(LessonKey("ch"), "chat");

  // Nothing is selected yet: the editor's text goes nowhere.
  LessonSelection a = *SelectLesson(record, 0, "lost");
  EXPECT_EQ(a.key, LessonKey("a"));
  EXPECT_EQ(a.filterText, "a");
  EXPECT_EQ(a.text, "");
  EXPECT_EQ(record.selectedGrapheme, LessonKey("a"));
  EXPECT_EQ(record.lessonTexts.size(), 1u);

  LessonSelection sight = *SelectLesson(record, 1, "text of a");
  EXPECT_EQ(sight.key, LessonKey(int64_t{1}));
  EXPECT_EQ(sight.filterText, "");
  LessonSelection mark = *SelectLesson(record, 2, "sight text");
  EXPECT_EQ(mark.key, LessonKey("\u25CC\u0301"));
  EXPECT_EQ(mark.filterText, "\u0301");
  LessonSelection ch = *SelectLesson(record, 3, "");
  // A row past the lessons changes nothing.
  EXPECT_FALSE(SelectLesson(record, 4, "kept?").has_value());
  EXPECT_EQ(record.selectedGrapheme, LessonKey("ch"));
  EXPECT_EQ(record.lessonTexts.at(LessonKey("ch")), "chat");
  EXPECT_EQ(ch.text, "chat");

  // Back to the first lesson: its text as it was when another was selected.
  EXPECT_EQ(SelectLesson(record, 0, "chat chat")->text, "text of a");
  EXPECT_EQ(record.lessonTexts.at(LessonKey(int64_t{1})), "sight text");
  EXPECT_EQ(record.lessonTexts.at(LessonKey("\u25CC\u0301")), "");
  EXPECT_EQ(record.lessonTexts.at(LessonKey("ch")), "chat chat");
  EXPECT_FALSE(record.dataChanged);

  // Saving stores the editor's text under the selected lesson only.
  SaveLessonText(record, "edited a");
  EXPECT_EQ(record.lessonTexts.at(LessonKey("a")), "edited a");
  record.selectedGrapheme.reset();
  SaveLessonText(record, "nowhere");
  EXPECT_EQ(record.lessonTexts.at(LessonKey("a")), "edited a");
  EXPECT_EQ(record.lessonTexts.size(), 4u);
}

TEST(LessonTextsTest, TextFromAFileIsHeldAsTheEditorHoldsIt) {
  struct Case {
    std::string bytes;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBFone\r\ntwo\rthree\nfour\u2029", "one\ntwo\nthree\nfour\n"},
      {"\u00C9cole", "E\u0301cole"},
      {"\u0130stanbul \u00E7", "I\u0307stanbul c\u0327"},
      {"\u0130stanbul", "\u0130stanbul"},  // the check leaves it as typed
      {"", ""},
      {"caf\xE9", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LessonTextFromBytes(c.bytes), c.text) << c.bytes;
}

TEST(LessonTextsTest, DeferredNormalisationTakesTheCurrentTextOnce) {
  DeferredNormalisation deferred;
  EXPECT_TRUE(deferred.Request());
  EXPECT_FALSE(deferred.Request());  // one pending replacement at most
  EXPECT_TRUE(deferred.pending());

  // The user typed on after the request: the current text is normalised and
  // the cursor stays behind the letter being typed.
  auto replacement = deferred.Run("Caf\u00E9 cr\u00E8me", 8);
  ASSERT_TRUE(replacement.has_value());
  EXPECT_EQ(replacement->text, "Cafe\u0301 cre\u0300me");
  EXPECT_EQ(replacement->cursor, 10u);
  EXPECT_FALSE(deferred.pending());

  // The composed letter is gone by the time it runs (deleted, or another
  // lesson selected): nothing to replace.
  EXPECT_TRUE(deferred.Request());
  EXPECT_FALSE(deferred.Run("Cafe", 4).has_value());
  EXPECT_TRUE(deferred.Request());

  struct Case {
    std::string text;
    size_t offset, normalised;
  };
  const Case cases[] = {
      {"\u00E9a", 0, 0},        {"\u00E9a", 1, 2},
      {"\u00E9a", 2, 3},        {"\u00E9a", 99, 3},  // clamped
      {"a\u0301\u0323b", 2, 2},                      // between reordered marks
      {"\uAC00", 1, 2},                              // a Hangul syllable decomposes too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalisedOffset(c.text, c.offset), c.normalised) << c.text << " @" << c.offset;
  }
}

}  // namespace
}  // namespace tavlen
