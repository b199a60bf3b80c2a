// SPDX-License-Identifier: GPL-3.0-or-later
// What a user waits for in the real window with the whole Bible of testdata/
// loaded (83 books, about 15,000 distinct and a million running words): each
// action is started as the user starts it (a key press in the filter, a click
// on a column header, a page tab, a menu item, the file chooser's OK) and
// timed until the window has drawn the result, that is until the window's
// frame clock reports the next "after-paint" once the action's handler has
// returned (or, for Add Texts, once the last file is in the word list).
//
// The time reported is that one (manual time). Counters:
//   freeze_ms    the longest stretch in which the main loop could not
//                dispatch anything (a ticker every 2 ms measures the gaps),
//                from the event until the main loop has nothing left to do;
//                the window cannot react to the user for that long
//   settled_ms   from the event until nothing is left to do, idle work of
//                the views included
//
// Needs a display: run under xvfb-run -a -s "-screen 0 1366x768x24".
// Dialogs that come up on the way (the marker dialog, the warning on coming
// back to the Word Discovery page, the Save As chooser of the set-up) are
// answered as soon as they are shown; the time spent on a user's answer is
// not part of any action.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"
#include "bench/window_bench_support.h"
#include "tests/gui_test_harness.h"
#include "ui/gtk_builder.h"
#include "ui/project_commands.h"
#include "ui/tavlen_window.h"

namespace {

using tavlen::bench::BenchProgram;
using tavlen::bench::InitGtkOnce;
using tavlen::testing::DialogScript;
using tavlen::testing::PumpEvents;
using tavlen::testing::PumpUntil;

namespace fs = std::filesystem;
using tavlen::TavlenWindow;

// How long the benchmarks wait for something the window does.
constexpr int kPatienceMs = 60000;

// Answers every modal dialog that shows while the script exists as most
// users answer it (OK, or the program's accepting response 1), at once:
// the time a user takes to answer is no part of any action. `fill` may set
// the dialog's widgets first. With `onlyMessages`, choosers and the marker
// dialog of Add Texts are left to the benchmark itself.
DialogScript AnswerEvery(DialogScript::Fill fill = {}, bool onlyMessages = false) {
  DialogScript::Options options;
  options.pollMs = 5;
  options.repeatLastStep = true;
  if (onlyMessages) {
    options.skip = [](Gtk::Dialog& dialog) {
      const char* id = gtk_buildable_get_name(GTK_BUILDABLE(dialog.gobj()));
      return GTK_IS_FILE_CHOOSER(dialog.gobj()) ||
             (id != nullptr && std::string(id) == "configureSFMDialog");
    };
  }
  return DialogScript({{DialogScript::kUsualAnswer, std::move(fill)}}, std::move(options));
}

// One timed action: from the event until the frame after `done`.
struct Timing {
  double frameMs = 0;
  double freezeMs = 0;
  double settledMs = 0;
  // The event and the frame, in g_get_monotonic_time's microseconds.
  gint64 eventAt = 0;
  gint64 frameAt = 0;
};

class FrameTimer {
 public:
  explicit FrameTimer(Gtk::Window& window) : window_(window) {
    clock_ = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
    handler_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&FrameTimer::AfterPaint), this);
  }
  ~FrameTimer() { g_signal_handler_disconnect(clock_, handler_); }
  FrameTimer(const FrameTimer&) = delete;
  FrameTimer& operator=(const FrameTimer&) = delete;

  // Runs `action` (the event and its handler) and waits until `done` holds
  // and a frame has been drawn after that. An action whose event comes
  // later than its start (the OK of a chooser it opens) calls MarkEvent then.
  Timing Measure(
      const std::function<void()>& action,
      const std::function<bool()>& done = [] { return true; }) {
    PumpEvents();
    const guint ticker = g_timeout_add(2, &FrameTimer::Tick, this);
    MarkEvent();
    action();
    PumpUntil(done, kPatienceMs);
    painted_ = 0;
    gtk_widget_queue_draw(GTK_WIDGET(window_.gobj()));
    PumpUntil([this] { return painted_ != 0; }, kPatienceMs);
    const gint64 frame = painted_;
    // The main loop has nothing ready to run: the window is idle again.
    gint64 settled = g_get_monotonic_time();
    while (g_main_context_pending(nullptr)) {
      g_main_context_iteration(nullptr, FALSE);
      settled = g_get_monotonic_time();
    }
    Gap(settled);
    g_source_remove(ticker);
    return {(frame - event_) / 1000.0, maxGap_ / 1000.0, (settled - event_) / 1000.0, event_,
            frame};
  }

  // The user's event happens now.
  void MarkEvent() {
    event_ = g_get_monotonic_time();
    lastTick_ = event_;
    maxGap_ = 0;
  }

 private:
  static void AfterPaint(GdkFrameClock*, gpointer data) {
    static_cast<FrameTimer*>(data)->painted_ = g_get_monotonic_time();
  }
  static gboolean Tick(gpointer data) {
    static_cast<FrameTimer*>(data)->Gap(g_get_monotonic_time());
    return G_SOURCE_CONTINUE;
  }
  void Gap(gint64 now) {
    maxGap_ = std::max(maxGap_, now - lastTick_);
    lastTick_ = now;
  }

  Gtk::Window& window_;
  GdkFrameClock* clock_ = nullptr;
  gulong handler_ = 0;
  gint64 painted_ = 0;
  gint64 event_ = 0;
  gint64 lastTick_ = 0;
  gint64 maxGap_ = 0;
};

