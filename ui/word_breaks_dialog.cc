// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/word_breaks_dialog.h"

#include "ui/gtk_builder.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

void Fill(const Glib::RefPtr<Gtk::ListStore>& store, const std::vector<std::string>& rows) {
  // Rows from an earlier Run are cleared first; because the store sorts on column 0, the appended
  // rows take ascending order whatever order `rows` has.
  store->clear();
  for (const std::string& text : rows) store->append()->set_value(0, Glib::ustring(text));
}

// Rows are read in the store's current sorted order, so they may differ in order from what Run was
// given.
std::vector<std::string> Rows(const Glib::RefPtr<Gtk::ListStore>& store) {
  std::vector<std::string> rows;
  for (const auto& row : store->children()) {
    Glib::ustring text;
    row.get_value(0, text);
    rows.push_back(text.raw());
  }
  return rows;
}

}  // namespace

WordBreaksDialog::WordBreaksDialog(const GtkBuilder& loader, const VernacularRenderer& renderer)
    : renderer_(renderer),
      dialog_(loader.Require<Gtk::Dialog>("wordBreaksDialog")),
      wordBreakListStore_(loader.Require<Gtk::ListStore>("wordBreakListStore")),
      wordFormListStore_(loader.Require<Gtk::ListStore>("wordFormListStore")),
      wordBreakTreeView_(loader.Require<Gtk::TreeView>("wordBreakTreeView")),
      wordFormTreeView_(loader.Require<Gtk::TreeView>("wordFormTreeView")),
      wordBreakCellRenderer_(loader.Require<Gtk::CellRendererText>("wordBreakCellRenderer")),
      wordFormCellRenderer_(loader.Require<Gtk::CellRendererText>("wordFormCellRenderer")) {
  // Both lists stay sorted on their text column as rows are added, whether by Fill or by MoveRow.
  wordBreakListStore_->set_sort_column(0, Gtk::SORT_ASCENDING);
  wordFormListStore_->set_sort_column(0, Gtk::SORT_ASCENDING);
  // Each list's activation moves the row into the other list and selects it in that list's view.
  wordBreakTreeView_->signal_row_activated().connect(
      [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
        MoveRow(path, wordBreakListStore_, wordFormListStore_, wordFormTreeView_);
      });
  wordFormTreeView_->signal_row_activated().connect(
      [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
        MoveRow(path, wordFormListStore_, wordBreakListStore_, wordBreakTreeView_);
      });
}

bool WordBreaksDialog::Run(const std::vector<std::string>& wordBreakRows,
                           const std::vector<std::string>& wordFormRows) {
  // The font is set on every Run, so a font chosen since the last Run applies.
  wordBreakCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  wordFormCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  Fill(wordBreakListStore_, wordBreakRows);
  Fill(wordFormListStore_, wordFormRows);
  dialog_->show_all();
  const int response = dialog_->run();
  // The dialog is hidden after run returns, because run itself leaves it on screen.
  dialog_->hide();
  return response == 1;
}

std::vector<std::string> WordBreaksDialog::GetWordBreakRows() const {
  return Rows(wordBreakListStore_);
}
std::vector<std::string> WordBreaksDialog::GetWordFormRows() const {
  return Rows(wordFormListStore_);
}

void WordBreaksDialog::MoveRow(const Gtk::TreeModel::Path& path,
                               const Glib::RefPtr<Gtk::ListStore>& from,
                               const Glib::RefPtr<Gtk::ListStore>& to, Gtk::TreeView* toView) {
  // A path with no row behind it gives an invalid iterator, and then nothing moves.
  Gtk::TreeModel::iterator it = from->get_iter(path);
  if (!it) return;
  Glib::ustring text;
  // The text is read before erase, which invalidates `it`.
  it->get_value(0, text);
  from->erase(it);
  to->append()->set_value(0, text);
  // The moved row is then found again by its text in the sorted store; when texts are equal, the
  // first in sorted order is selected.
  for (const auto& row : to->children()) {
    Glib::ustring other;
    row.get_value(0, other);
    if (other == text) {
      Gtk::TreeModel::Path found = to->get_path(row);
      toView->get_selection()->select(found);
      // The found row is scrolled into view.
      toView->scroll_to_row(found);
      break;
    }
  }
}

}  // namespace tavlen
