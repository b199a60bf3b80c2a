// SPDX-License-Identifier: GPL-3.0-or-later
// The Teaching Order page at Bible size after a drag and drop: the lesson
// moved in the store, the example words handed out again, the rows and the
// readability worked out anew, and the page drawn again up to the frame that
// draws the chart. The time spent in the chart's own drawing is reported as
// the counter chart_draw_ms.
// Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include "bench/bible_fixture.h"
#include "bench/window_bench_support.h"
#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"

namespace {

using tavlen::bench::BenchProgram;
using tavlen::testing::PumpEvents;

void BM_DragAndDropRedrawsTheChart(benchmark::State& state) {
  BenchProgram program(state, "tavlen-chart-bench");
  if (!program.started()) return;
  tavlen::TavlenWindow& w = program.window();
  tavlen::bench::AddBibleBooks(w.analysis());
  w.analysis().digraphs = {"th", "sh", "ch", "ng", "ee", "oo"};
  w.window().resize(1200, 740);
  w.ShowPage(tavlen::Page::kTeachingOrder);
  PumpEvents();
  auto& chart = const_cast<tavlen::ReadabilityChartArea&>(w.teachingOrder().readabilityChart());
  gint64 chartUs = 0;
  gint64 started = 0;
  bool drawn = false;
  auto before = chart.signal_draw().connect(
      [&started](const Cairo::RefPtr<Cairo::Context>&) {
        started = g_get_monotonic_time();
        return false;
      },
      false);
  auto after = chart.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        chartUs += g_get_monotonic_time() - started;
        drawn = true;
        return false;
      },
      true);
  auto store = program.builder().Require<Gtk::ListStore>("teachingOrderListStore");
  int draws = 0;
  for (auto _ : state) {
    // The last lesson dropped at the top, as the tree view moves it.
    auto children = store->children();
    store->move(--children.end(), children.begin());
    drawn = false;
    w.teachingOrder().DragEnd();
    // Until the next frame has drawn the chart.
    const gint64 deadline = g_get_monotonic_time() + 2000000;
    while (!drawn && g_get_monotonic_time() < deadline) g_main_context_iteration(nullptr, TRUE);
    PumpEvents();
    if (drawn) ++draws;
  }
  before.disconnect();
  after.disconnect();
  state.counters["chart_draw_ms"] = benchmark::Counter(static_cast<double>(chartUs) / 1000.0 /
                                                       static_cast<double>(draws ? draws : 1));
  state.counters["chart_draws"] = draws;
  state.counters["lessons"] = static_cast<double>(store->children().size());
}
BENCHMARK(BM_DragAndDropRedrawsTheChart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
