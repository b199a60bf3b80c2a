// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ui/gtk_builder.h"
#include "ui/handler.h"
#include "ui/shown_modal_dialog.h"
#include "ui/tavlen_window.h"
#include "ui/vernacular_renderer.h"

namespace tavlen::testing {

namespace fs = std::filesystem;

// Dispatches ready sources without blocking and returns as soon as nothing is pending, so a
// timeout that is not due yet is not waited for.
void PumpEvents() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// Checks `done` before each iteration and sleeps 5 ms whenever an iteration dispatched nothing, so
// the wait does not spin the processor.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  // Monotonic time is in microseconds: the default 5000 ms gives an end 5,000,000 µs from now.
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  while (!done() && g_get_monotonic_time() < end) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
  }
  // `done` is asked once more, so a condition that became true right at the deadline still reports
  // true.
  return done();
}

void PressKey(Gtk::Window& window, guint key, GdkModifierType modifiers) {
  GdkWindow* target = window.get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(target);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // The event holds its own reference to the window, which gdk_event_free releases along with the
  // event.
  event->key.window = GDK_WINDOW(g_object_ref(target));
  event->key.keyval = key;
  event->key.state = modifiers;
  event->key.time = GDK_CURRENT_TIME;
  // Handlers that ask for the event's device get the default seat's keyboard.
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  // The key's code, as a real key press carries it (key bindings look it up).
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  // The first key that produces the keyval is used; a keyval with no key on the keymap keeps
  // keycode 0 and group 0, and only the keyval can match.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), key, &keys, &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  // The event is dispatched at once, as if it came from the queue; PumpEvents then runs whatever
  // it scheduled.
  gtk_main_do_event(event);
  gdk_event_free(event);
  PumpEvents();
}

// When the dialog is not a chooser, a failure is recorded and one static placeholder, shared by
// every such call, is returned, so the caller's code still runs.
Gtk::FileChooser& Chooser(Gtk::Dialog& dialog) {
  auto* chooser = dynamic_cast<Gtk::FileChooser*>(&dialog);
  if (chooser == nullptr) {
    ADD_FAILURE() << "expected a file chooser, got " << G_OBJECT_TYPE_NAME(dialog.gobj()) << " \""
                  << dialog.get_title() << "\"";
    static Gtk::FileChooserWidget placeholder;
    return placeholder;
  }
  return *chooser;
}

std::function<void(Gtk::Dialog&)> ChooseName(const std::string& folder, const std::string& name,
                                             std::string* suggested) {
  // `folder` and `name` are captured by copy, so the function outlives the caller's strings;
  // `suggested` must still point to a live string when the dialog is answered.
  return [=](Gtk::Dialog& dialog) {
    Gtk::FileChooser& chooser = Chooser(dialog);
    // The suggestion is read before the folder and name are changed, so it holds the name the
    // dialog offered.
    if (suggested != nullptr) *suggested = chooser.get_current_name();
    chooser.set_current_folder(folder);
    // Waits, at most PumpUntil's default 5 seconds, until the chooser reports the new folder, and
    // only then sets the name.
    PumpUntil([&] { return chooser.get_current_folder() == folder; });
    chooser.set_current_name(name);
  };
}

namespace {

void CollectLabels(GtkWidget* widget, std::string& out) {
  // Returning here skips the button's whole subtree, so the texts of the answer buttons stay out.
  if (GTK_IS_BUTTON(widget)) return;  // the answers are not part of the text
  if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget)) {
    const char* text = gtk_label_get_text(GTK_LABEL(widget));
    if (text && *text) {
      // Texts are joined with breaks and none trails: labels "Save?" and "Changes will be lost"
      // give "Save?\nChanges will be lost".
      if (!out.empty()) out += '\n';
      out += text;
    }
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c; c = c->next) CollectLabels(GTK_WIDGET(c->data), out);
    g_list_free(children);
  }
}

// The texts of every label under `root`, each followed by a line break.
std::string DialogLabels(Gtk::Widget& root) {
  // The stack pops the last child first, so a box with labels A then B gives "B\nA\n"; labels
  // inside buttons and hidden labels are included.
  std::string text;
  std::vector<Gtk::Widget*> todo = {&root};
  while (!todo.empty()) {
    Gtk::Widget* w = todo.back();
    todo.pop_back();
    if (auto* label = dynamic_cast<Gtk::Label*>(w)) text += label->get_text() + "\n";
    if (auto* container = dynamic_cast<Gtk::Container*>(w)) {
      for (Gtk::Widget* child : container->get_children()) todo.push_back(child);
    }
  }
  return text;
}

}  // namespace

