// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/project_commands.h"

#include <gtkmm.h>

#include <filesystem>
#include <future>
#include <system_error>
#include <utility>

#include "analysis/word_analysis.h"
#include "lessons/lesson_texts.h"
#include "project/project_file.h"
#include "project/project_names.h"
#include "project/word_list_export.h"
#include "ui/busy_indicator.h"
#include "ui/file_choosers.h"
#include "ui/message_boxes.h"
#include "ui/project_view.h"
#include "ui/status_notice.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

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

// The export chooser of Save Teaching Order and Save Word List; the chosen
// file name, or "" when cancelled. The open project's own file is refused.
std::string ChooseExportFile(Gtk::Window& parent, const char* title, const char* suggestedName,
                             const ProjectLocation& location) {
  const std::string& folder = location.defaultFolder;
  Gtk::FileChooserDialog chooser(parent, Translate(title), Gtk::FILE_CHOOSER_ACTION_SAVE);
  chooser.set_transient_for(parent);
  chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_current_name(Translate(suggestedName));
  if (!folder.empty()) chooser.set_current_folder(folder);
  chooser.set_do_overwrite_confirmation(true);
  chooser.set_default_response(Gtk::RESPONSE_OK);
  FitToScreen(chooser, parent);
  // The chooser is destroyed on return, so messages of the write appear on
  // their own, not over the finished chooser.
  return RunExportChooser(chooser, location.projectFile());
}

}  // namespace

std::string ProjectLocation::projectFile() const {
  if (projectName.empty()) return "";
  return projectFolder.empty() ? projectName : (fs::path(projectFolder) / projectName).string();
}

ProjectCommands::ProjectCommands(ProjectView& view, std::string defaultFolder) : view_(view) {
  location_.defaultFolder = std::move(defaultFolder);
}

bool ProjectCommands::HasUnsavedChanges() const { return view_.analysis().dataChanged; }

bool ProjectCommands::SettleUnsavedChanges(const std::string& title, const std::string& text) {
  if (!HasUnsavedChanges()) return true;
  switch (AskAboutUnsavedChanges(title, text)) {
    case UnsavedChangesAnswer::kSave:
      // A save that fails or is cancelled keeps the project open.
      return SaveProject();
    case UnsavedChangesAnswer::kDiscard:
      return true;
    case UnsavedChangesAnswer::kCancel:
      break;
  }
  return false;
}

void ProjectCommands::NewProject() {
  if (!SettleUnsavedChanges(Translate("Confirm clear data"),
                            Translate("There is unsaved data. Start a new project anyway?"))) {
    return;
  }
  WordAnalysis& analysis = view_.analysis();
  replaced_.Release(std::move(analysis));
  analysis = WordAnalysis();
  analysis.SetSeparateDiacriticsOfEmptyRecord(view_.SeparateDiacritics());
  view_.ShowNewProject();
  location_.projectName.clear();
  view_.UpdateTitle();
}

void ProjectCommands::OpenProject() {
  if (!SettleUnsavedChanges(Translate("Confirm clear data"),
                            Translate("There is unsaved data. Open a project anyway?"))) {
    return;
  }
  if (location_.projectFolder.empty()) location_.projectFolder = location_.defaultFolder;
  std::string fileName;
  {
    Gtk::FileChooserDialog chooser(view_.window(), Translate("Choose project to open..."),
                                   Gtk::FILE_CHOOSER_ACTION_OPEN);
    chooser.set_transient_for(view_.window());
    chooser.add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_OK);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    chooser.set_position(Gtk::WIN_POS_CENTER_ALWAYS);
    chooser.set_default_response(Gtk::RESPONSE_CANCEL);
    chooser.set_select_multiple(false);
    if (!location_.projectFolder.empty()) chooser.set_current_folder(location_.projectFolder);
    chooser.add_filter(ProjectFilter());
    FitToScreen(chooser, view_.window());
    if (chooser.run() == Gtk::RESPONSE_OK) fileName = chooser.get_filename();
  }
  if (!fileName.empty()) LoadProject(fileName);
}

bool ProjectCommands::SaveProject() {
  // A project without a file is saved as Save As saves it.
  if (location_.projectName.empty()) return SaveProjectAs();
  if (!IsValidProjectName(location_.projectName)) {
    SimpleMessage(Translate("Error"), "dialog-error", Translate("Invalid file name."));
    return false;
  }
  const std::string path = location_.projectFile();
  SaveLessonText(view_.analysis(), view_.EditorText());
  const DisplayOptions options = view_.displayOptions();
  BusyIndicator busy(view_.window(), view_.statusbar(), Translate("Saving the project…"));
  GtkUiPort ui(view_.renderer());
  // Clears dataChanged, writes safely, and on failure says why and marks the
  // project changed again; the file's record holds no selected lesson while
  // the open project keeps its own.
  const bool written = WriteProjectFile(path, view_.analysis(), options, ui);
  view_.UpdateTitle();
  if (written) ShowWrittenNotice(view_.statusbar(), Translate("Project saved: {} in {}"), path);
  return written;
}

