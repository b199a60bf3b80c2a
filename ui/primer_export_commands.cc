// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/primer_export_commands.h"

#include <gtkmm.h>

#include <filesystem>
#include <new>
#include <system_error>
#include <variant>

#include "analysis/word_analysis.h"
#include "lessons/lesson_texts.h"
#include "plan/plan_texts.h"
#include "plan/primer_draft.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"
#include "ui/busy_indicator.h"
#include "ui/file_choosers.h"
#include "ui/log.h"
#include "ui/message_boxes.h"
#include "ui/project_commands.h"
#include "ui/project_view.h"
#include "ui/status_notice.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;

size_t LetterLessons(const WordAnalysis& record) {
  size_t count = 0;
  for (const Lesson& lesson : record.teaching->teachingOrder) {
    if (std::holds_alternative<std::string>(lesson)) ++count;
  }
  return count;
}

// The dialog leaves the screen however the export ends.
class HideWhenDone {
 public:
  explicit HideWhenDone(ReaderStagesDialog& dialog) : dialog_(dialog) {}
  ~HideWhenDone() { dialog_.Hide(); }
  HideWhenDone(const HideWhenDone&) = delete;
  HideWhenDone& operator=(const HideWhenDone&) = delete;

 private:
  ReaderStagesDialog& dialog_;
};

}  // namespace

PrimerExportCommands::PrimerExportCommands(const GtkBuilder& loader, ProjectView& view,
                                           ProjectCommands& commands)
    : view_(view), commands_(commands), stagesDialog_(loader, view.renderer()) {}

std::string PrimerExportCommands::ProjectPath() const { return commands_.location().projectFile(); }

ReaderStagesOptions PrimerExportCommands::NextReaderStagesOptions() const {
  if (lastStages_ && lastStagesProject_ == ProjectPath()) return *lastStages_;
  ReaderStagesOptions options;
  // Another project may well go to another collection; its folder is where
  // the user last was, and the code is asked again.
  options.folder = lastStages_ ? lastStages_->folder : commands_.location().defaultFolder;
  return options;
}

void PrimerExportCommands::ExportReaderStages() {
  const WordAnalysis& record = view_.analysis();
  if (!record.HasTeachingOrder()) return;  // the menu item is insensitive then
  stagesDialog_.SetLetterLessons(LetterLessons(record));
  GtkUiPort ui(view_.renderer());
  std::optional<ReaderStagesOptions> written;
  {
    HideWhenDone hide(stagesDialog_);
    written = tavlen::ExportReaderStages(record, NextReaderStagesOptions(), stagesDialog_, ui);
  }
  if (!written) return;
  lastStages_ = written;
  lastStagesProject_ = ProjectPath();
  ShowWrittenNotice(
      view_.statusbar(), Translate("Reader stages written: {} in {}"),
      (fs::path(written->folder) / ReaderSettingsFileName(written->languageCode)).string());
}

void PrimerExportCommands::ExportDraft() {
  WordAnalysis& record = view_.analysis();
  if (!record.HasTeachingOrder()) return;  // the menu item is insensitive then
  const ProjectLocation& location = commands_.location();
  std::string fileName;
  {
    Gtk::FileChooserDialog chooser(view_.window(), Translate("Export primer draft as..."),
                                   Gtk::FILE_CHOOSER_ACTION_SAVE);
    chooser.set_transient_for(view_.window());
    chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    auto filter = Gtk::FileFilter::create();
    filter->set_name(Translate("OpenDocument Text"));
    filter->add_pattern("*.odt");
    filter->add_pattern("*.ODT");
    filter->add_mime_type(kOdtMediaType);
    chooser.add_filter(filter);
    // The project's name for its draft; a project never saved has none.
    chooser.set_current_name(location.projectName.empty()
                                 ? Translate("PrimerDraft.odt")
                                 : fs::path(location.projectName).stem().string() + ".odt");
    if (!location.defaultFolder.empty()) chooser.set_current_folder(location.defaultFolder);
    chooser.set_do_overwrite_confirmation(true);
    chooser.set_default_response(Gtk::RESPONSE_OK);
    FitToScreen(chooser, view_.window());
    // The draft would never replace the project itself, the only copy of
    // the work: the chooser says so and comes back.
    fileName = RunExportChooser(chooser, ProjectPath());
  }
  if (fileName.empty()) return;

  bool written = false;
  bool rendered = false;
  bool outOfMemory = false;
  WriteError failure;
  GtkUiPort ui(view_.renderer());
  try {
    BusyIndicator busy(view_.window(), view_.statusbar(), Translate("Exporting the primer draft…"));
    // The text in the editor belongs to the draft as Save would store it.
    SaveLessonText(record, view_.EditorText());
    const PrimerDraftHeader header{location.projectName, TodayForPlan(), view_.renderer().fontName};
    std::string odt;
    rendered = RenderPrimerDraft(record, header, ui, &odt, &failure.detail);
    written = rendered && SafeWriteFile(fileName, odt, &failure);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (outOfMemory) {
    LogWarning("Export Primer Draft: out of memory while writing " + fileName);
    SimpleMessage(Translate("Error"), "dialog-error", Translate(kExportOutOfMemoryMessage));
  } else if (!rendered) {
    LogWarning("Export Primer Draft: " + failure.detail);
    SimpleMessage(Translate("Error"), "dialog-error",
                  Translate("The primer draft could not be made."));
  } else if (!written) {
    ReportExportFailure(fileName, failure, ui);
  } else {
    ShowWrittenNotice(view_.statusbar(), Translate("Primer draft written: {} in {}"), fileName);
  }
  // Also after a failed write: the user chose that folder.
  commands_.SetDefaultFolder(fs::path(fileName).parent_path().string());
}

}  // namespace tavlen
