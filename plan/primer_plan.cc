// SPDX-License-Identifier: GPL-3.0-or-later
// The plan is built in two steps. The constructor turns the record into a
// list of blocks (paragraphs, table rows, the chart) of plain text with
// marked byte ranges, in the interface language; nothing there depends on
// fonts or paper. Paginate then lays each block out with Pango for the page
// width and hands out the blocks to pages: paragraphs line by line, so that a
// long lesson text runs on over as many pages as it needs, table rows whole,
// with the table's header row again at the top of each page it continues on.
#include "plan/primer_plan.h"

#include <cairo-pdf.h>
#include <sys/mman.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <unordered_map>
#include <variant>

#include "analysis/readability.h"
#include "analysis/teaching_order.h"
#include "analysis/text_loading.h"
#include "analysis/ui_port.h"
#include "base/unicode.h"
#include "base/whole_letters.h"
#include "lessons/lesson_figures.h"
#include "lessons/lesson_texts.h"
#include "plan/pango_handles.h"
#include "plan/plan_texts.h"
#include "plan/readability_chart.h"

namespace tavlen {
namespace {

using plan::ContextHandle;
using plan::FontHandle;
using plan::LayoutHandle;

// The paper: margins, and the type sizes in points.
constexpr double kMargin = 50;
constexpr double kFooterGap = 24;
constexpr double kTitleSize = 18;
constexpr double kHeadingSize = 13;
constexpr double kSubheadingSize = 10.5;
constexpr double kBodySize = 9.5;
constexpr double kTableSize = 9;
constexpr double kLessonTextSize = 12;
constexpr double kFooterSize = 8;
constexpr double kChartHeight = 250;
constexpr double kCellPadding = 3;
// How far beyond the margins a glyph may draw (an accent above the first
// line of a page): half the gap above the footer.
constexpr double kInkBleed = kFooterGap / 2;
// Fonts that fontconfig falls back on for the scripts the vernacular font
// lacks (fonts-noto-core covers Arabic, Devanagari, Ethiopic, Greek and
// Latin with its marks; DejaVu Sans is there on every Debian machine).
constexpr const char* kFallbackFamilies = "Noto Sans, DejaVu Sans";
// How many example words a lesson shows in the table.
constexpr size_t kExampleWordsShown = 8;
// How many of the words that no lesson reaches the summary names.
constexpr size_t kUnreachedShown = 10;

// The marks of the editor, and the vernacular font and bold type inside a
// text of the interface language.
enum class Mark { kVernacular, kBold, kUntaught, kNewWord, kFilter };

struct MarkedBytes {
  size_t start = 0;
  size_t end = 0;
  Mark mark = Mark::kBold;
};

struct Text {
  std::string text;
  bool vernacular = false;  // the whole text in the vernacular font
  double size = kBodySize;
  bool bold = false;
  bool endAligned = false;  // numbers in a table: against the cell's end
  bool centred = false;     // a lesson's letter in the table
  std::vector<MarkedBytes> marks;
};

// A piece of a composed text: vernacular pieces (words, letters, lists)
// are set in the vernacular font inside a text of the interface language.
struct Piece {
  std::string_view text;
  bool vernacular = false;
};

// `pattern` with its "{}" replaced by the pieces, in order.
Text Compose(std::string_view pattern, std::initializer_list<Piece> pieces) {
  Text out;
  size_t from = 0;
  for (const Piece& piece : pieces) {
    const size_t at = pattern.find("{}", from);
    if (at == std::string_view::npos) break;
    out.text.append(pattern.substr(from, at - from));
    const size_t start = out.text.size();
    out.text.append(piece.text);
    if (piece.vernacular && !piece.text.empty()) {
      out.marks.push_back({start, out.text.size(), Mark::kVernacular});
    }
    from = at + 2;
  }
  out.text.append(pattern.substr(from));
  return out;
}

Text Plain(std::string text, double size = kBodySize, bool bold = false) {
  Text out;
  out.text = std::move(text);
  out.size = size;
  out.bold = bold;
  return out;
}

Text EndAligned(std::string text) {
  Text out = Plain(std::move(text), kTableSize);
  out.endAligned = true;
  return out;
}

Text Centred(std::string text) {
  Text out = Plain(std::move(text), kTableSize);
  out.centred = true;
  return out;
}

Text Number(int64_t n) { return EndAligned(std::to_string(n)); }

struct Block {
  enum class Kind { kParagraph, kRow, kChart };
  Kind kind = Kind::kParagraph;
  std::vector<Text> cells;  // one for a paragraph
  int table = -1;           // the table of a row
  bool header = false;      // the row is its table's header
  bool keepWithNext = false;
  double spaceBefore = 0;
};

// The name of a loaded text without its folder.
std::string BaseName(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += separator;
    out += word;
  }
  return out;
}

// `text` with each byte that is not part of valid UTF-8 replaced by U+FFFD:
// a file name on Linux may hold any bytes, and Pango and the PDF's metadata
// take only UTF-8.
std::string ValidUtf8(std::string text) {
  size_t bad = 0;
  while (!unicode::IsValidUtf8(text, &bad)) text.replace(bad, 1, "\uFFFD");
  return text;
}

// The family list of the vernacular font: the project's family first.
std::string VernacularFamilies(const std::string& fontName) {
  FontHandle font(pango_font_description_from_string(fontName.c_str()));
  const char* family = pango_font_description_get_family(font.get());
  if (family == nullptr || *family == '\0') return kFallbackFamilies;
  return std::string(family) + ", " + kFallbackFamilies;
}

}  // namespace

std::vector<ByteRange> ToByteRanges(std::string_view text, const std::vector<TextRange>& ranges) {
  // Byte offset of each code point, and of the end.
  std::vector<size_t> offsets;
  offsets.reserve(text.size() + 1);
  for (size_t pos = 0; pos < text.size();) {
    offsets.push_back(pos);
    unicode::NextCodePoint(text, pos);
  }
  offsets.push_back(text.size());
  const size_t last = offsets.size() - 1;
  std::vector<ByteRange> bytes;
  bytes.reserve(ranges.size());
  for (const TextRange& range : ranges) {
    bytes.push_back({offsets[std::min(range.start, last)], offsets[std::min(range.end, last)]});
  }
  return bytes;
}

namespace {

// Collects the marks of one lesson's text.
class MarkedTextSink : public MarkingSink {
 public:
  explicit MarkedTextSink(MarkedLessonText& marked) : marked_(marked) {}
  void Untaught(TextRange range) override { marked_.untaught.push_back(range); }
  void Filter(TextRange range) override { marked_.filter.push_back(range); }
  void NewWord(TextRange range) override { marked_.newWord.push_back(range); }

 private:
  MarkedLessonText& marked_;
};

}  // namespace

