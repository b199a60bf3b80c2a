// SPDX-License-Identifier: GPL-3.0-or-later
// The printed plan: lesson texts marked as the editor marks them, the marks
// put on the right bytes in every script, and PDFs read back with poppler to
// see that they hold what they should, across as many pages as they need.
#include "plan/primer_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "analysis/teaching_order_test_support.h"
#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"
#include "plan/pango_handles.h"
#include "plan/plan_test_support.h"

namespace tavlen {
namespace {

using testing::AddWord;
using testing::Occurrences;
using testing::PdfPageCount;
using testing::PdfText;
using testing::ReadFile;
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

// The number of words (runs of characters other than spaces) that begin in
// `line`; `afterSpace`: a word that goes on at its start begins in it.
size_t WordsBeginningIn(std::string_view line, bool afterSpace = true) {
  size_t words = 0;
  for (char c : line) {
    if (c != ' ' && afterSpace) ++words;
    afterSpace = c == ' ';
  }
  return words;
}

// The lines Pango gives `text` laid out whole as the plan lays out a lesson
// text (12 points of the vernacular fonts, the page's text width), each as
// the number of the words that begin on it.
std::vector<size_t> WordsPerLineLaidOutWhole(const std::string& text) {
  plan::SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10));
  plan::CairoHandle cr(cairo_create(surface.get()));
  plan::ContextHandle context = plan::CreateTextContext(cr.get(), 72);
  plan::LayoutHandle layout(pango_layout_new(context.get()));
  plan::FontHandle font(pango_font_description_from_string("Ubuntu, Noto Sans, DejaVu Sans 12"));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), static_cast<int>((kPlanPageWidth - 100) * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  std::vector<size_t> words;
  for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l != nullptr; l = l->next) {
    const auto* line = static_cast<PangoLayoutLine*>(l->data);
    const std::string_view part(text.data() + line->start_index, static_cast<size_t>(line->length));
    const auto start = static_cast<size_t>(line->start_index);
    words.push_back(WordsBeginningIn(part, start == 0 || text[start - 1] == ' '));
  }
  return words;
}

// A lesson text of one paragraph far longer than the pieces the plan lays
// out at a time breaks into the same lines as one layout of the whole, in
// Latin and in Devanagari (whose lines take three times the bytes), and one
// long word runs on over lines and pieces without losing a letter.
TEST_F(PrimerPlanPdfTest, LongParagraphsAreLaidOutInPiecesThatJoinSeamlessly) {
  WordAnalysis record = WorkedExample();
  record.InsertSightWordsInTeachingOrder(0, {"zz"});
  record.InsertSightWordsInTeachingOrder(0, {"yy"});
  std::string paragraph;
  for (int i = 1; i <= 4000; ++i) paragraph += "w" + std::to_string(i) + (i < 4000 ? " " : "");
  ASSERT_GT(paragraph.size(), 20000u);
  record.lessonTexts.set(int64_t{1}, paragraph);
  record.lessonTexts.set(std::string("a"), std::string(30000, 'q'));
  // The declaration in Marathi as one paragraph of its Devanagari words.
  std::string devanagari;
  const std::string marathi = ReadFile(testing::CorpusPath("udhr/mar_mar.txt"));
  for (const std::string& word : unicode::SplitWhiteSpace(unicode::ToNFD(marathi))) {
    const std::u32string letters = unicode::DecodeUtf8(word).value_or(U"");
    if (letters.empty() || std::any_of(letters.begin(), letters.end(), [](char32_t c) {
          return c < 0x0900 || c > 0x0963;  // letters and marks, no digits or stops
        })) {
      continue;
    }
    if (!devanagari.empty()) devanagari += ' ';
    devanagari += word;
  }
  ASSERT_GT(devanagari.size(), 20000u);
  record.lessonTexts.set(int64_t{2}, devanagari);
  // Letters with four marks each: a line takes some 700 bytes.
  std::string stacked;
  for (int i = 0; i < 3000; ++i) {
    stacked += i % 4 == 3 ? " " : "k\u0301\u0323\u0300\u0331";
  }
  record.lessonTexts.set(std::string("b"), stacked);

  const std::string text = PdfText(Pdf(record, "pieces"));
  std::vector<size_t> wordsPerLine;
  int expected = 1;
  size_t letters = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with('\f')) line.erase(0, 1);  // a new page
    if (!line.empty() && line.find_first_not_of('q') == std::string::npos) letters += line.size();
    if (line.size() < 2 || line[0] != 'w' || line[1] < '0' || line[1] > '9') continue;
    std::istringstream words(line);
    size_t count = 0;
    for (std::string word; words >> word; ++count) {
      ASSERT_EQ(word, "w" + std::to_string(expected)) << line;
      ++expected;
    }
    wordsPerLine.push_back(count);
  }
  EXPECT_EQ(expected, 4001);
  EXPECT_EQ(wordsPerLine, WordsPerLineLaidOutWhole(paragraph));
  EXPECT_EQ(letters, 30000u);

  std::vector<size_t> devanagariWords;
  size_t stackedLines = 0;
  std::istringstream again(text);
  for (std::string line; std::getline(again, line);) {
    if (line.starts_with('\f')) line.erase(0, 1);
    if (line.starts_with("\xE0\xA4") || line.starts_with("\xE0\xA5")) {
      devanagariWords.push_back(WordsBeginningIn(line));
    }
    if (line.starts_with("k\xCC")) ++stackedLines;
  }
  EXPECT_EQ(stackedLines, WordsPerLineLaidOutWhole(stacked).size());
  // pdftotext puts spaces of its own into Devanagari words: the lines are
  // counted.
  EXPECT_EQ(devanagariWords.size(), WordsPerLineLaidOutWhole(devanagari).size());
}

