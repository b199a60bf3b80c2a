// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/primer_plan_commands.h"

#include <filesystem>
#include <new>

#include "analysis/word_analysis.h"
#include "lessons/lesson_texts.h"
#include "plan/plan_texts.h"
#include "plan/primer_plan.h"
#include "project/project_file.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"
#include "ui/busy_indicator.h"
#include "ui/file_choosers.h"
#include "ui/message_boxes.h"
#include "ui/project_commands.h"
#include "ui/project_view.h"
#include "ui/status_notice.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

PrimerPlanCommands::PrimerPlanCommands(ProjectView& view, ProjectCommands& commands)
    : view_(view), commands_(commands) {}

PrimerPlanCommands::~PrimerPlanCommands() = default;

std::unique_ptr<PrimerPlan> PrimerPlanCommands::MakePlan() {
  // The text in the editor belongs to the plan as Save would store it.
  SaveLessonText(view_.analysis(), view_.EditorText());
  PrimerPlanHeader header;
  header.projectName = commands_.location().projectName;
  header.date = TodayForPlan();
  header.options = view_.displayOptions();
  header.rightToLeft = view_.isRTL();
  GtkUiPort ui(view_.renderer());
  return std::make_unique<PrimerPlan>(view_.analysis(), header, ui);
}

void PrimerPlanCommands::Export() {
  if (!view_.analysis().HasTeachingOrder()) return;  // the menu item is insensitive then
  std::string fileName;
  {
    Gtk::FileChooserDialog chooser(view_.window(), Translate("Export primer plan as..."),
                                   Gtk::FILE_CHOOSER_ACTION_SAVE);
    chooser.set_transient_for(view_.window());
    chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    chooser.set_current_name(Translate("PrimerPlan.pdf"));
    const std::string& folder = commands_.location().defaultFolder;
    if (!folder.empty()) chooser.set_current_folder(folder);
    chooser.set_do_overwrite_confirmation(true);
    chooser.set_default_response(Gtk::RESPONSE_OK);
    fileName = RunExportChooser(chooser, commands_.location().projectFile());
  }
  if (fileName.empty()) return;

  // Failures are reported as the other exports report them; running out of
  // memory while the plan is laid out or written leaves any earlier file.
  bool written = false;
  bool rendered = false;
  bool outOfMemory = false;
  WriteError failure;
  try {
    // A Bible's plan takes a while to lay out.
    BusyIndicator busy(view_.window(), view_.statusbar(), Translate("Exporting the primer plan…"));
    std::unique_ptr<PrimerPlan> plan = MakePlan();
    std::string pdf;
    rendered = RenderPrimerPlanPdf(*plan, &pdf, &failure.detail);
    written = rendered && SafeWriteFile(fileName, pdf, &failure);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  GtkUiPort ui(view_.renderer());
  if (outOfMemory) {
    LogWarning("Export Primer Plan: out of memory while writing " + fileName);
    SimpleMessage(Translate("Error"), "dialog-error", Translate(kExportOutOfMemoryMessage));
  } else if (!rendered) {
    LogWarning("Export Primer Plan: " + failure.detail);
    SimpleMessage(Translate("Error"), "dialog-error",
                  Translate("Error. File could not be written."));
  } else if (!written) {
    ReportExportFailure(fileName, failure, ui);
  } else {
    ShowWrittenNotice(view_.statusbar(), Translate("Primer plan written: {} in {}"), fileName);
  }
  // Also after a failed write: the user chose that folder.
  commands_.SetDefaultFolder(std::filesystem::path(fileName).parent_path().string());
}

void PrimerPlanCommands::Print() {
  if (!view_.analysis().HasTeachingOrder()) return;
  try {
    RunPrint(Gtk::PRINT_OPERATION_ACTION_PRINT_DIALOG);
  } catch (const Glib::Error& e) {
    SimpleMessage(Translate("Error"), "dialog-error",
                  Translate("The primer plan could not be printed:") + "\n" + e.what());
  }
}

Gtk::PrintOperationResult PrimerPlanCommands::RunPrint(Gtk::PrintOperationAction action,
                                                       const std::string& exportFile) {
  std::shared_ptr<PrimerPlan> plan = MakePlan();
  auto operation = Gtk::PrintOperation::create();
  operation->set_job_name(plan->title());
  // The plan lays out its own margins on the whole sheet, in points, so a
  // printer gets the pages of the PDF.
  operation->set_unit(Gtk::UNIT_POINTS);
  operation->set_use_full_page(true);
  auto pageSetup = Gtk::PageSetup::create();
  pageSetup->set_paper_size(Gtk::PaperSize(Gtk::PAPER_NAME_A4));
  operation->set_default_page_setup(pageSetup);
  if (printSettings_) operation->set_print_settings(printSettings_);
  if (!exportFile.empty()) operation->set_export_filename(exportFile);
  // The slots hold the operation by a plain pointer: it owns them.
  Gtk::PrintOperation* op = operation.get();
  operation->signal_begin_print().connect(
      [plan, op](const Glib::RefPtr<Gtk::PrintContext>& context) {
        op->set_n_pages(plan->Paginate(context->get_cairo_context()->cobj(), context->get_width(),
                                       context->get_height()));
      });
  operation->signal_draw_page().connect(
      [plan](const Glib::RefPtr<Gtk::PrintContext>& context, int page) {
        if (page < plan->pageCount()) plan->DrawPage(context->get_cairo_context()->cobj(), page);
      });
  const Gtk::PrintOperationResult result = operation->run(action, view_.window());
  if (result == Gtk::PRINT_OPERATION_RESULT_APPLY) printSettings_ = operation->get_print_settings();
  return result;
}

}  // namespace tavlen
