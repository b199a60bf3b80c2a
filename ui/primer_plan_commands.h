// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export Primer Plan and File > Print Primer Plan: the printable plan
// of the primer (plan/primer_plan.h) written as a PDF or sent to a printer
// through the toolkit's print dialog, with the same pages.
#ifndef TAVLEN_UI_PRIMER_PLAN_COMMANDS_H_
#define TAVLEN_UI_PRIMER_PLAN_COMMANDS_H_

#include <gtkmm.h>

#include <memory>
#include <string>

namespace tavlen {

class PrimerPlan;
class ProjectCommands;
class ProjectView;

class PrimerPlanCommands {
 public:
  // The plan of the project `view` shows, exported into the folders of
  // `commands`; both must outlive the commands.
  PrimerPlanCommands(ProjectView& view, ProjectCommands& commands);
  ~PrimerPlanCommands();
  PrimerPlanCommands(const PrimerPlanCommands&) = delete;
  PrimerPlanCommands& operator=(const PrimerPlanCommands&) = delete;

  // A file chooser, then the plan written as a PDF through the safe writer
  // (a file that is there is replaced only by a whole plan); a failure is
  // reported as the text exports report it. The default folder moves to the
  // chosen file's folder. Does nothing without a teaching order.
  void Export();
  // The print dialog with the plan's pages; a failure to print is reported.
  void Print();
  // Runs the print operation with `action` (for Gtk::PRINT_OPERATION_ACTION_EXPORT
  // into the PDF `exportFile`, without a dialog) and returns its result; the
  // printer settings the user chose are kept for the next print.
  // REQUIRES: the record has a teaching order.
  Gtk::PrintOperationResult RunPrint(Gtk::PrintOperationAction action,
                                     const std::string& exportFile = "");

 private:
  // The plan of the open project as it stands, the editor's text included.
  std::unique_ptr<PrimerPlan> MakePlan();

  ProjectView& view_;
  ProjectCommands& commands_;
  Glib::RefPtr<Gtk::PrintSettings> printSettings_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_PRIMER_PLAN_COMMANDS_H_
