/*
 * Keeps the Teaching Order page's list store and the window's WordAnalysis in step: rows are built
 * from TeachingOrderListRows, read back after a drag and handed to TeachingOrderModified, and
 * edited one at a time when the analysis adds, removes or changes a sight-word lesson. Each
 * handler takes the window, asks its analysis first, and changes the store only when the analysis
 * accepts. The page switch handler recalculates on leaving page 0 only when teachingOrderChanged
 * is set, and records the current page in myGlobalNotebookPage. A cell data function chooses the
 * letter font row by row.
 */
#include "analysis/teaching_order_gtk.h"

#include "analysis/concordance_dialog.h"
#include "analysis/digraphs_dialog.h"
#include "analysis/sight_words.h"
#include "analysis/sight_words_dialog.h"
#include "app/app_globals.h"
#include "app/message_boxes.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"

namespace tavlen {
namespace {

// A font that has U+2686, for the sight-word rows' letter cell.
constexpr char kSightWordFont[] = "DejaVu Sans 14";

void SetRow(const Gtk::TreeModel::Row& row, const TeachingOrderRow& lesson) {
  row.set_value(kLessonLetterColumn, Glib::ustring(lesson.letter));
  row.set_value(kLessonCountColumn, Glib::ustring(lesson.count));
  row.set_value(kLessonExamplesColumn, Glib::ustring(lesson.examples));
  // The sight-word column holds an int, so the number is narrowed on the way in.
  row.set_value(kLessonSightWordColumn, static_cast<int>(lesson.sightWordNumber));
}

std::string TextAt(const Gtk::TreeModel::const_iterator& row, int column) {
  Glib::ustring text;
  row->get_value(column, text);
  // Returns the raw UTF-8 bytes so the result compares directly with the std::string fields of
  // TeachingOrderRow.
  return text.raw();
}

int NumberAt(const Gtk::TreeModel::const_iterator& row) {
  int number = 0;
  row->get_value(kLessonSightWordColumn, number);
  return number;
}

// Removes the row of sight-word lesson `number` and renumbers the later ones.
void RemoveSightWordStoreRow(const Glib::RefPtr<Gtk::ListStore>& store,
                             const Gtk::TreeModel::iterator& row, int number) {
  // Erases first, then moves every later sight-word lesson down one: removing 2 of 1, 2, 3 turns 3
  // into 2.
  store->erase(row);
  for (const auto& other : store->children()) {
    const int k = NumberAt(other);
    if (k > number) other.set_value(kLessonSightWordColumn, k - 1);
  }
}

}  // namespace

void UpdateTeachingOrderList(const Glib::RefPtr<Gtk::ListStore>& store,
                             const WordAnalysis& analysis) {
  store->clear();
  for (const TeachingOrderRow& lesson : analysis.TeachingOrderListRows())
    SetRow(*store->append(), lesson);
}

void RewriteTeachingOrderList(const Glib::RefPtr<Gtk::ListStore>& store,
                              const WordAnalysis& analysis) {
  const std::vector<TeachingOrderRow> rows = analysis.TeachingOrderListRows();
  // Only a store with the same number of rows is rewritten cell by cell; any other size is cleared
  // and refilled.
  if (store->children().size() == rows.size()) {
    size_t i = 0;
    for (const auto& row : store->children()) {
      // Unchanged cells are left alone, so the views redraw only what moved.
      if (TextAt(row, kLessonLetterColumn) != rows[i].letter ||
          TextAt(row, kLessonCountColumn) != rows[i].count ||
          TextAt(row, kLessonExamplesColumn) != rows[i].examples ||
          NumberAt(row) != rows[i].sightWordNumber) {
        SetRow(row, rows[i]);
      }
      ++i;
    }
    return;
  }
  UpdateTeachingOrderList(store, analysis);
}

std::vector<TeachingOrderRow> TeachingOrderStoreRows(const Glib::RefPtr<Gtk::ListStore>& store) {
  std::vector<TeachingOrderRow> rows;
  for (const auto& row : store->children()) {
    rows.push_back({TextAt(row, kLessonLetterColumn), TextAt(row, kLessonCountColumn),
                    TextAt(row, kLessonExamplesColumn), NumberAt(row)});
  }
  return rows;
}

void TeachingOrderPageSwitch(TavlenWindow& w, int index) {
  // Page 0 is Word Discovery; leaving it for any later page recalculates with the two check
  // buttons' settings.
  const int previous = myGlobalNotebookPage;
  if (previous == 0 && index >= 1) {
    if (w.analysis.teachingOrderChanged) {
      w.analysis.CalculateTeachingOrder(w.affixesExcluded->get_active(),
                                        w.countEachWord->get_active());
      UpdateTeachingOrderList(w.teachingOrderListStore, w.analysis);
      // Both views start on lesson 0 after a recalculation; the selection handler below would keep
      // them in step anyway.
      if (!w.teachingOrderListStore->children().empty()) {
        const Gtk::TreeModel::Path first("0");
        w.teachingOrderTreeView->get_selection()->select(first);
        w.lessonTextsTreeView->get_selection()->select(first);
      }
      w.saveTeachingOrderMenuItem->set_sensitive(true);
    }
  } else if (previous >= 1 && index == 0) {
    SimpleMessage(Translate("Warning"), "dialog-warning",
                  Translate("If you make changes on this Word Discovery page, you may lose\n"
                            "some changes in your Teaching Order, specifically your sight word\n"
                            "lessons and the current teaching order."));
  }
  // Recorded last, so the checks above compare against the page being left.
  myGlobalNotebookPage = index;
}

void DigraphsButtonClicked(TavlenWindow& w) {
  GtkUiPort ui;
  w.analysis.RunDigraphsDialog(*w.theDigraphsDialog, ui);
}

void AddSightWordsButtonClicked(TavlenWindow& w) {
  if (w.teachingOrderListStore->children().empty()) return;
  const Gtk::TreeModel::iterator selected =
      w.teachingOrderTreeView->get_selection()->get_selected();
  if (!selected) return;
  // Only the first path index is used, since the store is a flat list.
  const size_t index = static_cast<size_t>(w.teachingOrderListStore->get_path(selected)[0]);
  GtkUiPort ui;
  std::optional<TeachingOrderRow> row =
      w.analysis.AddSightWordLesson(index, *w.theSightWordsDialog, ui);
  // No row means the analysis added no lesson, so the store is left as it was.
  if (!row) return;
  // Inserted before the selected row, so the new row takes the index passed to the analysis and
  // the selection moves to it.
  const Gtk::TreeModel::iterator inserted = w.teachingOrderListStore->insert(selected);
  SetRow(*inserted, *row);
  w.teachingOrderTreeView->get_selection()->select(inserted);
}

void RemoveSightWordsButtonClicked(TavlenWindow& w) {
  const Gtk::TreeModel::iterator selected =
      w.teachingOrderTreeView->get_selection()->get_selected();
  if (!selected) return;
  const int number = NumberAt(selected);
  const size_t index = static_cast<size_t>(w.teachingOrderListStore->get_path(selected)[0]);
  // The record logs a letter row and leaves everything as it is.
  if (!w.analysis.RemoveSightWordLesson(index, number)) return;
  // The store changes only after the analysis has removed the lesson, so the two keep the same
  // numbering.
  RemoveSightWordStoreRow(w.teachingOrderListStore, selected, number);
}

void TeachingOrderRowActivated(TavlenWindow& w, const Gtk::TreeModel::Path& path) {
  if (path.empty()) return;
  const Gtk::TreeModel::iterator row = w.teachingOrderListStore->get_iter(path);
  if (!row) return;
  GtkUiPort ui;
  const DoubleClickOutcome outcome = w.analysis.TeachingOrderDoubleClick(
      static_cast<size_t>(path[0]), *w.theSightWordsDialog, *w.theConcordanceDialog, ui);
  // Only these two outcomes change what the row shows; every other kind leaves the store as it is.
  switch (outcome.kind) {
    case DoubleClickOutcome::Kind::kSightWordsChanged:
      row->set_value(kLessonExamplesColumn, Glib::ustring(outcome.examples));
      break;
    case DoubleClickOutcome::Kind::kLessonRemoved:
      RemoveSightWordStoreRow(w.teachingOrderListStore, row,
                              static_cast<int>(outcome.removedNumber));
      break;
    default:
      break;
  }
}

void TeachingOrderDragBegin(TavlenWindow& w) {
  const Gtk::TreeModel::iterator selected =
      w.teachingOrderTreeView->get_selection()->get_selected();
  // An empty string when no row is selected.
  w.letterDragged = selected ? TextAt(selected, kLessonLetterColumn) : std::string();
}

void TeachingOrderDragEnd(TavlenWindow& w) {
  // The tree view has moved the row inside the store by now.
  w.analysis.TeachingOrderModified(TeachingOrderStoreRows(w.teachingOrderListStore));
  // Same lessons in a new order, so the rows are rewritten in place.
  RewriteTeachingOrderList(w.teachingOrderListStore, w.analysis);
  w.analysis.dataChanged = true;
}

void TeachingOrderSelectionChanged(TavlenWindow& w) {
  const Gtk::TreeModel::iterator selected =
      w.teachingOrderTreeView->get_selection()->get_selected();
  if (!selected) return;
  // Only a sight-word row can be removed.
  w.removeSightWordsButton->set_sensitive(TextAt(selected, kLessonLetterColumn) ==
                                          kSightWordLetter);
  const Gtk::TreeModel::Path path = w.teachingOrderListStore->get_path(selected);
  auto other = w.lessonTextsTreeView->get_selection();
  // Selecting a row that is already selected signals nothing, which ends the
  // exchange between the two views.
  if (!other->is_selected(path)) {
    other->select(path);
    w.lessonTextsTreeView->set_cursor(path);
  }
}

void SetUpLessonColumns(TavlenWindow& w) {
  w.teachingOrderExamplesCellRenderer->property_ellipsize() = Pango::ELLIPSIZE_END;
  const Pango::FontDescription sightWordFont(kSightWordFont);
  // The renderer pointer and the font are captured by value, so the function outlives this call;
  // without a global renderer, a letter row keeps whatever font the renderer last had.
  auto install = [&](Gtk::TreeViewColumn* column, Gtk::CellRendererText* renderer) {
    column->set_cell_data_func(
        *renderer,
        [renderer, sightWordFont](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
          if (TextAt(row, kLessonLetterColumn) == kSightWordLetter) {
            renderer->property_font_desc() = sightWordFont;
          } else if (myGlobalRenderer != nullptr) {
            renderer->property_font_desc() = myGlobalRenderer->vernFontDesc;
          }
        });
  };
  install(w.teachingOrderLetterColumn, w.teachingOrderLetterCellRenderer);
  install(w.lessonTextsLetterColumn, w.lessonTextsLetterCellRenderer);
}

}  // namespace tavlen
