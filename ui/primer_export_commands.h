// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export Reader Stages and File > Export Primer Draft: the plan taken
// to where primers are made, the stages of the decodable reader tool of a
// book collection (project/reader_stages.h) and an editable draft of the
// primer for a word processor (plan/primer_draft.h).
#ifndef TAVLEN_UI_PRIMER_EXPORT_COMMANDS_H_
#define TAVLEN_UI_PRIMER_EXPORT_COMMANDS_H_

#include <optional>
#include <string>

#include "project/reader_stages.h"
#include "ui/reader_stages_dialog.h"

namespace tavlen {

class GtkBuilder;
class ProjectCommands;
class ProjectView;

class PrimerExportCommands {
 public:
  // The exports of the project `view` shows; the chooser opens in the
  // folders of `commands`. Both must outlive the commands. Throws
  // std::runtime_error naming the id when the UI definition lacks a widget
  // of the dialog.
  PrimerExportCommands(const GtkBuilder& loader, ProjectView& view, ProjectCommands& commands);
  PrimerExportCommands(const PrimerExportCommands&) = delete;
  PrimerExportCommands& operator=(const PrimerExportCommands&) = delete;

  // The dialog of the reader stages, filled with the choice of the last
  // export of the same project in this session (the first time: no code,
  // the folder of file dialogs, one letter lesson per stage, stages by
  // letters); the files written as ExportReaderStages writes them, then
  // the status bar says for a few seconds what was written where. Does
  // nothing without a teaching order.
  void ExportReaderStages();
  // A file chooser for an OpenDocument text, then the draft written through
  // the safe writer (a file that is there is replaced only by a whole
  // draft); the open project's own file is refused. A failure is reported
  // as the other exports report it; the default folder moves to the chosen
  // file's folder. Does nothing without a teaching order.
  void ExportDraft();

  // What the next Export Reader Stages shows first.
  ReaderStagesOptions NextReaderStagesOptions() const;

 private:
  // The open project's file ("" while it has none).
  std::string ProjectPath() const;

  ProjectView& view_;
  ProjectCommands& commands_;
  ReaderStagesDialog stagesDialog_;
  // The options of the last reader stages written, and the project file
  // they were written for.
  std::optional<ReaderStagesOptions> lastStages_;
  std::string lastStagesProject_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_PRIMER_EXPORT_COMMANDS_H_
