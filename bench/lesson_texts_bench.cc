// SPDX-License-Identifier: GPL-3.0-or-later
// The marking of the lesson-text editor as the user feels it, at Bible size:
// the teaching order of the whole Bible of testdata/, the lesson at row 30
// selected on the Lesson Texts page with a long text (about 10,000 words,
// lines of the Bible), and the 30 earlier lessons each with a text of 5,000
// characters. One marking pass puts the core's marking on the real buffer
// with its tags; a keystroke is a typed character through the buffer's
// handler, with the editor drawn again (reported as the counter drawn_ms);
// a key is a key press sent to the window, timed from the event until the
// window's frame clock reports the frame drawn after it. Needs a display:
// run under xvfb-run.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "base/unicode.h"
#include "bench/bible_fixture.h"
#include "bench/window_bench_support.h"
#include "lessons/lesson_texts.h"
#include "tests/gui_test_harness.h"
#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"

namespace {

using tavlen::WordAnalysis;
using tavlen::bench::BenchProgram;
using tavlen::bench::InitGtkOnce;
using tavlen::testing::PumpEvents;

constexpr int kSelected = 30;
// The earlier lessons' texts, and the selected lesson's: about 10,000 words.
constexpr size_t kEarlierTextLength = 5000;
constexpr size_t kTextLength = 54000;

// The words of `text`, cut at white space.
size_t WordCount(const std::string& text) {
  size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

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
    tavlen::bench::WriteLessonTexts(a, kSelected, kEarlierTextLength, lines);
    a.lessonTexts.set(tavlen::LessonKeyOf(a.teaching->teachingOrder[kSelected]),
                      lines.Next(kTextLength));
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
              << tavlen::unicode::CodePointCount(w.lessonTexts().EditorText()) << " characters ("
              << WordCount(w.lessonTexts().EditorText()) << " words) in the editor\n";
    return tavlen::unicode::CodePointCount(w.lessonTexts().EditorText()) == kTextLength;
  }
  tavlen::TavlenWindow& window() { return program_->window(); }
  Gtk::TreeView& list() {
    return *program_->builder().Require<Gtk::TreeView>("lessonTextsTreeView");
  }
  Gtk::TextView& view() {
    return *program_->builder().Require<Gtk::TextView>("lessonTextsTextView");
  }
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

// Records when the window's frame clock has drawn a frame.
class FrameWatch {
 public:
  explicit FrameWatch(Gtk::Widget& widget) {
    clock_ = gtk_widget_get_frame_clock(GTK_WIDGET(widget.gobj()));
    handler_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&FrameWatch::AfterPaint), this);
  }
  ~FrameWatch() { g_signal_handler_disconnect(clock_, handler_); }
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;
  void Reset() { painted_ = 0; }
  gint64 painted() const { return painted_; }

 private:
  static void AfterPaint(GdkFrameClock*, gpointer data) {
    static_cast<FrameWatch*>(data)->painted_ = g_get_monotonic_time();
  }
  GdkFrameClock* clock_ = nullptr;
  gulong handler_ = 0;
  gint64 painted_ = 0;
};

// What the editor did before it changed only the runs whose marks differ:
// after the marking, each tag taken off the whole text and put back on all
// its runs, so that the toolkit laid out the whole text again.
void RetagWholeText(Gtk::TextBuffer& buffer) {
  for (const char* name : {"untaught", "filter", "newWord"}) {
    const Glib::RefPtr<Gtk::TextTag> tag = buffer.get_tag_table()->lookup(name);
    std::vector<std::pair<int, int>> runs;
    Gtk::TextIter at = buffer.begin();
    if (at.has_tag(tag) || at.forward_to_tag_toggle(tag)) {
      while (!at.is_end()) {
        const int start = at.get_offset();
        at.forward_to_tag_toggle(tag);
        runs.emplace_back(start, at.get_offset());
        if (!at.forward_to_tag_toggle(tag)) break;
      }
    }
    buffer.remove_tag(tag, buffer.begin(), buffer.end());
    for (const auto& [start, end] : runs) {
      buffer.apply_tag(tag, buffer.get_iter_at_offset(start), buffer.get_iter_at_offset(end));
    }
  }
}

