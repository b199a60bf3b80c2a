// The Teaching Order page and the teaching-order parts of the notebook: the
// bodies of the handlers named in the UI definition, the list store of the
// lessons and the letter columns' cell data function.
#ifndef TAVLEN_ANALYSIS_TEACHING_ORDER_GTK_H_
#define TAVLEN_ANALYSIS_TEACHING_ORDER_GTK_H_

#include <gtkmm.h>

#include <vector>

#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"

namespace tavlen {

class TavlenWindow;

// Store columns of teachingOrderListStore.
inline constexpr int kLessonLetterColumn = 0;
inline constexpr int kLessonCountColumn = 1;
inline constexpr int kLessonExamplesColumn = 2;
inline constexpr int kLessonSightWordColumn = 3;

// UpdateTeachingOrderList: clears the store and fills it with one row per
// lesson of the record (none without a teaching order).
void UpdateTeachingOrderList(const Glib::RefPtr<Gtk::ListStore>& store,
                             const WordAnalysis& analysis);
// The same result for a store that already holds the same lessons in another
// order (after a drag and drop): the rows are rewritten in place, so that the
// views keep their scroll position instead of jumping to the top.
void RewriteTeachingOrderList(const Glib::RefPtr<Gtk::ListStore>& store,
                              const WordAnalysis& analysis);
// The rows of the store, in order.
std::vector<TeachingOrderRow> TeachingOrderStoreRows(const Glib::RefPtr<Gtk::ListStore>& store);

// Handler bodies.
// on_notebook_switch_page after the same-page check (and after the lesson
// editor's own step): recalculates on leaving the Word Discovery page when
// needed, warns on coming back to it, records the page.
void TeachingOrderPageSwitch(TavlenWindow& window, int index);
void DigraphsButtonClicked(TavlenWindow& window);
void AddSightWordsButtonClicked(TavlenWindow& window);
void RemoveSightWordsButtonClicked(TavlenWindow& window);
void TeachingOrderRowActivated(TavlenWindow& window, const Gtk::TreeModel::Path& path);
void TeachingOrderDragBegin(TavlenWindow& window);
void TeachingOrderDragEnd(TavlenWindow& window);
void TeachingOrderSelectionChanged(TavlenWindow& window);

// Sets up the lesson columns: letter_cell_data_func ("⚆⚆" in "DejaVu Sans
// 14", other letters in the vernacular font) on both letter columns, and
// example words cut with an ellipsis at the view's edge (a lesson of a long
// text has thousands of them).
void SetUpLessonColumns(TavlenWindow& window);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_TEACHING_ORDER_GTK_H_
