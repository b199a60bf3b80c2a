// SPDX-License-Identifier: GPL-3.0-or-later
// The printable plan of a primer: the project's texts and options, a table
// of the lessons with what a learner can read after each, the readability
// chart, and every lesson's text marked as the lesson text editor marks it.
// Text is laid out with Pango, so that every script shapes correctly, right
// to left included; the pages are drawn with cairo, into a PDF or onto any
// other surface (a printer's).
#ifndef TAVLEN_PLAN_PRIMER_PLAN_H_
#define TAVLEN_PLAN_PRIMER_PLAN_H_

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/word_analysis.h"
#include "lessons/lesson_marking.h"
#include "project/project_file.h"

namespace tavlen {

class UiPort;

namespace plan {
struct PlanContent;  // what the plan says, in blocks of marked text
struct PlanPages;    // the blocks laid out and handed out to pages
}  // namespace plan

// What the plan says besides the record.
struct PrimerPlanHeader {
  std::string projectName;   // the project file's name; "" for a project never saved
  std::string date;          // the day the plan is made, e.g. "2024-05-17"
  DisplayOptions options;    // the vernacular font and the two counting options
  bool rightToLeft = false;  // the interface language runs right to left
};

// The text of a lesson as the plan shows it, marked as the editor marks it
// with that lesson selected: the filter entry holds the lesson's letter (for
// a sight-word lesson nothing), the earlier lessons' texts are the record's,
// and a text that the editor would first decompose is shown decomposed.
struct MarkedLessonText {
  size_t lesson = 0;  // index in the teaching order
  std::string text;
  std::vector<TextRange> untaught;  // code points, maximal runs
  std::vector<TextRange> newWord;
  std::vector<TextRange> filter;
  bool operator==(const MarkedLessonText&) const = default;
};
// The lessons that have a text that is not empty, in teaching order.
// REQUIRES: record.HasTeachingOrder().
std::vector<MarkedLessonText> MarkedLessonTexts(const WordAnalysis& record);

// Byte offsets [start, end) into UTF-8 text.
struct ByteRange {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};
// The code-point ranges of `text` as byte ranges (Pango counts bytes);
// ranges past the end are cut at the end.
std::vector<ByteRange> ToByteRanges(std::string_view text, const std::vector<TextRange>& ranges);

// The plan of one project, taken from the record when it is made (it keeps
// no reference to the record or to `ui`), laid out for a page size with
// Paginate and drawn page by page with DrawPage.
class PrimerPlan {
 public:
  // REQUIRES: record.HasTeachingOrder(); the record's texts are valid UTF-8.
  PrimerPlan(const WordAnalysis& record, const PrimerPlanHeader& header, const UiPort& ui);
  ~PrimerPlan();
  PrimerPlan(const PrimerPlan&) = delete;
  PrimerPlan& operator=(const PrimerPlan&) = delete;

  // The plan's title, for the document's metadata.
  const std::string& title() const;

  // Lays the plan out on pages of `width` x `height` points for drawing on
  // contexts like `cr` (whose user units must be points) and returns the
  // number of pages (at least 1). Another call lays it out anew.
  int Paginate(cairo_t* cr, double width, double height);
  int pageCount() const;
  // Draws page `page` (0 is the first) of the last layout with the page's
  // top left corner at the origin of `cr`. REQUIRES: 0 <= page < pageCount().
  void DrawPage(cairo_t* cr, int page) const;

  // About how much memory (address space) laying out and writing the whole
  // plan takes beyond what the program holds when it starts: the fonts and
  // the text layout library, and the layouts and the PDF of the plan's texts.
  size_t EstimatedMemory() const;

  // From now on Paginate and DrawPage make sure, before each piece of text
  // they lay out and each page they draw, that memory is left for it, and
  // throw std::bad_alloc when it is not. Pango, fontconfig and GLib end the
  // program when an allocation of theirs fails; this stops the plan while
  // they still have room. Not for drawing inside a GTK signal handler,
  // which an exception must not cross.
  void ThrowWhenMemoryRunsShort() { checkMemory_ = true; }

 private:
  // Throws std::bad_alloc unless the memory a step of layout or drawing may
  // take could be had now (when ThrowWhenMemoryRunsShort is in force).
  void CheckMemoryForStep() const;

  std::unique_ptr<plan::PlanContent> content_;
  std::unique_ptr<plan::PlanPages> layout_;
  bool checkMemory_ = false;
};

// A4, in points.
inline constexpr double kPlanPageWidth = 595.276;
inline constexpr double kPlanPageHeight = 841.89;

// The plan as a PDF document of A4 pages, in `pdf`. False, with `error`
// saying why, when cairo cannot make it. Throws std::bad_alloc, before it
// starts when the plan's EstimatedMemory cannot be had and later when
// memory runs short (ThrowWhenMemoryRunsShort), leaving `pdf` empty.
bool RenderPrimerPlanPdf(PrimerPlan& plan, std::string* pdf, std::string* error);

// Throws std::bad_alloc unless `bytes` of address space could be had now (a
// limit set with "ulimit -v" may forbid it).
void RequireAddressSpace(size_t bytes);

}  // namespace tavlen

#endif  // TAVLEN_PLAN_PRIMER_PLAN_H_
