// SPDX-License-Identifier: GPL-3.0-or-later
// The word-edit dialog opened on the most frequent word of the whole Bible of
// testdata/ ("the", tens of thousands of concordance lines) in the running
// program: from the word list's row activation to the dialog drawn on the
// screen with every line in its list. The dialog is then cancelled, which is
// not measured. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <iostream>

#include "bench/bible_fixture.h"
#include "bench/window_bench_support.h"
#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"
#include "ui/word_discovery_page.h"

namespace {

using tavlen::bench::BenchProgram;
using tavlen::testing::PumpEvents;

void BM_WordEditDialogOnTheMostFrequentWord(benchmark::State& state) {
  BenchProgram program(state, "tavlen-word-edit-bench");
  if (!program.started()) return;
  tavlen::TavlenWindow& w = program.window();
  tavlen::bench::AddBibleBooks(w.analysis());
  w.wordDiscovery().UpdateWordList();
  PumpEvents();

  auto* view = program.builder().Require<Gtk::TreeView>("wordListTreeView");
  auto* dialog = program.builder().Require<Gtk::Dialog>("wordEditDialog");
  // The rows are sorted by count: the first is the most frequent word.
  const Gtk::TreeModel::Path first("0");
  Glib::ustring word;
  view->get_model()->get_iter(first)->get_value(tavlen::WordDiscoveryPage::kWordColumn, word);
  std::cerr << "Most frequent word: " << word << "\n";

  // The first frame of the dialog drawn ends the measurement; the dialog
  // is then cancelled.
  auto* concordanceView = program.builder().Require<Gtk::TreeView>("wordConcordTreeView");
  gint64 activated = 0;
  gint64 drawn = 0;
  size_t lines = 0;
  auto onDraw = dialog->signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        if (drawn == 0) {
          drawn = g_get_monotonic_time();
          lines = concordanceView->get_model()->children().size();
          Glib::signal_idle().connect_once([dialog] { dialog->response(Gtk::RESPONSE_CANCEL); });
        }
        return false;
      },
      true);
  for (auto _ : state) {
    drawn = 0;
    activated = g_get_monotonic_time();
    view->row_activated(first, *view->get_column(0));
    state.SetIterationTime(static_cast<double>(drawn - activated) / 1e6);
    PumpEvents();
  }
  onDraw.disconnect();
  state.counters["concordance_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_WordEditDialogOnTheMostFrequentWord)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
