// The Lesson Texts page: the lesson list (the teaching-order store in a view
// of its own), the lesson text editor and its filter entry.
#ifndef TAVLEN_UI_LESSON_TEXTS_PAGE_H_
#define TAVLEN_UI_LESSON_TEXTS_PAGE_H_

#include <gtkmm.h>

#include <string>

namespace tavlen {

class GtkBuilder;
class VernacularRenderer;
class WordAnalysis;

// A font that has U+2686, for the letter cell of sight-word lessons.
inline constexpr char kSightWordFont[] = "DejaVu Sans 14";

// Draws the letter column of a lesson list: "⚆⚆" of a sight-word lesson in
// kSightWordFont, every other letter in the renderer's vernacular font.
// REQUIRES: the renderer outlives the function (unset_cell_data_func).
void ShowLessonLetters(Gtk::TreeViewColumn* column, Gtk::CellRendererText* cell,
                       const VernacularRenderer& renderer);

class LessonTextsPage {
 public:
  // Takes the page's widgets from the loader (throws std::runtime_error
  // naming a missing id) and creates the editor's text tags "untaught",
  // "filter" and "newWord", in this order of priority.
  LessonTextsPage(const GtkBuilder& loader, WordAnalysis& analysis,
                  const VernacularRenderer& renderer);
  // The letter column stops using the renderer.
  ~LessonTextsPage();
  LessonTextsPage(const LessonTextsPage&) = delete;
  LessonTextsPage& operator=(const LessonTextsPage&) = delete;

  // The page's handlers. They do nothing yet: a change of the lesson
  // selection, of the editor's text or of the filter text leaves the record
  // and the editor as they are.
  void SelectionChanged() {}
  void TextChanged() {}
  void FilterChanged() {}

  // Selects lesson row `path` (and puts the cursor there) unless it is
  // selected already: the lesson list follows the Teaching Order page.
  void SelectLesson(const Gtk::TreeModel::Path& path);
  // The editor's text goes back to the record under the lesson selected so
  // far; with no lesson selected there is nothing to store.
  void StoreEditedText();
  // Empties the editor without running its handler.
  void ClearEditor();
  std::string EditorText() const;
  // The letter cells in the renderer's font, the letter column measured again.
  void ApplyFont();

 private:
  WordAnalysis& analysis_;
  const VernacularRenderer& renderer_;
  Gtk::TreeView* lessonTextsTreeView_;
  Gtk::TreeViewColumn* lessonTextsLetterColumn_;
  Gtk::CellRendererText* lessonTextsLetterCellRenderer_;
  Gtk::TextView* lessonTextsTextView_;
  Glib::RefPtr<Gtk::TextBuffer> lessonTextsTextBuffer_;
  Gtk::Entry* lessonTextsFilterTextEntry_;
  Glib::RefPtr<Gtk::TextTag> untaughtTag_;
  Glib::RefPtr<Gtk::TextTag> filterTag_;
  Glib::RefPtr<Gtk::TextTag> newWordTag_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_LESSON_TEXTS_PAGE_H_
