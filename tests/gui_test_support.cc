// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"
#include "ui/vernacular_renderer.h"

namespace tavlen::testing {

namespace fs = std::filesystem;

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
  return [=](Gtk::Dialog& dialog) {
    Gtk::FileChooser& chooser = Chooser(dialog);
    if (suggested != nullptr) *suggested = chooser.get_current_name();
    chooser.set_current_folder(folder);
    PumpUntil([&] { return chooser.get_current_folder() == folder; });
    chooser.set_current_name(name);
  };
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
  setenv("HOME", home_.path().c_str(), 1);

  programFolder_ = BuildProgramFolder();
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
    std::ofstream(settingsFile(), std::ios::binary) << *options.settings;
  }
  state_ = std::make_unique<ProgramState>();
  StartupOptions startup;
  startup.programFolder = programFolder_;
  startup.arguments = options.arguments;
  startup.startSplash = false;
  exitStatus_ = StartUp(startup, *state_);
  PumpEvents();
}

TestApp::~TestApp() {
  widgets_.reset();
  state_.reset();
  PumpEvents();
  if (oldHome_) setenv("HOME", oldHome_->c_str(), 1);
  std::error_code ec;
  fs::current_path(oldCwd_, ec);
}

TavlenWindow& TestApp::window() { return *state_->window; }
GtkBuilder& TestApp::builder() { return *state_->builder; }
VernacularRenderer& TestApp::renderer() { return state_->window->renderer(); }

MainWindowWidgets& TestApp::widgets() {
  if (!widgets_) widgets_ = std::make_unique<MainWindowWidgets>(*state_->builder);
  return *widgets_;
}

void TestApp::Activate(const std::string& id) {
  if (!testing::Activate(state_->builder->GetGObject(id))) {
    ADD_FAILURE() << "no button or menu item " << id;
  }
}

fs::path TestApp::settingsFile() const {
  return home_.path() / ".config" / "Tavlen" / "Tavlen.ini";
}

std::string TestApp::SettingsText() const {
  std::error_code ec;
  if (!fs::exists(settingsFile(), ec)) return {};
  return ReadFile(settingsFile());
}

}  // namespace tavlen::testing
