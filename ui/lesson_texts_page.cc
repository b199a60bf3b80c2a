// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lesson_texts_page.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "analysis/phrase_search.h"
#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "lessons/lesson_marking.h"
#include "ui/gtk_builder.h"
#include "ui/handler_block.h"
#include "ui/lesson_check_dialog.h"
#include "ui/lesson_lists.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"
#include "ui/whole_letter_markup.h"

namespace tavlen {

namespace {

// The maximal runs that `tag` covers in `buffer`, in code points, read from
// the buffer's own toggles.
std::vector<TextRange> TagRuns(Gtk::TextBuffer& buffer, const Glib::RefPtr<Gtk::TextTag>& tag) {
  std::vector<TextRange> runs;
  Gtk::TextIter at = buffer.begin();
  if (!at.has_tag(tag) && !at.forward_to_tag_toggle(tag)) return runs;
  while (!at.is_end()) {
    const size_t start = static_cast<size_t>(at.get_offset());
    at.forward_to_tag_toggle(tag);
    const size_t end = static_cast<size_t>(at.get_offset());
    if (end > start) runs.push_back({start, end});
    if (!at.forward_to_tag_toggle(tag)) break;
  }
  return runs;
}

// Puts `tag` on (`on`) or takes it off `ranges` (sorted, code points of the
// buffer's text), walking one iterator forward instead of looking each
// offset up from the start.
void ChangeTag(Gtk::TextBuffer& buffer, const Glib::RefPtr<Gtk::TextTag>& tag,
               const std::vector<TextRange>& ranges, bool on) {
  if (ranges.empty()) return;
  Gtk::TextIter start = buffer.get_iter_at_offset(static_cast<int>(ranges.front().start));
  size_t at = ranges.front().start;
  for (const TextRange& range : ranges) {
    start.forward_chars(static_cast<int>(range.start - at));
    Gtk::TextIter end = start;
    end.forward_chars(static_cast<int>(range.end - range.start));
    if (on) {
      buffer.apply_tag(tag, start, end);
    } else {
      buffer.remove_tag(tag, start, end);
    }
    at = range.start;
  }
}

// Brings `tag` to cover exactly the maximal runs `wanted`, changing only the
// runs that differ from what it covers now: the toolkit lays out again only
// the lines whose looks change.
void SetTagRuns(Gtk::TextBuffer& buffer, const Glib::RefPtr<Gtk::TextTag>& tag,
                const std::vector<TextRange>& wanted) {
  const TagChanges changes = TagChangesBetween(TagRuns(buffer, tag), wanted);
  ChangeTag(buffer, tag, changes.remove, false);
  ChangeTag(buffer, tag, changes.add, true);
}

// The untaught words listed under the editor; the rest are counted.
constexpr size_t kListedUntaughtWords = 40;
// The rows of phrases added to the list in one idle call, and the time one
// idle call may search for more.
constexpr size_t kPhraseRowsPerIdle = 2000;
constexpr auto kPhraseSearchSlice = std::chrono::milliseconds(8);

// The drag target of a readable word: plain text, which the editor takes.
const char kTextTarget[] = "UTF8_STRING";

std::string Count(size_t n) { return std::to_string(n); }

std::string Escape(const std::string& text) { return Glib::Markup::escape_text(text).raw(); }

// `text` in the vernacular font, escaped for markup.
std::string Vernacular(const std::string& text, const std::string& fontName) {
  // Isolated (U+2068 ... U+2069), so that a right-to-left word does not
  // carry the figures around it along.
  return "\u2068<span font_desc=\"" + Glib::Markup::escape_text(fontName).raw() + "\">" +
         Glib::Markup::escape_text(text).raw() + "</span>\u2069";
}

// The readable share as a percentage with one decimal.
std::string Percent(size_t part, size_t whole) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f",
                whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

// Whether a word put into the text right after `cp` needs a space before it:
// not after white space or an opening bracket, quote or dash.
bool SpaceAfter(char32_t cp) {
  if (unicode::IsWhiteSpace(cp)) return false;
  const std::string_view category = unicode::GeneralCategory(cp);
  return category != "Ps" && category != "Pi" && category != "Pd";
}

// Whether a word put into the text right before `cp` needs a space after it:
// not before white space or a closing bracket, quote, dash or mark such as
// "." or ",".
bool SpaceBefore(char32_t cp) {
  if (unicode::IsWhiteSpace(cp)) return false;
  const std::string_view category = unicode::GeneralCategory(cp);
  return category != "Pe" && category != "Pf" && category != "Po" && category != "Pd";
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
      lessonTextsFilterTextEntry_(loader.Require<Gtk::Entry>("lessonTextsFilterTextEntry")),
      figuresLabel_(loader.Require<Gtk::Label>("lessonTextsFiguresLabel")),
      writerPaned_(loader.Require<Gtk::Paned>("lessonTextsWriterPaned")),
      readableWordsSearchEntry_(loader.Require<Gtk::SearchEntry>("readableWordsSearchEntry")),
      readableWordsTreeView_(loader.Require<Gtk::TreeView>("readableWordsTreeView")),
      readableWordsWordCellRenderer_(
          loader.Require<Gtk::CellRendererText>("readableWordsWordCellRenderer")),
      readableWordsListStore_(loader.Require<Gtk::ListStore>("readableWordsListStore")),
      readablePhrasesTreeView_(loader.Require<Gtk::TreeView>("readablePhrasesTreeView")),
      readablePhrasesListStore_(loader.Require<Gtk::ListStore>("readablePhrasesListStore")),
      readablePhrasesCellRenderer_(
          loader.Require<Gtk::CellRendererText>("readablePhrasesCellRenderer")),
      readableNotebook_(loader.Require<Gtk::Notebook>("readableNotebook")),
      readablePhrasesStateLabel_(loader.Require<Gtk::Label>("readablePhrasesStateLabel")) {
  // The editor and the panel of readable words share the right-hand pane of
  // the page, in a pane of their own that the user can resize.
  Gtk::Box* editorBox = loader.Require<Gtk::Box>("lessonTextsEditorBox");
  Gtk::Paned* pagePaned = loader.Require<Gtk::Paned>("lessonTextsPaned");
  // The UI definition holds the panel alone in the paned (in its first
  // place): the editor goes first, the panel, which keeps its width when
  // the window grows, second.
  editorBox->reference();
  readableNotebook_->reference();
  pagePaned->remove(*editorBox);
  writerPaned_->remove(*readableNotebook_);
  writerPaned_->pack1(*editorBox, true, false);
  writerPaned_->pack2(*readableNotebook_, false, false);
  readableNotebook_->unreference();
  editorBox->unreference();
  pagePaned->pack2(*writerPaned_, true, false);
  readableWordsSearchEntry_->get_style_context()->add_class("vernacular");
  // The bold of the lesson's letter goes over whole letters, so that a tone
  // mark taught on its own stays on its vowel.
  auto* wordColumn = loader.Require<Gtk::TreeViewColumn>("readableWordsWordColumn");
  wordColumn->clear_attributes(*readableWordsWordCellRenderer_);
  // The renderer, not the page: the view may draw while the window is
  // taken down after the page.
  Gtk::CellRendererText* wordRenderer = readableWordsWordCellRenderer_;
  wordColumn->set_cell_data_func(
      *wordRenderer, [wordRenderer](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
        Glib::ustring markup;
        row->get_value(0, markup);
        SetWholeLetterMarkup(*wordRenderer, markup.raw());
      });
  figuresLabel_->signal_activate_link().connect(
      [this](const Glib::ustring& uri) {
        // "untaught:<index>", the links ShowFigures writes.
        const std::string link = uri.raw();
        const std::string prefix = "untaught:";
        if (link.rfind(prefix, 0) != 0) return false;
        size_t index = 0;
        for (size_t i = prefix.size(); i < link.size(); ++i) {
          if (link[i] < '0' || link[i] > '9' || index > kListedUntaughtWords) return true;
          index = index * 10 + static_cast<size_t>(link[i] - '0');
        }
        SelectUntaughtWord(index);
        return true;
      },
      false);
  // A word dragged from the list goes into the editor as text.
  readableWordsTreeView_->enable_model_drag_source({Gtk::TargetEntry(kTextTarget)},
                                                   Gdk::BUTTON1_MASK, Gdk::ACTION_COPY);
  readablePhrasesCellRenderer_->property_ellipsize() = Pango::ELLIPSIZE_END;
  // After the list's own handler, which would hand over the row of its model
  // rather than text.
  readableWordsTreeView_->signal_drag_data_get().connect(
      sigc::mem_fun(*this, &LessonTextsPage::ReadableWordDragData), true);
  // The phrases are searched for only while their tab is shown.
  readableNotebook_->signal_switch_page().connect(
      [this](Gtk::Widget*, guint page) {
        if (page != 1 || phrasesSearched_) return;
        try {
          FillReadablePanel();
        } catch (const std::exception& e) {
          LogError(std::string("phrases of the lesson: ") + e.what());
        }
      },
      true);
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
  phrasesIdle_.disconnect();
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
  FillReadablePanel();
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
  LessonTextFigures figures;
  LessonMarking marking =
      MarkLessonText(analysis_, lessons_.SelectedRow(), text,
                     lessonTextsFilterTextEntry_->get_text().raw(), nullptr, &figures);
  if (marking.kind == LessonMarking::Kind::kRenormalise) {
    // At most one replacement is pending; it takes the text as it is when
    // it runs, so typing on in the meantime is never undone.
    if (normalisation_.Request()) {
      normalisationIdle_ =
          Glib::signal_idle().connect(sigc::mem_fun(*this, &LessonTextsPage::Renormalise));
    }
    // The figures follow with the marking of the replacement.
    return;
  }
  // Drawn over whole letters: red when any part of a letter is untaught.
  WidenToWholeLetters(marking, text);
  ApplyMarking(marking);
  if (marking.kind == LessonMarking::Kind::kMarked) {
    ShowFigures(std::move(figures));
  } else {
    ShowFigures(std::nullopt);
  }
}

void LessonTextsPage::ShowFigures(std::optional<LessonTextFigures> figures) {
  figures_ = std::move(figures);
  std::string markup;
  const std::optional<size_t> row = lessons_.SelectedRow();
  if (figures_ && row && analysis_.HasTeachingOrder() &&
      *row < analysis_.teaching->teachingOrder.size()) {
    const LessonTextFigures& f = *figures_;
    const std::string& font = renderer_.fontName;
    markup = FillPlaceholders(
        Translate("<b>{}</b> running words, <b>{}</b> distinct, "
                  "<b>{} %</b> readable, <b>{}</b> new words"),
        {Count(f.runningWords), Count(f.distinctWords),
         Percent(f.readableRunningWords, f.runningWords), Count(f.newWords.size())});
    markup += "\n";
    const Lesson& lesson = analysis_.teaching->teachingOrder[*row];
    if (const std::string* grapheme = std::get_if<std::string>(&lesson)) {
      markup += FillPlaceholders(
          Translate("New letter {}: <b>{}</b> times, in <b>{}</b> words"),
          {Vernacular(DisplayLetter(*grapheme), font), Count(f.practice), Count(f.practiceWords)});
    } else {
      markup += FillPlaceholders(Translate("Sight words: <b>{}</b> times, <b>{}</b> of them used"),
                                 {Count(f.practice), Count(f.practiceWords)});
    }
    markup += "   ";
    markup += FillPlaceholders(Translate("Sentences: <b>{}</b>, the longest <b>{}</b> words"),
                               {Count(f.sentences), Count(f.longestSentence)});
    if (!f.untaughtWords.empty()) {
      markup += "\n" + Escape(Translate("Untaught words:"));
      const size_t listed = std::min(f.untaughtWords.size(), kListedUntaughtWords);
      for (size_t i = 0; i < listed; ++i) {
        markup += " <a href=\"untaught:" + Count(i) + "\">" +
                  Vernacular(f.untaughtWords[i].word, font) + "</a>";
      }
      if (listed < f.untaughtWords.size()) {
        markup += " " + Escape(FillPlaceholders(Translate("and {} more"),
                                                {Count(f.untaughtWords.size() - listed)}));
      }
    }
  }
  // The label is laid out again only when its text changes.
  if (markup == figuresMarkup_) return;
  figuresMarkup_ = markup;
  figuresLabel_->set_markup(markup);
}

bool LessonTextsPage::SelectUntaughtWord(size_t index) {
  if (!figures_ || index >= figures_->untaughtWords.size()) return false;
  const TextRange place = figures_->untaughtWords[index].first;
  Gtk::TextBuffer& buffer = *lessonTextsTextBuffer_.operator->();
  const int length = buffer.get_char_count();
  if (static_cast<int>(place.end) > length) return false;
  buffer.select_range(buffer.get_iter_at_offset(static_cast<int>(place.start)),
                      buffer.get_iter_at_offset(static_cast<int>(place.end)));
  lessonTextsTextView_->scroll_to(buffer.get_insert(), 0.1);
  lessonTextsTextView_->grab_focus();
  return true;
}

void LessonTextsPage::ApplyMarking(const LessonMarking& marking) {
  Gtk::TextBuffer& buffer = *lessonTextsTextBuffer_.operator->();
  if (marking.kind == LessonMarking::Kind::kAllUntaught) {
    const size_t length = static_cast<size_t>(buffer.get_char_count());
    SetTagRuns(buffer, untaughtTag_,
               length == 0 ? std::vector<TextRange>{} : std::vector<TextRange>{{0, length}});
    return;
  }
  SetTagRuns(buffer, untaughtTag_, MaximalRanges(marking.untaught));
  SetTagRuns(buffer, filterTag_, MaximalRanges(marking.filter));
  SetTagRuns(buffer, newWordTag_, MaximalRanges(marking.newWord));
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
  readableWordsWordCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  readablePhrasesCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  // The rows of fixed height are measured again in the new font.
  readableWordsTreeView_->columns_autosize();
  readablePhrasesTreeView_->columns_autosize();
  ShowReadableWords();
  if (Gtk::TreeViewColumn* column = lessonTextsTreeView_->get_column(0)) column->queue_resize();
}

void LessonTextsPage::FillReadablePanel() {
  StopPhrases();
  const std::optional<size_t> row = lessons_.SelectedRow();
  panelRow_.reset();
  readableWords_.clear();
  phrases_.clear();
  phrasesShown_ = 0;
  phrasesSearched_ = false;
  if (row) {
    if (std::optional<std::vector<ReadableWord>> words = ReadableWordsAt(analysis_, *row)) {
      panelRow_ = row;
      readableWords_ = std::move(*words);
    }
  }
  ShowReadableWords();
  readablePhrasesTreeView_->unset_model();
  readablePhrasesListStore_->clear();
  readablePhrasesTreeView_->set_model(readablePhrasesListStore_);
  readablePhrasesStateLabel_->set_text("");
  // The phrases are searched for while their tab is shown: at the size of a
  // Bible the search reads every line of the texts, a little at every idle
  // moment of the window.
  if (!panelRow_ || readableNotebook_->get_current_page() != 1) return;
  phraseSearch_ = std::make_unique<PhraseSearch>(analysis_, *panelRow_);
  phrasesSearched_ = true;
  readablePhrasesStateLabel_->set_text(Translate("Looking for phrases…"));
  phrasesIdle_ =
      Glib::signal_idle().connect(sigc::mem_fun(*this, &LessonTextsPage::AdvancePhrases));
}

void LessonTextsPage::ShowReadableWords() {
  const ReadableWordFilter filter(readableWordsSearchEntry_->get_text().raw());
  shownWords_.clear();
  for (const ReadableWord& word : readableWords_) {
    if (filter.Matches(word.word)) shownWords_.push_back(word);
  }
  std::string grapheme;
  if (panelRow_ && analysis_.HasTeachingOrder() &&
      *panelRow_ < analysis_.teaching->teachingOrder.size()) {
    if (const std::string* g =
            std::get_if<std::string>(&analysis_.teaching->teachingOrder[*panelRow_])) {
      grapheme = *g;
    }
  }
  const Glib::ustring groupNames[] = {Translate("new"), Translate("sight"), Translate("earlier")};
  // Filled while the view shows no model, so that it is measured once.
  readableWordsTreeView_->unset_model();
  readableWordsListStore_->clear();
  Gtk::ListStore& store = *readableWordsListStore_.operator->();
  GtkListStore* cStore = store.gobj();
  for (const ReadableWord& word : shownWords_) {
    GtkTreeIter iter;
    const std::string markup = ReadableWordMarkup(analysis_, word.word, grapheme);
    gtk_list_store_insert_with_values(
        cStore, &iter, -1, 0, markup.c_str(), 1, static_cast<gint64>(word.count), 2,
        groupNames[static_cast<int>(word.group)].c_str(), 3, word.word.c_str(), -1);
  }
  readableWordsTreeView_->set_model(readableWordsListStore_);
}

void LessonTextsPage::SearchReadableWords() { ShowReadableWords(); }

bool LessonTextsPage::AdvancePhrases() {
  if (phraseSearch_) {
    const auto until = std::chrono::steady_clock::now() + kPhraseSearchSlice;
    while (!phraseSearch_->done() && std::chrono::steady_clock::now() < until) {
      phraseSearch_->Advance(256);
    }
    if (!phraseSearch_->done()) return true;
    for (ConcordanceLine& line : phraseSearch_->TakePhrases()) {
      phrases_.push_back(std::move(line.item));
    }
    phraseSearch_.reset();
    readablePhrasesStateLabel_->set_text(
        phrases_.empty() ? Translate("No phrase of the texts can be read at this lesson.")
                         : FillPlaceholders(Translate("{} phrases"), {Count(phrases_.size())}));
  }
  // The rows go in a few thousand at a time, the first ones on the screen
  // at once.
  GtkListStore* cStore = readablePhrasesListStore_->gobj();
  const size_t end = std::min(phrases_.size(), phrasesShown_ + kPhraseRowsPerIdle);
  for (; phrasesShown_ < end; ++phrasesShown_) {
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(cStore, &iter, -1, 0, phrases_[phrasesShown_].c_str(), -1);
  }
  return phrasesShown_ < phrases_.size();
}

void LessonTextsPage::StopPhrases() {
  phrasesIdle_.disconnect();
  phraseSearch_.reset();
}

bool LessonTextsPage::phrasesDone() const { return !phrasesIdle_.connected(); }

void LessonTextsPage::InsertReadableWord(const Gtk::TreeModel::Path& path) {
  if (path.empty() || static_cast<size_t>(path[0]) >= shownWords_.size()) return;
  InsertAtCursor(shownWords_[static_cast<size_t>(path[0])].word);
}

void LessonTextsPage::InsertReadablePhrase(const Gtk::TreeModel::Path& path) {
  if (path.empty() || static_cast<size_t>(path[0]) >= phrasesShown_) return;
  InsertAtCursor(phrases_[static_cast<size_t>(path[0])]);
}

void LessonTextsPage::InsertAtCursor(const std::string& text) {
  if (text.empty() || !lessonTextsTextView_->get_editable()) return;
  Gtk::TextBuffer& buffer = *lessonTextsTextBuffer_.operator->();
  Gtk::TextIter at = buffer.get_insert()->get_iter();
  std::string inserted = text;
  Gtk::TextIter before = at;
  if (before.backward_char() && SpaceAfter(before.get_char())) inserted.insert(0, " ");
  if (!at.is_end() && SpaceBefore(at.get_char())) inserted += " ";
  // One user action: the editor's handler marks the text once.
  buffer.insert_interactive_at_cursor(inserted);
  lessonTextsTextView_->scroll_to(buffer.get_insert());
  // The user types on in the editor: it takes the keyboard once the list
  // has finished with the click or the key that inserted.
  lessonTextsTextView_->grab_focus();
  Glib::signal_idle().connect_once(sigc::mem_fun(*lessonTextsTextView_, &Gtk::Widget::grab_focus));
}

void LessonTextsPage::ReadableWordDragData(const Glib::RefPtr<Gdk::DragContext>&,
                                           Gtk::SelectionData& data, guint, guint) {
  // The row under the pointer when the drag began is the selected one.
  const std::vector<Gtk::TreeModel::Path> selected =
      readableWordsTreeView_->get_selection()->get_selected_rows();
  if (selected.empty()) return;
  const Gtk::TreeModel::Path& path = selected.front();
  if (path.empty() || static_cast<size_t>(path[0]) >= shownWords_.size()) return;
  data.set_text(shownWords_[static_cast<size_t>(path[0])].word);
}

void LessonTextsPage::CheckAllLessons(Gtk::Window& parent) {
  // The table counts the editor's text as it is now.
  SaveLessonText(analysis_, EditorText());
  const std::optional<std::vector<LessonCheck>> table = tavlen::CheckAllLessons(analysis_);
  if (!table) return;
  if (const std::optional<size_t> row =
          RunLessonCheckDialog(parent, *table, analysis_, renderer_)) {
    OpenLesson(*row);
  }
}

void LessonTextsPage::OpenLesson(size_t row) {
  const Glib::RefPtr<Gtk::TreeModel> model = lessonTextsTreeView_->get_model();
  if (!model || row >= model->children().size()) return;
  const Gtk::TreeModel::Path path(std::to_string(row));
  lessons_.SelectOnLessonTextsPage(path);
  lessonTextsTreeView_->scroll_to_row(path);
}

}  // namespace tavlen
