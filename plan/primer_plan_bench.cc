// SPDX-License-Identifier: GPL-3.0-or-later
// The printable plan at Bible size: the whole Bible of testdata/ loaded
// through the program's own code, its teaching order calculated (about 90
// lessons) with a sight-word lesson, and a text of a few verses for every
// lesson. Measures the whole PDF (target: under 3 s) with its size and pages
// as counters, and the chart drawn at the size it has in the window.
#include <benchmark/benchmark.h>

#include "analysis/readability.h"
#include "analysis/word_analysis.h"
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