std::vector<MarkedLessonText> MarkedLessonTexts(const WordAnalysis& record) {
  std::vector<MarkedLessonText> out;
  const std::vector<Lesson>& lessons = record.teaching->teachingOrder;
  // One marker for all the lessons: what each marking takes from the
  // earlier lessons grows lesson by lesson instead of being gathered anew.
  LessonTextMarker marker(record);
  for (size_t i = 0; i < lessons.size(); ++i) {
    const LessonKey key = LessonKeyOf(lessons[i]);
    const std::string* stored = record.lessonTexts.find(key);
    if (stored == nullptr || stored->empty()) continue;
    // Selecting a letter lesson puts its letter into the filter entry.
    const std::string filter =
        std::holds_alternative<std::string>(lessons[i]) ? std::get<std::string>(lessons[i]) : "";
    MarkedLessonText marked{i, *stored, {}, {}, {}};
    MarkedTextSink sink(marked);
    if (marker.Mark(i, marked.text, filter, kAllMarks, sink) == LessonMarking::Kind::kRenormalise) {
      // The editor replaces such a text by its decomposed form before it
      // marks anything; the plan shows what the editor then shows.
      marked.text = unicode::ToNFD(marked.text);
      marker.Mark(i, marked.text, filter, kAllMarks, sink);
    }
    marked.untaught = MaximalRanges(std::move(marked.untaught));
    marked.newWord = MaximalRanges(std::move(marked.newWord));
    marked.filter = MaximalRanges(std::move(marked.filter));
    out.push_back(std::move(marked));
  }
  return out;
}

// ---- The content ----

namespace plan {

struct PlanContent {
  std::string title;        // also at the foot of every page
  std::string pagePattern;  // "Page {} of {}"
  std::string vernacularFamilies;
  bool rightToLeft = false;
  std::vector<Block> blocks;
  // For each table, the share of the text width of each column.
  std::vector<std::vector<double>> tableColumns;
  std::optional<ReadabilityTable> readability;
  ChartTexts chartTexts;

  // Puts the marks of `text` in the order the layout looks them up in: by
  // kind, and each kind (whose marks never overlap) by their starts.
  static void SortMarks(Text& text) {
    std::stable_sort(text.marks.begin(), text.marks.end(),
                     [](const MarkedBytes& a, const MarkedBytes& b) {
                       return a.mark != b.mark ? a.mark < b.mark : a.start < b.start;
                     });
  }

  void Paragraph(Text text, double spaceBefore = 0, bool keepWithNext = false) {
    SortMarks(text);
    Block block;
    block.cells.push_back(std::move(text));
    block.spaceBefore = spaceBefore;
    block.keepWithNext = keepWithNext;
    blocks.push_back(std::move(block));
  }
  void Heading(const std::string& text) {
    Paragraph(Plain(text, kHeadingSize, true), kHeadingSize, true);
  }
  int Table(std::vector<double> columns, std::vector<Text> header) {
    tableColumns.push_back(std::move(columns));
    const int table = static_cast<int>(tableColumns.size()) - 1;
    for (Text& cell : header) {
      cell.bold = true;
      cell.size = kTableSize;
      SortMarks(cell);
    }
    Block block;
    block.kind = Block::Kind::kRow;
    block.cells = std::move(header);
    block.table = table;
    block.header = true;
    block.spaceBefore = kBodySize / 2;
    blocks.push_back(std::move(block));
    return table;
  }
  void Row(int table, std::vector<Text> cells) {
    for (Text& cell : cells) {
      cell.size = kTableSize;
      SortMarks(cell);
    }
    Block block;
    block.kind = Block::Kind::kRow;
    block.cells = std::move(cells);
    block.table = table;
    blocks.push_back(std::move(block));
  }
};

}  // namespace plan