// Reports one timing per iteration; the counters are averaged.
class Report {
 public:
  explicit Report(benchmark::State& state) : state_(state) {}
  ~Report() {
    if (n_ == 0) return;
    state_.counters["freeze_ms"] = freeze_ / n_;
    state_.counters["settled_ms"] = settled_ / n_;
    state_.counters["worst_frame_ms"] = worst_;
  }
  void Add(const Timing& t) {
    state_.SetIterationTime(t.frameMs / 1000.0);
    freeze_ += t.freezeMs;
    settled_ += t.settledMs;
    worst_ = std::max(worst_, t.frameMs);
    ++n_;
  }

 private:
  benchmark::State& state_;
  double freeze_ = 0, settled_ = 0, worst_ = 0;
  int n_ = 0;
};

// The program with its main window on the virtual screen, shared by all the
// benchmarks of this file (they run in the order they are registered).
class Session {
 public:
  static Session* Get() {
    static Session* session = [] {
      if (!InitGtkOnce()) return static_cast<Session*>(nullptr);
      auto* s = new Session;
      if (!s->ok_) return static_cast<Session*>(nullptr);
      return s;
    }();
    return session;
  }

  TavlenWindow& w() { return program_->window(); }
  // Clicks the button or chooses the menu item `id`, as the user does.
  void Activate(const std::string& id) { tavlen::testing::Activate(builder().GetGObject(id)); }
  tavlen::GtkBuilder& builder() { return program_->builder(); }
  template <class T>
  T* Widget(const std::string& id) {
    return program_->builder().Require<T>(id);
  }
  FrameTimer& timer() { return *timer_; }
  const fs::path& folder() const { return folder_; }
  std::string projectFile() const { return (folder_ / "bible.tvdata").string(); }
  size_t books() const { return tavlen::bench::BibleBookPaths().size(); }

  bool BibleLoaded() { return w().analysis().GetNumFiles() == static_cast<int64_t>(books()); }

  // The window shows the Word Discovery page with an empty project.
  void NewProject() {
    ShowPage(0);
    w().analysis().dataChanged = false;
    Activate("newProjectMenuItem");
    PumpEvents();
  }

  // The whole Bible as the user has it after Add Texts, and a project file
  // of it (written once).
  void EnsureBible() {
    if (BibleLoaded()) return;
    ShowPage(0);
    if (fs::exists(projectFile())) {
      w().analysis().dataChanged = false;
      // The reminder about mixed composed and decomposed text is answered.
      DialogScript messages = AnswerEvery({}, true);
      w().projectCommands().LoadProject(projectFile());
    } else {
      NewProject();
      tavlen::bench::AddBibleBooks(w().analysis());
      w().analysis().dataChanged = true;
      w().wordDiscovery().UpdateFileList();
      w().wordDiscovery().UpdateWordList();
      w().ShowSummaryStatusBar();
      SaveAs();
    }
    PumpEvents();
  }

