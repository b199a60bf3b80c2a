// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/phrase_search.h"

#include <gtest/gtest.h>

#include <thread>

#include "analysis/teaching_order_test_support.h"

namespace tavlen {
namespace {

using testing::AddWord;

// Two texts whose words are readable from lesson b on (lessons a, b, c).
WordAnalysis Record() {
  WordAnalysis a;
  a.fileNames = {"one.txt", "two.txt"};
  a.fileLines = {{"ba ab ca", "ab\tab", "x"}, {"ca ba ab ab", "ab ba"}};
  AddWord(a, "ba", 3);
  AddWord(a, "ab", 6);
  AddWord(a, "ca", 2);
  a.CalculateTeachingOrder(true, true);
  return a;
}

// However the search is advanced, and whatever happens to the record in the
// meantime, it finds what GetPhrases finds on the record as it was.
TEST(PhraseSearchTest, FindsWhatGetPhrasesFindsStepByStepOnASnapshot) {
  WordAnalysis record = Record();
  ASSERT_EQ(record.teaching->teachingOrder, (std::vector<Lesson>{"a", "b", "c"}));
  const std::string expected = ConcordanceText(record.GetPhrases(2));
  ASSERT_EQ(expected, "\tca ba ab ab\t\n\tba ab ca\t\n\tab ba\t\n\tab ab\t");

  PhraseSearch search(record, 2);
  EXPECT_EQ(search.lineCount(), 5u);
  EXPECT_EQ(search.linesPerText(), (std::vector<size_t>{3, 2}));
  record = WordAnalysis();  // the record changes under the search
  size_t steps = 0;
  while (!search.Advance(2)) ++steps;
  EXPECT_EQ(steps, 2u);
  EXPECT_EQ(search.linesRead(), 5u);
  EXPECT_EQ(ConcordanceText(search.TakePhrases()), expected);

  // On another thread, to the end, or stopped.
  record = Record();
  std::atomic<bool> cancel = false;
  std::optional<std::vector<ConcordanceLine>> found;
  std::thread worker([search = PhraseSearch(record, 2), &cancel, &found]() mutable {
    found = search.Run(cancel);
  });
  worker.join();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(ConcordanceText(*found), expected);
  cancel = true;
  EXPECT_FALSE(PhraseSearch(record, 2).Run(cancel).has_value());

  // Nothing to read: at the first lesson no word is readable, and a record
  // without a teaching order has no lessons.
  EXPECT_TRUE(PhraseSearch(record, 0).done());
  EXPECT_EQ(PhraseSearch(record, 0).lineCount(), 0u);
  EXPECT_TRUE(PhraseSearch(WordAnalysis(), 0).done());
}

}  // namespace
}  // namespace tavlen
