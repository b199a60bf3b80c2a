// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_analysis.h"

#include <gtest/gtest.h>

namespace tavlen {
namespace {

// A new record holds the two fixed spaces, space first and then U+00A0, both in chars and in
// wordBreakChars, along with the default marker ignore list and neither optional field; its
// fieldOrder is exactly the twenty constructor field names.
TEST(WordAnalysisTest, NewRecordHasTheInitialState) {
  WordAnalysis a;
  EXPECT_TRUE(a.fileNames.empty());
  EXPECT_TRUE(a.fileLines.empty());
  EXPECT_FALSE(a.containsNFC || a.containsNFD || a.userInformedEncodingError);
  ASSERT_EQ(a.chars.size(), 2u);
  EXPECT_EQ(a.chars.begin()->first, " ");
  EXPECT_EQ((a.chars.begin() + 1)->first, "\u00A0");
  EXPECT_EQ(a.wordBreakChars, (std::vector<std::string>{" ", "\u00A0"}));
  EXPECT_TRUE(a.wordFormChars.empty() && a.digraphs.empty() && a.affixes.empty());
  EXPECT_TRUE(a.specialWordSplits.empty() && a.words.empty() && a.lessonTexts.empty());
  EXPECT_FALSE(a.selectedGrapheme.has_value());
  EXPECT_FALSE(a.separateCombDiacritics || a.sfmProcessSFMs);
  EXPECT_EQ(a.sfmIgnoreLines, "id|rem|restore|h|toc1|toc2|toc3");
  EXPECT_EQ(a.sfmProcessLines, "");
  EXPECT_FALSE(a.dataChanged || a.teachingOrderChanged);
  EXPECT_FALSE(a.sfmOnlyLines.has_value());
  EXPECT_FALSE(a.HasTeachingOrder());
  EXPECT_EQ(a.GetNumFiles(), 0);
  EXPECT_EQ(a.GetNumWords(), 0);
  EXPECT_EQ(a.fieldOrder, WordAnalysis::ConstructorFieldNames());
  EXPECT_EQ(a.fieldOrder.size(), 20u);
}

// The late fields are appended after the constructor's twenty names, in the order they first
// arrive: the eight teaching-order names take positions 20 to 27, and sfmOnlyLines, set
// afterwards, takes position 28.
TEST(WordAnalysisTest, LateFieldsArriveOnceAndInOrder) {
  WordAnalysis a;
  a.EnsureTeachingOrder();
  EXPECT_TRUE(a.HasTeachingOrder());
  EXPECT_TRUE(a.teaching->teachingOrder.empty());  // empty, yet present
  // Setting sfmOnlyLines twice records its name once but keeps the last value, "lx"; a second
  // EnsureTeachingOrder adds nothing, so the total is 20 + 8 + 1 = 29.
  a.SetSfmOnlyLines("");
  a.SetSfmOnlyLines("lx");
  a.EnsureTeachingOrder();
  ASSERT_EQ(a.fieldOrder.size(), 29u);
  EXPECT_EQ(a.fieldOrder[20], "wordsAsGraphemes");
  EXPECT_EQ(a.fieldOrder[27], "graphemeExampleWords");
  EXPECT_EQ(a.fieldOrder[28], "sfmOnlyLines");
  EXPECT_EQ(a.sfmOnlyLines, "lx");
}

// FirstFound gives count 1, neither manual nor excluded, the word itself as its affix form and the
// word in bold as its markup.
TEST(WordAnalysisTest, WordEntryFirstFoundForm) {
  WordEntry e = WordEntry::FirstFound("word");
  EXPECT_EQ(e, (WordEntry{1, false, false, "word", "<b>word</b>"}));
}

// The map mixes string and integer keys, as lessonTexts does.
TEST(OrderedMapTest, KeepsInsertionOrderThroughUpdatesAndErase) {
  OrderedMap<LessonKey, std::string> m;
  m.set(std::string("b"), "1");
  m.set(int64_t{1}, "2");
  m.set(std::string("a"), "3");
  // Updating an existing key keeps its first place, so begin() is still "b", now with "4".
  m.set(std::string("b"), "4");  // keeps its place
  EXPECT_EQ(m.size(), 3u);
  EXPECT_EQ(m.begin()->second, "4");
  // After erasing the middle key, "a" moves from position 2 to 1, so positions are counted among
  // the keys that remain.
  EXPECT_TRUE(m.erase(int64_t{1}));
  EXPECT_FALSE(m.contains(int64_t{1}));
  EXPECT_EQ(m.position(std::string("a")), 1u);
  EXPECT_EQ(*m.find(std::string("a")), "3");
  // erase_if removes every entry the predicate accepts; the lone remaining "a" is then at position
  // 0.
  m.erase_if([](const LessonKey& k, const std::string&) { return k == LessonKey{"b"}; });
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m.position(std::string("a")), 0u);
}

}  // namespace
}  // namespace tavlen
