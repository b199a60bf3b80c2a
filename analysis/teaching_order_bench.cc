// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching order at Bible size: the whole Bible of testdata/ (marker format,
// markers removed as the marker dialog proposes) loaded through the program's
// own loading code, with a few English affixes declared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "analysis/sfm.h"
#include "analysis/sight_words.h"
#include "analysis/teaching_order.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"

namespace tavlen {
namespace {

const WordAnalysis& Bible() {
  static const WordAnalysis* bible =
      new WordAnalysis(bench::LoadBibleWithTeachingOrder(/*sightWordLesson=*/false));
  return *bible;
}

void BM_CalculateTeachingOrder(benchmark::State& state) {
  WordAnalysis a = Bible();
  const bool excludeAffixes = state.range(0) != 0;
  for (auto _ : state) {
    a.CalculateTeachingOrder(excludeAffixes, /*countWords=*/true);
    benchmark::DoNotOptimize(a.teaching->teachingOrder.data());
  }
}
BENCHMARK(BM_CalculateTeachingOrder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ListRows(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  for (auto _ : state) benchmark::DoNotOptimize(a.TeachingOrderListRows());
}
BENCHMARK(BM_ListRows)->Unit(benchmark::kMillisecond);

// A drag and drop: the last lesson moved to the top, then the example words
// handed out again.
void BM_ReorderAndRebuildExamples(benchmark::State& state) {
  WordAnalysis a = Bible();
  std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
  for (auto _ : state) {
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
    a.TeachingOrderModified(rows);
  }
}
BENCHMARK(BM_ReorderAndRebuildExamples)->Unit(benchmark::kMillisecond);

void BM_GetPhrasesAtLastLesson(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  const size_t last = a.teaching->teachingOrder.size() - 1;
  size_t lines = 0;
  for (auto _ : state) {
    std::vector<ConcordanceLine> phrases = a.GetPhrases(last);
    lines = phrases.size();
    benchmark::DoNotOptimize(phrases.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_GetPhrasesAtLastLesson)->Unit(benchmark::kMillisecond);

void BM_GetConcordance(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  for (auto _ : state) benchmark::DoNotOptimize(a.GetConcordance("lord"));
}
BENCHMARK(BM_GetConcordance)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