namespace {

using plan::PlanContent;

void AddTexts(PlanContent& c, const WordAnalysis& record, const UiPort& ui) {
  c.Heading(ui.Translate("Texts"));
  if (record.fileNames.empty()) {
    c.Paragraph(Plain(ui.Translate("No texts are loaded.")));
    return;
  }
  const std::vector<TextWordCount> counts = WordCountsPerText(record);
  const int table = c.Table({0.6, 0.2, 0.2},
                            {Plain(ui.Translate("Text")), EndAligned(ui.Translate("Running words")),
                             EndAligned(ui.Translate("Distinct words"))});
  int64_t running = 0;
  for (size_t i = 0; i < record.fileNames.size() && i < counts.size(); ++i) {
    c.Row(table, {Plain(BaseName(record.fileNames[i])), Number(counts[i].runningWords),
                  Number(counts[i].distinctWords)});
    running += counts[i].runningWords;
  }
  std::vector<Text> total = {Plain(ui.Translate("All texts")), Number(running),
                             Number(record.GetNumWords())};
  for (Text& cell : total) cell.bold = true;
  c.Row(table, std::move(total));
}

void AddOptions(PlanContent& c, const WordAnalysis& record, const PrimerPlanHeader& header,
                const UiPort& ui) {
  c.Heading(ui.Translate("Options"));
  const std::string affixOption = header.options.affixesExcluded
                                      ? ui.Translate("Not counted")
                                      : ui.Translate("Counted as separate words");
  c.Paragraph(Plain(ui.Translate("Affixes in the teaching order:") + " " + affixOption));
  const std::string countOption = header.options.countEachWord
                                      ? ui.Translate("Count every occurrence")
                                      : ui.Translate("Count each word once");
  c.Paragraph(Plain(ui.Translate("Word counts:") + " " + countOption));
  c.Paragraph(Plain(record.separateCombDiacritics
                        ? ui.Translate("Combining diacritics: letters of their own")
                        : ui.Translate("Combining diacritics: part of the letter before them")));
  const std::string none = ui.Translate("none");
  auto list = [&](const std::string& pattern, const std::vector<std::string>& items) {
    if (items.empty()) {
      c.Paragraph(Compose(pattern, {{none}}));
    } else {
      c.Paragraph(Compose(pattern, {{Joined(items, "  "), true}}));
    }
  };
  list(ui.Translate("Affixes: {}"), record.affixes);
  list(ui.Translate("Digraphs: {}"), record.digraphs);
  int64_t excluded = 0;
  for (const auto& [word, entry] : record.words) excluded += entry.exclude ? 1 : 0;
  c.Paragraph(Plain(
      FillBraces(ui.Translate("Words left out of the analysis: {}"), {std::to_string(excluded)})));
}

// The first example words of a letter lesson, its letter in bold.
Text ExampleWords(const TeachingOrderFields& t, const std::string& grapheme) {
  Text out;
  out.vernacular = true;
  const auto* examples = t.graphemeExampleWords.find(grapheme);
  if (examples == nullptr) return out;
  for (size_t i = 0; i < examples->size() && i < kExampleWordsShown; ++i) {
    if (i > 0) out.text += "  ";
    const std::string& word = (*examples)[i];
    const auto* graphemes = t.wordsAsGraphemes.find(word);
    if (graphemes == nullptr) {
      out.text += word;
      continue;
    }
    for (std::string_view g : *graphemes) {
      const size_t start = out.text.size();
      out.text += g;
      if (g == grapheme) out.marks.push_back({start, out.text.size(), Mark::kBold});
    }
  }
  if (examples->size() > kExampleWordsShown) out.text += "  …";
  return out;
}

void AddLessons(PlanContent& c, const WordAnalysis& record, const ReadabilityTable& table,
                const UiPort& ui) {
  c.Heading(ui.Translate("Lessons"));
  const TeachingOrderFields& t = *record.teaching;
  if (t.teachingOrder.empty()) {
    c.Paragraph(Plain(ui.Translate("The teaching order has no lessons.")));
    return;
  }
  const int id =
      c.Table({0.06, 0.12, 0.09, 0.09, 0.11, 0.53},
              {EndAligned("#"), Centred(ui.Translate("Letter")), EndAligned(ui.Translate("Count")),
               EndAligned(ui.Translate("New words")), EndAligned(ui.Translate("Readable")),
               Plain(ui.Translate("Example words"))});
  for (const LessonReadability& row : table.lessons) {
    const Lesson& lesson = t.teachingOrder[row.index];
    Text letter;
    Text count;
    Text examples;
    if (const std::string* grapheme = std::get_if<std::string>(&lesson)) {
      letter = Centred(row.letter);
      letter.vernacular = true;
      const int64_t* use = t.graphemeUse.find(*grapheme);
      count = Number(use != nullptr ? *use : 0);
      examples = ExampleWords(t, *grapheme);
    } else {
      letter = Centred(ui.Translate("Sight words"));
      const int64_t n = std::get<int64_t>(lesson);
      if (n >= 1 && static_cast<size_t>(n) <= t.sightWords.size()) {
        examples.text = Joined(t.sightWords[n - 1], "  ");
        examples.vernacular = true;
        count = Number(static_cast<int64_t>(t.sightWords[n - 1].size()));
      }
    }
    Text readable = EndAligned(PercentText(row.readableRunningWords, table.runningWords, ui));
    c.Row(id, {Number(static_cast<int64_t>(row.index + 1)), std::move(letter), std::move(count),
               Number(row.newWords), std::move(readable), std::move(examples)});
  }
}

// What each lesson's text does for the learner, as "Check All Lessons…" shows
// it: a table of its own after the lessons, since the lesson table has no
// room for eight more columns on the page. The untaught words are counted,
// not listed: a long text may hold hundreds, which the window lists.
void AddLessonChecks(PlanContent& c, const WordAnalysis& record, const UiPort& ui) {
  const std::optional<std::vector<LessonCheck>> checks = CheckAllLessons(record);
  if (!checks || checks->empty()) return;
  c.Heading(ui.Translate("What each lesson text does"));
  const int id =
      c.Table({0.06, 0.24, 0.11, 0.10, 0.11, 0.10, 0.16, 0.12},
              {EndAligned("#"), Centred(ui.Translate("Letter")),
               EndAligned(ui.Translate("Running words")), EndAligned(ui.Translate("Readable")),
               EndAligned(ui.Translate("Untaught words")), EndAligned(ui.Translate("New words")),
               Plain(ui.Translate("New-letter practice"), kTableSize),
               EndAligned(ui.Translate("Longest sentence"))});
  for (const LessonCheck& check : *checks) {
    Text letter = Centred(check.sightWordNumber > 0 ? Joined(check.sightWords, " ") : check.letter);
    letter.vernacular = true;
    if (!check.hasText) {
      c.Row(id, {Number(static_cast<int64_t>(check.index + 1)), std::move(letter),
                 EndAligned(ui.Translate("no text")), Text{}, Text{}, Text{}, Text{}, Text{}});
      continue;
    }
    const LessonTextFigures& f = check.figures;
    c.Row(id, {Number(static_cast<int64_t>(check.index + 1)), std::move(letter),
               Number(static_cast<int64_t>(f.runningWords)),
               EndAligned(PercentText(static_cast<int64_t>(f.readableRunningWords),
                                      static_cast<int64_t>(f.runningWords), ui)),
               Number(static_cast<int64_t>(f.untaughtWords.size())),
               Number(static_cast<int64_t>(f.newWords.size())),
               Plain(FillBraces(ui.Translate("{} in {} words"),
                                {std::to_string(f.practice), std::to_string(f.practiceWords)}),
                     kTableSize),
               Number(static_cast<int64_t>(f.longestSentence))});
  }
}

void AddReadability(PlanContent& c, const WordAnalysis& record, const ReadabilityTable& table,
                    const UiPort& ui) {
  c.Heading(ui.Translate("Readability after each lesson"));
  Block chart;
  chart.kind = Block::Kind::kChart;
  chart.spaceBefore = kBodySize / 2;
  c.blocks.push_back(chart);
  if (table.lessons.empty()) return;
  const LessonReadability& last = table.lessons.back();
  c.Paragraph(Plain(FillBraces(
                  ui.Translate("After the last lesson a learner can read {} of the running words "
                               "of the texts and {} of their distinct words."),
                  {PercentText(last.readableRunningWords, table.runningWords, ui),
                   PercentText(last.readableWords, table.distinctWords, ui)})),
              kBodySize / 2);
  c.Paragraph(Plain(FillBraces(
      ui.Translate("Words left out of the analysis: {} distinct, {} of the running words."),
      {std::to_string(table.excludedWords),
       PercentText(table.excludedRunningWords, table.runningWords, ui)})));
  const std::string unreachedPattern =
      ui.Translate("Words that no lesson reaches: {} distinct, {} of the running words.");
  Text unreached = Plain(FillBraces(
      unreachedPattern, {std::to_string(table.unreachedWords.size()),
                         PercentText(table.unreachedRunningWords, table.runningWords, ui)}));
  if (!table.unreachedWords.empty()) {
    std::vector<std::string> shown = table.unreachedWords;
    std::stable_sort(shown.begin(), shown.end(), [&](const std::string& a, const std::string& b) {
      return record.words.at(a).count > record.words.at(b).count;
    });
    if (shown.size() > kUnreachedShown) {
      shown.resize(kUnreachedShown);
      shown.push_back("…");
    }
    unreached.text += " ";
    const size_t start = unreached.text.size();
    unreached.text += Joined(shown, "  ");
    unreached.marks.push_back({start, unreached.text.size(), Mark::kVernacular});
  }
  c.Paragraph(std::move(unreached));
  if (record.teachingOrderChanged) {
    c.Paragraph(
        Plain(ui.Translate("The words changed after this teaching order was calculated; "
                           "Tavlen calculates it again when the Teaching Order page is "
                           "next opened.")));
  }
}

void AddLessonTexts(PlanContent& c, const WordAnalysis& record, const UiPort& ui) {
  c.Heading(ui.Translate("Lesson texts"));
  const std::vector<MarkedLessonText> texts = MarkedLessonTexts(record);
  if (texts.empty()) {
    c.Paragraph(Plain(ui.Translate("No lesson texts have been written yet.")));
    return;
  }
  // The key to the marks, each line marked as it says.
  const std::pair<std::string, Mark> key[] = {
      {ui.Translate("Letters not yet taught at the lesson are red."), Mark::kUntaught},
      {ui.Translate("Words that no earlier lesson's text uses have a yellow background."),
       Mark::kNewWord},
      {ui.Translate("The lesson's own letter is bold."), Mark::kFilter},
  };
  for (const auto& [message, mark] : key) {
    Text text = Plain(message);
    text.marks.push_back({0, text.text.size(), mark});
    c.Paragraph(std::move(text));
  }
  const TeachingOrderFields& t = *record.teaching;
  for (const MarkedLessonText& lesson : texts) {
    const std::string number = std::to_string(lesson.lesson + 1);
    Text heading;
    if (const auto* grapheme = std::get_if<std::string>(&t.teachingOrder[lesson.lesson])) {
      heading =
          Compose(ui.Translate("Lesson {}: {}"), {{number}, {DisplayLetter(*grapheme), true}});
    } else {
      heading = Compose(ui.Translate("Lesson {}: sight words"), {{number}});
    }
    heading.size = kSubheadingSize;
    heading.bold = true;
    c.Paragraph(std::move(heading), kSubheadingSize, true);

    Text body;
    // Line breaks at the end would only leave empty lines before the next
    // heading; the marks of the text before them stay where they are.
    body.text = lesson.text.substr(0, lesson.text.find_last_not_of('\n') + 1);
    body.vernacular = true;
    body.size = kLessonTextSize;
    const struct {
      const std::vector<TextRange>& ranges;
      Mark mark;
    } marks[] = {{lesson.untaught, Mark::kUntaught},
                 {lesson.newWord, Mark::kNewWord},
                 {lesson.filter, Mark::kFilter}};
    for (const auto& m : marks) {
      for (const ByteRange& r : ToByteRanges(lesson.text, m.ranges)) {
        body.marks.push_back({r.start, r.end, m.mark});
      }
    }
    c.Paragraph(std::move(body), kBodySize / 2);
  }
}

}  // namespace

