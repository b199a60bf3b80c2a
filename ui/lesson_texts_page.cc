#include "ui/lesson_texts_page.h"

#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"
#include "ui/gtk_builder.h"
#include "ui/handler_block.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

void ShowLessonLetters(Gtk::TreeViewColumn* column, Gtk::CellRendererText* cell,
                       const VernacularRenderer& renderer) {
  const Pango::FontDescription sightWordFont(kSightWordFont);
  column->set_cell_data_func(*cell, [cell, sightWordFont, &renderer](
                                        Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
    Glib::ustring letter;
    row->get_value(0, letter);
    cell->property_font_desc() =
        letter.raw() == kSightWordLetter ? sightWordFont : renderer.vernFontDesc;
  });
}

LessonTextsPage::LessonTextsPage(const GtkBuilder& loader, WordAnalysis& analysis,
                                 const VernacularRenderer& renderer)
    : analysis_(analysis),
      renderer_(renderer),
      lessonTextsTreeView_(loader.Require<Gtk::TreeView>("lessonTextsTreeView")),
      lessonTextsLetterColumn_(loader.Require<Gtk::TreeViewColumn>("lessonTextsLetterColumn")),
      lessonTextsLetterCellRenderer_(
          loader.Require<Gtk::CellRendererText>("lessonTextsLetterCellRenderer")),
      lessonTextsTextView_(loader.Require<Gtk::TextView>("lessonTextsTextView")),
      lessonTextsTextBuffer_(loader.Require<Gtk::TextBuffer>("lessonTextsTextBuffer")),
      lessonTextsFilterTextEntry_(loader.Require<Gtk::Entry>("lessonTextsFilterTextEntry")) {
  lessonTextsTextView_->get_style_context()->add_class("vernacular");
  lessonTextsFilterTextEntry_->get_style_context()->add_class("vernacular");
  ShowLessonLetters(lessonTextsLetterColumn_, lessonTextsLetterCellRenderer_, renderer_);
  untaughtTag_ = lessonTextsTextBuffer_->create_tag("untaught");
  untaughtTag_->property_foreground() = "red";
  filterTag_ = lessonTextsTextBuffer_->create_tag("filter");
  filterTag_->property_weight() = Pango::WEIGHT_BOLD;
  newWordTag_ = lessonTextsTextBuffer_->create_tag("newWord");
  newWordTag_->property_background() = "lightyellow";
}

LessonTextsPage::~LessonTextsPage() {
  lessonTextsLetterColumn_->unset_cell_data_func(*lessonTextsLetterCellRenderer_);
}

void LessonTextsPage::SelectLesson(const Gtk::TreeModel::Path& path) {
  auto selection = lessonTextsTreeView_->get_selection();
  // Selecting a row that is already selected signals nothing, which ends the
  // exchange between the two views.
  if (selection->is_selected(path)) return;
  selection->select(path);
  lessonTextsTreeView_->set_cursor(path);
}

void LessonTextsPage::StoreEditedText() {
  if (!analysis_.selectedGrapheme) return;
  analysis_.lessonTexts.set(*analysis_.selectedGrapheme, lessonTextsTextBuffer_->get_text());
}

void LessonTextsPage::ClearEditor() {
  HandlerBlock block(*lessonTextsTextBuffer_.operator->());
  lessonTextsTextBuffer_->set_text("");
}

std::string LessonTextsPage::EditorText() const { return lessonTextsTextBuffer_->get_text(); }

void LessonTextsPage::ApplyFont() {
  lessonTextsLetterCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  if (Gtk::TreeViewColumn* column = lessonTextsTreeView_->get_column(0)) column->queue_resize();
}

}  // namespace tavlen
