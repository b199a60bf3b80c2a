// SPDX-License-Identifier: GPL-3.0-or-later
// What the project commands (the File menu, Help > Open Sample Project) and
// the primer plan see of the main window: the open project's record, how
// the window shows it, and the few things of the window they change.
// TavlenWindow implements it; the commands never reach its pages.
#ifndef TAVLEN_UI_PROJECT_VIEW_H_
#define TAVLEN_UI_PROJECT_VIEW_H_

#include <string>

namespace Gtk {
class Statusbar;
class Window;
}  // namespace Gtk

namespace tavlen {

struct DisplayOptions;
class VernacularRenderer;
class WordAnalysis;

class ProjectView {
 public:
  virtual ~ProjectView() = default;

  // The open project's record.
  virtual WordAnalysis& analysis() = 0;
  virtual VernacularRenderer& renderer() = 0;
  // The main window, over which choosers and messages are shown, and its
  // status bar, for the message of long work and the notice of a file written.
  virtual Gtk::Window& window() = 0;
  virtual Gtk::Statusbar& statusbar() = 0;

  // The display options as the window shows them: the vernacular font and
  // the two options of the teaching-order calculation.
  virtual DisplayOptions displayOptions() const = 0;
  // Whether the separate-diacritics check button is checked (a new project
  // takes it).
  virtual bool SeparateDiacritics() const = 0;
  // True while the interface runs right to left.
  virtual bool isRTL() const = 0;
  // The text in the lesson text editor, which the record takes on saving.
  virtual std::string EditorText() const = 0;

  // The record was replaced by a new, empty one: the window shows it, with
  // Save Teaching Order insensitive and the editor empty.
  virtual void ShowNewProject() = 0;
  // The record was replaced by one read from a file with `options`: the
  // window takes the font and the options (without running their handlers),
  // works out the affix forms again for the font (teachingOrderChanged stays
  // as stored) and shows the project on the Word Discovery page.
  virtual void ShowOpenedProject(const DisplayOptions& options) = 0;
  // The window's title from the project's file name (ProjectCommands'
  // location) and its unsaved changes.
  virtual void UpdateTitle() = 0;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_PROJECT_VIEW_H_
