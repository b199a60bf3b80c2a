// SPDX-License-Identifier: GPL-3.0-or-later
// What guarding a change of the project costs at Bible size: the copy of the
// record (all but its texts) that a record-changing action of the window
// keeps while it runs, so that running out of memory can put it back.
#include <benchmark/benchmark.h>

#include "analysis/record_guard.h"
#include "bench/bible_fixture.h"

namespace tavlen {
namespace {

void BM_GuardedNoChangeAtBibleSize(benchmark::State& state) {
  bench::QuietUi ui;
  WordAnalysis record = bench::LoadBibleWithAffixes();
  record.CalculateTeachingOrder(true, true);
  for (auto _ : state) {
    bool changed = ChangeOrLeaveAsItWas(record, ui, [] {});
    benchmark::DoNotOptimize(changed);
  }
  state.counters["words"] = static_cast<double>(record.words.size());
}
BENCHMARK(BM_GuardedNoChangeAtBibleSize)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen

BENCHMARK_MAIN();
