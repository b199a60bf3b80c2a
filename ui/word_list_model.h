// The rows the word list shows, as the model of its view: row n of the model
// is row shown[n] of a WordListIndex. Nothing is copied into the model, so
// showing other rows (a filter, a sort order, a refill) costs one new model
// and a list of indices, and the view asks only for the rows it draws.
#ifndef TAVLEN_UI_WORD_LIST_MODEL_H_
#define TAVLEN_UI_WORD_LIST_MODEL_H_

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "analysis/word_list.h"

namespace tavlen {

class WordListModel {
 public:
  // The view's columns.
  static constexpr int kMarkupColumn = 0;  // string: the row's markup
  static constexpr int kCountColumn = 1;   // int: the word's count
  static constexpr int kWordColumn = 2;    // string: the word itself

  // A list of the rows `shown` (indices into index->rows()), in that order.
  // The index is shared, so that a model the view still holds stays valid
  // after the page has moved on to a new index.
  static Glib::RefPtr<Gtk::TreeModel> Create(std::shared_ptr<const WordListIndex> index,
                                             std::vector<size_t> shown);

  // The index into the index's rows of the model's row `position`.
  static size_t RowAt(const Glib::RefPtr<Gtk::TreeModel>& model, size_t position);
  // Tells the model's views that row `position` has new values (its markup
  // changed in the index).
  static void RowChanged(const Glib::RefPtr<Gtk::TreeModel>& model, size_t position);
};

}  // namespace tavlen

#endif  // TAVLEN_UI_WORD_LIST_MODEL_H_
