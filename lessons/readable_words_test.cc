// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/readable_words.h"

#include <gtest/gtest.h>

#include "analysis/teaching_order_test_support.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;

// Lessons a, n, a sight-word lesson (the, an, zzz), t, o. "the" is also an
// example of t, "xa" is excluded, "tot" was met after the calculation (the
// example of no lesson) and "zzz" stands in no text.
WordAnalysis Record() {
  WordAnalysis record;
  for (const auto& [word, count] : std::vector<std::pair<std::string, int64_t>>{{"na", 2},
                                                                                {"an", 5},
                                                                                {"a", 5},
                                                                                {"tan", 1},
                                                                                {"ant", 3},
                                                                                {"nat", 3},
                                                                                {"the", 4},
                                                                                {"to", 2},
                                                                                {"tot", 7}}) {
    testing::AddWord(record, word, count);
  }
  testing::AddWord(record, "xa", 9, "xa", /*exclude=*/true);
  TeachingOrderFields& t = record.EnsureTeachingOrder();
  t.teachingOrder = {Lesson("a"), Lesson("n"), Lesson(int64_t{1}), Lesson("t"), Lesson("o")};
  t.sightWords = {{"the", "an", "zzz"}};
  t.graphemeExampleWords.set("a", {"a"});
  t.graphemeExampleWords.set("n", {"an", "na"});
  t.graphemeExampleWords.set("t", {"ant", "nat", "the", "tan", "xa"});
  t.graphemeExampleWords.set("o", {"to"});
  return record;
}

std::string Show(const std::vector<ReadableWord>& words) {
  std::string out;
  for (const ReadableWord& w : words) {
    if (!out.empty()) out += ' ';
    out += w.word + ":" + std::to_string(w.count) + ":" + std::string(ReadableGroupName(w.group));
  }
  return out;
}

TEST(ReadableWordsTest, EachWordOnceInItsFirstGroupMostFrequentFirst) {
  const WordAnalysis record = Record();
  const std::optional<ReadableWordIndex> index = ReadableWordIndex::Build(record);
  ASSERT_TRUE(index.has_value());
  ASSERT_EQ(index->lessonCount(), 5u);
  const std::string expected[] = {
      "a:5:new",
      "an:5:new na:2:new a:5:earlier",
      // The sight words that no earlier lesson made readable; "zzz" is in no
      // text. Equal counts keep the order of the words (an before a).
      "the:4:sight an:5:earlier a:5:earlier na:2:earlier",
      // "the" was readable before its letter; excluded "xa" never is.
      "ant:3:new nat:3:new tan:1:new an:5:earlier a:5:earlier the:4:earlier na:2:earlier",
      "to:2:new an:5:earlier a:5:earlier the:4:earlier ant:3:earlier nat:3:earlier "
      "na:2:earlier tan:1:earlier",
  };
  for (size_t lesson = 0; lesson < 5; ++lesson) {
    EXPECT_EQ(Show(index->At(lesson)), expected[lesson]) << "lesson " << lesson;
    EXPECT_EQ(ReadableWordsAt(record, lesson), index->At(lesson));
  }
  EXPECT_FALSE(ReadableWordsAt(record, 5).has_value());
  EXPECT_FALSE(ReadableWordsAt(WordAnalysis(), 0).has_value());
  EXPECT_FALSE(ReadableWordIndex::Build(WordAnalysis()).has_value());

  // The index keeps what it needs: it answers the same after the record is gone.
  std::optional<ReadableWordIndex> kept;
  {
    const WordAnalysis gone = Record();
    kept = ReadableWordIndex::Build(gone);
  }
  EXPECT_EQ(Show(kept->At(1)), expected[1]);
}

TEST(ReadableWordsTest, TheSearchFindsTypedComposedLettersAndCapitals) {
  struct Case {
    std::string typed, word;
    bool matches;
  };
  const Case cases[] = {
      {"", "e\u0301te\u0301", true},
      {"  ", "abc", true},
      {"\u00C9T", "e\u0301te\u0301", true},  // composed and capital, typed
      {" te\u0301 ", "e\u0301te\u0301", true},
      {"\u00E9", "ete", false},
      {"a.", "ab", false},  // literal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableWordFilter(c.typed).Matches(c.word), c.matches) << c.typed;
  }
}

TEST(ReadableWordsTest, MarkupBoldsTheLessonsGraphemeWhole) {
  WordAnalysis record;
  TeachingOrderFields& t = record.EnsureTeachingOrder();
  t.wordsAsGraphemes.set("ant", GraphemeList{"a", "n", "t"});
  t.wordsAsGraphemes.set("chat", GraphemeList{"ch", "a", "t"});
  t.wordsAsGraphemes.set("e\u0301te\u0301", GraphemeList{"e\u0301", "t", "e\u0301"});
  t.wordsAsGraphemes.set("a<b&", GraphemeList{"a", "<", "b", "&"});
  t.wordsAsGraphemes.set("a\u2060n", GraphemeList{"a", "n"});
  struct Case {
    std::string word, grapheme, markup;
  };
  const Case cases[] = {
      {"ant", "t", "an<b>t</b>"},
      {"chat", "c", "chat"},  // the c of the digraph ch is no c
      {"chat", "ch", "<b>ch</b>at"},
      {"e\u0301te\u0301", "e\u0301", "<b>e\u0301</b>t<b>e\u0301</b>"},  // marks stay with letters
      {"a<b&", "<", "a<b>&lt;</b>b&amp;"},
      {"a\u2060n", "n", "a\u2060n"},  // the joiner belongs to no grapheme
      {"ant", "", "ant"},             // a sight-word lesson has no letter
      {"tot", "t", "tot"},            // not cut by the teaching order
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableWordMarkup(record, c.word, c.grapheme), c.markup) << c.word;
  }
}

}  // namespace
}  // namespace tavlen
