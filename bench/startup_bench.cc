// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the main window on the screen: loader and translation walk,
// handlers, CSS, main window, language menu and settings, measured in-process
// (GTK's own initialisation is done once, outside the measurement). Needs a
// display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <memory>

#include "bench/window_bench_support.h"
#include "ui/tavlen_window.h"

namespace {

using tavlen::bench::BenchHome;
using tavlen::bench::InitGtkOnce;
using tavlen::bench::StartProgram;
using tavlen::testing::PumpEvents;

void BM_StartupToMainWindowShown(benchmark::State& state) {
  if (!InitGtkOnce()) {
    state.SkipWithError("no display; run under xvfb-run");
    return;
  }
  BenchHome home("tavlen-startup-bench");
  for (auto _ : state) {
    std::unique_ptr<tavlen::ProgramState> program = StartProgram();
    if (!program) {
      state.SkipWithError("start-up failed");
      break;
    }
    // Shown means mapped and drawn once.
    while (!program->window->window().get_mapped() || g_main_context_pending(nullptr)) {
      g_main_context_iteration(nullptr, FALSE);
    }
    state.PauseTiming();
    // Destroying the windows is not part of start-up.
    program.reset();
    PumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
