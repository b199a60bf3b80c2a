// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lesson_texts_page.h"

#include <algorithm>

#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "lessons/lesson_marking.h"
#include "ui/gtk_builder.h"
#include "ui/handler_block.h"
#include "ui/lesson_lists.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

namespace {

// Puts `tag` on `ranges` (sorted, code points of the buffer's text), walking
// one iterator forward instead of looking each offset up from the start.
void ApplyTag(Gtk::TextBuffer& buffer, const Glib::RefPtr<Gtk::TextTag>& tag,
              const std::vector<TextRange>& ranges) {
  Gtk::TextIter start = buffer.begin();
  int at = 0;
  for (const TextRange& range : ranges) {
    start.forward_chars(static_cast<int>(range.start) - at);
    Gtk::TextIter end = start;
    end.forward_chars(static_cast<int>(range.end - range.start));
    buffer.apply_tag(tag, start, end);
    at = static_cast<int>(range.start);
  }
}

}  // namespace

LessonTextsPage::LessonTextsPage(const GtkBuilder& loader, WordAnalysis& analysis,
                                 const VernacularRenderer& renderer, LessonLists& lessons)
    : analysis_(analysis),
      renderer_(renderer),
      lessons_(lessons),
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
  normalisationIdle_.disconnect();
  lessonTextsLetterColumn_->unset_cell_data_func(*lessonTextsLetterCellRenderer_);
}

void LessonTextsPage::SelectionChanged() {
  const Gtk::TreeModel::iterator selected = lessonTextsTreeView_->get_selection()->get_selected();
  if (selected) {
    // A replacement still pending goes first, so that the text stored for
    // the lesson left is the one the editor would have shown a moment later.
    if (normalisation_.pending()) {
      normalisationIdle_.disconnect();
      Renormalise();
    }
    const Gtk::TreeModel::Path path = lessonTextsTreeView_->get_model()->get_path(selected);
    // The editor's text goes under the lesson selected so far; the row's
    // lesson is the selected one from now on.
    const std::optional<LessonSelection> lesson =
        tavlen::SelectLesson(analysis_, static_cast<size_t>(path[0]), EditorText());
    if (lesson) {
      {
        // The text is marked once, below, with the new lesson and filter.
        HandlerBlock block(*lessonTextsFilterTextEntry_);
        lessonTextsFilterTextEntry_->set_text(lesson->filterText);
      }
      lessons_.SelectOnTeachingOrderPage(path);
      {
        // Loading a text is no edit: the project stays as it was.
        HandlerBlock block(*lessonTextsTextBuffer_.operator->());
        lessonTextsTextBuffer_->set_text(lesson->text);
      }
      MarkUntaught();
    }
  }
  // The focus goes to the editor only while it is on the screen: a lesson
  // selected on the Teaching Order page (or a list emptied on the Word
  // Discovery page) must not take the keyboard away from the page in use.
  if (lessonTextsTextView_->get_mapped()) lessonTextsTextView_->grab_focus();
  lessonTextsTextBuffer_->place_cursor(lessonTextsTextBuffer_->end());
}

void LessonTextsPage::TextChanged() {
  MarkUntaught();
  analysis_.LessonTextEdited();
}

void LessonTextsPage::FilterChanged() { MarkUntaught(); }

void LessonTextsPage::MarkUntaught() {
  const std::string text = EditorText();
  LessonMarking marking = MarkLessonText(analysis_, lessons_.SelectedRow(), text,
                                         lessonTextsFilterTextEntry_->get_text().raw());
  if (marking.kind == LessonMarking::Kind::kRenormalise) {
    // At most one replacement is pending; it takes the text as it is when
    // it runs, so typing on in the meantime is never undone.
    if (normalisation_.Request()) {
      normalisationIdle_ =
          Glib::signal_idle().connect(sigc::mem_fun(*this, &LessonTextsPage::Renormalise));
    }
    return;
  }
  // Drawn over whole letters: red when any part of a letter is untaught.
  WidenToWholeLetters(marking, text);
  ApplyMarking(marking);
}

void LessonTextsPage::ApplyMarking(const LessonMarking& marking) {
  Gtk::TextBuffer& buffer = *lessonTextsTextBuffer_.operator->();
  if (marking.kind == LessonMarking::Kind::kAllUntaught) {
    buffer.apply_tag(untaughtTag_, buffer.begin(), buffer.end());
    return;
  }
  buffer.remove_tag(untaughtTag_, buffer.begin(), buffer.end());
  buffer.remove_tag(filterTag_, buffer.begin(), buffer.end());
  buffer.remove_tag(newWordTag_, buffer.begin(), buffer.end());
  ApplyTag(buffer, untaughtTag_, marking.untaught);
  ApplyTag(buffer, filterTag_, marking.filter);
  ApplyTag(buffer, newWordTag_, marking.newWord);
}

bool LessonTextsPage::Renormalise() {
  Gtk::TextBuffer& buffer = *lessonTextsTextBuffer_.operator->();
  const std::string text = EditorText();
  const int cursor = buffer.get_insert()->get_iter().get_offset();
  const std::optional<DeferredNormalisation::Replacement> replacement =
      normalisation_.Run(text, static_cast<size_t>(cursor));
  if (!replacement) return false;

  // Only the part that changes is replaced, so that the rest of the text
  // keeps its place on the screen.
  const std::u32string before = unicode::DecodeUtf8(text).value_or(std::u32string());
  const std::u32string after = unicode::DecodeUtf8(replacement->text).value_or(std::u32string());
  size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
    ++prefix;
  }
  size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  {
    // One edit: the text is marked once it is whole again.
    HandlerBlock block(buffer);
    Gtk::TextIter from = buffer.get_iter_at_offset(static_cast<int>(prefix));
    Gtk::TextIter to = buffer.get_iter_at_offset(static_cast<int>(before.size() - suffix));
    from = buffer.erase(from, to);
    buffer.insert(from, unicode::EncodeUtf8(std::u32string_view(after).substr(
                            prefix, after.size() - prefix - suffix)));
  }
  buffer.place_cursor(buffer.get_iter_at_offset(static_cast<int>(replacement->cursor)));
  TextChanged();
  return false;
}

void LessonTextsPage::LessonsReordered() {
  if (normalisation_.pending()) {
    normalisationIdle_.disconnect();
    Renormalise();
  }
  SaveLessonText(analysis_, EditorText());
  ClearLessonSelection(analysis_);
  lessons_.UnselectAll();
  {
    HandlerBlock block(*lessonTextsFilterTextEntry_);
    lessonTextsFilterTextEntry_->set_text("");
  }
  ClearEditor();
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
