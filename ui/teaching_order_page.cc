// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/teaching_order_page.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstring>

#include "analysis/readability.h"
#include "analysis/sight_words.h"
#include "analysis/word_analysis.h"
#include "analysis/word_list.h"
#include "plan/plan_texts.h"
#include "ui/gtk_builder.h"
#include "ui/lesson_lists.h"
#include "ui/message_boxes.h"
#include "ui/vernacular_renderer.h"
#include "ui/whole_letter_markup.h"

namespace tavlen {
namespace {

using Page = TeachingOrderPage;

void SetRow(const Gtk::TreeModel::Row& row, const TeachingOrderRow& lesson) {
  row.set_value(Page::kLessonLetterColumn, Glib::ustring(lesson.letter));
  row.set_value(Page::kLessonCountColumn, Glib::ustring(lesson.count));
  row.set_value(Page::kLessonExamplesColumn, Glib::ustring(lesson.examples));
  row.set_value(Page::kLessonSightWordColumn, static_cast<int>(lesson.sightWordNumber));
}

std::string TextAt(const Gtk::TreeModel::const_iterator& row, int column) {
  Glib::ustring text;
  row->get_value(column, text);
  return text.raw();
}

int NumberAt(const Gtk::TreeModel::const_iterator& row) {
  int number = 0;
  row->get_value(Page::kLessonSightWordColumn, number);
  return number;
}

// Draws the example words of a row as markup through SafeMarkup, so that
// "&" or "<" in the user's words is shown as written instead of breaking the
// markup. A lesson of a long text has thousands of example words; laying
// them all out for every row made the page take seconds, so a row shows
// what fits its column. The bold of the lesson's letter goes over whole
// letters, so that a tone mark taught on its own stays on its vowel.
void ExamplesCell(Gtk::TreeViewColumn* column, Gtk::CellRendererText* renderer,
                  const TeachingOrderPage& page) {
  column->set_cell_data_func(
      *renderer, [renderer, &page](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
        SetWholeLetterMarkup(
            *renderer, SafeMarkup(page.RowExamples(TextAt(row, Page::kLessonExamplesColumn))));
      });
}

}  // namespace

TeachingOrderPage::TeachingOrderPage(const GtkBuilder& loader, WordAnalysis& analysis,
                                     const VernacularRenderer& renderer, LessonLists& lessons)
    : analysis_(analysis),
      renderer_(renderer),
      lessons_(lessons),
      statusbar_(loader.Require<Gtk::Statusbar>("statusbar")),
      teachingOrderListStore_(loader.Require<Gtk::ListStore>("teachingOrderListStore")),
      teachingOrderTreeView_(loader.Require<Gtk::TreeView>("teachingOrderTreeView")),
      teachingOrderLetterColumn_(loader.Require<Gtk::TreeViewColumn>("teachingOrderLetterColumn")),
      teachingOrderLetterCellRenderer_(
          loader.Require<Gtk::CellRendererText>("teachingOrderLetterCellRenderer")),
      teachingOrderExamplesColumn_(
          loader.Require<Gtk::TreeViewColumn>("teachingOrderExamplesColumn")),
      teachingOrderExamplesCellRenderer_(
          loader.Require<Gtk::CellRendererText>("teachingOrderExamplesCellRenderer")),
      removeSightWordsButton_(loader.Require<Gtk::Button>("removeSightWordsButton")),
      examplesTextView_(loader.Require<Gtk::TextView>("teachingOrderExamplesTextView")),
      teachingOrderReadableColumn_(
          loader.Require<Gtk::TreeViewColumn>("teachingOrderReadableColumn")),
      teachingOrderReadableCellRenderer_(
          loader.Require<Gtk::CellRendererText>("teachingOrderReadableCellRenderer")),
      teachingOrderFreqColumn_(loader.Require<Gtk::TreeViewColumn>("teachingOrderFreqColumn")),
      lessonTextsTreeView_(loader.Require<Gtk::TreeView>("lessonTextsTreeView")),
      readabilityChart_(renderer),
      sightWordsDialog_(loader),
      concordanceDialog_(loader, renderer) {
  // The example words are drawn as markup of store column 2, whatever the
  // UI definition says, by the cell function alone: an attribute mapping
  // would have the renderer parse the whole list first. What does not fit
  // is cut with an ellipsis at the view's edge, so every row is one line.
  teachingOrderExamplesColumn_->clear_attributes(*teachingOrderExamplesCellRenderer_);
  ExamplesCell(teachingOrderExamplesColumn_, teachingOrderExamplesCellRenderer_, *this);
  teachingOrderExamplesCellRenderer_->property_ellipsize() = Pango::ELLIPSIZE_END;
  ShowLessonLetters(teachingOrderLetterColumn_, teachingOrderLetterCellRenderer_, renderer_);
  examplesTextView_->get_style_context()->add_class("vernacular");
  examplesBoldTag_ = examplesTextView_->get_buffer()->create_tag();
  examplesBoldTag_->property_weight() = Pango::WEIGHT_BOLD;

  // "Readable": the share of the running words readable after the row's
  // lesson, from the chart's table (row i is lesson i).
  teachingOrderReadableColumn_->set_cell_data_func(
      *teachingOrderReadableCellRenderer_,
      [this](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
        const std::optional<ReadabilityTable>& table = readabilityChart_.table();
        const size_t index = static_cast<size_t>(teachingOrderListStore_->get_path(row)[0]);
        std::string text;
        // While a drag moves a row the store briefly holds one row more.
        if (table && index < table->lessons.size()) {
          GtkUiPort ui(renderer_);
          text = PercentText(table->lessons[index].readableRunningWords, table->runningWords, ui);
        }
        teachingOrderReadableCellRenderer_->property_text() = text;
      });
  loader.Require<Gtk::Box>("teachingOrderChartBox")->pack_start(readabilityChart_, true, true);
  readabilityChart_.show();
  // Rows of one height and columns of set widths: the view measures one
  // row instead of laying out every lesson's examples before it draws.
  for (Gtk::TreeViewColumn* column : {teachingOrderLetterColumn_, teachingOrderFreqColumn_,
                                      teachingOrderExamplesColumn_, teachingOrderReadableColumn_}) {
    column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  }
  // The examples take what the other columns leave.
  teachingOrderExamplesColumn_->set_fixed_width(1);
  teachingOrderExamplesColumn_->set_expand(true);
  teachingOrderTreeView_->set_fixed_height_mode(true);
  SizeColumns();
}

TeachingOrderPage::~TeachingOrderPage() {
  teachingOrderLetterColumn_->unset_cell_data_func(*teachingOrderLetterCellRenderer_);
  teachingOrderReadableColumn_->unset_cell_data_func(*teachingOrderReadableCellRenderer_);
  teachingOrderExamplesColumn_->unset_cell_data_func(*teachingOrderExamplesCellRenderer_);
  if (Gtk::Container* box = readabilityChart_.get_parent()) box->remove(readabilityChart_);
}

bool TeachingOrderPage::BringUpToDate(bool affixesExcluded, bool countEachWord) {
  if (!analysis_.teachingOrderChanged) return false;
  analysis_.CalculateTeachingOrder(affixesExcluded, countEachWord);
  Refill();
  if (!teachingOrderListStore_->children().empty()) {
    const Gtk::TreeModel::Path first("0");
    teachingOrderTreeView_->get_selection()->select(first);
    lessons_.SelectOnLessonTextsPage(first);
  }
  return true;
}

void TeachingOrderPage::Refill() {
  refillDue_ = false;
  ReplaceRows(analysis_.TeachingOrderListRows());
  ShowSelectedExamples();
  UpdateReadability();
  SizeColumns();
}

void TeachingOrderPage::RefillWhenShown() {
  // Nothing of the lessons shown before stays: no row, no examples, no chart.
  ReplaceRows({});
  refillDue_ = true;
  ShowSelectedExamples();
  readabilityChart_.SetTable(std::nullopt);
}

void TeachingOrderPage::FillIfDue() {
  if (refillDue_) Refill();
}

void TeachingOrderPage::ReplaceRows(const std::vector<TeachingOrderRow>& rows) {
  // The two lesson lists let go of the store while it is rewritten, instead
  // of answering each removed and added row; the pane shows only the lesson
  // selected at the end.
  refilling_ = true;
  teachingOrderTreeView_->unset_model();
  lessonTextsTreeView_->unset_model();
  teachingOrderListStore_->clear();
  for (const TeachingOrderRow& lesson : rows) SetRow(*teachingOrderListStore_->append(), lesson);
  teachingOrderTreeView_->set_model(teachingOrderListStore_);
  lessonTextsTreeView_->set_model(teachingOrderListStore_);
  refilling_ = false;
}

void TeachingOrderPage::RewriteRows() {
  const std::vector<TeachingOrderRow> rows = analysis_.TeachingOrderListRows();
  if (teachingOrderListStore_->children().size() != rows.size()) {
    Refill();
    return;
  }
  size_t i = 0;
  for (const auto& row : teachingOrderListStore_->children()) {
    // Unchanged cells are left alone, so the views redraw only what moved.
    if (TextAt(row, kLessonLetterColumn) != rows[i].letter ||
        TextAt(row, kLessonCountColumn) != rows[i].count ||
        TextAt(row, kLessonExamplesColumn) != rows[i].examples ||
        NumberAt(row) != rows[i].sightWordNumber) {
      SetRow(row, rows[i]);
    }
    ++i;
  }
  ShowSelectedExamples();
  UpdateReadability();
}

std::vector<TeachingOrderRow> TeachingOrderPage::Rows() const {
  std::vector<TeachingOrderRow> rows;
  for (const auto& row : teachingOrderListStore_->children()) {
    rows.push_back({TextAt(row, kLessonLetterColumn), TextAt(row, kLessonCountColumn),
                    TextAt(row, kLessonExamplesColumn), NumberAt(row)});
  }
  return rows;
}

void TeachingOrderPage::AddSightWords() {
  if (teachingOrderListStore_->children().empty()) return;
  const Gtk::TreeModel::iterator selected = teachingOrderTreeView_->get_selection()->get_selected();
  if (!selected) return;
  const size_t index = static_cast<size_t>(teachingOrderListStore_->get_path(selected)[0]);
  GtkUiPort ui(renderer_);
  std::optional<TeachingOrderRow> row =
      AskForSightWordLesson(analysis_, index, sightWordsDialog_, ui);
  if (!row) return;
  const Gtk::TreeModel::iterator inserted = teachingOrderListStore_->insert(selected);
  SetRow(*inserted, *row);
  UpdateReadability();
  SizeColumns();
  teachingOrderTreeView_->get_selection()->select(inserted);
}

void TeachingOrderPage::RemoveSightWords() {
  const Gtk::TreeModel::iterator selected = teachingOrderTreeView_->get_selection()->get_selected();
  if (!selected) return;
  const size_t index = static_cast<size_t>(teachingOrderListStore_->get_path(selected)[0]);
  // The record logs a letter row and leaves everything as it is.
  if (!analysis_.RemoveSightWordLesson(index, NumberAt(selected))) return;
  teachingOrderListStore_->erase(selected);
  RewriteRows();
}

void TeachingOrderPage::ActivateRow(const Gtk::TreeModel::Path& path) {
  if (path.empty()) return;
  const Gtk::TreeModel::iterator row = teachingOrderListStore_->get_iter(path);
  if (!row) return;
  auto* window = dynamic_cast<Gtk::Window*>(teachingOrderTreeView_->get_toplevel());
  GtkUiPort ui = window != nullptr ? GtkUiPort(renderer_, *window, *statusbar_, nullptr)
                                   : GtkUiPort(renderer_);
  const OpenLessonOutcome outcome = OpenLesson(analysis_, static_cast<size_t>(path[0]),
                                               sightWordsDialog_, concordanceDialog_, ui);
  switch (outcome.kind) {
    case OpenLessonOutcome::Kind::kSightWordsChanged:
      row->set_value(kLessonExamplesColumn, Glib::ustring(outcome.examples));
      ShowSelectedExamples();
      UpdateReadability();
      break;
    case OpenLessonOutcome::Kind::kLessonRemoved:
      teachingOrderListStore_->erase(row);
      RewriteRows();
      break;
    default:
      break;
  }
}

void TeachingOrderPage::DragBegin() {
  const Gtk::TreeModel::iterator selected = teachingOrderTreeView_->get_selection()->get_selected();
  letterDragged_ = selected ? TextAt(selected, kLessonLetterColumn) : std::string();
}

void TeachingOrderPage::DragEnd() {
  // The tree view has moved the row inside the store by now.
  analysis_.TeachingOrderModified(Rows());
  RewriteRows();
}

void TeachingOrderPage::SelectionChanged() {
  ShowSelectedExamples();
  const Gtk::TreeModel::iterator selected = teachingOrderTreeView_->get_selection()->get_selected();
  if (!selected) return;
  removeSightWordsButton_->set_sensitive(TextAt(selected, kLessonLetterColumn) == kSightWordLetter);
  lessons_.SelectOnLessonTextsPage(teachingOrderListStore_->get_path(selected));
}

void TeachingOrderPage::ShowSelectedExamples() {
  if (refilling_) return;
  const Gtk::TreeModel::iterator selected = teachingOrderTreeView_->get_selection()->get_selected();
  const std::string examples = selected ? TextAt(selected, kLessonExamplesColumn) : "";
  if (examples == examplesShown_) return;
  examplesShown_ = examples;
  auto buffer = examplesTextView_->get_buffer();
  buffer->set_text("");
  // A lesson of a long text has thousands of example words. A text buffer
  // is slow to build and to lay out with thousands of bold runs in one
  // paragraph, so the words go in as paragraphs of a hundred words each:
  // each is built in one pass, and the view lays out the paragraphs as they
  // scroll into sight.
  constexpr int kWordsPerParagraph = 100;
  size_t from = 0;
  int words = 0;
  size_t at = examples.find("  ");
  while (true) {
    if (at != std::string::npos && ++words < kWordsPerParagraph) {
      at = examples.find("  ", at + 2);
      continue;
    }
    const size_t to = at == std::string::npos ? examples.size() : at;
    if (from > 0) buffer->insert(buffer->end(), "\n");
    AppendExamples(examples.substr(from, to - from));
    if (at == std::string::npos) break;
    from = at + 2;
    words = 0;
    at = examples.find("  ", from);
  }
}

void TeachingOrderPage::AppendExamples(const std::string& examples) {
  auto buffer = examplesTextView_->get_buffer();
  // The markup made safe as the row draws it gives the text and where the
  // lesson's letter is bold, widened to whole letters as in the row.
  const std::string markup = SafeMarkup(examples);
  PangoAttrList* attributes = nullptr;
  char* text = nullptr;
  if (!pango_parse_markup(markup.c_str(), static_cast<int>(markup.size()), 0, &attributes, &text,
                          nullptr, nullptr)) {
    buffer->insert(buffer->end(), examples);
    return;
  }
  const int length = static_cast<int>(std::strlen(text));
  WidenToWholeLetters(attributes, std::string_view(text, static_cast<size_t>(length)));
  PangoAttrIterator* ranges = pango_attr_list_get_iterator(attributes);
  do {
    int start = 0;
    int end = 0;
    pango_attr_iterator_range(ranges, &start, &end);
    start = std::min(start, length);
    end = std::min(end, length);
    if (start >= end) continue;
    if (pango_attr_iterator_get(ranges, PANGO_ATTR_WEIGHT) != nullptr) {
      buffer->insert_with_tag(buffer->end(), text + start, text + end, examplesBoldTag_);
    } else {
      buffer->insert(buffer->end(), text + start, text + end);
    }
  } while (pango_attr_iterator_next(ranges));
  pango_attr_iterator_destroy(ranges);
  pango_attr_list_unref(attributes);
  g_free(text);
}

size_t TeachingOrderPage::ExamplesShownInRow() const {
  // No script's characters average less than about a third of the font's
  // size; the column is at least as wide as a wide screen's until the
  // window is shown.
  constexpr int kUnshownColumnWidth = 2000;
  constexpr double kNarrowestCharacter = 0.3;
  const int width = teachingOrderExamplesColumn_->get_width() > 1
                        ? teachingOrderExamplesColumn_->get_width()
                        : kUnshownColumnWidth;
  const double size = renderer_.vernFontDesc.get_size() / double(PANGO_SCALE);
  double pixels = 13.0;  // a 10-point font on a usual screen
  if (size > 0 && renderer_.vernFontDesc.get_size_is_absolute()) {
    pixels = size;
  } else if (size > 0) {
    double dpi =
        pango_cairo_context_get_resolution(teachingOrderTreeView_->get_pango_context()->gobj());
    if (dpi <= 0) dpi = 96.0;
    pixels = size * dpi / 72.0;
  }
  return static_cast<size_t>(width / (kNarrowestCharacter * std::max(pixels, 4.0))) + 1;
}

std::string TeachingOrderPage::RowExamples(const std::string& examples) const {
  // The guess counts code points, but a combining mark or a vowel sign takes
  // no room of its own: vowelled Arabic or a tone language written
  // decomposed holds far more code points than a row's width of letters. So
  // the words are laid out in the row's font, and twice as many taken until
  // they reach past the column's edge (or all are taken).
  size_t characters = ExamplesShownInRow();
  std::string prefix = ExamplesPrefix(examples, characters);
  const int width = teachingOrderExamplesColumn_->get_width();
  if (width <= 1) return prefix;  // not shown yet: the guess for a wide screen
  Glib::RefPtr<Pango::Layout> layout;
  while (prefix != examples) {
    if (!layout) {
      layout = teachingOrderTreeView_->create_pango_layout("");
      layout->set_font_description(renderer_.vernFontDesc);
    }
    layout->set_markup(SafeMarkup(prefix));
    int laidOut = 0;
    int height = 0;
    layout->get_pixel_size(laidOut, height);
    if (laidOut >= width) break;
    characters *= 2;
    prefix = ExamplesPrefix(examples, characters);
  }
  return prefix;
}

void TeachingOrderPage::SizeColumns() {
  if (refillDue_) return;
  GtkTreeModel* model = GTK_TREE_MODEL(teachingOrderListStore_->gobj());
  int separator = 0;
  gtk_widget_style_get(GTK_WIDGET(teachingOrderTreeView_->gobj()), "horizontal-separator",
                       &separator, nullptr);
  const std::array<Gtk::TreeViewColumn*, 3> columns{
      teachingOrderLetterColumn_, teachingOrderFreqColumn_, teachingOrderReadableColumn_};
  for (size_t i = 0; i < columns.size(); ++i) {
    GtkTreeViewColumn* column = columns[i]->gobj();
    int width = 0;
    if (columns[i] == teachingOrderReadableColumn_) {
      // No share is wider than the whole, whatever a reordering does to the
      // lessons' shares: the column is sized once for it.
      const GtkUiPort ui(renderer_);
      teachingOrderReadableCellRenderer_->property_text() = PercentText(1, 1, ui);
      int minimum = 0;
      teachingOrderReadableCellRenderer_->get_preferred_width(*teachingOrderTreeView_, minimum,
                                                              width);
      width += separator;
    } else {
      GtkTreeIter row;
      for (gboolean valid = gtk_tree_model_get_iter_first(model, &row); valid;
           valid = gtk_tree_model_iter_next(model, &row)) {
        gtk_tree_view_column_cell_set_cell_data(column, model, &row, FALSE, FALSE);
        int cellWidth = 0;
        gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, &cellWidth, nullptr);
        width = std::max(width, cellWidth + separator);
      }
    }
    if (Gtk::Widget* header = columns[i]->get_button()) {
      int minimum = 0;
      int natural = 0;
      header->get_preferred_width(minimum, natural);
      width = std::max(width, natural);
    }
    if (width != sizedWidths_[i]) {
      sizedWidths_[i] = width;
      columns[i]->set_fixed_width(width);
    }
  }
}

std::string TeachingOrderPage::ExamplesPaneText() const {
  return examplesTextView_->get_buffer()->get_text();
}

void TeachingOrderPage::UpdateReadability() {
  if (refillDue_) return;
  readabilityChart_.SetTable(ComputeReadability(analysis_));
  teachingOrderTreeView_->queue_draw();
}

void TeachingOrderPage::ApplyFont() {
  teachingOrderLetterCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  teachingOrderExamplesCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  if (Gtk::TreeViewColumn* column = teachingOrderTreeView_->get_column(0)) column->queue_resize();
  // The rows take the height of the new font: the view measures its one row
  // height again.
  teachingOrderTreeView_->set_fixed_height_mode(false);
  teachingOrderTreeView_->set_fixed_height_mode(true);
  SizeColumns();
}

}  // namespace tavlen