// A key pressed in the middle of the text as the keyboard sends it ("a",
// then Backspace, in turn), timed from the event until the frame drawn after
// it (manual time; worst_ms the slowest key). With `wholeText`, every key
// also takes each tag off the whole text and puts it back, as the editor did
// before, for comparison.
void KeysToFrames(benchmark::State& state, bool wholeText) {
  BibleProgram* p = Bible(state);
  if (p == nullptr) return;
  auto buffer = p->buffer();
  Gtk::Window& window = p->window().window();
  p->view().grab_focus();
  buffer->place_cursor(buffer->get_iter_at_offset(kTextLength / 2));
  p->view().scroll_to(buffer->get_insert());
  PumpEvents();
  sigc::connection retag;
  if (wholeText) {
    retag = buffer->signal_changed().connect([&] { RetagWholeText(*buffer.operator->()); }, true);
  }
  FrameWatch frames(window);
  bool insert = true;
  double worstMs = 0;
  for (auto _ : state) {
    PumpEvents();
    frames.Reset();
    const gint64 start = g_get_monotonic_time();
    tavlen::testing::PressKey(window, insert ? GDK_KEY_a : GDK_KEY_BackSpace);
    tavlen::testing::PumpUntil([&] { return frames.painted() != 0; }, 10000);
    const double ms = static_cast<double>(frames.painted() - start) / 1000.0;
    worstMs = std::max(worstMs, ms);
    state.SetIterationTime(ms / 1000.0);
    insert = !insert;
  }
  retag.disconnect();
  state.counters["worst_ms"] = worstMs;
}

void BM_KeyToFrameInTheEditor(benchmark::State& state) { KeysToFrames(state, false); }
BENCHMARK(BM_KeyToFrameInTheEditor)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_KeyToFrameRetaggingTheWholeText(benchmark::State& state) { KeysToFrames(state, true); }
BENCHMARK(BM_KeyToFrameRetaggingTheWholeText)->Unit(benchmark::kMillisecond)->UseManualTime();

// A click on a lesson of the list: its text into the editor and marked, the
// words readable at it listed beside the editor, timed until the frame drawn
// after it (manual time). The lessons chosen in turn are late ones, whose
// lists are the longest (counter words: rows listed). Ends on the lesson
// the other benchmarks use.
void BM_SelectLessonWithItsWords(benchmark::State& state) {
  BibleProgram* p = Bible(state);
  if (p == nullptr) return;
  Gtk::Window& window = p->window().window();
  Gtk::TreeView& list = p->list();
  const int lessons = static_cast<int>(list.get_model()->children().size());
  const int rows[] = {lessons - 1, lessons - 10, lessons / 2};
  FrameWatch frames(window);
  double worstMs = 0;
  size_t words = 0;
  int next = 0;
  for (auto _ : state) {
    PumpEvents();
    frames.Reset();
    const gint64 start = g_get_monotonic_time();
    list.get_selection()->select(Gtk::TreeModel::Path(std::to_string(rows[next++ % 3])));
    tavlen::testing::PumpUntil([&] { return frames.painted() != 0; }, 10000);
    const double ms = static_cast<double>(frames.painted() - start) / 1000.0;
    worstMs = std::max(worstMs, ms);
    state.SetIterationTime(ms / 1000.0);
    words = p->window().lessonTexts().shownReadableWords().size();
  }
  state.counters["worst_ms"] = worstMs;
  state.counters["words"] = static_cast<double>(words);
  list.get_selection()->select(Gtk::TreeModel::Path(std::to_string(kSelected)));
  PumpEvents();
}
BENCHMARK(BM_SelectLessonWithItsWords)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
