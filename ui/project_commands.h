// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu: New, Open, Save and Save As of the project file, opening a
// project named on the command line, and the two text exports. The file
// format, its checks and the safe write live in the core (project_file.h);
// this class keeps the window (through its ProjectView) and the project's
// folder and name in step with them.
#ifndef TAVLEN_UI_PROJECT_COMMANDS_H_
#define TAVLEN_UI_PROJECT_COMMANDS_H_

#include <string>

#include "analysis/word_analysis.h"
#include "ui/background_release.h"

namespace tavlen {

class ProjectView;

// Where file dialogs open and which project file is open.
struct ProjectLocation {
  // The folder file dialogs open in; moved by the project commands and the
  // exports.
  std::string defaultFolder;
  // Folder and file name of the current project file; the name is empty
  // while there is none.
  std::string projectFolder;
  std::string projectName;

  // The project file's path; "" while the project has no name.
  std::string projectFile() const;
};

class ProjectCommands {
 public:
  // `view` must outlive the commands.
  ProjectCommands(ProjectView& view, std::string defaultFolder);
  ProjectCommands(const ProjectCommands&) = delete;
  ProjectCommands& operator=(const ProjectCommands&) = delete;

  void NewProject();
  void OpenProject();
  // Writes the project to its file, or runs Save As while the project has
  // none; true when it was written (a failure has been shown to the user).
  // The status bar then says for a few seconds what was written where.
  bool SaveProject();
  // Asks for a file and saves there; only a successful save gives the
  // project the new name, folder and window title. True when saved.
  bool SaveProjectAs();
  // Before New, Open or Quit drops the project: when it has unsaved
  // changes, asks with `title` and `text` whether to save them (Save, Don't
  // Save, Cancel). True when the command may go on: nothing was unsaved,
  // the changes were saved, or the user chose not to save them. A save that
  // fails or is cancelled answers false.
  bool SettleUnsavedChanges(const std::string& title, const std::string& text);
  // Reads `fileName` (a full path) and shows the project, or reports why
  // not and leaves everything as it was.
  void LoadProject(const std::string& fileName);
  // Save Teaching Order and Save Word List: a file chooser, then the text
  // written in the form the record's encoding flags ask for; the default
  // folder moves to the chosen file's folder.
  void SaveTeachingOrder();
  void SaveWordList();

  // True when the open project holds changes that no file has received.
  bool HasUnsavedChanges() const;
  const ProjectLocation& location() const { return location_; }
  // An export wrote to (or tried) a file in `folder`: file dialogs open there next.
  void SetDefaultFolder(std::string folder) { location_.defaultFolder = std::move(folder); }

 private:
  ProjectView& view_;
  ProjectLocation location_;
  // The record that New or Open replaced is destroyed on another thread.
  BackgroundRelease<WordAnalysis> replaced_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_PROJECT_COMMANDS_H_
