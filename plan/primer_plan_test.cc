// SPDX-License-Identifier: GPL-3.0-or-later
// The printed plan: lesson texts marked as the editor marks them, the marks
// put on the right bytes in every script, and PDFs read back with poppler to
// see that they hold what they should, across as many pages as they need.
#include "plan/primer_plan.h"

#include <gtest/gtest.h>

#include "analysis/teaching_order_test_support.h"
#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"
#include "plan/plan_test_support.h"

namespace tavlen {
namespace {

using testing::AddWord;
using testing::Occurrences;
using testing::PdfPageCount;
using testing::PdfText;
using testing::TempDir;

// Words ba (3), ab and ca: lessons a, b, c.
WordAnalysis WorkedExample() {
  WordAnalysis record;
  AddWord(record, "ba", 3);
  AddWord(record, "ab", 1);
  AddWord(record, "ca", 1);
  record.CalculateTeachingOrder(true, true);
  return record;
}

TEST(MarkedLessonTextsTest, EachLessonIsMarkedAsTheEditorMarksItWithThatLessonSelected) {
  WordAnalysis record = WorkedExample();
  // Lessons a, sight words "xy", b, c.
  record.InsertSightWordsInTeachingOrder(1, {"xy"});
  record.lessonTexts.set(std::string("a"), "aa ba");
  record.lessonTexts.set(int64_t{1}, "xy ab");
  record.lessonTexts.set(std::string("b"), "ba Ca");
  record.lessonTexts.set(std::string("c"), "");                // empty: not shown
  record.lessonTexts.set(std::string("d"), "no such lesson");  // no lesson d

  const std::vector<MarkedLessonText> expected = {
      // Lesson a: b is not taught yet, every word is new, its letter bold.
      {0, "aa ba", {{3, 4}}, {{0, 2}, {3, 5}}, {{0, 2}, {4, 5}}},
      // The sight word is taught whole; b of "ab" is not; no filter for
      // sight words.
      {1, "xy ab", {{4, 5}}, {{0, 2}, {3, 5}}, {}},
      // "ba" stood in lesson a's text; "Ca" did not, and its c is untaught.
      {2, "ba Ca", {{3, 4}}, {{3, 5}}, {{0, 1}}},
  };
  EXPECT_EQ(MarkedLessonTexts(record), expected);

  // Composed: the editor decomposes it before it marks it.
  record.lessonTexts.set(std::string("c"), "\u00C7a");
  const std::vector<MarkedLessonText> marked = MarkedLessonTexts(record);
  ASSERT_EQ(marked.size(), 4u);
  // Decomposed first: the cedilla is a character no lesson teaches.
  EXPECT_EQ(marked[3], (MarkedLessonText{3, "C\u0327a", {{1, 2}}, {{0, 3}}, {{0, 1}}}));
}

// Pango counts bytes, the marking code points: a mark must land on the same
// characters in every script.
TEST(ToByteRangesTest, CodePointRangesLandOnTheSameCharacters) {
  struct Case {
    std::string text;
    std::string marked;  // the characters the range covers
    TextRange range;
  };
  const Case cases[] = {
      {"ab cd", "cd", {3, 5}},
      {"\u0627\u0644\u062D\u0631\u064A\u0629 \u0644\u0643\u0644", "\u0644\u0643\u0644", {7, 10}},
      {"\u092E\u093E\u0928\u0935 \u0905\u0927\u093F\u0915\u093E\u0930",
       "\u0905\u0927\u093F",
       {5, 8}},
      {"\u12E8\u1230\u12CD \u120D\u1305", "\u120D\u1305", {4, 6}},
      {"a\u0301b\U0001F600c", "\U0001F600c", {3, 5}},
  };
  for (const Case& c : cases) {
    const std::vector<ByteRange> bytes = ToByteRanges(c.text, {c.range});
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(c.text.substr(bytes[0].start, bytes[0].end - bytes[0].start), c.marked) << c.text;
  }
  // Past the end: cut at the end.
  EXPECT_EQ(ToByteRanges("\u00E9t\u00E9", {{2, 9}, {7, 9}}),
            (std::vector<ByteRange>{{3, 5}, {5, 5}}));
}

class PrimerPlanPdfTest : public ::testing::Test {
 protected:
  // Writes the PDF of `record` and returns its path.
  std::string Pdf(const WordAnalysis& record, const std::string& name,
                  const std::string& fontName = "Ubuntu 14") {
    testing::FakeUi ui;
    PrimerPlan plan(record, {name, "2024-05-17", {fontName, true, true}, false}, ui);
    std::string bytes;
    std::string error;
    EXPECT_TRUE(RenderPrimerPlanPdf(plan, &bytes, &error)) << error;
    EXPECT_TRUE(bytes.starts_with("%PDF-"));
    const std::string path = dir.Write(name + ".pdf", bytes);
    EXPECT_EQ(PdfPageCount(path), plan.pageCount());
    return path;
  }
  TempDir dir;
};

TEST_F(PrimerPlanPdfTest, HoldsTheProjectTheTextsTheLessonsAndTheMarkedTexts) {
  testing::LoadingFixture f;
  ASSERT_TRUE(f.LoadPath(testing::CorpusPath("udhr/eng_eng.txt")));
  WordAnalysis& record = f.analysis;
  record.digraphs = {"th"};
  record.affixes = {"-ing"};
  record.CalculateTeachingOrder(true, true);
  record.InsertSightWordsInTeachingOrder(0, {"the", "of"});
  const TeachingOrderFields& t = *record.teaching;
  const std::string first = std::get<std::string>(t.teachingOrder[1]);
  record.lessonTexts.set(first, "A lesson text of the first letter.");
  record.lessonTexts.set(int64_t{1}, "The sight words of the plan.");

  const std::string text = PdfText(Pdf(record, "eng.tvdata"));
  for (const std::string& part : std::vector<std::string>{
           "Primer plan: eng.tvdata", "Date: 2024-05-17", "eng_eng.txt", "All texts",
           "Digraphs: th", "Affixes: -ing", "Example words", "Sight words", "Lesson 1: sight words",
           "The sight words of the plan.", "Lesson 2: " + first,
           "A lesson text of the first letter.", "After the last lesson a learner can read",
           "What each lesson text does", "no text", "Page 1 of"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  // Every lesson has its row: the last lesson's number stands in the table.
  EXPECT_NE(text.find(std::to_string(t.teachingOrder.size())), std::string::npos);
}

// A lesson text longer than a page runs on over the next pages without
// losing a line, and a table longer than a page has its header on each page.
TEST_F(PrimerPlanPdfTest, LongTextsAndTablesRunOnOverPages) {
  WordAnalysis record;
  // 150 one-letter words of different counts: 150 lessons.
  for (char32_t c = 0x100; c < 0x100 + 150; ++c) {
    std::string word;
    unicode::AppendUtf8(c, word);
    AddWord(record, unicode::ToNFD(word), 1000 - (c - 0x100));
  }
  record.CalculateTeachingOrder(true, true);
  const std::string letter =
      DisplayLetter(std::get<std::string>(record.teaching->teachingOrder[0]));
  std::string lesson;
  for (int line = 1; line <= 400; ++line) lesson += "line" + std::to_string(line) + "\n";
  record.lessonTexts.set(letter, lesson);

  const std::string path = Pdf(record, "long");
  const int pages = PdfPageCount(path);
  ASSERT_GE(pages, 8);
  const std::string text = PdfText(path);
  for (int line = 1; line <= 400; ++line) {
    ASSERT_EQ(Occurrences(text, "line" + std::to_string(line) + "\n"), 1u) << line;
  }
  // The lesson table fills several pages, each under the table's header.
  int tablePages = 0;
  for (int page = 1; page <= pages; ++page) {
    if (PdfText(path, page, page).find("Example words") != std::string::npos) ++tablePages;
  }
  EXPECT_GE(tablePages, 3);
}

// Declarations in non-Latin scripts and with combining marks go through
// Pango: their letters come back out of the PDF as text.
TEST_F(PrimerPlanPdfTest, EveryScriptOfTheCorpusComesBackAsText) {
  for (const char* file : {"udhr/arb_arb.txt", "udhr/amh_amh.txt", "udhr/mar_mar.txt",
                           "udhr/ell_ell_monotonic.txt", "udhr/yor_yor.txt"}) {
    testing::LoadingFixture f;
    ASSERT_TRUE(f.LoadPath(testing::CorpusPath(file))) << file;
    f.analysis.CalculateTeachingOrder(true, true);
    const std::string example = f.analysis.teaching->graphemeExampleWords.begin()->second.front();
    const std::string text = unicode::ToNFD(PdfText(Pdf(f.analysis, "decl", "Noto Sans 14")));
    // Arabic comes out in the order it is read; a word of the table must be
    // there whole.
    EXPECT_NE(text.find(example), std::string::npos) << file << ": " << example;
  }
}

}  // namespace
}  // namespace tavlen
