// A dialog of the UI definition around one text view into which the user
// types a list separated by spaces (digraphs, sight words). Enter in the text
// view accepts the dialog instead of breaking the line.
#ifndef TAVLEN_ANALYSIS_TEXT_DIALOG_GTK_H_
#define TAVLEN_ANALYSIS_TEXT_DIALOG_GTK_H_

#include <gtkmm.h>

#include <string>
#include <vector>

namespace tavlen {

class GtkBuilder;

class TextListDialog {
 public:
  // Looks up the dialog and its text view; throws std::runtime_error naming
  // the id when one is missing. Gives the text view the style class
  // "vernacular" and connects its key presses.
  TextListDialog(const GtkBuilder& loader, const std::string& dialogId,
                 const std::string& textViewId);
  TextListDialog(const TextListDialog&) = delete;
  TextListDialog& operator=(const TextListDialog&) = delete;

  // The items joined by single spaces.
  void SetItems(const std::vector<std::string>& items);
  std::string GetText() const;
  // Focus to the text view, cursor to the end, runs the dialog modally; true
  // exactly for response id 1. Does not hide the dialog.
  bool RunModal();
  void Hide() { dialog->hide(); }

  // Enter (main or keypad) activates the default button and is consumed.
  bool on_keyPress(GdkEventKey* event);

  Gtk::Dialog* dialog = nullptr;
  Gtk::TextView* textview = nullptr;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_TEXT_DIALOG_GTK_H_