// ---- Layout and pages ----

namespace plan {

// The plan laid out for a page size: which lines and table rows stand where
// on which page. Paginate lays out every piece of text to measure it and
// keeps only the places of its lines; DrawPage lays out again the pieces of
// the page it draws (the same text on the same context breaks the same
// way), so that the layouts of a long plan never all live at once.
struct PlanPages {
  // A box: of a line or of ink, in points.
  struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
  };
  struct Line {
    double x = 0;    // of the line's start, from the layout's left edge
    double top = 0;  // from the layout's top
    double height = 0;
    double baseline = 0;  // from the layout's top
    Box ink;              // what its glyphs draw, from the layout's top left corner
  };
  // In front of a piece that continues a paragraph: a mark of the
  // paragraph's direction, which Pango found at the paragraph's start.
  enum class Direction : uint8_t { kNone, kLeftToRight, kRightToLeft };
  // What one layout holds: the bytes [from, to) of one cell of a block.
  struct Piece {
    size_t block = 0;
    size_t cell = 0;
    size_t from = 0;
    size_t to = 0;
    Direction direction = Direction::kNone;
    bool tableCell = false;  // at most the page's cell height, "…" where cut
    double width = 0;
    std::vector<Line> lines;  // those that belong to the piece
    double height = 0;
    Box ink;  // of the whole layout, from its top left corner
  };
  struct PlacedLine {
    size_t piece;
    int line;
    double x;
    double baseline;
    double top;  // of the line's box
    double height;
  };
  struct PlacedCell {
    size_t piece;
    double x;
    double y;
  };
  struct Rule {
    double y;
    bool strong;
  };
  struct Page {
    std::vector<PlacedLine> lines;
    std::vector<PlacedCell> cells;
    std::vector<Rule> rules;
    std::optional<double> chartY;
    // Some glyph draws beyond the margins (a tall stack of marks): the page
    // is drawn clipped to them. Only then, since a clip costs time in every
    // drawing operation of the page.
    bool clip = false;
  };

  ContextHandle context;
  std::vector<Piece> pieces;
  std::vector<std::vector<size_t>> blocks;  // per block, its pieces
  std::vector<Page> pages;
  double width = 0;
  double height = 0;
  double left = 0;
  double right = 0;
  double cellHeight = 0;
  // The layouts of the pieces of the page drawn last, and of the one before
  // (a piece of a long paragraph runs on over pages).
  mutable std::unordered_map<size_t, LayoutHandle> drawn;
  mutable std::unordered_map<size_t, LayoutHandle> drawnBefore;
};

}  // namespace plan

PrimerPlan::PrimerPlan(const WordAnalysis& record, const PrimerPlanHeader& header, const UiPort& ui)
    : content_(std::make_unique<plan::PlanContent>()) {
  plan::PlanContent& c = *content_;
  c.rightToLeft = header.rightToLeft;
  c.vernacularFamilies = VernacularFamilies(header.options.fontName);
  c.title = header.projectName.empty()
                ? ui.Translate("Primer plan")
                : FillBraces(ui.Translate("Primer plan: {}"), {ValidUtf8(header.projectName)});
  c.pagePattern = ui.Translate("Page {} of {}");
  c.chartTexts = TranslatedChartTexts(ui);
  c.readability = ComputeReadability(record);

  c.Paragraph(Plain(c.title, kTitleSize, true));
  c.Paragraph(Plain(FillBraces(ui.Translate("Date: {}"), {header.date})), kBodySize / 2);
  AddTexts(c, record, ui);
  AddOptions(c, record, header, ui);
  if (c.readability) {
    AddLessons(c, record, *c.readability, ui);
    AddLessonChecks(c, record, ui);
    AddReadability(c, record, *c.readability, ui);
    AddLessonTexts(c, record, ui);
  }
}

PrimerPlan::~PrimerPlan() = default;

const std::string& PrimerPlan::title() const { return content_->title; }

int PrimerPlan::pageCount() const { return layout_ ? static_cast<int>(layout_->pages.size()) : 0; }

