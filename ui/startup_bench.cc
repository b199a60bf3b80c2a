// Start-up to the main window on the screen: loader and translation walk,
// handlers, CSS, main window, language menu and settings, measured in-process
// (GTK's own initialisation is done once, outside the measurement). Needs a
// display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ui/startup.h"
#include "ui/tavlen_window.h"
#include "ui/window_bench_support.h"

namespace {

using tavlen::bench::InitGtkOnce;

void BM_StartupToMainWindowShown(benchmark::State& state) {
  if (!InitGtkOnce()) {
    state.SkipWithError("no display; run under xvfb-run");
    return;
  }
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / "tavlen-startup-bench";
  fs::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  const fs::path cwd = fs::current_path();
  for (auto _ : state) {
    auto program = std::make_unique<tavlen::ProgramState>();
    tavlen::StartupOptions options;
    options.programFolder = TAVLEN_BINARY_DIR;
    options.startSplash = false;
    if (tavlen::StartUp(options, *program).has_value()) {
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
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    state.ResumeTiming();
  }
  fs::current_path(cwd);
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_StartupToMainWindowShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
