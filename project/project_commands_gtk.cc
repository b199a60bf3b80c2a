// New, Open, Save, Save As and Load of the File menu, and the two text
// exports. The file format, its checks and the safe write live in the core
// (project_file.h); this file keeps the window, its widgets and the
// process-wide project folder and name in step with them.
#include "project/project_commands_gtk.h"

#include <gtkmm.h>

#include <filesystem>
#include <string>
#include <utility>

#include "analysis/teaching_order_gtk.h"
#include "app/app_globals.h"
#include "app/message_boxes.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"
#include "project/project_file.h"
#include "project/project_names.h"
#include "project/word_list_export.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string BaseNameOf(const std::string& path) { return fs::path(path).filename().string(); }

Glib::RefPtr<Gtk::FileFilter> ProjectFilter() {
  auto filter = Gtk::FileFilter::create();
  filter->set_name(Translate("Tavlen project files"));
  filter->add_pattern("*.tvdata");
  return filter;
}

// The editor's text goes back under the lesson selected so far; with no
// lesson selected there is nothing to store.
void StoreEditedLessonText(TavlenWindow& w) {
  if (!w.analysis.selectedGrapheme) return;
  w.analysis.lessonTexts.set(*w.analysis.selectedGrapheme, w.lessonTextsTextBuffer->get_text());
}

// Empties the lesson editor. Its "changed" handler may mark the record as
// changed; callers put the flags back as the command leaves them.
void ClearLessonEditor(TavlenWindow& w) { w.lessonTextsTextBuffer->set_text(""); }

DisplayOptions CurrentDisplayOptions(const TavlenWindow& w) {
  return DisplayOptions{myGlobalRenderer->fontName, w.affixesExcluded->get_active(),
                        w.countEachWord->get_active()};
}

// The export chooser of Save Teaching Order and Save Word List.
void RunExport(TavlenWindow& w, const char* title, const char* suggestedName,
               std::string (*text)(const WordAnalysis&, const UiPort&)) {
  Gtk::FileChooserDialog chooser(*w.window, Translate(title), Gtk::FILE_CHOOSER_ACTION_SAVE);
  chooser.set_transient_for(*w.window);
  chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_current_name(Translate(suggestedName));
  if (!myGlobalPath.empty()) chooser.set_current_folder(myGlobalPath);
  chooser.set_do_overwrite_confirmation(true);
  chooser.set_default_response(Gtk::RESPONSE_OK);
  if (chooser.run() != Gtk::RESPONSE_OK) return;
  std::string fileName = chooser.get_filename();
  // Messages of the write appear on their own, not over the finished chooser.
  chooser.hide();
  if (fileName.empty()) return;
  GtkUiPort ui;
  WriteExportFile(fileName, text(w.analysis, ui), w.analysis.containsNFC, w.analysis.containsNFD,
                  ui);
  // Also after a failed write: the user chose that folder.
  myGlobalPath = FolderOf(fileName);
}

}  // namespace

void TavlenWindow::NewProject() {
  if (analysis.dataChanged &&
      !SimpleYNQuestion(Translate("Confirm clear data"), "dialog-warning",
                        Translate("There is unsaved data. Start a new project anyway?"))) {
    return;
  }
  analysis = WordAnalysis();
  analysis.separateCombDiacritics = separateDiacriticsCheckButton->get_active();
  UpdateAffixList();
  saveProjectMenuItem->set_sensitive(false);
  saveTeachingOrderMenuItem->set_sensitive(false);
  fileListStore->clear();
  filterTextEntry->set_text("");
  wordListStore->clear();
  ClearLessonEditor(*this);
  teachingOrderListStore->clear();
  ShowSummaryStatusBar();
  myGlobalProjectName.clear();
  window->set_title(APP_NAME);
  // Emptying the widgets is no change of the new project.
  analysis.dataChanged = false;
  analysis.teachingOrderChanged = false;
}

void TavlenWindow::OpenProject() {
  if (analysis.dataChanged &&
      !SimpleYNQuestion(Translate("Confirm clear data"), "dialog-warning",
                        Translate("There is unsaved data. Open a project anyway?"))) {
    return;
  }
  if (myGlobalProjectPath.empty()) myGlobalProjectPath = myGlobalPath;
  std::string fileName;
  {
    Gtk::FileChooserDialog chooser(*window, Translate("Choose project to open..."),
                                   Gtk::FILE_CHOOSER_ACTION_OPEN);
    chooser.set_transient_for(*window);
    chooser.add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_OK);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    chooser.set_position(Gtk::WIN_POS_CENTER_ALWAYS);
    chooser.set_default_response(Gtk::RESPONSE_CANCEL);
    chooser.set_select_multiple(false);
    if (!myGlobalProjectPath.empty()) chooser.set_current_folder(myGlobalProjectPath);
    chooser.add_filter(ProjectFilter());
    if (chooser.run() == Gtk::RESPONSE_OK) fileName = chooser.get_filename();
  }
  if (!fileName.empty()) LoadProject(fileName);
}

