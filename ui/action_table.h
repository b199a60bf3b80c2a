// SPDX-License-Identifier: GPL-3.0-or-later
// The window's actions, all in one table (action_table.cc): every handler
// name the UI definition binds and every signal the program connects in
// code, each with the adapter of its signal, what it calls on the window, a
// page or the commands, and whether it changes the project.
//
// A new menu command or button needs its handler name in data/Tavlen.glade
// (handler="on_<id>_<signal>"), one row of the table and the method the row
// calls; the binding test holds the table and the UI definition to the same
// names.
#ifndef TAVLEN_UI_ACTION_TABLE_H_
#define TAVLEN_UI_ACTION_TABLE_H_

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

namespace tavlen {

class GtkBuilder;
class TavlenWindow;
struct ProgramState;

// Binds every handler name the UI definition declares to its row of the
// table, for the main window of `program`. Returns the names the UI
// definition uses that the table lacks (each also logged as a warning).
std::vector<std::string> ConnectUiDefinitionActions(GtkBuilder& loader, ProgramState& program);
// Connects the rows of the signals the program connects itself: the word
// list's column headers and the selections of the two lesson lists.
void ConnectCodeActions(const GtkBuilder& loader, ProgramState& program);
// Connects a language item of the Configure menu to the language row, with
// the language's code and its row of the language table.
void ConnectLanguageItem(Gtk::MenuItem& item, const std::string& code, int row,
                         ProgramState& program);

// The handler names the table binds from the UI definition, in table order.
std::vector<std::string> UiDefinitionHandlerNames();

// The one place where an action changes the project: `change` runs on the
// window's record, and when memory runs out on the way the record gets back
// what it held before, the user is told, and the window shows the project as
// it is again.
void ChangeProject(TavlenWindow& window, const std::function<void()>& change);

}  // namespace tavlen

#endif  // TAVLEN_UI_ACTION_TABLE_H_
