// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks of the running window share: GTK started once (or
// not, without a display), the pending events handled, and the program
// started in-process as the user starts it, with a settings folder of its own.
//
// Typical use:
//
//   BenchProgram program(state, "tavlen-chart-bench");
//   if (!program.started()) return;  // skipped, with the reason
//   tavlen::TavlenWindow& w = program.window();
//   ...
//
// Needs TAVLEN_BINARY_DIR (the build folder, a complete program folder).
#ifndef TAVLEN_BENCH_WINDOW_BENCH_SUPPORT_H_
#define TAVLEN_BENCH_WINDOW_BENCH_SUPPORT_H_

#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "tests/gui_test_harness.h"
#include "ui/startup.h"
#include "ui/tavlen_window.h"

namespace tavlen::bench {

// Starts GTK the first time; false when there is no display (run the
// benchmark under xvfb-run).
inline bool InitGtkOnce() {
  static const bool ok = [] {
    int argc = 0;
    char** argv = nullptr;
    if (!gtk_init_check(&argc, &argv)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ok;
}

// HOME set to `folder` (relative to the temporary folder, or absolute; made
// when missing), so that the program's settings never touch the user's, and
// the working folder remembered. The destructor restores the working folder and HOME, then removes
// the folder.
class BenchHome {
 public:
  explicit BenchHome(const std::filesystem::path& folder)
      : folder_(std::filesystem::temp_directory_path() / folder) {
    if (const char* home = std::getenv("HOME")) oldHome_ = home;
    std::filesystem::create_directories(folder_);
    setenv("HOME", folder_.c_str(), 1);
    cwd_ = std::filesystem::current_path();
  }
  ~BenchHome() {
    std::error_code ec;
    std::filesystem::current_path(cwd_, ec);
    if (oldHome_) {
      setenv("HOME", oldHome_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    std::filesystem::remove_all(folder_, ec);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path cwd_;
  std::optional<std::string> oldHome_;
};

// The program started in-process up to its main loop, with the build folder
// as program folder and no splash program; nullptr when start-up failed.
// REQUIRES: InitGtkOnce().
inline std::unique_ptr<ProgramState> StartProgram() {
  auto program = std::make_unique<ProgramState>();
  StartupOptions options;
  options.programFolder = TAVLEN_BINARY_DIR;
  options.startSplash = false;
  if (StartUp(options, *program).has_value()) return nullptr;
  return program;
}

// The program of one benchmark in a BenchHome of its own. The destructor
// destroys the program and handles the events that leaves, before the
// BenchHome ends.
class BenchProgram {
 public:
  // Starts GTK when needed, then the program; started() is false when there
  // is no display or start-up failed.
  explicit BenchProgram(const std::filesystem::path& home) {
    if (!InitGtkOnce()) return;
    home_.emplace(home);
    program_ = StartProgram();
  }
  // The same for the benchmark of `state`, which is skipped with the reason
  // when the program did not start.
  BenchProgram(benchmark::State& state, const std::filesystem::path& home) {
    if (!InitGtkOnce()) {
      state.SkipWithError("no display; run under xvfb-run");
      return;
    }
    home_.emplace(home);
    program_ = StartProgram();
    if (!program_) state.SkipWithError("start-up failed");
  }
  ~BenchProgram() {
    if (!home_) return;
    program_.reset();
    testing::PumpEvents();
  }
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  bool started() const { return program_ != nullptr; }
  // REQUIRES (both): started().
  TavlenWindow& window() { return *program_->window; }
  GtkBuilder& builder() { return *program_->builder; }

 private:
  // Declared first, so that it ends last.
  std::optional<BenchHome> home_;
  std::unique_ptr<ProgramState> program_;
};

}  // namespace tavlen::bench

#endif  // TAVLEN_BENCH_WINDOW_BENCH_SUPPORT_H_
