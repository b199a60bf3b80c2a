// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lesson_lists.h"

#include "analysis/teaching_order.h"
#include "ui/gtk_builder.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

namespace {

// The early return for a row that is already selected means no selection signal is emitted. This
// is what stops the two lists from selecting each other in turn.
void Select(Gtk::TreeView* view, const Gtk::TreeModel::Path& path) {
  auto selection = view->get_selection();
  if (selection->is_selected(path)) return;
  selection->select(path);
  view->set_cursor(path);
}

}  // namespace

void ShowLessonLetters(Gtk::TreeViewColumn* column, Gtk::CellRendererText* cell,
                       const VernacularRenderer& renderer) {
  const Pango::FontDescription sightWordFont(kSightWordFont);
  // The data function reads model column 0 as the letter text. The sight-word font is copied into
  // the lambda; the renderer is held by reference.
  column->set_cell_data_func(*cell, [cell, sightWordFont, &renderer](
                                        Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
    Glib::ustring letter;
    row->get_value(0, letter);
    cell->property_font_desc() =
        letter.raw() == kSightWordLetter ? sightWordFont : renderer.vernFontDesc;
  });
}

LessonLists::LessonLists(const GtkBuilder& loader)
    : teachingOrderListStore_(loader.Require<Gtk::ListStore>("teachingOrderListStore")),
      teachingOrderTreeView_(loader.Require<Gtk::TreeView>("teachingOrderTreeView")),
      lessonTextsTreeView_(loader.Require<Gtk::TreeView>("lessonTextsTreeView")) {}

void LessonLists::SelectOnTeachingOrderPage(const Gtk::TreeModel::Path& path) {
  Select(teachingOrderTreeView_, path);
}

void LessonLists::SelectOnLessonTextsPage(const Gtk::TreeModel::Path& path) {
  Select(lessonTextsTreeView_, path);
}

void LessonLists::UnselectAll() {
  teachingOrderTreeView_->get_selection()->unselect_all();
  lessonTextsTreeView_->get_selection()->unselect_all();
}

// Only the Teaching Order list is read. The first index of its path is the row number, so the
// third lesson gives 2. Nothing selected gives nullopt.
std::optional<size_t> LessonLists::SelectedRow() const {
  const Gtk::TreeModel::iterator selected = teachingOrderTreeView_->get_selection()->get_selected();
  if (!selected) return std::nullopt;
  return static_cast<size_t>(teachingOrderListStore_->get_path(selected)[0]);
}

}  // namespace tavlen
