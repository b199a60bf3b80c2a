// Refilling the Word Discovery page's word list with the words of a whole
// Bible (about 15,000 distinct words): the store, the filter and sort models
// the view shows, and the status bar. The view's measuring of its rows, which
// GTK does afterwards in idle time, is reported as the counter background_ms.
// Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/bible_fixture.h"
#include "ui/startup.h"
#include "ui/tavlen_window.h"
#include "ui/window_bench_support.h"

namespace {

using tavlen::bench::InitGtkOnce;
using tavlen::bench::Pump;

namespace fs = std::filesystem;

void BM_RefillWordListOfABible(benchmark::State& state) {
  if (!InitGtkOnce()) {
    state.SkipWithError("no display; run under xvfb-run");
    return;
  }
  const fs::path home = fs::temp_directory_path() / "tavlen-refill-bench";
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  const fs::path cwd = fs::current_path();
  {
    auto program = std::make_unique<tavlen::ProgramState>();
    tavlen::StartupOptions options;
    options.programFolder = TAVLEN_BINARY_DIR;
    options.startSplash = false;
    if (tavlen::StartUp(options, *program).has_value()) {
      state.SkipWithError("start-up failed");
      return;
    }
    tavlen::TavlenWindow& w = *program->window;
    tavlen::bench::AcceptingSfmDialog markers;
    tavlen::bench::QuietUi ui;
    for (const std::string& book : tavlen::bench::BibleBookPaths())
      w.analysis().AddWordsFromFile(book, markers, ui);
    Pump();
    gint64 drawnUs = 0;
    for (auto _ : state) {
      w.wordDiscovery().UpdateWordList();
      w.ShowSummaryStatusBar();
      // The view then measures its rows in the background; that is timed
      // separately below.
      state.PauseTiming();
      gint64 start = g_get_monotonic_time();
      Pump();
      drawnUs += g_get_monotonic_time() - start;
      state.ResumeTiming();
    }
    state.counters["background_ms"] = benchmark::Counter(static_cast<double>(drawnUs) / 1000.0 /
                                                         static_cast<double>(state.iterations()));
    state.counters["words"] = static_cast<double>(w.analysis().words.size());
  }
  Pump();
  fs::current_path(cwd);
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_RefillWordListOfABible)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
