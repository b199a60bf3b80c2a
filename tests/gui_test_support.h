// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests of the GTK program, run in-process under a virtual
// display (tavlen_gui_tests; GTK is initialised by gui_test_main.cc).
//
// Typical use:
//
//   TestApp app;                          // start-up with the real UI definition
//   ASSERT_TRUE(app.ready());
//   DialogAnswerer yes(1);                // answers the next modal dialog "yes"
//   app.handler().on_quitMenuItem_activate();
//   EXPECT_TRUE(yes.answered());
//   EXPECT_EQ(yes.title(), "Confirm quit");
//
// Every TestApp runs with HOME set to a fresh temporary folder, so the
// settings file (HOME/.config/Tavlen/Tavlen.ini) never touches the real one.
#ifndef TAVLEN_TESTS_GUI_TEST_SUPPORT_H_
#define TAVLEN_TESTS_GUI_TEST_SUPPORT_H_

#include <gtkmm.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/startup.h"

namespace tavlen {
class GtkBuilder;
class Handler;
class TavlenWindow;
class VernacularRenderer;
}  // namespace tavlen

namespace tavlen::testing {

// Runs the GTK main context until no event is pending.
void PumpEvents();

// Runs the main context until `done` is true or `timeoutMs` passed; returns
// `done()`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Presses `key` with `modifiers` in `window` as the keyboard does (the event
// goes to the window's focus and key bindings, the grabs of modal dialogs
// respected), then runs the events it caused.
void PressKey(Gtk::Window& window, guint key, GdkModifierType modifiers = GdkModifierType(0));

// The chooser behind an answered dialog. A failed cast must not throw
// through the toolkit's main loop, so the test fails instead (and gets a
// chooser that belongs to no dialog).
Gtk::FileChooser& Chooser(Gtk::Dialog& dialog);
// A dialog answer that types `name` in the chooser's folder `folder`;
// `suggested`, when given, gets the name the chooser offered.
std::function<void(Gtk::Dialog&)> ChooseName(const std::string& folder, const std::string& name,
                                             std::string* suggested = nullptr);

// Answers the NEXT modal dialog that becomes visible (message boxes, the
// program's dialogs, file and font choosers), while the program's own modal
// code runs: a short timeout finds the visible modal dialog, calls `fill`
// (which may set the dialog's widgets) and then emits `response`. Create it
// right before the call that runs the dialog. The source is removed when the
// object is destroyed, answered or not.
class DialogAnswerer {
 public:
  using Fill = std::function<void(Gtk::Dialog& dialog)>;
  explicit DialogAnswerer(int response, Fill fill = {});
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  bool answered() const { return answered_; }
  // The answered dialog's window title and the texts of all its labels,
  // joined with line breaks (valid once answered).
  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  // The builder id of the answered dialog ("" for dialogs made in code).
  const std::string& id() const { return id_; }

 private:
  static gboolean Poll(gpointer self);

  int response_;
  Fill fill_;
  guint source_ = 0;
  bool answered_ = false;
  std::string title_;
  std::string text_;
  std::string id_;
};

// Answers the modal dialogs of one command in turn (a chooser, then the
// message it leads to, then the chooser shown again, ...): each step answers
// the next modal dialog that becomes visible once the dialog of the step
// before has left the screen, since a file chooser checks the chosen name
// before it closes. `fill` may set the dialog's widgets before the answer. A
// chooser still busy reading its folder may let a click pass; like a user,
// the script clicks again while the dialog stays. Create it right before the
// call that runs the dialogs; the source is removed when the object is
// destroyed, whether every step was answered or not.
class DialogScript {
 public:
  struct Step {
    int response;
    DialogAnswerer::Fill fill = {};
  };
  DialogScript(std::initializer_list<Step> steps);
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  size_t answered() const { return titles_.size(); }
  // For each dialog answered, in order: its window title, and the texts of
  // all its labels, each followed by a line break (as shown, before `fill`).
  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  static gboolean Poll(gpointer self);