  // Save As into the session's folder, the chooser answered. An earlier
  // file is removed first: the chooser would ask whether to replace it.
  void SaveAs() {
    std::error_code ignored;
    fs::remove(projectFile(), ignored);
    DialogScript answer = AnswerEvery([this](Gtk::Dialog& dialog) {
      if (!GTK_IS_FILE_CHOOSER(dialog.gobj())) return;
      gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog.gobj()), folder_.c_str());
      gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog.gobj()), "bible.tvdata");
    });
    Activate("saveProjectAsMenuItem");
    PumpEvents();
  }

  // Shows notebook page `index`; the warning on coming back to page 0 is
  // answered.
  void ShowPage(int index) {
    auto* notebook = Widget<Gtk::Notebook>("mainNB");
    if (notebook->get_current_page() == index) return;
    DialogScript answer = AnswerEvery();
    notebook->set_current_page(index);
    PumpEvents();
  }

 private:
  // The project file is written beside the home folder, into a folder
  // emptied first: what an earlier run left must not be opened instead of
  // the books.
  Session() {
    folder_ = fs::temp_directory_path() / "tavlen-window-bench";
    fs::remove_all(folder_);
    program_ = std::make_unique<BenchProgram>(folder_ / "home");
    if (!program_->started()) return;
    w().window().resize(1280, 720);
    PumpUntil([this] { return w().window().get_mapped(); }, kPatienceMs);
    PumpEvents();
    timer_ = std::make_unique<FrameTimer>(w().window());
    ok_ = true;
  }

  fs::path folder_;
  std::unique_ptr<BenchProgram> program_;
  std::unique_ptr<FrameTimer> timer_;
  bool ok_ = false;
};

#define SESSION_OR_SKIP(state)                                                \
  Session* s = Session::Get();                                                \
  if (s == nullptr) {                                                         \
    state.SkipWithError("no display or start-up failed; run under xvfb-run"); \
    return;                                                                   \
  }

// Sends a key press and release to `widget` as the keyboard does.
void PressKey(Gtk::Widget& widget, guint keyval) {
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.time = GDK_CURRENT_TIME;
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                          keyval, &keys, &n) &&
        n > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
  }
}

// ---- Add Texts ----

