// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/handler.h"

#include "analysis/record_guard.h"
#include "ui/about_dialog.h"
#include "ui/help_menu.h"
#include "ui/message_boxes.h"
#include "ui/program_state.h"
#include "ui/startup.h"
#include "ui/tavlen_window.h"
#include "ui/translation.h"

namespace tavlen {

// Guarded checks this before every handler runs, which lets window() below dereference the pointer
// without a test.
bool Handler::HasWindow() const { return program_.window != nullptr; }

void Handler::UpdateWindowTitle() const {
  if (program_.window) program_.window->UpdateTitle();
}

TavlenWindow& Handler::window() { return *program_.window; }

void Handler::ChangeProject(const std::function<void()>& change) {
  // The port wraps the window's renderer and is handed to ChangeOrLeaveAsItWas together with the
  // analysis that `change` modifies.
  GtkUiPort ui(window().renderer());
  // A false result means the change did not complete. The project view is then redrawn from the
  // analysis as it now stands.
  if (!ChangeOrLeaveAsItWas(window().analysis(), ui, change)) window().ShowProject();
}

// ---- Quitting ----

bool Handler::on_mainWindow_delete_event() {
  quit_confirmation_dialog();
  return true;  // the window is never destroyed by the close request
}

void Handler::on_quitMenuItem_activate() { quit_confirmation_dialog(); }

void Handler::quit_confirmation_dialog() {
  // The main loop ends only when the user confirms. If the user declines, the program keeps
  // running with its window open.
  if (window().ConfirmQuit()) EndMainLoop();
}

// ---- File menu ----

void Handler::on_newProjectMenuItem_activate() { window().projectCommands().NewProject(); }
// The File menu items pass straight to the window's project commands or primer plan. None of them
// goes through ChangeProject, so an out-of-memory error there is only reported by Guarded.
void Handler::on_openProjectMenuItem_activate() { window().projectCommands().OpenProject(); }
void Handler::on_saveProjectMenuItem_activate() { window().projectCommands().SaveProject(); }
void Handler::on_saveProjectAsMenuItem_activate() { window().projectCommands().SaveProjectAs(); }
void Handler::on_saveTeachingOrderMenuItem_activate() {
  window().projectCommands().SaveTeachingOrder();
}
void Handler::on_saveWordListMenuItem_activate() { window().projectCommands().SaveWordList(); }
void Handler::on_exportPrimerPlanMenuItem_activate() { window().primerPlan().Export(); }
void Handler::on_printPrimerPlanMenuItem_activate() { window().primerPlan().Print(); }

// ---- Configure and Help menus ----

void Handler::on_selectFontMenuItem_activate() { window().SelectFont(); }

// A radio item that becomes active also activates the item that was active
// before: the language left runs first, the one chosen last, and that holds.
void Handler::on_interfaceMenuItem_activate(Gtk::MenuItem*, const std::string& code, int row) {
  window().SwitchLanguage(code, row);
}

void Handler::on_helpMenuItem_activate() { window().ShowHelpPage(); }
void Handler::on_openSampleProjectMenuItem_activate() {
  OpenSampleProject(program_.programFolder, program_.defaultFolder, window());
}
void Handler::on_feedbackMenuItem_activate() { OpenFeedbackForm(); }
void Handler::on_AIAssistantMenuItem_activate() { OpenAssistantPage(); }
void Handler::on_aboutMenuItem_activate() {
  ShowAboutDialog(window().window(), program_.programFolder);
}

// ---- Word Discovery page ----

void Handler::on_addTextsButton_clicked() {
  // Adding texts changes the project, so it runs inside ChangeProject and is rolled back when
  // memory runs out.
  ChangeProject([this] { window().wordDiscovery().AddTexts(); });
}

void Handler::on_chooseLexiconButton_clicked() {
  // This only shows a message; the project is untouched, so ChangeProject is not used.
  SimpleMessage(Translate("Information"), "dialog-information", Translate("Feature coming soon!"));
}

// Showing full paths only redraws the file list, so no rollback is needed.
void Handler::on_showFullPathCheckButton_toggled() { window().wordDiscovery().UpdateFileList(); }

// Both buttons of each option group run the handler; it reads the group's
// first button whichever fired.
void Handler::on_affixesRadioButton_toggled(Gtk::ToggleButton*) {
  // The button passed by the table is not forwarded to the page.
  ChangeProject([this] { window().wordDiscovery().AffixOptionToggled(); });
}
void Handler::on_countWordRadioButton_toggled(Gtk::ToggleButton*) {
  ChangeProject([this] { window().wordDiscovery().CountingOptionToggled(); });
}

void Handler::on_editAffixesButton_clicked() {
  ChangeProject([this] { window().wordDiscovery().EditAffixes(); });
}
void Handler::on_wordBreakingCharsButton_clicked() {
  ChangeProject([this] { window().wordDiscovery().EditWordBreaks(); });
}
void Handler::on_digraphsButton_clicked() {
  ChangeProject([this] { window().wordDiscovery().EditDigraphs(); });
}
void Handler::on_separateDiacriticsCheckButton_toggled() {
  ChangeProject([this] { window().wordDiscovery().SeparateDiacriticsToggled(); });
}
// Refiltering changes only what the list shows, not the project, so it runs outside ChangeProject
// each time the entry's text changes.
void Handler::on_filterTextEntry_changed() { window().wordDiscovery().Refilter(); }

void Handler::on_wordListTreeView_row_activated(const Gtk::TreeModel::Path& path,
                                                Gtk::TreeViewColumn*) {
  // The path is captured by reference. This holds only because ChangeProject runs the lambda
  // before this handler returns; a lambda stored for later would be left with a dangling
  // reference.
  ChangeProject([this, &path] { window().wordDiscovery().EditWord(path); });
}

// ---- Teaching Order page ----

void Handler::on_addSightWordsButton_clicked() {
  ChangeProject([this] { window().teachingOrder().AddSightWords(); });
}
void Handler::on_removeSightWordsButton_clicked() {
  ChangeProject([this] { window().teachingOrder().RemoveSightWords(); });
}
void Handler::on_teachingOrderTreeView_row_activated(const Gtk::TreeModel::Path& path,
                                                     Gtk::TreeViewColumn*) {
  ChangeProject([this, &path] { window().teachingOrder().ActivateRow(path); });
}
void Handler::on_teachingOrderTreeView_drag_begin(const Glib::RefPtr<Gdk::DragContext>&) {
  // Drag start is not wrapped in ChangeProject. Drag end below is, so a failure when the drop
  // changes the project is rolled back.
  window().teachingOrder().DragBegin();
}
void Handler::on_teachingOrderTreeView_drag_end(const Glib::RefPtr<Gdk::DragContext>&) {
  ChangeProject([this] { window().teachingOrder().DragEnd(); });
}
// This comes from the selection signal connected in ConnectSelectionSignals, not from the UI
// definition.
void Handler::on_teachingOrderTreeView_change() { window().teachingOrder().SelectionChanged(); }

// ---- Lesson Texts page ----

void Handler::on_lessonTextsTreeView_change() { window().lessonTexts().SelectionChanged(); }
// Each edit of the lesson text buffer reaches the page directly, outside ChangeProject.
void Handler::on_lessonTextsTextBuffer_changed() { window().lessonTexts().TextChanged(); }
void Handler::on_lessonTextsFilterTextEntry_changed() { window().lessonTexts().FilterChanged(); }

// ---- Notebook ----

void Handler::on_notebook_switch_page(Gtk::Widget*, guint index) {
  // Leaving the Word Discovery page may calculate the teaching order.
  ChangeProject([this, index] { window().SwitchPage(static_cast<int>(index)); });
}

}  // namespace tavlen