  std::vector<Step> steps_;
  size_t next_ = 0;
  std::vector<std::string> titles_;
  std::vector<std::string> texts_;
  // The dialog answered last while it is still on the screen (a reference
  // is held), and the polls since its last click.
  GtkWidget* lastDialog_ = nullptr;
  int polls_ = 0;
  guint source_ = 0;
};

// The main window's widgets, found by their ids in the UI definition, as a
// user finds them on the screen.
struct MainWindowWidgets {
  explicit MainWindowWidgets(const GtkBuilder& loader);

  Gtk::Window* window;
  Gtk::Notebook* mainNB;
  Gtk::MenuItem* saveProjectMenuItem;
  Gtk::MenuItem* saveTeachingOrderMenuItem;
  Glib::RefPtr<Gtk::ListStore> fileListStore;
  Gtk::CheckButton* showFullPathCheckButton;
  Gtk::Entry* filterTextEntry;
  Gtk::TreeView* wordListTreeView;
  Gtk::CellRendererText* wordListWordCellRenderer;
  Gtk::Label* affixList;
  Gtk::RadioButton* affixesExcluded;
  Gtk::RadioButton* affixesSeparateWords;
  Gtk::RadioButton* countEachWord;
  Gtk::RadioButton* countWordOnlyOnce;
  Gtk::CheckButton* separateDiacriticsCheckButton;
  Glib::RefPtr<Gtk::ListStore> teachingOrderListStore;
  Gtk::TreeView* teachingOrderTreeView;
  Gtk::TreeViewColumn* teachingOrderLetterColumn;
  Gtk::CellRendererText* teachingOrderLetterCellRenderer;
  Gtk::Button* removeSightWordsButton;
  Gtk::TreeView* lessonTextsTreeView;
  Gtk::TextView* lessonTextsTextView;
  Glib::RefPtr<Gtk::TextBuffer> lessonTextsTextBuffer;

  // The model the word list view shows now: the rows the filter lets
  // through, in the order shown (replaced at every change of the list).
  Glib::RefPtr<Gtk::TreeModel> wordListModel() const;
};

// What a TestApp starts with.
struct TestAppOptions {
  // Contents of Tavlen.ini written before start-up; nullopt: no file.
  std::optional<std::string> settings;
  // Contents of translations/langs.json; nullopt: the build's own file. When
  // given, the program folder is a temporary copy of the build's.
  std::optional<std::string> langsJson;
  // Remove translations/langs.json from that copy (implies a copy).
  bool removeLangsJson = false;
  // Command-line arguments after the program name.
  std::vector<std::string> arguments;
};

// The whole program state built in-process: start-up steps 1 to 19 (loader,
// handler, renderer, window, language menu, settings) with the real UI
// definition of the build folder, but no splash program and no main loop.
// The destructor destroys the windows, resets the process-wide state and
// restores HOME and the working directory.
class TestApp {
 public:
  explicit TestApp(TestAppOptions options = {});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  // True when start-up reached the main loop; otherwise exitStatus() is set.
  bool ready() const { return !exitStatus_.has_value(); }
  std::optional<int> exitStatus() const { return exitStatus_; }

  TavlenWindow& window();
  Handler& handler();
  GtkBuilder& builder();
  VernacularRenderer& renderer();
  ProgramState& program() { return *state_; }
  // The main window's widgets. REQUIRES: ready().
  MainWindowWidgets& widgets();

  const std::filesystem::path& home() const { return home_.path(); }
  std::string programFolder() const { return programFolder_; }
  std::filesystem::path settingsFile() const;
  // The settings file's text ("" when it does not exist).
  std::string SettingsText() const;

 private:
  TempDir home_;
  std::unique_ptr<TempDir> programCopy_;
  std::string programFolder_;
  std::optional<std::string> oldHome_;
  std::filesystem::path oldCwd_;
  std::unique_ptr<ProgramState> state_;
  std::unique_ptr<MainWindowWidgets> widgets_;
  std::optional<int> exitStatus_;
};

// The build folder's program folder (Tavlen.glade, translations, Help).
std::string BuildProgramFolder();

}  // namespace tavlen::testing

#endif  // TAVLEN_TESTS_GUI_TEST_SUPPORT_H_
