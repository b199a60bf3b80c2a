// SPDX-License-Identifier: GPL-3.0-or-later
// The marking of the lesson-text editor as the user feels it, at Bible size:
// the teaching order of the whole Bible of testdata/, the lesson at row 30
// selected on the Lesson Texts page with a text of 5,000 characters, and the
// 30 earlier lessons each with a text of 5,000 characters. One marking pass
// puts the core's marking on the real buffer with its tags; a keystroke is a
// typed character through the buffer's handler, with the editor drawn again
// (reported as the counter drawn_ms). Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <iostream>
#include <memory>

#include "base/unicode.h"
#include "bench/bible_fixture.h"
#include "bench/window_bench_support.h"
#include "lessons/lesson_texts.h"
#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"

namespace {

using tavlen::WordAnalysis;
using tavlen::bench::BenchProgram;
using tavlen::bench::InitGtkOnce;
using tavlen::testing::PumpEvents;

constexpr int kSelected = 30;
constexpr size_t kTextLength = 5000;

// The program on the Lesson Texts page with the Bible's lessons, lesson 30
// selected and its text in the editor.
class BibleProgram {
 public:
  bool Start() {
    program_ = std::make_unique<BenchProgram>("tavlen-lesson-texts-bench");
    if (!program_->started()) return false;
    tavlen::TavlenWindow& w = program_->window();

    WordAnalysis& a = w.analysis();
    a = tavlen::bench::LoadBibleWithTeachingOrder(/*sightWordLesson=*/false);
    tavlen::bench::AddPrimerSightWordLessons(a);
    // The texts of the lessons before the selected one, and its own.
    tavlen::bench::BibleLines lines(a);
    tavlen::bench::WriteLessonTexts(a, kSelected + 1, kTextLength, lines);
    a.teachingOrderChanged = false;
    w.teachingOrder().Refill();
    w.window().resize(1200, 740);
    w.ShowPage(tavlen::Page::kLessonTexts);
    PumpEvents();
    auto* list = program_->builder().Require<Gtk::TreeView>("lessonTextsTreeView");
    list->get_selection()->select(Gtk::TreeModel::Path(std::to_string(kSelected)));
    PumpEvents();
    std::cerr << "Bible: " << a.teaching->teachingOrder.size() << " lessons, "
              << a.lessonTexts.size() << " lesson texts, lesson text of "
              << tavlen::unicode::CodePointCount(w.lessonTexts().EditorText())
              << " characters in the editor\n";
    return tavlen::unicode::CodePointCount(w.lessonTexts().EditorText()) == kTextLength;
  }
  tavlen::TavlenWindow& window() { return program_->window(); }
  Glib::RefPtr<Gtk::TextBuffer> buffer() {
    return program_->builder().Require<Gtk::TextBuffer>("lessonTextsTextBuffer");
  }

 private:
  std::unique_ptr<BenchProgram> program_;
};

BibleProgram* Bible(benchmark::State& state) {
  static BibleProgram* program = [] {
    if (!InitGtkOnce()) return static_cast<BibleProgram*>(nullptr);
    auto* p = new BibleProgram;
    if (!p->Start()) return static_cast<BibleProgram*>(nullptr);
    return p;
  }();
  if (program == nullptr) state.SkipWithError("no display or no Bible; run under xvfb-run");
  return program;
}

// One marking pass: the core's marking put on the buffer's tags.
void BM_MarkUntaughtOnTheEditor(benchmark::State& state) {
  BibleProgram* p = Bible(state);
  if (p == nullptr) return;
  for (auto _ : state) p->window().lessonTexts().MarkUntaught();
}
BENCHMARK(BM_MarkUntaughtOnTheEditor)->Unit(benchmark::kMillisecond);

// A typed character in the middle of the text: the buffer's handler marks it,
// and the editor is drawn again before the next key.
void BM_KeystrokeInTheEditor(benchmark::State& state) {
  BibleProgram* p = Bible(state);
  if (p == nullptr) return;
  auto buffer = p->buffer();
  buffer->place_cursor(buffer->get_iter_at_offset(kTextLength / 2));
  gint64 drawnUs = 0;
  bool insert = true;
  for (auto _ : state) {
    if (insert) {
      buffer->insert_interactive_at_cursor("a");
    } else {
      Gtk::TextIter at = buffer->get_insert()->get_iter();
      Gtk::TextIter before = at;
      before.backward_char();
      buffer->erase_interactive(before, at);
    }
    insert = !insert;
    state.PauseTiming();
    const gint64 start = g_get_monotonic_time();
    PumpEvents();
    drawnUs += g_get_monotonic_time() - start;
    state.ResumeTiming();
  }
  state.counters["drawn_ms"] = benchmark::Counter(static_cast<double>(drawnUs) / 1000.0 /
                                                  static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KeystrokeInTheEditor)->Unit(benchmark::kMillisecond);

}  // namespace
