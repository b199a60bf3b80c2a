// The word-breaks dialog (wordBreaksDialog of the UI definition), created
// once with the main window: two sorted lists between which a double-click
// moves a character.
#ifndef TAVLEN_ANALYSIS_WORD_BREAKS_DIALOG_H_
#define TAVLEN_ANALYSIS_WORD_BREAKS_DIALOG_H_

#include <gtkmm.h>

#include "analysis/word_breaks.h"

namespace tavlen {

class WordBreaksDialog : public WordBreaksDialogPort {
 public:
  // Throws std::runtime_error naming the id when an object is missing.
  WordBreaksDialog();
  WordBreaksDialog(const WordBreaksDialog&) = delete;
  WordBreaksDialog& operator=(const WordBreaksDialog&) = delete;

  bool Run(const std::vector<std::string>& wordBreakRows,
           const std::vector<std::string>& wordFormRows) override;
  std::vector<std::string> GetWordBreakRows() const override;
  std::vector<std::string> GetWordFormRows() const override;

  // Row activation in either list: the row moves to the other list, where it
  // is selected and scrolled into view.
  void on_WordBreak_doubleClick(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column);
  void on_WordForm_doubleClick(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column);

  Gtk::Dialog* dialog = nullptr;
  Glib::RefPtr<Gtk::ListStore> wordBreakListStore;
  Glib::RefPtr<Gtk::ListStore> wordFormListStore;
  Gtk::TreeView* wordBreakTreeView = nullptr;
  Gtk::TreeView* wordFormTreeView = nullptr;
  Gtk::CellRendererText* wordBreakCellRenderer = nullptr;
  Gtk::CellRendererText* wordFormCellRenderer = nullptr;

 private:
  void MoveRow(const Gtk::TreeModel::Path& path, const Glib::RefPtr<Gtk::ListStore>& from,
               const Glib::RefPtr<Gtk::ListStore>& to, Gtk::TreeView* toView);
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_BREAKS_DIALOG_H_
