// SPDX-License-Identifier: GPL-3.0-or-later
// The Lesson Texts page: the lesson list (the teaching-order store in a view
// of its own), the lesson text editor and its filter entry. After every
// change of the text, of the filter or of the selected lesson the whole text
// is marked again: letters not yet taught red, words no earlier lesson's text
// uses on light yellow, the filter text bold.
#ifndef TAVLEN_UI_LESSON_TEXTS_PAGE_H_
#define TAVLEN_UI_LESSON_TEXTS_PAGE_H_

#include <gtkmm.h>

#include <string>

#include "lessons/lesson_texts.h"

namespace tavlen {

class GtkBuilder;
class LessonLists;
struct LessonMarking;
class VernacularRenderer;
class WordAnalysis;

class LessonTextsPage {
 public:
  // Takes the page's widgets from the loader (throws std::runtime_error
  // naming a missing id) and creates the editor's text tags "untaught",
  // "filter" and "newWord", in this order of priority. The lesson list and
  // that of the Teaching Order page follow each other through `lessons`; the
  // lesson whose letters count as taught is the one selected there.
  LessonTextsPage(const GtkBuilder& loader, WordAnalysis& analysis,
                  const VernacularRenderer& renderer, LessonLists& lessons);
  // The letter column stops using the renderer; a pending normalisation is
  // dropped.
  ~LessonTextsPage();
  LessonTextsPage(const LessonTextsPage&) = delete;
  LessonTextsPage& operator=(const LessonTextsPage&) = delete;

  // The page's handlers.
  // A lesson was selected in the list (or the selection became empty): the
  // editor's text goes back under the lesson selected so far, the new
  // lesson's text and filter are loaded and marked, and the editor takes the
  // focus with the cursor at the end.
  void SelectionChanged();
  // The user changed the editor's text: marked again, the project changed.
  void TextChanged();
  // The filter text changed: marked again.
  void FilterChanged();

  // The marking pass over the whole editor: the tags follow the core's
  // marking for the lesson selected on the Teaching Order page. A text with
  // composed letters is first replaced by its decomposed form, from an idle
  // callback, and marked then.
  void MarkUntaught();

  // The lessons were reordered: no lesson is selected until the user
  // selects one. The editor's text is stored under the lesson it was
  // written for, and the editor and the highlight entry, which belonged to
  // that lesson, are emptied.
  void LessonsReordered();

  // Empties the editor without running its handler.
  void ClearEditor();
  std::string EditorText() const;
  // The letter cells in the renderer's font, the letter column measured again.
  void ApplyFont();

 private:
  // Puts the tags of one marking pass on the buffer.
  void ApplyMarking(const LessonMarking& marking);
  // The idle callback of the deferred normalisation.
  bool Renormalise();

  WordAnalysis& analysis_;
  const VernacularRenderer& renderer_;
  LessonLists& lessons_;
  Gtk::TreeView* lessonTextsTreeView_;
  Gtk::TreeViewColumn* lessonTextsLetterColumn_;
  Gtk::CellRendererText* lessonTextsLetterCellRenderer_;
  Gtk::TextView* lessonTextsTextView_;
  Glib::RefPtr<Gtk::TextBuffer> lessonTextsTextBuffer_;
  Gtk::Entry* lessonTextsFilterTextEntry_;
  Glib::RefPtr<Gtk::TextTag> untaughtTag_;
  Glib::RefPtr<Gtk::TextTag> filterTag_;
  Glib::RefPtr<Gtk::TextTag> newWordTag_;
  DeferredNormalisation normalisation_;
  sigc::connection normalisationIdle_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_LESSON_TEXTS_PAGE_H_
