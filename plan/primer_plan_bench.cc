// SPDX-License-Identifier: GPL-3.0-or-later
// The printable plan at Bible size: the whole Bible of testdata/ loaded
// through the program's own code, its teaching order calculated (about 90
// lessons) with a sight-word lesson, and a text of a few verses for every
// lesson. Measures the whole PDF (target: under 3 s) with its size and pages
// as counters, and the chart drawn at the size it has in the window; then
// plans of hostile size: a lesson text of a million characters, and 5,000
// lessons with a text each.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>

#include "analysis/readability.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "bench/bible_fixture.h"
#include "lessons/lesson_texts.h"
#include "plan/pango_handles.h"
#include "plan/primer_plan.h"
#include "plan/readability_chart.h"

namespace tavlen {
namespace {

const WordAnalysis& Bible() {
  static const WordAnalysis* bible = [] {
    auto* a = new WordAnalysis(bench::LoadBibleWithTeachingOrder(/*sightWordLesson=*/true));
    // Three verses of Genesis for each lesson.
    const std::vector<std::string>& lines = a->fileLines.front();
    const auto& lessons = a->teaching->teachingOrder;
    for (size_t i = 0; i < lessons.size(); ++i) {
      std::string text;
      for (size_t k = 0; k < 3; ++k) text += lines[(i * 3 + k) % lines.size()] + "\n";
      a->lessonTexts.set(LessonKeyOf(lessons[i]), text);
    }
    return a;
  }();
  return *bible;
}

void BM_PrimerPlanPdf(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  bench::QuietUi ui;
  size_t bytes = 0;
  int pages = 0;
  for (auto _ : state) {
    PrimerPlan plan(a, {"bible.tvdata", "2024-05-17", {"Sans 12", true, true}, false}, ui);
    std::string pdf;
    std::string error;
    if (!RenderPrimerPlanPdf(plan, &pdf, &error)) state.SkipWithError(error.c_str());
    bytes = pdf.size();
    pages = plan.pageCount();
  }
  state.counters["pages"] = pages;
  state.counters["pdf_kib"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_PrimerPlanPdf)->Unit(benchmark::kMillisecond);

// The verses of the Bible, one a line, until `length` characters.
std::string BibleVerses(const WordAnalysis& a, size_t length) {
  std::string text;
  size_t count = 0;
  for (const auto& lines : a.fileLines) {
    for (const std::string& line : lines) {
      if (count >= length) return text;
      text += line;
      text += '\n';
      count += unicode::CodePointCount(line) + 1;
    }
  }
  return text;
}

// The plan of a project whose lesson at index 6 has a text of a million
// characters: verses one a line (0), the same verses as one paragraph (1),
// one word of a million letters (2), and a letter with a million marks of
// two combining classes in turn (3), which the editor first decomposes.
// Every character of the verses is marked as the editor marks it (new
// words, untaught letters). Target: under 5 s each.
void BM_PlanOfAMillionCharacterLessonText(benchmark::State& state) {
  constexpr size_t kLength = 1000000;
  WordAnalysis a = Bible();
  std::string text;
  switch (state.range(0)) {
    case 0:
      text = BibleVerses(a, kLength);
      break;
    case 1:
      text = BibleVerses(a, kLength);
      std::replace(text.begin(), text.end(), '\n', ' ');
      break;
    case 2:
      text = std::string(kLength, 'w');
      break;
    default:
      text = "x";
      for (size_t i = 1; i < kLength; ++i) text += i % 2 == 0 ? "\u0301" : "\u0323";
      break;
  }
  a.lessonTexts.clear();
  a.lessonTexts.set(LessonKeyOf(a.teaching->teachingOrder[6]), text);
  bench::QuietUi ui;
  int pages = 0;
  for (auto _ : state) {
    PrimerPlan plan(a, {"long.tvdata", "2024-05-17", {"Sans 12", true, true}, false}, ui);
    std::string pdf;
    std::string error;
    if (!RenderPrimerPlanPdf(plan, &pdf, &error)) state.SkipWithError(error.c_str());
    pages = plan.pageCount();
  }
  state.counters["pages"] = pages;
  state.counters["characters"] = static_cast<double>(unicode::CodePointCount(text));
}
BENCHMARK(BM_PlanOfAMillionCharacterLessonText)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The plan of a project of 5,000 lessons (the Bible's letters and sight-word
// lessons after them), each with a text of one verse: every lesson's text is
// marked against the words of all the texts before it. Target: under 2 s.
void BM_PlanOf5000LessonTexts(benchmark::State& state) {
  WordAnalysis a = Bible();
  const std::vector<std::string>& verses = a.fileLines.front();
  while (a.teaching->teachingOrder.size() < 5000) {
    const std::string& verse = verses[a.teaching->teachingOrder.size() % verses.size()];
    a.InsertSightWordsInTeachingOrder(a.teaching->teachingOrder.size(),
                                      {verse.substr(0, verse.find(' '))});
  }
  a.lessonTexts.clear();
  const auto& lessons = a.teaching->teachingOrder;
  for (size_t i = 0; i < lessons.size(); ++i) {
    a.lessonTexts.set(LessonKeyOf(lessons[i]), verses[(i * 7) % verses.size()]);
  }
  bench::QuietUi ui;
  int pages = 0;
  for (auto _ : state) {
    PrimerPlan plan(a, {"many.tvdata", "2024-05-17", {"Sans 12", true, true}, false}, ui);
    std::string pdf;
    std::string error;
    if (!RenderPrimerPlanPdf(plan, &pdf, &error)) state.SkipWithError(error.c_str());
    pages = plan.pageCount();
  }
  state.counters["pages"] = pages;
  state.counters["lessons"] = static_cast<double>(lessons.size());
}
BENCHMARK(BM_PlanOf5000LessonTexts)->Unit(benchmark::kSecond)->Iterations(1);

// The chart as the Teaching Order page draws it after a change: the table
// worked out again and drawn at 1200 x 220 pixels.
void BM_ReadabilityChartDraw(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  bench::QuietUi ui;
  const ChartTexts texts = TranslatedChartTexts(ui);
  plan::SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1200, 220));
  for (auto _ : state) {
    const std::optional<ReadabilityTable> table = ComputeReadability(a);
    plan::CairoHandle cr(cairo_create(surface.get()));
    ChartStyle style;
    style.font = "Sans 10";
    style.fontResolution = 96;
    DrawReadabilityChart(cr.get(), 1200, 220, &*table, texts, style);
    cairo_surface_flush(surface.get());
  }
}
BENCHMARK(BM_ReadabilityChartDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
