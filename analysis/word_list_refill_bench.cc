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

#include "analysis/configure_sfm_dialog.h"
#include "app/message_boxes.h"
#include "app/startup.h"
#include "app/tavlen_window.h"

namespace {

namespace fs = std::filesystem;

bool InitGtkOnce() {
  static const bool ok = [] {
    int argc = 0;
    char** argv = nullptr;
    if (!gtk_init_check(&argc, &argv)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ok;
}

// Loads every book without any dialog: the marker dialog keeps its proposal.
class ProposalOnly : public tavlen::ConfigureSfmDialogPort {
 public:
  void SetRemoveActive(bool active) override { remove_ = active; }
  void SetIgnoreActive(bool active) override { ignore_ = active; }
  void Run(const std::string&, const std::string& ignore, const std::string& process) override {
    ignore_entry_ = ignore;
    process_entry_ = process;
  }
  bool RemoveActive() const override { return remove_; }
  bool IgnoreActive() const override { return ignore_; }
  std::string IgnoreEntryText() const override { return ignore_entry_; }
  std::string ProcessEntryText() const override { return process_entry_; }

 private:
  bool remove_ = true, ignore_ = true;
  std::string ignore_entry_, process_entry_;
};

class QuietUi : public tavlen::GtkUiPort {
 public:
  void SimpleMessage(const std::string&, const std::string&, const std::string&) override {}
};

void Pump() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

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
    std::vector<fs::path> books;
    for (const auto& e : fs::directory_iterator(std::string(TAVLEN_CORPUS_DIR) + "/bible-usfm")) {
      if (e.path().extension() == ".usfm") books.push_back(e.path());
    }
    std::sort(books.begin(), books.end());
    ProposalOnly markers;
    QuietUi ui;
    for (const fs::path& book : books) w.analysis.AddWordsFromFile(book.string(), markers, ui);
    Pump();
    gint64 drawn_us = 0;
    for (auto _ : state) {
      w.UpdateWordList();
      w.ShowSummaryStatusBar();
      // The view then measures its rows in the background; that is timed
      // separately below.
      state.PauseTiming();
      gint64 start = g_get_monotonic_time();
      Pump();
      drawn_us += g_get_monotonic_time() - start;
      state.ResumeTiming();
    }
    state.counters["background_ms"] = benchmark::Counter(static_cast<double>(drawn_us) / 1000.0 /
                                                         static_cast<double>(state.iterations()));
    state.counters["words"] = static_cast<double>(w.analysis.words.size());
  }
  Pump();
  fs::current_path(cwd);
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_RefillWordListOfABible)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
