// SPDX-License-Identifier: GPL-3.0-or-later
// What the Teaching Order and the Lesson Texts pages share: the lessons of
// the teaching order, one store (teachingOrderListStore) shown by a list on
// each page, whose selections follow each other, and the way both lists
// draw a lesson's letter. The two pages meet here, not through each other.
#ifndef TAVLEN_UI_LESSON_LISTS_H_
#define TAVLEN_UI_LESSON_LISTS_H_

#include <gtkmm.h>

#include <cstddef>
#include <optional>

namespace tavlen {

class GtkBuilder;
class VernacularRenderer;

// A font that has U+2686, for the letter cell of sight-word lessons.
inline constexpr char kSightWordFont[] = "DejaVu Sans 14";

// Draws the letter column of a lesson list: "⚆⚆" of a sight-word lesson in
// kSightWordFont, every other letter in the renderer's vernacular font.
// REQUIRES: the renderer outlives the function (unset_cell_data_func).
void ShowLessonLetters(Gtk::TreeViewColumn* column, Gtk::CellRendererText* cell,
                       const VernacularRenderer& renderer);

class LessonLists {
 public:
  // Takes the two lists from the loader (throws std::runtime_error naming a
  // missing id).
  explicit LessonLists(const GtkBuilder& loader);
  LessonLists(const LessonLists&) = delete;
  LessonLists& operator=(const LessonLists&) = delete;

  // Selects lesson row `path` in the list of the Teaching Order page, or of
  // the Lesson Texts page, and puts the cursor there, unless it is selected
  // already: selecting a row that is selected signals nothing, which ends
  // the exchange between the two lists.
  void SelectOnTeachingOrderPage(const Gtk::TreeModel::Path& path);
  void SelectOnLessonTextsPage(const Gtk::TreeModel::Path& path);
  // No lesson selected in either list.
  void UnselectAll();
  // The row selected on the Teaching Order page: the lesson whose letters
  // count as taught in the lesson text.
  std::optional<size_t> SelectedRow() const;

 private:
  Glib::RefPtr<Gtk::ListStore> teachingOrderListStore_;
  Gtk::TreeView* teachingOrderTreeView_;
  Gtk::TreeView* lessonTextsTreeView_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_LESSON_LISTS_H_
