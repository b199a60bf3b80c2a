/*
 * Binds the word-breaks dialog's port to widgets of the shared builder. The constructor looks up
 * the dialog, two list stores, two tree views and two cell renderers by id, throwing when one is
 * missing. It sorts both stores on column 0 and connects each view's row activation to a handler
 * that moves the row to the other list. Run fills the stores, runs the dialog modally and hides
 * it; the getters then read the stores back in their sorted order, not the order Run was given.
 */
#include "analysis/word_breaks_dialog.h"

#include <stdexcept>

#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/vernacular_renderer.h"

namespace tavlen {
namespace {

// Passes a found object through unchanged, so the constructor's initializer list can stop at the
// first missing id.
template <class T>
T* Require(T* object, const char* id) {
  if (object == nullptr) {
    throw std::runtime_error(std::string("the UI definition has no object \"") + id + "\"");
  }
  return object;
}

// The same check for list stores, which the builder hands back as reference-counted handles rather
// than raw pointers.
Glib::RefPtr<Gtk::ListStore> RequireStore(const char* id) {
  auto store = myGlobalBuilder->GetObject<Gtk::ListStore>(id);
  if (!store)
    throw std::runtime_error(std::string("the UI definition has no object \"") + id + "\"");
  return store;
}

// Clearing first keeps rows from an earlier Run out of this one.
void Fill(const Glib::RefPtr<Gtk::ListStore>& store, const std::vector<std::string>& rows) {
  store->clear();
  for (const std::string& text : rows) store->append()->set_value(0, Glib::ustring(text));
}

// Reads column 0 in the store's current order, which is ascending because of the sort column;
// raw() yields the UTF-8 bytes.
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

// Members are initialised in their declared order, so a missing object stops every lookup after
// it.
WordBreaksDialog::WordBreaksDialog()
    : dialog(
          Require(myGlobalBuilder->GetWidget<Gtk::Dialog>("wordBreaksDialog"), "wordBreaksDialog")),
      wordBreakListStore(RequireStore("wordBreakListStore")),
      wordFormListStore(RequireStore("wordFormListStore")),
      wordBreakTreeView(Require(myGlobalBuilder->GetWidget<Gtk::TreeView>("wordBreakTreeView"),
                                "wordBreakTreeView")),
      wordFormTreeView(Require(myGlobalBuilder->GetWidget<Gtk::TreeView>("wordFormTreeView"),
                               "wordFormTreeView")),
      wordBreakCellRenderer(
          Require(myGlobalBuilder->GetWrapped<Gtk::CellRendererText>("wordBreakCellRenderer"),
                  "wordBreakCellRenderer")),
      wordFormCellRenderer(
          Require(myGlobalBuilder->GetWrapped<Gtk::CellRendererText>("wordFormCellRenderer"),
                  "wordFormCellRenderer")) {
  // With a sort column set, a row appended later, as MoveRow does, also takes its sorted place.
  wordBreakListStore->set_sort_column(0, Gtk::SORT_ASCENDING);
  wordFormListStore->set_sort_column(0, Gtk::SORT_ASCENDING);
  wordBreakTreeView->signal_row_activated().connect(
      sigc::mem_fun(*this, &WordBreaksDialog::on_WordBreak_doubleClick));
  wordFormTreeView->signal_row_activated().connect(
      sigc::mem_fun(*this, &WordBreaksDialog::on_WordForm_doubleClick));
}

bool WordBreaksDialog::Run(const std::vector<std::string>& wordBreakRows,
                           const std::vector<std::string>& wordFormRows) {
  // Without a renderer the cell fonts stay as they were.
  if (myGlobalRenderer != nullptr) {
    wordBreakCellRenderer->property_font_desc() = myGlobalRenderer->vernFontDesc;
    wordFormCellRenderer->property_font_desc() = myGlobalRenderer->vernFontDesc;
  }
  Fill(wordBreakListStore, wordBreakRows);
  Fill(wordFormListStore, wordFormRows);
  dialog->show_all();
  // Only response 1 counts as accepted; any other response, closing the window included, is
  // treated as a cancel, and the dialog is hidden in either case.
  const int response = dialog->run();
  dialog->hide();
  return response == 1;
}

std::vector<std::string> WordBreaksDialog::GetWordBreakRows() const {
  return Rows(wordBreakListStore);
}
std::vector<std::string> WordBreaksDialog::GetWordFormRows() const {
  return Rows(wordFormListStore);
}

void WordBreaksDialog::on_WordBreak_doubleClick(const Gtk::TreeModel::Path& path,
                                                Gtk::TreeViewColumn*) {
  MoveRow(path, wordBreakListStore, wordFormListStore, wordFormTreeView);
}

void WordBreaksDialog::on_WordForm_doubleClick(const Gtk::TreeModel::Path& path,
                                               Gtk::TreeViewColumn*) {
  MoveRow(path, wordFormListStore, wordBreakListStore, wordBreakTreeView);
}

void WordBreaksDialog::MoveRow(const Gtk::TreeModel::Path& path,
                               const Glib::RefPtr<Gtk::ListStore>& from,
                               const Glib::RefPtr<Gtk::ListStore>& to, Gtk::TreeView* toView) {
  Gtk::TreeModel::iterator it = from->get_iter(path);
  // An invalid path from the activation moves nothing.
  if (!it) return;
  Glib::ustring text;
  it->get_value(0, text);
  // The text is copied out first because erasing invalidates the iterator.
  from->erase(it);
  to->append()->set_value(0, text);
  // The appended row may land anywhere in the sorted store, so it is found again by its text; when
  // equal texts already exist, the first of them is selected.
  for (const auto& row : to->children()) {
    Glib::ustring other;
    row.get_value(0, other);
    if (other == text) {
      Gtk::TreeModel::Path found = to->get_path(row);
      toView->get_selection()->select(found);
      toView->scroll_to_row(found);
      break;
    }
  }
}

}  // namespace tavlen