// The books of the Bible chosen in the Add Texts chooser and loaded, each
// marker question answered at once (and, where the marker dialog offers it,
// answered once for all the remaining files). Timed from the chooser's OK.
void BM_AddTheBibleBooks(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  Report report(state);
  const std::string bible = std::string(TAVLEN_CORPUS_DIR) + "/bible-usfm";
  const size_t books = s->books();
  int markerDialogs = 0;
  for (auto _ : state) {
    s->NewProject();
    auto* markers = s->Widget<Gtk::Dialog>("configureSFMDialog");
    // The marker dialog's "use this answer for the remaining files", where
    // there is one.
    GObject* remaining = s->builder().GetGObject("configureSFMRemainingCheckButton");
    markerDialogs = 0;
    auto shown = markers->signal_map().connect([&] {
      ++markerDialogs;
      if (remaining) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(remaining), TRUE);
      Glib::signal_idle().connect_once([markers] { markers->response(1); });
    });
    // The chooser: the books' folder, every book selected, then OK (the
    // event timed). The chooser lists a
    // folder in the background.
    bool folderSet = false;
    auto chooserStep = [&]() -> bool {
      GtkFileChooser* fc = nullptr;
      GList* toplevels = gtk_window_list_toplevels();
      for (GList* t = toplevels; t; t = t->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(t->data) && gtk_widget_get_mapped(GTK_WIDGET(t->data)))
          fc = GTK_FILE_CHOOSER(t->data);
      }
      g_list_free(toplevels);
      if (fc == nullptr) return true;
      if (!folderSet) {
        // Only the books shown, so that selecting all rows selects them.
        GtkFileFilter* books = gtk_file_filter_new();
        gtk_file_filter_add_pattern(books, "*.usfm");
        gtk_file_chooser_add_filter(fc, books);
        gtk_file_chooser_set_filter(fc, books);
        gtk_file_chooser_set_current_folder(fc, bible.c_str());
        folderSet = true;
        return true;
      }
      gtk_file_chooser_select_all(fc);
      GSList* names = gtk_file_chooser_get_filenames(fc);
      const size_t n = g_slist_length(names);
      g_slist_free_full(names, g_free);
      if (n != books) return true;
      s->timer().MarkEvent();
      gtk_dialog_response(GTK_DIALOG(fc), GTK_RESPONSE_OK);
      return false;
    };
    // The encoding warning (the Bible mixes composed and decomposed text).
    DialogScript messages = AnswerEvery({}, true);
    const Timing t = s->timer().Measure(
        [&] {
          Glib::signal_timeout().connect(chooserStep, 20);
          s->Activate("addTextsButton");
        },
        [&] {
          return s->BibleLoaded() &&
                 s->w().StatusBarText().rfind("Texts: " + std::to_string(books) + " ", 0) == 0;
        });
    shown.disconnect();
    report.Add(t);
  }
  state.counters["marker_dialogs"] = markerDialogs;
}
BENCHMARK(BM_AddTheBibleBooks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// ---- Word list ----

// One letter typed into the empty filter (the letter is the argument: "e"
// leaves most words, "q" few).
void BM_FilterTypeOneLetter(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  auto* entry = s->Widget<Gtk::Entry>("filterTextEntry");
  entry->set_text("");
  entry->grab_focus();
  PumpEvents();
  const guint key = static_cast<guint>(state.range(0));
  for (auto _ : state) {
    report.Add(s->timer().Measure([&] { PressKey(*entry, key); }));
    state.PauseTiming();
    entry->set_text("");
    PumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FilterTypeOneLetter)
    ->Arg(GDK_KEY_e)
    ->Arg(GDK_KEY_q)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4);

// Backspace on a one-letter filter: every word is shown again.
void BM_FilterClear(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  auto* entry = s->Widget<Gtk::Entry>("filterTextEntry");
  entry->grab_focus();
  for (auto _ : state) {
    state.PauseTiming();
    entry->set_text("e");
    entry->set_position(-1);
    PumpEvents();
    state.ResumeTiming();
    report.Add(s->timer().Measure([&] { PressKey(*entry, GDK_KEY_BackSpace); }));
  }
}
BENCHMARK(BM_FilterClear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// A click on a column header of the word list: Word ascending, Word
// descending, Count ascending, Count descending, in turn.
void BM_SortByColumn(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  s->Widget<Gtk::Entry>("filterTextEntry")->set_text("");
  auto* view = s->Widget<Gtk::TreeView>("wordListTreeView");
  int click = 0;
  for (auto _ : state) {
    Gtk::TreeViewColumn* column = view->get_column((click++ / 2) % 2);
    report.Add(s->timer().Measure([&] { column->clicked(); }));
  }
}
BENCHMARK(BM_SortByColumn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// The word list's scroll bar dragged to the end, then (not timed) back.
void BM_ScrollWordListToEnd(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  auto* view = s->Widget<Gtk::TreeView>("wordListTreeView");
  for (auto _ : state) {
    auto adjustment = view->get_vadjustment();
    report.Add(s->timer().Measure(
        [&] { adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size()); }));
    state.PauseTiming();
    adjustment->set_value(0);
    PumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScrollWordListToEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// An action that shows a message box waits the user twice: until the
// message is up (and answered), then from the answer until the frame. Both
// are reported, averaged over the iterations that showed one, with the
// worst of the second.
class AfterMessageReport {
 public:
  explicit AfterMessageReport(benchmark::State& state) : state_(state) {}
  ~AfterMessageReport() {
    if (n_ == 0) return;
    state_.counters["to_message_ms"] = toMessage_ / n_;
    state_.counters["after_message_ms"] = afterMessage_ / n_;
    state_.counters["worst_after_message_ms"] = worstAfterMessage_;
  }
  void Add(const Timing& t, const DialogScript& answerer) {
    if (answerer.answeredAt() == 0) return;
    const double after = (t.frameAt - answerer.answeredAt()) / 1000.0;
    toMessage_ += (answerer.answeredAt() - t.eventAt) / 1000.0;
    afterMessage_ += after;
    worstAfterMessage_ = std::max(worstAfterMessage_, after);
    ++n_;
  }

 private:
  benchmark::State& state_;
  double toMessage_ = 0, afterMessage_ = 0, worstAfterMessage_ = 0;
  int n_ = 0;
};

// The apostrophe moved from one list of the Word-Breaking Characters
// dialog to the other, OK, and the message that the texts are reprocessed
// answered: every text is cut into words again. An even number of
// iterations leaves the lists as they were.
void BM_WordBreaksChanged(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  AfterMessageReport afterMessage(state);
  auto* breaks = s->Widget<Gtk::TreeView>("wordBreakTreeView");
  auto* forms = s->Widget<Gtk::TreeView>("wordFormTreeView");
  for (auto _ : state) {
    DialogScript answerer = AnswerEvery([&](Gtk::Dialog& dialog) {
      if (GTK_IS_MESSAGE_DIALOG(dialog.gobj())) return;
      for (Gtk::TreeView* view : {breaks, forms}) {
        for (const auto& row : view->get_model()->children()) {
          Glib::ustring text;
          row.get_value(0, text);
          if (text != "'") continue;
          view->row_activated(view->get_model()->get_path(row), *view->get_column(0));
          return;
        }
      }
    });
    const Timing t = s->timer().Measure([&] { s->Activate("wordBreakingCharsButton"); });
    report.Add(t);
    afterMessage.Add(t, answerer);
  }
}
BENCHMARK(BM_WordBreaksChanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The affixes changed in their dialog, OK, and the message answered: every
// word is divided into its affixes again. The last iteration leaves none.
void BM_AffixesChanged(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  AfterMessageReport afterMessage(state);
  auto buffer = s->Widget<Gtk::TextView>("affixesDialogTextView")->get_buffer();
  const char* const lists[] = {"-s -ed -ing re- un-", ""};
  int iteration = 0;
  for (auto _ : state) {
    const char* affixes = lists[iteration++ % 2];
    DialogScript answerer = AnswerEvery([&](Gtk::Dialog& dialog) {
      if (!GTK_IS_MESSAGE_DIALOG(dialog.gobj())) buffer->set_text(affixes);
    });
    const Timing t = s->timer().Measure([&] { s->Activate("editAffixesButton"); });
    report.Add(t);
    afterMessage.Add(t, answerer);
  }
}
BENCHMARK(BM_AffixesChanged)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// "Separate combining diacritics" clicked: the letters of every text are
// counted again. An even number of iterations leaves it as it was.
void BM_SeparateDiacriticsToggled(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  s->ShowPage(0);
  Report report(state);
  auto* check = s->Widget<Gtk::CheckButton>("separateDiacriticsCheckButton");
  for (auto _ : state) report.Add(s->timer().Measure([&] { check->clicked(); }));
}
BENCHMARK(BM_SeparateDiacriticsToggled)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

// ---- Teaching Order page ----

// The tab of the Teaching Order page clicked after a change on the Word
// Discovery page: the calculation and the lesson list.
void BM_SwitchToTeachingOrderPage(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  s->EnsureBible();
  Report report(state);
  auto* notebook = s->Widget<Gtk::Notebook>("mainNB");
  for (auto _ : state) {
    state.PauseTiming();
    s->ShowPage(0);
    s->w().analysis().teachingOrderChanged = true;
    state.ResumeTiming();
    report.Add(s->timer().Measure([&] { notebook->set_current_page(1); }));
  }
}
BENCHMARK(BM_SwitchToTeachingOrderPage)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Teaching Order page with its lessons, as the user has it after a switch.
tavlen::TeachingOrderPage& TeachingOrderShown(Session* s) {
  s->EnsureBible();
  if (!s->w().analysis().HasTeachingOrder()) s->w().analysis().teachingOrderChanged = true;
  s->ShowPage(0);
  s->ShowPage(1);
  return s->w().teachingOrder();
}

// A click on a lesson of the Teaching Order page (the Lesson Texts page
// follows the selection).
void BM_SelectLesson(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  TeachingOrderShown(s);
  Report report(state);
  auto* view = s->Widget<Gtk::TreeView>("teachingOrderTreeView");
  const int lessons = static_cast<int>(view->get_model()->children().size());
  int row = 0;
  for (auto _ : state) {
    row = (row + 7) % lessons;
    const Gtk::TreePath path(std::to_string(row));
    report.Add(s->timer().Measure([&] { view->set_cursor(path); }));
  }
}
BENCHMARK(BM_SelectLesson)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

// A lesson dragged two rows up: the store moves the row as the tree view's
// drag and drop does (the row inserted at the drop place, the source row
// deleted), then "drag-end" works the example words out again.
void BM_DragLesson(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  TeachingOrderShown(s);
  Report report(state);
  auto* view = s->Widget<Gtk::TreeView>("teachingOrderTreeView");
  auto store = Glib::RefPtr<Gtk::ListStore>::cast_dynamic(view->get_model());
  int from = 5;
  for (auto _ : state) {
    const int to = from - 2;
    report.Add(s->timer().Measure([&] {
      GtkListStore* raw = store->gobj();
      GtkTreeIter source;
      GtkTreeIter inserted;
      gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(raw), &source, nullptr, from);
      gtk_list_store_insert(raw, &inserted, to);
      for (int column = 0; column < gtk_tree_model_get_n_columns(GTK_TREE_MODEL(raw)); ++column) {
        GValue value = G_VALUE_INIT;
        gtk_tree_model_get_value(GTK_TREE_MODEL(raw), &source, column, &value);
        gtk_list_store_set_value(raw, &inserted, column, &value);
        g_value_unset(&value);
      }
      gtk_list_store_remove(raw, &source);
      GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_new(GDK_TYPE_DRAG_CONTEXT, nullptr));
      g_signal_emit_by_name(view->gobj(), "drag-end", context);
      g_object_unref(context);
    }));
    from += 3;
  }
}
BENCHMARK(BM_DragLesson)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

// ---- File menu ----

// File > Save of the Bible project with its teaching order.
void BM_SaveProject(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  TeachingOrderShown(s);
  if (s->w().projectCommands().location().projectName.empty()) s->SaveAs();
  Report report(state);
  for (auto _ : state) {
    s->w().analysis().dataChanged = true;
    report.Add(s->timer().Measure([&] { s->Activate("saveProjectMenuItem"); }));
  }
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// File > Open of the Bible project, timed from the chooser's OK.
void BM_OpenProject(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  TeachingOrderShown(s);
  if (!fs::exists(s->projectFile())) s->SaveAs();
  Report report(state);
  AfterMessageReport afterMessage(state);
  for (auto _ : state) {
    state.PauseTiming();
    s->ShowPage(0);
    s->w().analysis().dataChanged = false;
    // A user does not open twice within a second: the record the last Open
    // replaced is given back meanwhile, on a thread of its own.
    g_usleep(500 * 1000);
    PumpEvents();
    state.ResumeTiming();
    // Opening a project of mixed composed and decomposed text reminds the
    // user of it in a message box, answered at once. The total counts the
    // message too; the user waits twice: for the message, then, after
    // answering it, for the project.
    DialogScript messages = AnswerEvery({}, true);
    const Timing t =
        s->timer().Measure([&] { s->w().projectCommands().LoadProject(s->projectFile()); });
    report.Add(t);
    afterMessage.Add(t, messages);
  }
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The tab of the Teaching Order page clicked right after Open: the lessons
// of the opened project are listed then.
void BM_SwitchToTeachingOrderPageAfterOpen(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  TeachingOrderShown(s);
  if (!fs::exists(s->projectFile())) s->SaveAs();
  Report report(state);
  auto* notebook = s->Widget<Gtk::Notebook>("mainNB");
  for (auto _ : state) {
    state.PauseTiming();
    s->ShowPage(0);
    s->w().analysis().dataChanged = false;
    {
      DialogScript messages = AnswerEvery({}, true);
      s->w().projectCommands().LoadProject(s->projectFile());
    }
    PumpEvents();
    state.ResumeTiming();
    report.Add(s->timer().Measure([&] { notebook->set_current_page(1); }));
  }
}
BENCHMARK(BM_SwitchToTeachingOrderPageAfterOpen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// File > New with the Bible loaded (its unsaved-data question answered).
void BM_NewProjectAfterTheBible(benchmark::State& state) {
  SESSION_OR_SKIP(state);
  Report report(state);
  for (auto _ : state) {
    state.PauseTiming();
    s->EnsureBible();
    s->ShowPage(0);
    s->w().analysis().dataChanged = false;
    state.ResumeTiming();
    report.Add(s->timer().Measure([&] { s->Activate("newProjectMenuItem"); }));
  }
}
BENCHMARK(BM_NewProjectAfterTheBible)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace
