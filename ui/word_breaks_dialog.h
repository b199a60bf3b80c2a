// SPDX-License-Identifier: GPL-3.0-or-later
// The word-breaks dialog ("wordBreaksDialog" of the UI definition): two
// sorted lists between which a double-click moves a character.
#ifndef TAVLEN_UI_WORD_BREAKS_DIALOG_H_
#define TAVLEN_UI_WORD_BREAKS_DIALOG_H_

#include <gtkmm.h>

#include "analysis/word_breaks.h"

namespace tavlen {

class GtkBuilder;
class VernacularRenderer;

class WordBreaksDialog : public WordBreaksDialogPort {
 public:
  // Throws std::runtime_error naming the id when an object is missing.
  WordBreaksDialog(const GtkBuilder& loader, const VernacularRenderer& renderer);
  WordBreaksDialog(const WordBreaksDialog&) = delete;
  WordBreaksDialog& operator=(const WordBreaksDialog&) = delete;

  // Fills both lists (in the vernacular font of the moment), runs the
  // dialog modally and hides it; true for response id 1.
  bool Run(const std::vector<std::string>& wordBreakRows,
           const std::vector<std::string>& wordFormRows) override;
  std::vector<std::string> GetWordBreakRows() const override;
  std::vector<std::string> GetWordFormRows() const override;

 private:
  // Row activation in either list: the row moves to the other list, where it
  // is selected and scrolled into view.
  void MoveRow(const Gtk::TreeModel::Path& path, const Glib::RefPtr<Gtk::ListStore>& from,
               const Glib::RefPtr<Gtk::ListStore>& to, Gtk::TreeView* toView);

  const VernacularRenderer& renderer_;
  Gtk::Dialog* dialog_;
  Glib::RefPtr<Gtk::ListStore> wordBreakListStore_;
  Glib::RefPtr<Gtk::ListStore> wordFormListStore_;
  Gtk::TreeView* wordBreakTreeView_;
  Gtk::TreeView* wordFormTreeView_;
  Gtk::CellRendererText* wordBreakCellRenderer_;
  Gtk::CellRendererText* wordFormCellRenderer_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_WORD_BREAKS_DIALOG_H_
