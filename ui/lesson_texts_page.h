// SPDX-License-Identifier: GPL-3.0-or-later
// The Lesson Texts page: the lesson list (the teaching-order store in a view
// of its own), the lesson text editor and its filter entry. After every
// change of the text, of the filter or of the selected lesson the whole text
// is marked again: letters not yet taught red, words no earlier lesson's text
// uses on light yellow, the filter text bold; only the runs whose marks
// change are touched, so that a key in a long text lays out one line again.
// Under the editor, the figures of the text, counted in the same pass;
// beside it, in a pane of its own, the words and phrases the learner can
// read at the lesson, which a double-click puts into the text.
#ifndef TAVLEN_UI_LESSON_TEXTS_PAGE_H_
#define TAVLEN_UI_LESSON_TEXTS_PAGE_H_

#include <gtkmm.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lessons/lesson_figures.h"
#include "lessons/lesson_texts.h"
#include "lessons/readable_words.h"

namespace tavlen {

class GtkBuilder;
class LessonLists;
struct LessonMarking;
class PhraseSearch;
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

  // The figures under the editor as last shown (none: no lesson is marked).
  const std::optional<LessonTextFigures>& figures() const { return figures_; }
  // Selects the first place of the untaught word `index` of the figures in
  // the editor (a click on the word under the editor); false when there is
  // no such word.
  bool SelectUntaughtWord(size_t index);

  // The panel beside the editor. The search entry changed: the words that
  // hold its text are shown.
  void SearchReadableWords();
  // A double-click or Enter on row `path` of the word list or of the phrase
  // list: the word or phrase goes into the text at the cursor.
  void InsertReadableWord(const Gtk::TreeModel::Path& path);
  void InsertReadablePhrase(const Gtk::TreeModel::Path& path);
  // Puts `text` into the editor at the cursor, with a space before and after
  // it where a letter would otherwise touch it, and leaves the cursor after
  // it; the editor's handler marks the text as after typing.
  void InsertAtCursor(const std::string& text);
  // The words readable at the selected lesson, as listed now (the search
  // applied), and whether the phrase search of the lesson has finished.
  const std::vector<ReadableWord>& shownReadableWords() const { return shownWords_; }
  bool phrasesDone() const;

  // "Check All Lessons…": the editor's text is stored, the table of every
  // lesson is shown; a double-click on a row opens that lesson here.
  void CheckAllLessons(Gtk::Window& parent);
  // Selects lesson row `row` in the list of this page (and of the Teaching
  // Order page), which loads its text into the editor.
  void OpenLesson(size_t row);

 private:
  // Puts the tags of one marking pass on the buffer.
  void ApplyMarking(const LessonMarking& marking);
  // The idle callback of the deferred normalisation.
  bool Renormalise();
  // The figures under the editor (none: the label is emptied).
  void ShowFigures(std::optional<LessonTextFigures> figures);
  // The panel's lists for the lesson selected now.
  void FillReadablePanel();
  // The word list from readableWords_ with the search applied, filled while
  // the view is detached from its store.
  void ShowReadableWords();
  // Idle work of the phrase list: a slice of the search, or (once it is
  // done) the next rows of the list.
  bool AdvancePhrases();
  void StopPhrases();
  // The drag source of the word list: the word of the row dragged.
  void ReadableWordDragData(const Glib::RefPtr<Gdk::DragContext>& context, Gtk::SelectionData& data,
                            guint info, guint time);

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

  Gtk::Label* figuresLabel_;
  std::optional<LessonTextFigures> figures_;
  std::string figuresMarkup_;

  Gtk::Paned* writerPaned_;
  Gtk::SearchEntry* readableWordsSearchEntry_;
  Gtk::TreeView* readableWordsTreeView_;
  Gtk::CellRendererText* readableWordsWordCellRenderer_;
  Glib::RefPtr<Gtk::ListStore> readableWordsListStore_;
  Gtk::TreeView* readablePhrasesTreeView_;
  Glib::RefPtr<Gtk::ListStore> readablePhrasesListStore_;
  Gtk::CellRendererText* readablePhrasesCellRenderer_;
  Gtk::Notebook* readableNotebook_;
  Gtk::Label* readablePhrasesStateLabel_;
  // The lesson the panel shows (none: the panel is empty), all its readable
  // words and those the search lets through.
  std::optional<size_t> panelRow_;
  std::vector<ReadableWord> readableWords_;
  std::vector<ReadableWord> shownWords_;
  // The phrase search of the lesson while it runs, its phrases once found
  // and how many of them the list shows so far.
  std::unique_ptr<PhraseSearch> phraseSearch_;
  std::vector<std::string> phrases_;
  size_t phrasesShown_ = 0;
  // True once the search of the lesson shown has started.
  bool phrasesSearched_ = false;
  sigc::connection phrasesIdle_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_LESSON_TEXTS_PAGE_H_
