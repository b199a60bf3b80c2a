// SPDX-License-Identifier: GPL-3.0-or-later
// The signal handlers of the program. Every handler named in the UI
// definition is bound to the method of the same name, and the handlers of
// the language items and of the two lesson-list selections are connected in
// code, all in one table (handler_table.cc). Each handler does one thing:
// it calls an operation of the main window, a page or the project commands.
// A failure never reaches the toolkit: the table's guard reports it.
#ifndef TAVLEN_UI_HANDLER_H_
#define TAVLEN_UI_HANDLER_H_

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

namespace tavlen {

class GtkBuilder;
struct ProgramState;
class TavlenWindow;

class Handler {
 public:
  // The handlers reach the main window of `program`.
  explicit Handler(ProgramState& program) : program_(program) {}
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

  // True while the main window exists; the handler table runs no handler
  // otherwise.
  bool HasWindow() const;
  // Brings the main window's title up to date with the project's name and
  // its unsaved changes; run after every handler.
  void UpdateWindowTitle() const;

  // Quitting.
  bool on_mainWindow_delete_event();
  void on_quitMenuItem_activate();
  void quit_confirmation_dialog();

  // File menu: project commands and exports.
  void on_newProjectMenuItem_activate();
  void on_openProjectMenuItem_activate();
  void on_saveProjectMenuItem_activate();
  void on_saveProjectAsMenuItem_activate();
  void on_saveTeachingOrderMenuItem_activate();
  void on_saveWordListMenuItem_activate();
  void on_exportPrimerPlanMenuItem_activate();
  void on_printPrimerPlanMenuItem_activate();

  // Configure and Help menus.
  void on_selectFontMenuItem_activate();
  void on_interfaceMenuItem_activate(Gtk::MenuItem* item, const std::string& code, int row);
  void on_helpMenuItem_activate();
  void on_openSampleProjectMenuItem_activate();
  void on_feedbackMenuItem_activate();
  void on_AIAssistantMenuItem_activate();
  void on_aboutMenuItem_activate();

  // Word Discovery page.
  void on_addTextsButton_clicked();
  void on_chooseLexiconButton_clicked();
  void on_showFullPathCheckButton_toggled();
  void on_affixesRadioButton_toggled(Gtk::ToggleButton* button);
  void on_editAffixesButton_clicked();
  void on_countWordRadioButton_toggled(Gtk::ToggleButton* button);
  void on_wordBreakingCharsButton_clicked();
  void on_digraphsButton_clicked();
  void on_separateDiacriticsCheckButton_toggled();
  void on_filterTextEntry_changed();
  void on_wordListTreeView_row_activated(const Gtk::TreeModel::Path& path,
                                         Gtk::TreeViewColumn* column);

  // Teaching Order page.
  void on_addSightWordsButton_clicked();
  void on_removeSightWordsButton_clicked();
  void on_teachingOrderTreeView_row_activated(const Gtk::TreeModel::Path& path,
                                              Gtk::TreeViewColumn* column);
  void on_teachingOrderTreeView_drag_begin(const Glib::RefPtr<Gdk::DragContext>& context);
  void on_teachingOrderTreeView_drag_end(const Glib::RefPtr<Gdk::DragContext>& context);
  void on_teachingOrderTreeView_change();

  // Lesson Texts page.
  void on_lessonTextsTreeView_change();
  void on_lessonTextsTextBuffer_changed();
  void on_lessonTextsFilterTextEntry_changed();

  // Notebook.
  void on_notebook_switch_page(Gtk::Widget* page, guint index);

 private:
  TavlenWindow& window();
  // Runs a handler body that changes the project. When memory runs out on
  // the way, the project gets back what it held before, the user is told,
  // and the window shows the project as it is again.
  void ChangeProject(const std::function<void()>& change);
  ProgramState& program_;
};

// Binds every handler name that the UI definition declares to the method of
// `handler` with that name. Returns the names the UI definition uses for
// which Handler has no method (each also logged as a warning).
std::vector<std::string> ConnectHandlerSignals(GtkBuilder& loader, Handler& handler);
// Connects the handlers of the two lesson-list selections.
void ConnectSelectionSignals(GtkBuilder& loader, Handler& handler);
// Connects a language item of the Configure menu to on_interfaceMenuItem_activate
// with its code and row.
void ConnectLanguageItem(Gtk::MenuItem& item, const std::string& code, int row, Handler& handler);

// The handler names ConnectHandlerSignals knows, in table order.
std::vector<std::string> BoundHandlerNames();

}  // namespace tavlen

#endif  // TAVLEN_UI_HANDLER_H_