DialogAnswerer::DialogAnswerer(int response, Fill fill)
    : response_(response), fill_(std::move(fill)) {
  // The timeout only fires while the main loop runs, which happens inside the modal loop of the
  // dialog that the caller's next call opens.
  source_ = g_timeout_add(20, &DialogAnswerer::Poll, this);
}

DialogAnswerer::~DialogAnswerer() {
  // Poll clears `source_` before removing itself, so this removes only a source still attached.
  if (source_ != 0) g_source_remove(source_);
}

gboolean DialogAnswerer::Poll(gpointer data) {
  auto* self = static_cast<DialogAnswerer*>(data);
  GtkDialog* found = ShownModalDialog();
  if (!found) return G_SOURCE_CONTINUE;
  const char* title = gtk_window_get_title(GTK_WINDOW(found));
  self->title_ = title ? title : "";
  const char* id = gtk_buildable_get_name(GTK_BUILDABLE(found));
  self->id_ = id ? id : "";
  self->text_.clear();
  CollectLabels(gtk_dialog_get_content_area(found), self->text_);
  // `fill` runs before the response, so the widgets it sets are in place when the response
  // handlers read them.
  if (self->fill_) self->fill_(*Glib::wrap(found));
  self->answered_ = true;
  // Returning G_SOURCE_REMOVE destroys the source, so its id must not be removed again.
  self->source_ = 0;
  // Emitting the response ends the dialog's modal loop, after title, id and text were recorded.
  gtk_dialog_response(found, self->response_);
  return G_SOURCE_REMOVE;
}

DialogScript::DialogScript(std::initializer_list<Step> steps) : steps_(steps) {
  source_ = g_timeout_add(20, &DialogScript::Poll, this);
}

DialogScript::~DialogScript() {
  if (source_ != 0) g_source_remove(source_);
  // Releases the reference Poll took on the last answered dialog.
  if (lastDialog_ != nullptr) g_object_unref(lastDialog_);
}

