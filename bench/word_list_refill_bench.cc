// SPDX-License-Identifier: GPL-3.0-or-later
// Refilling the Word Discovery page's word list with the words of a whole
// Bible (about 15,000 distinct words): the store, the filter and sort models
// the view shows, and the status bar. The view's measuring of its rows, which
// GTK does afterwards in idle time, is reported as the counter background_ms.
// Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include "bench/bible_fixture.h"
#include "bench/window_bench_support.h"
#include "ui/tavlen_window.h"

namespace {

using tavlen::bench::BenchProgram;
using tavlen::testing::PumpEvents;

void BM_RefillWordListOfABible(benchmark::State& state) {
  BenchProgram program(state, "tavlen-refill-bench");
  if (!program.started()) return;
  tavlen::TavlenWindow& w = program.window();
  tavlen::bench::AddBibleBooks(w.analysis());
  PumpEvents();
  gint64 drawnUs = 0;
  for (auto _ : state) {
    w.wordDiscovery().UpdateWordList();
    w.ShowSummaryStatusBar();
    // The view then measures its rows in the background; that is timed
    // separately below.
    state.PauseTiming();
    gint64 start = g_get_monotonic_time();
    PumpEvents();
    drawnUs += g_get_monotonic_time() - start;
    state.ResumeTiming();
  }
  state.counters["background_ms"] = benchmark::Counter(static_cast<double>(drawnUs) / 1000.0 /
                                                       static_cast<double>(state.iterations()));
  state.counters["words"] = static_cast<double>(w.analysis().words.size());
}
BENCHMARK(BM_RefillWordListOfABible)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
