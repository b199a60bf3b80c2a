// SPDX-License-Identifier: GPL-3.0-or-later
// The Teaching Order page: the lessons with their example words, calculated
// on leaving the Word Discovery page, the sight-word buttons, reordering by
// drag and drop and the phrases of a lesson on a double-click.
#ifndef TAVLEN_UI_TEACHING_ORDER_PAGE_H_
#define TAVLEN_UI_TEACHING_ORDER_PAGE_H_

#include <gtkmm.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/teaching_order.h"
#include "ui/concordance_dialog.h"
#include "ui/readability_chart_area.h"
#include "ui/sight_words_dialog.h"

namespace tavlen {

class GtkBuilder;
class LessonLists;
class VernacularRenderer;
class WordAnalysis;

class TeachingOrderPage {
 public:
  // Store columns of teachingOrderListStore.
  static constexpr int kLessonLetterColumn = 0;
  static constexpr int kLessonCountColumn = 1;
  static constexpr int kLessonExamplesColumn = 2;
  static constexpr int kLessonSightWordColumn = 3;

  // Takes the page's widgets and dialogs from the loader (throws
  // std::runtime_error naming a missing id). The lesson list of the Lesson
  // Texts page shows the same store and follows this page's selection
  // through `lessons`.
  TeachingOrderPage(const GtkBuilder& loader, WordAnalysis& analysis,
                    const VernacularRenderer& renderer, LessonLists& lessons);
  // The columns' cell functions, which use the renderer and this page, are
  // removed.
  ~TeachingOrderPage();
  TeachingOrderPage(const TeachingOrderPage&) = delete;
  TeachingOrderPage& operator=(const TeachingOrderPage&) = delete;

  // Leaving the Word Discovery page: when the record's teaching order is out
  // of date, calculates it with the two options, refills the list and
  // selects the first lesson on both pages. True when it calculated.
  bool BringUpToDate(bool affixesExcluded, bool countEachWord);
  // Clears the list and fills it with one row per lesson of the record.
  void Refill();
  // Empties the list now and leaves the filling to FillIfDue: a project
  // opened while neither page with the lesson list is shown need not wait
  // for its lessons.
  void RefillWhenShown();
  // Fills the list if RefillWhenShown left it empty; called when the
  // Teaching Order or the Lesson Texts page is shown.
  void FillIfDue();
  // The rows of the list, in order.
  std::vector<TeachingOrderRow> Rows() const;

  // The page's buttons and the list's signals.
  void AddSightWords();
  void RemoveSightWords();
  void ActivateRow(const Gtk::TreeModel::Path& path);
  void DragBegin();
  void DragEnd();
  void SelectionChanged();
  // The display letter of the lesson being dragged.
  const std::string& letterDragged() const { return letterDragged_; }

  // The letter and example cells in the renderer's font, the letter column
  // measured again.
  void ApplyFont();

  // A first guess at how many characters of its example words a lesson's
  // row shows: more than the examples column has room for at its present
  // width when no character is narrower than a third of the font's size
  // (laying out more would only slow the drawing down). The whole list of
  // the selected lesson is in the pane below the list.
  size_t ExamplesShownInRow() const;
  // The part of a lesson's example words (markup) that its row draws: whole
  // words, from the first, that reach past the examples column's edge as
  // laid out in the row's font, then "  …"; all of them when they do not.
  // Before the page is shown, the words that ExamplesShownInRow allows.
  std::string RowExamples(const std::string& examples) const;
  // The text of that pane: the example words in paragraphs of a hundred.
  std::string ExamplesPaneText() const;
  // Works out again how much of the texts can be read after each lesson and
  // redraws the "Readable" column and the chart; every change of the lessons
  // calls it, and so does a switch of the interface language (left to the
  // filling while it is due).
  void UpdateReadability();
  // The letter and count columns as wide as their widest cell, the
  // "Readable" column as wide as the whole ("100.0%"), each at least as wide
  // as its header; a width the user dragged stays until that width changes.
  // Called when lessons are added, and after a change of font or of the
  // interface language; left to the filling while it is due.
  void SizeColumns();
  const ReadabilityChartArea& readabilityChart() const { return readabilityChart_; }

 private:
  // Puts `rows` into the store in place of its rows.
  void ReplaceRows(const std::vector<TeachingOrderRow>& rows);
  // After a drag and drop or a removal the store holds the record's lessons
  // in their new places: the rows are rewritten in place, so that the views
  // keep their scroll position instead of jumping to the top.
  void RewriteRows();
  // The pane below the list shows all example words of the selected lesson,
  // wrapped, with the lesson's letter in bold; empty without a selection.
  void ShowSelectedExamples();
  // Appends `examples` (a part of a row's example words) to that pane.
  void AppendExamples(const std::string& examples);

  WordAnalysis& analysis_;
  const VernacularRenderer& renderer_;
  LessonLists& lessons_;
  // The window's status bar, where long work says what it does.
  Gtk::Statusbar* statusbar_;
  Glib::RefPtr<Gtk::ListStore> teachingOrderListStore_;
  Gtk::TreeView* teachingOrderTreeView_;
  Gtk::TreeViewColumn* teachingOrderLetterColumn_;
  Gtk::CellRendererText* teachingOrderLetterCellRenderer_;
  Gtk::TreeViewColumn* teachingOrderExamplesColumn_;
  Gtk::CellRendererText* teachingOrderExamplesCellRenderer_;
  Gtk::Button* removeSightWordsButton_;
  Gtk::TextView* examplesTextView_;
  Glib::RefPtr<Gtk::TextTag> examplesBoldTag_;
  // The example words the pane shows.
  std::string examplesShown_;
  // True while Refill rewrites the store.
  bool refilling_ = false;
  // True while the list waits for FillIfDue.
  bool refillDue_ = false;
  Gtk::TreeViewColumn* teachingOrderReadableColumn_;
  Gtk::CellRendererText* teachingOrderReadableCellRenderer_;
  Gtk::TreeViewColumn* teachingOrderFreqColumn_;
  Gtk::TreeView* lessonTextsTreeView_;
  // The widths SizeColumns last gave the letter, count and "Readable"
  // columns.
  std::array<int, 3> sizedWidths_{};
  ReadabilityChartArea readabilityChart_;
  SightWordsDialog sightWordsDialog_;
  ConcordanceDialog concordanceDialog_;
  std::string letterDragged_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_TEACHING_ORDER_PAGE_H_
