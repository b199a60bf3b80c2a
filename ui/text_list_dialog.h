// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog of the UI definition around one text view into which the user
// types a list separated by spaces (affixes, digraphs, sight words). Enter in
// the text view accepts the dialog instead of breaking the line.
#ifndef TAVLEN_UI_TEXT_LIST_DIALOG_H_
#define TAVLEN_UI_TEXT_LIST_DIALOG_H_

#include <gtkmm.h>

#include <string>
#include <vector>

namespace tavlen {

class GtkBuilder;

class TextListDialog {
 public:
  // Looks up the dialog and its text view (throws std::runtime_error naming
  // a missing id), gives the text view the style class "vernacular" and lets
  // Enter in it accept the dialog.
  TextListDialog(const GtkBuilder& loader, const std::string& dialogId,
                 const std::string& textViewId);
  TextListDialog(const TextListDialog&) = delete;
  TextListDialog& operator=(const TextListDialog&) = delete;

  // The items joined by single spaces.
  void SetItems(const std::vector<std::string>& items);
  std::string GetText() const;
  // Puts the focus and the cursor at the end of the text and runs the dialog
  // modally (with `showAll`, after showing all its children); true exactly
  // for response id 1. Does not hide the dialog.
  bool RunModal(bool showAll = false);
  void Hide() { dialog_->hide(); }

 private:
  // Enter (main or keypad) activates the default button and is consumed.
  bool OnKeyPress(GdkEventKey* event);

  Gtk::Dialog* dialog_;
  Gtk::TextView* textView_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_TEXT_LIST_DIALOG_H_