namespace {

PangoAttribute* MarkAttribute(Mark mark, const std::string& vernacularFamilies) {
  switch (mark) {
    case Mark::kVernacular:
      return pango_attr_family_new(vernacularFamilies.c_str());
    case Mark::kBold:
    case Mark::kFilter:
      return pango_attr_weight_new(PANGO_WEIGHT_BOLD);
    case Mark::kUntaught:
      return pango_attr_foreground_new(0xffff, 0, 0);
    case Mark::kNewWord:
      break;  // a background that DrawPage puts under the lines
  }
  return nullptr;
}

using LayoutPiece = plan::PlanPages::Piece;
using Direction = plan::PlanPages::Direction;

// What a step of layout or drawing (a piece of text, a table row, a page)
// may take from Pango, fontconfig, FreeType and cairo: a font file loaded
// for a new script, a thread's stack and the step's own layouts, with room
// to spare.
constexpr size_t kStepMemory = size_t{48} << 20;
// The plan's memory beyond what the program holds when it starts: the fonts
// and the layout library (with kStepMemory for the step at hand), and for
// each byte of text what stays of it until the pages are drawn (its marks,
// its lines' places) and its share of the PDF: about 32 bytes in plans of
// long lesson texts (Bible verses, every word new), here with room to spare.
constexpr size_t kPlanBaseMemory = size_t{64} << 20;
constexpr size_t kPlanMemoryPerTextByte = 48;
// And for each paragraph and table row, its places and its share of the PDF.
constexpr size_t kPlanMemoryPerBlock = 2048;

// Long texts are laid out a piece of about this many bytes at a time:
// paragraphs are cut at their line breaks and long paragraphs where a line
// starts, so that the pieces give the lines one layout of the whole would
// give. Pango's work on a single layout grows faster than its text (a
// lesson text of a million characters took minutes in one piece; each line
// of a paragraph shapes the rest of it again); in small pieces the plan
// takes time linear in the length of its texts.
constexpr size_t kPieceBytes = 512;
// A piece that cuts a paragraph of words holds at least this many lines
// (one of which is laid out again), growing up to the largest size for a
// paragraph of long lines; beyond it (or in a word or a cluster longer than
// a line) a line is cut where the piece ends.
constexpr size_t kMinPieceLines = 3;
constexpr size_t kMaxPieceBytes = 4096;
// A table cell is laid out with at most this much of its text, and "…"
// after it: more would not fit in the half page a row may take anyway.
constexpr size_t kCellBytes = 4096;

// What every layout of one plan shares.
struct LayoutStyle {
  const plan::PlanContent& content;
  PangoContext* context;
  double cellHeight;  // the most a table cell may take
};

// `at` moved back to the start of the UTF-8 sequence it falls in.
size_t CodePointStart(std::string_view text, size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
    --at;
  }
  return at;
}

// Where the bytes of a table cell's text end: the cell shows at most
// kCellBytes of it.
size_t CellEnd(const std::string& text) {
  return text.size() > kCellBytes ? CodePointStart(text, kCellBytes) : text.size();
}

// Calls f(mark) for each mark of `kind` of `text` that overlaps the bytes
// [from, to), in order. The marks of a kind stand in the order of their
// starts without overlapping (Text::marks is sorted so), so they are found
// by halving.
template <class F>
void ForMarksOver(const Text& text, Mark kind, size_t from, size_t to, F f) {
  const auto first = std::partition_point(text.marks.begin(), text.marks.end(),
                                          [kind](const MarkedBytes& m) { return m.mark < kind; });
  const auto last = std::partition_point(first, text.marks.end(),
                                         [kind](const MarkedBytes& m) { return m.mark == kind; });
  for (auto it = std::partition_point(first, last,
                                      [from](const MarkedBytes& m) { return m.end <= from; });
       it != last && it->start < to; ++it) {
    f(*it);
  }
}

// The prefix a piece's layout begins with.
std::string_view PrefixOf(const LayoutPiece& piece) {
  switch (piece.direction) {
    case Direction::kLeftToRight:
      return "\u200E";
    case Direction::kRightToLeft:
      return "\u200F";
    case Direction::kNone:
      break;
  }
  return "";
}

// The layout of `piece`, with the marks that overlap its bytes.
// Colours change no glyph: a layout made only to be measured leaves them out
// (`colours` false) and breaks into the same lines.
LayoutHandle MakeLayout(const LayoutStyle& style, const LayoutPiece& piece, bool colours) {
  const plan::PlanContent& c = style.content;
  const Text& text = c.blocks[piece.block].cells[piece.cell];
  LayoutHandle handle(pango_layout_new(style.context));
  PangoLayout* layout = handle.get();
  FontHandle font(pango_font_description_new());
  pango_font_description_set_family(
      font.get(), text.vernacular ? c.vernacularFamilies.c_str() : kFallbackFamilies);
  pango_font_description_set_size(font.get(), static_cast<int>(text.size * PANGO_SCALE));
  if (text.bold) pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font.get());
  pango_layout_set_width(layout, static_cast<int>(piece.width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  // Numbers stand against the cell's end; text starts where its own
  // direction starts: Pango mirrors the alignment of a paragraph whose
  // direction is not the page's.
  if (text.centred) {
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  } else if (text.endAligned) {
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_alignment(layout, c.rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT);
  } else {
    pango_layout_set_alignment(layout, c.rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
  }
  const std::string_view prefix = PrefixOf(piece);
  const std::string_view suffix = piece.tableCell && piece.to < text.text.size() ? "…" : "";
  std::string part;
  part.reserve(prefix.size() + (piece.to - piece.from) + suffix.size());
  part.append(prefix);
  part.append(std::string_view(text.text).substr(piece.from, piece.to - piece.from));
  part.append(suffix);
  pango_layout_set_text(layout, part.data(), static_cast<int>(part.size()));

  // Pango takes the marks best in the order of their starts. New words are
  // not among them: DrawPage puts their background under the lines, so
  // that a line of new words stays one run of text for Pango and cairo.
  std::vector<const MarkedBytes*> over;
  for (Mark kind : {Mark::kVernacular, Mark::kBold, Mark::kUntaught, Mark::kFilter}) {
    if (kind == Mark::kUntaught && !colours) continue;
    ForMarksOver(text, kind, piece.from, piece.to,
                 [&over](const MarkedBytes& m) { over.push_back(&m); });
  }
  std::stable_sort(over.begin(), over.end(),
                   [](const MarkedBytes* a, const MarkedBytes* b) { return a->start < b->start; });
  plan::AttrListHandle attrs(pango_attr_list_new());
  // Each mark goes over whole letters, so that no letter is shaped in
  // pieces: a mark would stand beside its vowel, a vowel sign on a dotted
  // circle. Pieces end at spaces and line breaks, never inside a letter.
  unicode::WholeLetters letters(
      std::string_view(text.text).substr(piece.from, piece.to - piece.from));
  for (const MarkedBytes* m : over) {
    const size_t start = std::max(m->start, piece.from);
    const size_t end = std::min(m->end, piece.to);
    if (end <= start) continue;
    const unicode::ByteRange drawn = letters.Widen({start - piece.from, end - piece.from});
    PangoAttribute* attr = MarkAttribute(m->mark, c.vernacularFamilies);
    attr->start_index = static_cast<guint>(prefix.size() + drawn.start);
    attr->end_index = static_cast<guint>(prefix.size() + drawn.end);
    pango_attr_list_insert(attrs.get(), attr);
  }
  pango_layout_set_attributes(layout, attrs.get());
  if (piece.tableCell) {
    // A row never takes more than the cell height: what would go beyond is
    // left out, and "…" ends the last line.
    pango_layout_set_height(layout, static_cast<int>(style.cellHeight * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  return handle;
}

plan::PlanPages::Box BoxOf(const PangoRectangle& r) {
  return {static_cast<double>(r.x) / PANGO_SCALE, static_cast<double>(r.y) / PANGO_SCALE,
          static_cast<double>(r.x + r.width) / PANGO_SCALE,
          static_cast<double>(r.y + r.height) / PANGO_SCALE};
}

// Whether `text` stacks more than three marks on a letter anywhere: only
// then may its glyphs draw far beyond their lines' boxes (the fonts' own
// heights hold the marks of every script's usual letters).
bool StacksMarks(std::string_view text) {
  int run = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      run = 0;
      continue;
    }
    run = unicode::IsMark(unicode::NextCodePoint(text, pos)) ? run + 1 : 0;
    if (run > 3) return true;
  }
  return false;
}

// The places of the lines of `layout`, its height and its ink, into `piece`.
// The ink is measured glyph by glyph only where marks stack up (it costs
// about as much as the layout itself); elsewhere it is taken to be the
// lines' boxes, which hold a line's glyphs but for a few points.
void Measure(PangoLayout* layout, LayoutPiece& piece) {
  const char* text = pango_layout_get_text(layout);
  const bool ink = StacksMarks(text);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle inked;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, ink ? &inked : nullptr, &logical);
    if (!ink) inked = logical;
    piece.lines.push_back(
        {static_cast<double>(logical.x) / PANGO_SCALE, static_cast<double>(logical.y) / PANGO_SCALE,
         static_cast<double>(logical.height) / PANGO_SCALE,
         static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE, BoxOf(inked)});
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  PangoRectangle inked;
  PangoRectangle logical;
  pango_layout_get_extents(layout, ink ? &inked : nullptr, &logical);
  if (!ink) inked = logical;
  piece.height = static_cast<double>(logical.height) / PANGO_SCALE;
  piece.ink = BoxOf(inked);
}

// Cuts the paragraph block `block` into pieces of about kPieceBytes (more
// where lines are long), measured `width` points wide, and appends them to `pieces`; each keeps
// the lines that belong to it, so that drawn one after another they are the
// lines of the whole text. `beforePiece` runs before each piece is laid out.
void LayOutParagraph(const LayoutStyle& style, size_t block, double width,
                     std::vector<LayoutPiece>& pieces, std::vector<size_t>& blockPieces,
                     const std::function<void()>& beforePiece) {
  const std::string_view all = style.content.blocks[block].cells[0].text;
  size_t pos = 0;
  Direction direction = Direction::kNone;
  // Grows for a paragraph whose lines take many bytes (a script of several
  // bytes a letter, many marks): a piece must hold a few whole lines.
  size_t pieceBytes = kPieceBytes;
  do {
    size_t end = all.size();
    size_t next = end;
    bool wholeLines = true;  // the piece ends where a line ends
    if (all.size() - pos > pieceBytes) {
      const size_t limit = pos + pieceBytes;
      const size_t lineBreak = all.rfind('\n', limit);
      if (lineBreak != std::string_view::npos && lineBreak >= pos) {
        end = lineBreak;
        next = lineBreak + 1;
      } else {
        // A paragraph longer than a piece: cut after a space if there is
        // one; the piece's last line, cut short, is laid out again at the
        // start of the next piece.
        const size_t space = all.rfind(' ', limit - 1);
        end =
            space != std::string_view::npos && space > pos ? space + 1 : CodePointStart(all, limit);
        if (end <= pos) end = limit;
        next = end;
        wholeLines = false;
      }
    }
    beforePiece();
    LayoutPiece piece;
    piece.block = block;
    piece.from = pos;
    piece.to = end;
    piece.direction = direction;
    piece.width = width;
    const LayoutHandle layout = MakeLayout(style, piece, /*colours=*/false);
    Measure(layout.get(), piece);
    // Only words, not a single cluster, can give more lines: a letter with
    // thousands of marks would take time quadratic in a piece's length.
    if (!wholeLines && piece.lines.size() < kMinPieceLines && pieceBytes < kMaxPieceBytes &&
        all.substr(pos, end - pos).find(' ') != std::string_view::npos) {
      pieceBytes *= 2;
      continue;
    }
    const size_t prefix = PrefixOf(piece).size();
    direction = Direction::kNone;
    if (!wholeLines && piece.lines.size() >= 2) {
      PangoLayoutLine* last =
          pango_layout_get_line_readonly(layout.get(), static_cast<int>(piece.lines.size()) - 1);
      const size_t lastStart = pos + static_cast<size_t>(last->start_index) - prefix;
      if (lastStart > pos && lastStart < end) {
        next = lastStart;
        piece.lines.pop_back();
        piece.height = piece.lines.back().top + piece.lines.back().height - piece.lines[0].top;
        if (all[lastStart - 1] != '\n') {
          direction = last->resolved_dir == PANGO_DIRECTION_RTL ? Direction::kRightToLeft
                                                                : Direction::kLeftToRight;
        }
      }
    }
    blockPieces.push_back(pieces.size());
    pieces.push_back(std::move(piece));
    pos = next;
  } while (pos < all.size());
}

}  // namespace

void RequireAddressSpace(size_t bytes) {
  // Address space only: nothing is touched, and none of it is kept.
  void* probe =
      ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) throw std::bad_alloc();
  ::munmap(probe, bytes);
}

void PrimerPlan::CheckMemoryForStep() const {
  if (checkMemory_) RequireAddressSpace(kStepMemory);
}

size_t PrimerPlan::EstimatedMemory() const {
  size_t bytes = 0;
  for (const Block& block : content_->blocks) {
    for (const Text& cell : block.cells) {
      bytes += block.kind == Block::Kind::kRow ? CellEnd(cell.text) : cell.text.size();
    }
  }
  return kPlanBaseMemory + kPlanMemoryPerTextByte * bytes +
         kPlanMemoryPerBlock * content_->blocks.size();
}

int PrimerPlan::Paginate(cairo_t* cr, double width, double height) {
  const plan::PlanContent& c = *content_;
  layout_.reset();
  // The fonts are set up with the first context: fontconfig starts a thread
  // and reads its configuration.
  CheckMemoryForStep();
  layout_ = std::make_unique<plan::PlanPages>();
  plan::PlanPages& l = *layout_;
  l.context = plan::CreateTextContext(cr, 72);
  pango_context_set_base_dir(l.context.get(),
                             c.rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  l.width = width;
  l.height = height;
  l.left = kMargin;
  l.right = std::max(kMargin + 1, width - kMargin);
  const double textWidth = l.right - l.left;
  const double top = kMargin;
  const double bottom = std::max(top + 1, height - kMargin);
  // A row is never taller than half the page, so that it fits on a page
  // with the table's header row: a cell that would be taller ends in "…".
  l.cellHeight = (bottom - top) / 2;
  const LayoutStyle style{c, l.context.get(), l.cellHeight};

  // Columns of each table: start and width; mirrored right to left.
  std::vector<std::vector<std::pair<double, double>>> columns;
  for (const std::vector<double>& shares : c.tableColumns) {
    std::vector<std::pair<double, double>> table;
    double x = 0;
    for (double share : shares) {
      const double w = share * textWidth;
      const double start = c.rightToLeft ? l.right - x - w : l.left + x;
      table.push_back({start + kCellPadding, std::max(1.0, w - 2 * kCellPadding)});
      x += w;
    }
    columns.push_back(std::move(table));
  }

  l.blocks.resize(c.blocks.size());
  const std::function<void()> beforePiece = [this] { CheckMemoryForStep(); };
  for (size_t i = 0; i < c.blocks.size(); ++i) {
    const Block& b = c.blocks[i];
    if (b.kind == Block::Kind::kParagraph) {
      LayOutParagraph(style, i, textWidth, l.pieces, l.blocks[i], beforePiece);
      continue;
    }
    CheckMemoryForStep();
    for (size_t k = 0; k < b.cells.size(); ++k) {
      LayoutPiece piece;
      piece.block = i;
      piece.cell = k;
      piece.to = CellEnd(b.cells[k].text);
      piece.tableCell = true;
      piece.width = b.kind == Block::Kind::kRow && k < columns[b.table].size()
                        ? columns[b.table][k].second
                        : textWidth;
      Measure(MakeLayout(style, piece, /*colours=*/false).get(), piece);
      l.blocks[i].push_back(l.pieces.size());
      l.pieces.push_back(std::move(piece));
    }
  }
  auto rowHeight = [&](size_t i) {
    double h = 0;
    for (size_t piece : l.blocks[i]) h = std::max(h, l.pieces[piece].height);
    return h + 2 * kCellPadding;
  };
  // How much of block i must stand on one page: a row, the chart, or a
  // paragraph's first line.
  auto firstPart = [&](size_t i) {
    const Block& b = c.blocks[i];
    if (b.kind == Block::Kind::kRow) return rowHeight(i);
    if (b.kind == Block::Kind::kChart) return kChartHeight;
    const auto& lines = l.pieces[l.blocks[i].front()].lines;
    return lines.empty() ? 0.0 : lines[0].height;
  };

  // Ink beyond this box makes its page clipped.
  const plan::PlanPages::Box inside{l.left - kInkBleed, top - kInkBleed, l.right + kInkBleed,
                                    bottom + kInkBleed};
  auto markInk = [&](const plan::PlanPages::Box& ink, double x, double y) {
    if (ink.right <= ink.left || ink.bottom <= ink.top) return;  // nothing drawn
    if (x + ink.left < inside.left || x + ink.right > inside.right || y + ink.top < inside.top ||
        y + ink.bottom > inside.bottom) {
      l.pages.back().clip = true;
    }
  };

  double y = top;
  l.pages.emplace_back();
  std::vector<size_t> tableHeader(c.tableColumns.size(), c.blocks.size());
  auto newPage = [&] {
    l.pages.emplace_back();
    y = top;
  };
  auto placeRow = [&](size_t i) {
    const Block& b = c.blocks[i];
    for (size_t k = 0; k < l.blocks[i].size() && k < columns[b.table].size(); ++k) {
      l.pages.back().cells.push_back({l.blocks[i][k], columns[b.table][k].first, y + kCellPadding});
      markInk(l.pieces[l.blocks[i][k]].ink, columns[b.table][k].first, y + kCellPadding);
    }
    y += rowHeight(i);
    l.pages.back().rules.push_back({y, b.header});
  };

  for (size_t i = 0; i < c.blocks.size(); ++i) {
    const Block& b = c.blocks[i];
    if (y > top) y += b.spaceBefore;
    double needed = firstPart(i);
    if (b.keepWithNext) {
      needed = 0;
      for (size_t piece : l.blocks[i]) needed += l.pieces[piece].height;
      if (i + 1 < c.blocks.size()) needed += c.blocks[i + 1].spaceBefore + firstPart(i + 1);
    }
    if (y > top && y + needed > bottom) newPage();

    switch (b.kind) {
      case Block::Kind::kParagraph: {
        for (size_t index : l.blocks[i]) {
          const LayoutPiece& p = l.pieces[index];
          if (p.lines.empty()) continue;
          // Where the piece's layout top would be on this page.
          double origin = y - p.lines[0].top;
          for (size_t line = 0; line < p.lines.size(); ++line) {
            const plan::PlanPages::Line& box = p.lines[line];
            if (y > top && origin + box.top + box.height > bottom) {
              newPage();
              origin = y - box.top;
            }
            l.pages.back().lines.push_back({index, static_cast<int>(line), l.left + box.x,
                                            origin + box.baseline, origin + box.top, box.height});
            markInk(box.ink, l.left, origin);
            y = origin + box.top + box.height;
          }
        }
        break;
      }
      case Block::Kind::kRow:
        if (b.header) {
          tableHeader[b.table] = i;
        } else if (y == top && tableHeader[b.table] < c.blocks.size()) {
          placeRow(tableHeader[b.table]);  // the table goes on: its header again
        }
        placeRow(i);
        break;
      case Block::Kind::kChart:
        l.pages.back().chartY = y;
        y += kChartHeight;
        break;
    }
  }
  return static_cast<int>(l.pages.size());
}

void PrimerPlan::DrawPage(cairo_t* cr, int page) const {
  const plan::PlanContent& c = *content_;
  const plan::PlanPages& l = *layout_;
  const plan::PlanPages::Page& p = l.pages.at(static_cast<size_t>(page));
  CheckMemoryForStep();
  // The layouts of this page: those the page before drew again if it had
  // them, the others anew.
  l.drawnBefore = std::move(l.drawn);
  l.drawn.clear();
  const LayoutStyle style{c, l.context.get(), l.cellHeight};
  auto layoutOf = [&](size_t piece) {
    auto it = l.drawn.find(piece);
    if (it == l.drawn.end()) {
      auto earlier = l.drawnBefore.find(piece);
      it = l.drawn
               .emplace(piece, earlier != l.drawnBefore.end()
                                   ? std::move(earlier->second)
                                   : MakeLayout(style, l.pieces[piece], true))
               .first;
    }
    return it->second.get();
  };

  cairo_save(cr);
  // Nothing of the content goes beyond the margins: the lines and rows are
  // placed inside them, and what a glyph draws beyond its box (a tall stack
  // of marks) is cut off short of the footer and the paper's edge.
  cairo_save(cr);
  if (p.clip) {
    cairo_rectangle(cr, l.left - kInkBleed, kMargin - kInkBleed, l.right - l.left + 2 * kInkBleed,
                    std::max(1.0, l.height - 2 * kMargin) + 2 * kInkBleed);
    cairo_clip(cr);
  }
  // The backgrounds of new words, all at once under the text: each run of
  // a line that a mark covers, wherever bidirectional text puts it.
  for (const plan::PlanPages::PlacedLine& placed : p.lines) {
    const LayoutPiece& piece = l.pieces[placed.piece];
    const Text& text = c.blocks[piece.block].cells[piece.cell];
    PangoLayoutLine* line = pango_layout_get_line_readonly(layoutOf(placed.piece), placed.line);
    const size_t prefix = PrefixOf(piece).size();
    const auto start = static_cast<size_t>(std::max(0, line->start_index));
    const size_t from = piece.from + (start > prefix ? start - prefix : 0);
    const size_t to = piece.from + start + static_cast<size_t>(line->length) - prefix;
    ForMarksOver(text, Mark::kNewWord, from, to, [&](const MarkedBytes& m) {
      const auto first = static_cast<int>(std::max(m.start, from) - piece.from + prefix);
      const auto last = static_cast<int>(std::min(m.end, to) - piece.from + prefix);
      int* ranges = nullptr;
      int count = 0;
      pango_layout_line_get_x_ranges(line, first, last, &ranges, &count);
      for (int k = 0; k < count; ++k) {
        cairo_rectangle(cr, l.left + static_cast<double>(ranges[2 * k]) / PANGO_SCALE, placed.top,
                        static_cast<double>(ranges[2 * k + 1] - ranges[2 * k]) / PANGO_SCALE,
                        placed.height);
      }
      g_free(ranges);
    });
  }
  // The editor's light yellow would vanish on paper; a highlighter's yellow
  // keeps the same meaning visible in print.
  cairo_set_source_rgb(cr, 1.0, 0xf3 / 255.0, 0x80 / 255.0);
  cairo_fill(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const plan::PlanPages::PlacedLine& line : p.lines) {
    cairo_move_to(cr, line.x, line.baseline);
    pango_cairo_show_layout_line(cr,
                                 pango_layout_get_line_readonly(layoutOf(line.piece), line.line));
  }
  for (const plan::PlanPages::PlacedCell& cell : p.cells) {
    cairo_move_to(cr, cell.x, cell.y);
    pango_cairo_show_layout(cr, layoutOf(cell.piece));
  }
  l.drawnBefore.clear();
  for (const plan::PlanPages::Rule& rule : p.rules) {
    cairo_set_line_width(cr, rule.strong ? 0.8 : 0.3);
    cairo_set_source_rgb(cr, rule.strong ? 0.2 : 0.7, rule.strong ? 0.2 : 0.7,
                         rule.strong ? 0.2 : 0.7);
    cairo_move_to(cr, l.left, rule.y);
    cairo_line_to(cr, l.right, rule.y);
    cairo_stroke(cr);
  }
  if (p.chartY) {
    cairo_save(cr);
    cairo_translate(cr, l.left, *p.chartY);
    ChartStyle style;
    style.font = std::string(kFallbackFamilies) + " 8";
    style.fontResolution = 72;
    style.rightToLeft = c.rightToLeft;
    DrawReadabilityChart(cr, l.right - l.left, kChartHeight,
                         c.readability ? &*c.readability : nullptr, c.chartTexts, style);
    cairo_restore(cr);
  }
  cairo_restore(cr);

  // The footer: the plan's title at the start, the page number at the end.
  FontHandle font(pango_font_description_from_string(kFallbackFamilies));
  pango_font_description_set_size(font.get(), static_cast<int>(kFooterSize * PANGO_SCALE));
  const double footerY = l.height - kMargin + kFooterGap;
  const std::string number =
      FillBraces(c.pagePattern, {std::to_string(page + 1), std::to_string(l.pages.size())});
  for (int part = 0; part < 2; ++part) {
    const std::string& text = part == 0 ? c.title : number;
    LayoutHandle layout(pango_layout_new(l.context.get()));
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_width(layout.get(), static_cast<int>((l.right - l.left) * PANGO_SCALE));
    pango_layout_set_auto_dir(layout.get(), FALSE);
    const bool atStart = part == 0;
    pango_layout_set_alignment(layout.get(),
                               atStart == !c.rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_move_to(cr, l.left, footerY);
    pango_cairo_show_layout(cr, layout.get());
  }
  cairo_restore(cr);
}

namespace {

// Where cairo's PDF stream goes: an exception must not cross cairo, so
// running out of memory is noted and reported to cairo as a failed write.
struct PdfStream {
  std::string* bytes;
  bool outOfMemory = false;
};

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  auto* stream = static_cast<PdfStream*>(closure);
  try {
    stream->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    stream->outOfMemory = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool RenderPrimerPlanPdf(PrimerPlan& plan, std::string* pdf, std::string* error) {
  pdf->clear();
  // Known before anything starts: a limit too low for the plan ends it here
  // rather than in the middle of the text layout library.
  RequireAddressSpace(plan.EstimatedMemory());
  plan.ThrowWhenMemoryRunsShort();
  PdfStream stream{pdf};
  plan::SurfaceHandle surface(cairo_pdf_surface_create_for_stream(AppendToString, &stream,
                                                                  kPlanPageWidth, kPlanPageHeight));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, plan.title().c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tavlen");
  try {
    plan::CairoHandle cr(cairo_create(surface.get()));
    const int pages = plan.Paginate(cr.get(), kPlanPageWidth, kPlanPageHeight);
    for (int page = 0; page < pages; ++page) {
      plan.DrawPage(cr.get(), page);
      cairo_show_page(cr.get());
    }
  } catch (const std::bad_alloc&) {
    surface.reset();
    std::string().swap(*pdf);
    throw;
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (stream.outOfMemory || status == CAIRO_STATUS_NO_MEMORY) {
    std::string().swap(*pdf);
    throw std::bad_alloc();
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error != nullptr) *error = cairo_status_to_string(status);
    pdf->clear();
    return false;
  }
  return true;
}

}  // namespace tavlen