bool ProjectCommands::SaveProjectAs() {
  Gtk::FileChooserDialog chooser(view_.window(), Translate("Save project as..."),
                                 Gtk::FILE_CHOOSER_ACTION_SAVE);
  chooser.set_transient_for(view_.window());
  chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_current_name(Translate("project.tvdata"));
  if (location_.projectFolder.empty()) location_.projectFolder = location_.defaultFolder;
  if (!location_.projectFolder.empty()) chooser.set_current_folder(location_.projectFolder);
  chooser.set_do_overwrite_confirmation(true);
  chooser.set_default_response(Gtk::RESPONSE_OK);
  chooser.add_filter(ProjectFilter());
  FitToScreen(chooser, view_.window());
  bool saved = false;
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
    // The project takes the new name only once it is saved under it: after
    // a failure the title and Save still name the file that was open.
    const ProjectLocation before = location_;
    location_.projectFolder = FolderOf(fileName);
    location_.defaultFolder = location_.projectFolder;
    location_.projectName = BaseNameOf(fileName);
    saved = SaveProject();
    if (!saved) location_ = before;
    view_.UpdateTitle();
    break;
  }
  return saved;
}

void ProjectCommands::LoadProject(const std::string& fileName) {
  LogDebug("Opening: " + fileName);
  GtkUiPort ui(view_.renderer());
  // The file is read and decoded on a thread of its own while the window
  // draws the busy cursor and message (or here, if no thread can start).
  std::future<ProjectFileRead> reading;
  try {
    reading = std::async(std::launch::async, [fileName] { return ReadProjectFileData(fileName); });
  } catch (const std::system_error&) {
    // No thread: the file is read below, on this one.
  }
  BusyIndicator busy(view_.window(), view_.statusbar(), Translate("Opening the project…"));
  // Checks and (for data version 1) converts the file, or reports why it
  // cannot be opened; nothing of the open project has changed until it
  // succeeds.
  std::optional<LoadedProject> loaded = FinishProjectFileRead(
      reading.valid() ? reading.get() : ReadProjectFileData(fileName), fileName, ui);
  if (!loaded) return;
  WordAnalysis& analysis = view_.analysis();
  replaced_.Release(std::move(analysis));
  analysis = std::move(loaded->record);
  ClearLessonSelection(analysis);

  location_.projectFolder = FolderOf(fileName);
  location_.defaultFolder = location_.projectFolder;
  location_.projectName = BaseNameOf(fileName);
  view_.ShowOpenedProject(loaded->options);
  // After the page switch, whose actions may have marked a project that
  // needed converting as changed.
  view_.UpdateTitle();
}

void ProjectCommands::SaveTeachingOrder() {
  const WordAnalysis& analysis = view_.analysis();
  if (!analysis.HasTeachingOrder()) return;  // the menu item is insensitive then
  const std::string fileName =
      ChooseExportFile(view_.window(), "Save teaching order as...", "TeachingOrder.txt", location_);
  if (fileName.empty()) return;
  GtkUiPort ui(view_.renderer());
  // The text is made inside the writer, which reports running out of memory.
  if (WriteExportFile(
          fileName, [&] { return analysis.GetTeachingOrderText(ui); }, analysis.containsNFC,
          analysis.containsNFD, ui)) {
    ShowWrittenNotice(view_.statusbar(), Translate("Teaching order written: {} in {}"), fileName);
  }
  // Also after a failed write: the user chose that folder.
  location_.defaultFolder = FolderOf(fileName);
}

void ProjectCommands::SaveWordList() {
  const WordAnalysis& analysis = view_.analysis();
  const std::string fileName =
      ChooseExportFile(view_.window(), "Save word list as...", "WordList.txt", location_);
  if (fileName.empty()) return;
  GtkUiPort ui(view_.renderer());
  if (WriteExportFile(
          fileName, [&] { return WordListText(analysis); }, analysis.containsNFC,
          analysis.containsNFD, ui)) {
    ShowWrittenNotice(view_.statusbar(), Translate("Word list written: {} in {}"), fileName);
  }
  location_.defaultFolder = FolderOf(fileName);
}

}  // namespace tavlen