gboolean DialogScript::Poll(gpointer data) {
  auto* self = static_cast<DialogScript*>(data);
  if (self->lastDialog_ != nullptr) {
    if (gtk_widget_get_mapped(self->lastDialog_)) {
      // The click passed (a chooser busy reading its folder): clicks again
      // every half second while the dialog stays.
      if (++self->polls_ % 25 == 0) {
        // 25 polls of 20 ms each make the half second; the answer repeated is that of step `next_
        // - 1`, the step that answered this dialog.
        gtk_dialog_response(GTK_DIALOG(self->lastDialog_), self->steps_[self->next_ - 1].response);
      }
      return G_SOURCE_CONTINUE;
    }
    // Once the dialog is unmapped, the reference is dropped and the next step may look for its
    // dialog.
    g_object_unref(self->lastDialog_);
    self->lastDialog_ = nullptr;
  }
  // After the last step's dialog has left, the source removes itself and records that with
  // `source_ = 0`.
  if (self->next_ == self->steps_.size()) {
    self->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  GtkDialog* found = ShownModalDialog();
  if (found == nullptr) return G_SOURCE_CONTINUE;
  // `next_` advances before `fill` runs, so `done()` is already true while the last step's fill
  // runs.
  const Step& step = self->steps_[self->next_++];
  // The reference keeps the widget valid for gtk_widget_get_mapped even after the response
  // destroys the dialog.
  self->lastDialog_ = GTK_WIDGET(g_object_ref(found));
  self->polls_ = 0;
  Gtk::Dialog& dialog = *Glib::wrap(found);
  self->titles_.push_back(dialog.get_title());
  self->texts_.push_back(DialogLabels(dialog));
  if (step.fill) step.fill(dialog);
  gtk_dialog_response(found, step.response);
  return G_SOURCE_CONTINUE;
}

std::string BuildProgramFolder() { return TAVLEN_BINARY_DIR; }

MainWindowWidgets::MainWindowWidgets(const GtkBuilder& loader)
    : window(loader.Require<Gtk::Window>("mainWindow")),
      mainNB(loader.Require<Gtk::Notebook>("mainNB")),
      saveProjectMenuItem(loader.Require<Gtk::MenuItem>("saveProjectMenuItem")),
      saveTeachingOrderMenuItem(loader.Require<Gtk::MenuItem>("saveTeachingOrderMenuItem")),
      fileListStore(loader.Require<Gtk::ListStore>("fileListStore")),
      showFullPathCheckButton(loader.Require<Gtk::CheckButton>("showFullPathCheckButton")),
      filterTextEntry(loader.Require<Gtk::Entry>("filterTextEntry")),
      wordListTreeView(loader.Require<Gtk::TreeView>("wordListTreeView")),
      wordListWordCellRenderer(loader.Require<Gtk::CellRendererText>("wordListWordCellRenderer")),
      affixList(loader.Require<Gtk::Label>("affixList")),
      affixesExcluded(loader.Require<Gtk::RadioButton>("affixesExcludedRadioButton")),
      affixesSeparateWords(loader.Require<Gtk::RadioButton>("affixesSeparateWordsRadioButton")),
      countEachWord(loader.Require<Gtk::RadioButton>("countWordEachTimeRadioButton")),
      countWordOnlyOnce(loader.Require<Gtk::RadioButton>("countWordOnlyOnceRadioButton")),
      separateDiacriticsCheckButton(
          loader.Require<Gtk::CheckButton>("separateDiacriticsCheckButton")),
      teachingOrderListStore(loader.Require<Gtk::ListStore>("teachingOrderListStore")),
      teachingOrderTreeView(loader.Require<Gtk::TreeView>("teachingOrderTreeView")),
      teachingOrderLetterColumn(loader.Require<Gtk::TreeViewColumn>("teachingOrderLetterColumn")),
      teachingOrderLetterCellRenderer(
          loader.Require<Gtk::CellRendererText>("teachingOrderLetterCellRenderer")),
      removeSightWordsButton(loader.Require<Gtk::Button>("removeSightWordsButton")),
      lessonTextsTreeView(loader.Require<Gtk::TreeView>("lessonTextsTreeView")),
      lessonTextsTextView(loader.Require<Gtk::TextView>("lessonTextsTextView")),
      lessonTextsTextBuffer(loader.Require<Gtk::TextBuffer>("lessonTextsTextBuffer")) {}

Glib::RefPtr<Gtk::TreeModel> MainWindowWidgets::wordListModel() const {
  return wordListTreeView->get_model();
}

TestApp::TestApp(TestAppOptions options) {
  if (const char* h = std::getenv("HOME")) oldHome_ = h;
  oldCwd_ = fs::current_path();
  // HOME points to the temporary home before start-up reads it; the old value and working folder
  // are restored by the destructor.
  setenv("HOME", home_.path().c_str(), 1);

  programFolder_ = BuildProgramFolder();
  // The program's files are copied only when langs.json must change, so the build folder itself
  // stays untouched.
  if (options.langsJson || options.removeLangsJson) {
    programCopy_ = std::make_unique<TempDir>();
    const fs::path src(BuildProgramFolder());
    const fs::path dst = programCopy_->path();
    fs::copy_file(src / "Tavlen.glade", dst / "Tavlen.glade");
    fs::copy(src / "translations", dst / "translations", fs::copy_options::recursive);
    if (fs::exists(src / "Help")) fs::copy(src / "Help", dst / "Help", fs::copy_options::recursive);
    if (options.removeLangsJson) fs::remove(dst / "translations" / "langs.json");
    if (options.langsJson) programCopy_->Write("translations/langs.json", *options.langsJson);
    programFolder_ = dst.string();
  }
  if (options.settings) {
    fs::create_directories(settingsFile().parent_path());
    // Written before StartUp, so the program reads these settings when it starts.
    std::ofstream(settingsFile(), std::ios::binary) << *options.settings;
  }
  state_ = std::make_unique<ProgramState>();
  StartupOptions startup;
  startup.programFolder = programFolder_;
  startup.arguments = options.arguments;
  startup.startSplash = false;
  exitStatus_ = StartUp(startup, *state_);
  // Lets the idle and timeout work queued by start-up run before the test begins.
  PumpEvents();
}

TestApp::~TestApp() {
  // The widgets point into the builder that `state_` owns, so they go first.
  widgets_.reset();
  state_.reset();
  PumpEvents();
  if (oldHome_) setenv("HOME", oldHome_->c_str(), 1);
  std::error_code ec;
  // The error_code overload keeps a failure from throwing out of the destructor.
  fs::current_path(oldCwd_, ec);
}

TavlenWindow& TestApp::window() { return *state_->window; }
Handler& TestApp::handler() { return *state_->handler; }
GtkBuilder& TestApp::builder() { return *state_->builder; }
VernacularRenderer& TestApp::renderer() { return state_->window->renderer(); }

MainWindowWidgets& TestApp::widgets() {
  // Built on first use from the builder of the running program.
  if (!widgets_) widgets_ = std::make_unique<MainWindowWidgets>(*state_->builder);
  return *widgets_;
}

fs::path TestApp::settingsFile() const {
  return home_.path() / ".config" / "Tavlen" / "Tavlen.ini";
}

std::string TestApp::SettingsText() const {
  std::error_code ec;
  // A missing settings file, or one whose existence cannot be checked, yields an empty string.
  if (!fs::exists(settingsFile(), ec)) return {};
  return ReadFile(settingsFile());
}

}  // namespace tavlen::testing
