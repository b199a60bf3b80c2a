// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests of the GTK program, run in-process under a virtual
// display (tavlen_gui_tests; GTK is initialised by gui_test_main.cc).
//
// Typical use:
//
//   TestApp app;                          // start-up with the real UI definition
//   ASSERT_TRUE(app.ready());
//   DialogAnswerer yes(1);                // answers the next modal dialog "yes"
//   app.Activate("quitMenuItem");         // File > Quit, as the user chooses it
//   EXPECT_TRUE(yes.answered());
//   EXPECT_EQ(yes.title(), "Confirm quit");
//
// The dialogs are answered, and the main loop run, by the harness of
// gui_test_harness.h.
//
// Every TestApp runs with HOME set to a fresh temporary folder, so the
// settings file (HOME/.config/Tavlen/Tavlen.ini) never touches the real one.
#ifndef TAVLEN_TESTS_GUI_TEST_SUPPORT_H_
#define TAVLEN_TESTS_GUI_TEST_SUPPORT_H_

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/gui_test_harness.h"
#include "tests/test_support.h"
#include "ui/startup.h"

namespace tavlen {
class GtkBuilder;
class TavlenWindow;
class VernacularRenderer;
}  // namespace tavlen

namespace tavlen::testing {

// The chooser behind an answered dialog. A failed cast must not throw
// through the toolkit's main loop, so the test fails instead (and gets a
// chooser that belongs to no dialog).
Gtk::FileChooser& Chooser(Gtk::Dialog& dialog);
// A dialog answer that types `name` in the chooser's folder `folder`;
// `suggested`, when given, gets the name the chooser offered.
std::function<void(Gtk::Dialog&)> ChooseName(const std::string& folder, const std::string& name,
                                             std::string* suggested = nullptr);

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
  GtkBuilder& builder();
  VernacularRenderer& renderer();
  ProgramState& program() { return *state_; }
  // The main window's widgets. REQUIRES: ready().
  MainWindowWidgets& widgets();
  // Clicks the button or chooses the menu item of the UI definition's `id`,
  // as the user does: its signal runs the action bound to it.
  void Activate(const std::string& id);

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
