// SPDX-License-Identifier: GPL-3.0-or-later
// The readability table at Bible size: the whole Bible of testdata/ loaded
// through the program's own code, with a few English affixes and digraphs,
// and its teaching order calculated. The chart of the Teaching Order page
// draws the table again after every drag and drop, so both the table alone
// and a drag followed by the table are measured (target: the table well
// under 20 ms).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "analysis/readability.h"
#include "analysis/sight_words.h"
#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"

namespace tavlen {
namespace {

const WordAnalysis& Bible() {
  static const WordAnalysis* bible =
      new WordAnalysis(bench::LoadBibleWithTeachingOrder(/*sightWordLesson=*/true));
  return *bible;
}

void BM_ReadabilityTable(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  for (auto _ : state) {
    std::optional<ReadabilityTable> table = ComputeReadability(a);
    benchmark::DoNotOptimize(table->lessons.data());
  }
}
BENCHMARK(BM_ReadabilityTable)->Unit(benchmark::kMillisecond);

// What the chart waits for after a drop: the last lesson moved to the top,
// the example words handed out again, and the table computed.
void BM_DragThenReadabilityTable(benchmark::State& state) {
  WordAnalysis a = Bible();
  std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
  for (auto _ : state) {
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
    a.TeachingOrderModified(rows);
    std::optional<ReadabilityTable> table = ComputeReadability(a);
    benchmark::DoNotOptimize(table->lessons.data());
  }
}
BENCHMARK(BM_DragThenReadabilityTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
