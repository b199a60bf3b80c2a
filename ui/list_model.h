// SPDX-License-Identifier: GPL-3.0-or-later
// Read-only list models whose cells are read from the program's own data
// when a view draws them. Nothing is copied into the model, so showing a new
// list of any length (a filter, a sort order, the lines of a frequent word)
// costs one new model, and a view with rows of one height asks only for the
// rows it draws. A list store instead copies every cell in and answers each
// added row with work in every view that watches it.
#ifndef TAVLEN_UI_LIST_MODEL_H_
#define TAVLEN_UI_LIST_MODEL_H_

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "analysis/concordance.h"
#include "analysis/word_list.h"

namespace tavlen {

// The data behind a list model.
class ListModelRows {
 public:
  virtual ~ListModelRows() = default;
  virtual size_t size() const = 0;
  // Cell `column` of row `row` (below size()) into `value`, which holds the
  // column's type already.
  virtual void Get(size_t row, int column, GValue* value) const = 0;
};

// A list of `rows` whose columns have the types `columns` (G_TYPE_STRING or
// G_TYPE_INT).
Glib::RefPtr<Gtk::TreeModel> CreateListModel(std::vector<GType> columns,
                                             std::unique_ptr<const ListModelRows> rows);
// Tells the views of a model of CreateListModel that its row `position` has
// new values (the data behind it changed).
void ListRowChanged(const Glib::RefPtr<Gtk::TreeModel>& model, size_t position);

// The word list's rows: row n shows row shown[n] of `index`, with the
// columns markup (string), count (int) and word (string). The index is
// shared, so that a model a view still holds stays valid after the page has
// moved on to a new index.
Glib::RefPtr<Gtk::TreeModel> WordListModel(std::shared_ptr<const WordListIndex> index,
                                           std::vector<size_t> shown);

// Concordance lines with the columns text before, item and text after
// (three strings). The model reads `lines` without copying them: they must
// outlive every use of it.
Glib::RefPtr<Gtk::TreeModel> ConcordanceModel(const std::vector<ConcordanceLine>& lines);

}  // namespace tavlen

#endif  // TAVLEN_UI_LIST_MODEL_H_