void TavlenWindow::SaveProject() {
  if (!IsValidProjectName(myGlobalProjectName)) {
    SimpleMessage(Translate("Error"), "dialog-error", Translate("Invalid file name."));
    return;
  }
  std::string path = myGlobalProjectPath.empty()
                         ? myGlobalProjectName
                         : (fs::path(myGlobalProjectPath) / myGlobalProjectName).string();
  StoreEditedLessonText(*this);
  GtkUiPort ui;
  // Clears dataChanged, writes safely, and on failure says why and marks the
  // project changed again; the file's record holds no selected lesson while
  // the open project keeps its own.
  WriteProjectFile(path, analysis, CurrentDisplayOptions(*this), ui);
}

void TavlenWindow::SaveProjectAs() {
  Gtk::FileChooserDialog chooser(*window, Translate("Save project as..."),
                                 Gtk::FILE_CHOOSER_ACTION_SAVE);
  chooser.set_transient_for(*window);
  chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_current_name(Translate("project.tvdata"));
  if (myGlobalProjectPath.empty()) myGlobalProjectPath = myGlobalPath;
  if (!myGlobalProjectPath.empty()) chooser.set_current_folder(myGlobalProjectPath);
  chooser.set_do_overwrite_confirmation(true);
  chooser.set_default_response(Gtk::RESPONSE_OK);
  chooser.add_filter(ProjectFilter());
  while (chooser.run() == Gtk::RESPONSE_OK) {
    std::string fileName = chooser.get_filename();
    // Hidden while a message is shown; running it again shows it again.
    chooser.hide();
    if (fileName.empty()) continue;
    if (!HasProjectExtension(fileName)) {
      SimpleMessage(Translate("Error"), "dialog-error",
                    Translate("You must use a file name extension of .tvdata for your project."));
      // Showing the chooser again would otherwise forget the chosen folder.
      chooser.set_current_folder(FolderOf(fileName));
      chooser.set_current_name(BaseNameOf(fileName) + std::string(kProjectExtension));
      continue;
    }
    myGlobalProjectPath = FolderOf(fileName);
    myGlobalPath = myGlobalProjectPath;
    myGlobalProjectName = BaseNameOf(fileName);
    window->set_title(ProjectWindowTitle(myGlobalProjectName));
    saveProjectMenuItem->set_sensitive(true);
    SaveProject();
    break;
  }
}

void TavlenWindow::LoadProject(const std::string& fileName) {
  LogDebug("Opening: " + fileName);
  GtkUiPort ui;
  // Reads, checks and (for data version 1) converts the file, or reports
  // why not; nothing of the open project has changed until it succeeds.
  std::optional<LoadedProject> loaded = ReadProjectFile(fileName, ui);
  if (!loaded) return;
  const bool dataChanged = loaded->record.dataChanged;  // true only after a migration
  const bool teachingOrderChanged = loaded->record.teachingOrderChanged;
  analysis = std::move(loaded->record);
  analysis.selectedGrapheme.reset();

  myGlobalRenderer->SetFont(loaded->options.fontName);
  ApplyNewFont();
  (loaded->options.affixesExcluded ? affixesExcluded : affixesSeparateWords)->set_active(true);
  (loaded->options.countEachWord ? countEachWord : countWordOnlyOnce)->set_active(true);

  myGlobalProjectPath = FolderOf(fileName);
  myGlobalPath = myGlobalProjectPath;
  myGlobalProjectName = BaseNameOf(fileName);
  window->set_title(ProjectWindowTitle(myGlobalProjectName));

  // The check button's handler stores the setting and reprocesses the
  // characters of the record; a loaded project keeps its characters as
  // saved, so the handler runs while an empty record stands in.
  if (separateDiacriticsCheckButton->get_active() != analysis.separateCombDiacritics) {
    WordAnalysis project = std::move(analysis);
    analysis = WordAnalysis();
    separateDiacriticsCheckButton->set_active(project.separateCombDiacritics);
    analysis = std::move(project);
  }

  UpdateFileList(showFullPathCheckButton->get_active());
  UpdateWordList();
  UpdateTeachingOrderList(teachingOrderListStore, analysis);
  UpdateAffixList();
  ShowSummaryStatusBar();
  saveProjectMenuItem->set_sensitive(true);
  saveTeachingOrderMenuItem->set_sensitive(analysis.HasTeachingOrder());
  ClearLessonEditor(*this);
  mainNB->set_current_page(0);

  // Setting the widgets above is no change of the loaded project: whatever
  // their handlers did, it leaves Load as the file said.
  analysis.dataChanged = dataChanged;
  analysis.teachingOrderChanged = teachingOrderChanged;
}

void SaveTeachingOrderCommand(TavlenWindow& window) {
  if (!window.analysis.HasTeachingOrder()) return;  // the menu item is insensitive then
  RunExport(window, "Save teaching order as...", "TeachingOrder.txt",
            [](const WordAnalysis& a, const UiPort& ui) { return a.GetTeachingOrderText(ui); });
}

void SaveWordListCommand(TavlenWindow& window) {
  RunExport(window, "Save word list as...", "WordList.txt",
            [](const WordAnalysis& a, const UiPort&) { return WordListText(a); });
}

}  // namespace tavlen