// Renders page `page` of `plan`, laid out for A4, into a white image of one
// pixel per point and returns it.
plan::SurfaceHandle RenderPage(PrimerPlan& plan, int page) {
  plan::SurfaceHandle surface(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(kPlanPageWidth), static_cast<int>(kPlanPageHeight)));
  plan::CairoHandle cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  plan.DrawPage(cr.get(), page);
  cairo_surface_flush(surface.get());
  return surface;
}

// A lesson whose example word is longer than a page fills (at most) half a
// page in the lesson table, cut with "…", and no page has ink beyond its
// margins but for the footer's line.
TEST_F(PrimerPlanPdfTest, ATableRowTallerThanAPageIsCutAndStaysInsideTheMargins) {
  WordAnalysis record;
  const std::string longWord = "a" + std::string(20000, 'b');
  AddWord(record, longWord, 5);
  AddWord(record, "ab", 2);
  record.CalculateTeachingOrder(true, true);
  ASSERT_NE(record.teaching->graphemeExampleWords.find("b"), nullptr);

  const std::string text = PdfText(Pdf(record, "row"));
  EXPECT_NE(text.find("…"), std::string::npos);
  EXPECT_NE(text.find("Readability after each lesson"), std::string::npos);

  testing::FakeUi ui;
  PrimerPlan plan(record, {"row", "2024-05-17", {"Ubuntu 14", true, true}, false}, ui);
  plan::SurfaceHandle scratch(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10));
  plan::CairoHandle cr(cairo_create(scratch.get()));
  const int pages = plan.Paginate(cr.get(), kPlanPageWidth, kPlanPageHeight);
  // The margins of 50 points, with 12 points for ink beyond a line's box;
  // the footer stands from 24 points below the bottom margin.
  const int top = 50 - 12;
  const int bottom = static_cast<int>(kPlanPageHeight) - 50 + 12;
  const int footer = static_cast<int>(kPlanPageHeight) - 50 + 24;
  const int left = 50 - 12;
  const int right = static_cast<int>(kPlanPageWidth) - 50 + 12;
  for (int page = 0; page < pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    plan::SurfaceHandle image = RenderPage(plan, page);
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    const int width = cairo_image_surface_get_width(image.get());
    const int height = cairo_image_surface_get_height(image.get());
    int inked = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool outside = y < top || (y > bottom && y < footer) || x < left || x > right;
        const auto* pixel = reinterpret_cast<const uint32_t*>(data + y * stride) + x;
        if (outside && (*pixel & 0xFFFFFF) != 0xFFFFFF) ++inked;
      }
    }
    EXPECT_EQ(inked, 0);
  }
}

// Declarations in non-Latin scripts and with combining marks go through
// Pango: their letters come back out of the PDF as text.
std::string WithoutNonSpacingMarks(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const char32_t cp = unicode::NextCodePoint(text, at);
    if (!unicode::IsNonSpacingMark(cp)) unicode::AppendUtf8(cp, out);
  }
  return out;
}

TEST_F(PrimerPlanPdfTest, EveryScriptOfTheCorpusComesBackAsText) {
  for (const char* file : {"udhr/arb_arb.txt", "udhr/amh_amh.txt", "udhr/mar_mar.txt",
                           "udhr/ell_ell_monotonic.txt", "udhr/yor_yor.txt"}) {
    testing::LoadingFixture f;
    ASSERT_TRUE(f.LoadPath(testing::CorpusPath(file))) << file;
    f.analysis.CalculateTeachingOrder(true, true);
    const std::string example = f.analysis.teaching->graphemeExampleWords.begin()->second.front();
    std::string text = unicode::ToNFD(PdfText(Pdf(f.analysis, "decl", "Noto Sans 14")));
    // Arabic comes out in the order it is read; a word of the table must be
    // there whole. A letter is drawn whole, with its marks, also where only
    // a mark is bold, and the text extractor gives the marks of a
    // right-to-left letter before it: Arabic words are compared without
    // their marks.
    std::string word = example;
    if (unicode::FirstStrongDirection(example) == unicode::TextDirection::kRightToLeft) {
      text = WithoutNonSpacingMarks(text);
      word = WithoutNonSpacingMarks(word);
    }
    EXPECT_NE(text.find(word), std::string::npos) << file << ": " << example;
  }
}

}  // namespace
}  // namespace tavlen
