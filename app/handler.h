// The signal handlers of the program. Every handler named in the UI
// definition is bound to the method of the same name (see
// ConnectHandlerSignals); the language items and the two list selections are
// connected in code. Each handler reports its own failures to the user and
// never lets an exception reach the toolkit.
#ifndef TAVLEN_APP_HANDLER_H_
#define TAVLEN_APP_HANDLER_H_

#include <gtkmm.h>

#include <string>
#include <vector>

namespace tavlen {

class GtkBuilder;

class Handler {
 public:
  Handler() = default;
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;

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

  // Configure and Help menus.
  void on_selectFontMenuItem_activate();
  void on_interfaceMenuItem_activate(Gtk::MenuItem* item, const std::string& code, int row);
  void on_helpMenuItem_activate();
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
};

// Binds every handler name that the UI definition declares to the method of
// `handler` with that name. Returns the names the UI definition uses for
// which Handler has no method (each also logged as a warning).
std::vector<std::string> ConnectHandlerSignals(GtkBuilder& loader, Handler& handler);

// The handler names ConnectHandlerSignals knows, in table order.
std::vector<std::string> BoundHandlerNames();

// Opens an address in the desktop's web browser; failures are ignored.
void OpenInBrowser(const std::string& uri);

}  // namespace tavlen

#endif  // TAVLEN_APP_HANDLER_H_
