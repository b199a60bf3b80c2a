// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/word_discovery_page.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "analysis/affixes.h"
#include "analysis/teaching_order.h"
#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "analysis/word_breaks.h"
#include "analysis/word_edit.h"
#include "analysis/word_list.h"
#include "ui/busy_indicator.h"
#include "ui/file_choosers.h"
#include "ui/gtk_builder.h"
#include "ui/handler_block.h"
#include "ui/list_model.h"
#include "ui/message_boxes.h"
#include "ui/settings.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"
#include "ui/whole_letter_markup.h"

namespace tavlen {

namespace {

std::string ColumnText(const Gtk::TreeModel::const_iterator& row, int column) {
  Glib::ustring text;
  row->get_value(column, text);
  return text.raw();
}

// Draws a markup column through SafeMarkup, so that "&" or "<" in the
// user's words is shown as written instead of breaking the markup, with
// the affixes' grey and the stem's bold over whole letters.
void SafeMarkupCell(Gtk::TreeViewColumn* column, Gtk::CellRendererText* renderer, int storeColumn) {
  column->set_cell_data_func(
      *renderer, [renderer, storeColumn](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
        SetWholeLetterMarkup(*renderer, SafeMarkup(ColumnText(row, storeColumn)));
      });
}

// Sets a radio button group to `first` or its partner without running the
// group's handlers; true when the state changed.
bool SetRadioQuietly(Gtk::RadioButton* first, Gtk::RadioButton* second, bool firstActive) {
  if (first->get_active() == firstActive) return false;
  HandlerBlock blockFirst(*first);
  HandlerBlock blockSecond(*second);
  (firstActive ? first : second)->set_active(true);
  return true;
}

}  // namespace

WordDiscoveryPage::WordDiscoveryPage(const GtkBuilder& loader, Gtk::Window& parent,
                                     WordAnalysis& analysis, const VernacularRenderer& renderer,
                                     Settings& settings)
    : parent_(parent),
      analysis_(analysis),
      renderer_(renderer),
      settings_(settings),
      fileListStore_(loader.Require<Gtk::ListStore>("fileListStore")),
      showFullPathCheckButton_(loader.Require<Gtk::CheckButton>("showFullPathCheckButton")),
      filterTextEntry_(loader.Require<Gtk::Entry>("filterTextEntry")),
      wordListTreeView_(loader.Require<Gtk::TreeView>("wordListTreeView")),
      wordListWordCellRenderer_(loader.Require<Gtk::CellRendererText>("wordListWordCellRenderer")),
      affixList_(loader.Require<Gtk::Label>("affixList")),
      affixesExcluded_(loader.Require<Gtk::RadioButton>("affixesExcludedRadioButton")),
      affixesSeparateWords_(loader.Require<Gtk::RadioButton>("affixesSeparateWordsRadioButton")),
      countEachWord_(loader.Require<Gtk::RadioButton>("countWordEachTimeRadioButton")),
      countWordOnlyOnce_(loader.Require<Gtk::RadioButton>("countWordOnlyOnceRadioButton")),
      separateDiacriticsCheckButton_(
          loader.Require<Gtk::CheckButton>("separateDiacriticsCheckButton")),
      statusbar_(loader.Require<Gtk::Statusbar>("statusbar")),
      affixesDialog_(loader),
      wordBreaksDialog_(loader, renderer),
      digraphsDialog_(loader),
      markerDialog_(loader),
      wordEditDialog_(loader, renderer) {
  SafeMarkupCell(wordListTreeView_->get_column(0), wordListWordCellRenderer_, kWordMarkupColumn);
  filterTextEntry_->get_style_context()->add_class("vernacular");
  // A whole Bible has some 15,000 words. The view shows them as rows of one
  // height, so it measures a single row instead of every row, and the page
  // sorts by the headers itself (their clicks come through the table of
  // actions to SortByColumn), with orders sorted once per refill.
  for (int index : {0, 1}) {
    Gtk::TreeViewColumn* column = wordListTreeView_->get_column(index);
    gtk_tree_view_column_set_sort_column_id(column->gobj(), -1);
    column->set_clickable(true);
    column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  }
  SizeCountColumn();
  wordListTreeView_->set_fixed_height_mode(true);
  ShowWordRows();
  // The progress of Add Texts, at the end of the status bar while texts load.
  progressBar_ = Gtk::manage(new Gtk::ProgressBar);
  progressBar_->set_valign(Gtk::ALIGN_CENTER);
  progressBar_->set_size_request(200, -1);
  progressBar_->set_no_show_all(true);
  statusbar_->pack_end(*progressBar_, false, false);
}

WordDiscoveryPage::~WordDiscoveryPage() { wordListTreeView_->unset_model(); }

void WordDiscoveryPage::AddTexts() {
  Gtk::FileChooserDialog chooser(parent_, Translate("Choose text(s) to open..."),
                                 Gtk::FILE_CHOOSER_ACTION_OPEN);
  chooser.set_transient_for(parent_);
  chooser.add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_position(Gtk::WIN_POS_CENTER_ALWAYS);
  chooser.set_default_response(Gtk::RESPONSE_CANCEL);
  chooser.set_select_multiple(true);

  FitToScreen(chooser, parent_);

  auto textFiles = TextFilesFilter();
  chooser.add_filter(textFiles);
  auto allFiles = Gtk::FileFilter::create();
  allFiles->set_name(Translate("All files"));
  allFiles->add_pattern("*");
  chooser.add_filter(allFiles);
  chooser.set_filter(textFiles);

  if (chooser.run() != Gtk::RESPONSE_OK) return;
  std::vector<std::string> paths;
  for (const std::string& path : chooser.get_filenames()) paths.push_back(path);
  // The chooser stays on screen while the files load, so that messages and
  // the marker dialog appear over it; as long as it is modal, the main
  // window takes no input while the record grows.
  chooser.set_modal(true);
  LoadTexts(paths, chooser);
}

size_t WordDiscoveryPage::LoadTexts(const std::vector<std::string>& paths, Gtk::Window& shownOver) {
  // A hundred files take a while: the busy cursor, and the file being read
  // with a progress bar in the status bar, drawn between the files.
  BusyIndicator busy(parent_, *statusbar_, Translate("Loading texts…"), progressBar_);
  busy.AlsoOver(shownOver);
  GtkUiPort ui(renderer_);
  markerDialog_.BeginBatch(paths.size());
  EachText eachText;
  eachText.starting = [&](size_t i) {
    busy.Step(FillPlaceholders(Translate("Loading text {} of {}: {}"),
                               {std::to_string(i + 1), std::to_string(paths.size()),
                                ShownFileName(paths[i], showFullPathCheckButton_->get_active())}),
              static_cast<double>(i) / static_cast<double>(paths.size()));
    markerDialog_.SetFile(paths[i], i);
  };
  eachText.finished = [&](size_t i, bool loaded) {
    if (!loaded) return;
    fileListStore_->append()->set_value(
        0, Glib::ustring(ShownFileName(paths[i], showFullPathCheckButton_->get_active())));
  };
  const size_t loaded = tavlen::AddTexts(analysis_, paths, markerDialog_, ui, eachText);
  markerDialog_.EndBatch();
  // The word list is refilled once, after the batch, if anything was loaded.
  if (loaded > 0) {
    UpdateWordList();
    ShowSummaryStatusBar();
  }
  return loaded;
}

void WordDiscoveryPage::EditAffixes() {
  GtkUiPort ui(renderer_, parent_, *statusbar_, progressBar_);
  if (!tavlen::EditAffixes(analysis_, affixesDialog_, ui)) return;
  UpdateAffixList();
  UpdateWordList();
}

void WordDiscoveryPage::EditWordBreaks() {
  GtkUiPort ui(renderer_, parent_, *statusbar_, progressBar_);
  if (!tavlen::EditWordBreaks(analysis_, wordBreaksDialog_, ui)) return;
  UpdateWordList();
  ShowSummaryStatusBar();
}

void WordDiscoveryPage::EditDigraphs() {
  GtkUiPort ui(renderer_);
  tavlen::EditDigraphs(analysis_, digraphsDialog_, ui);
}

void WordDiscoveryPage::AffixOptionToggled() {
  // Reads the named button whichever button of the group fired.
  analysis_.CalculationOptionChanged();
  settings_.SetFlag("excludeaffixes", AffixesExcluded());
}

void WordDiscoveryPage::CountingOptionToggled() {
  analysis_.CalculationOptionChanged();
  settings_.SetFlag("countallwords", CountEachWord());
}

void WordDiscoveryPage::SeparateDiacriticsToggled() {
  const bool separate = SeparateDiacritics();
  settings_.SetFlag("separatecombdia", separate);
  tavlen::SetSeparateDiacritics(analysis_, separate);
}

bool WordDiscoveryPage::AffixesExcluded() const { return affixesExcluded_->get_active(); }
bool WordDiscoveryPage::CountEachWord() const { return countEachWord_->get_active(); }
bool WordDiscoveryPage::SeparateDiacritics() const {
  return separateDiacriticsCheckButton_->get_active();
}

void WordDiscoveryPage::SetCalculationOptions(bool affixesExcluded, bool countEachWord) {
  if (SetRadioQuietly(affixesExcluded_, affixesSeparateWords_, affixesExcluded)) {
    settings_.SetFlag("excludeaffixes", affixesExcluded);
  }
  if (SetRadioQuietly(countEachWord_, countWordOnlyOnce_, countEachWord)) {
    settings_.SetFlag("countallwords", countEachWord);
  }
}

void WordDiscoveryPage::SetSeparateDiacritics(bool separate) {
  if (SeparateDiacritics() == separate) return;
  {
    HandlerBlock block(*separateDiacriticsCheckButton_);
    separateDiacriticsCheckButton_->set_active(separate);
  }
  settings_.SetFlag("separatecombdia", separate);
}

void WordDiscoveryPage::ShowSummaryStatusBar() {
  // The model holds the rows the filter lets through.
  const int visible = static_cast<int>(shownRows_.size());
  const std::string text =
      SummaryText(Translate("Texts: {}"), analysis_.GetNumFiles(), Translate("Unique words: {}"),
                  analysis_.GetNumWords(), visible, Translate("({} filtered)"));
  statusbar_->remove_all_messages(0);
  statusbar_->push(text, 0);
}

std::string WordDiscoveryPage::StatusBarText() const {
  auto* area = dynamic_cast<Gtk::Container*>(statusbar_->get_message_area());
  if (!area) return {};
  for (Gtk::Widget* child : area->get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) return label->get_text();
  }
  return {};
}

void WordDiscoveryPage::Refilter() {
  // The record is what the rows show; a word divided or excluded by hand may
  // have changed its markup since the last refill.
  wordIndex_->Refresh(analysis_);
  ShowWordRows();
  ShowSummaryStatusBar();
}

void WordDiscoveryPage::UpdateWordList() {
  UpdateWordList(std::make_shared<WordListIndex>(WordListRows(analysis_)));
}

std::future<std::shared_ptr<WordListIndex>> WordDiscoveryPage::PrepareWordList() const {
  auto prepare = [&analysis = analysis_, sort = ChosenSort(),
                  ascending = sortOrder_ == Gtk::SORT_ASCENDING,
                  filter = filterTextEntry_->get_text().raw()] {
    auto index = std::make_shared<WordListIndex>(WordListRows(analysis));
    // The index works out (and keeps) what these rows need.
    index->Shown(filter, sort, ascending);
    return index;
  };
  try {
    return std::async(std::launch::async, prepare);
  } catch (const std::system_error&) {
    // No thread: prepared here when it is asked for.
    return std::async(std::launch::deferred, prepare);
  }
}

void WordDiscoveryPage::UpdateWordList(std::shared_ptr<WordListIndex> prepared) {
  // A new index: a model the view still holds keeps the old one until the
  // view lets go of it.
  wordIndex_ = std::move(prepared);
  ShowWordRows();
}

void WordDiscoveryPage::SortByColumn(int column) {
  // GTK's order of header clicks: ascending first, then alternating.
  if (sortColumn_ == column) {
    SortBy(column, sortOrder_ == Gtk::SORT_ASCENDING ? Gtk::SORT_DESCENDING : Gtk::SORT_ASCENDING);
  } else {
    SortBy(column, Gtk::SORT_ASCENDING);
  }
}

void WordDiscoveryPage::SortBy(int column, Gtk::SortType order) {
  if (column != kWordMarkupColumn && column != kWordCountColumn) return;
  sortColumn_ = column;
  sortOrder_ = order;
  ShowWordRows();
}

void WordDiscoveryPage::ShowSortIndicators() {
  for (int index : {0, 1}) {
    Gtk::TreeViewColumn* column = wordListTreeView_->get_column(index);
    column->set_sort_indicator(index == sortColumn_);
    column->set_sort_order(sortOrder_);
  }
}

WordListSort WordDiscoveryPage::ChosenSort() const {
  if (sortColumn_ == kWordMarkupColumn) return WordListSort::kWord;
  if (sortColumn_ == kWordCountColumn) return WordListSort::kCount;
  return WordListSort::kStoreOrder;
}

std::vector<size_t> WordDiscoveryPage::ShownRows() const {
  return wordIndex_->Shown(filterTextEntry_->get_text().raw(), ChosenSort(),
                           sortOrder_ == Gtk::SORT_ASCENDING);
}

void WordDiscoveryPage::ShowWordRows() {
  shownRows_ = ShownRows();
  // A new model rather than changed rows: a view answers every changed row
  // of its model with work of its own, which for the words of a Bible took
  // seconds. The new model copies nothing, and the view measures one row.
  wordListModel_ = WordListModel(wordIndex_, shownRows_);
  wordListTreeView_->set_model(wordListModel_);
  ShowSortIndicators();
  // A new list starts at its first row.
  if (auto adjustment = wordListTreeView_->get_vadjustment()) adjustment->set_value(0);
}

void WordDiscoveryPage::EditWord(const Gtk::TreeModel::Path& path) {
  if (path.size() != 1 || path[0] < 0 || static_cast<size_t>(path[0]) >= shownRows_.size()) return;
  const size_t position = static_cast<size_t>(path[0]);
  const std::string word = wordIndex_->rows()[shownRows_[position]].word;
  GtkUiPort ui(renderer_);
  const WordEditOutcome outcome = tavlen::EditWord(analysis_, word, wordEditDialog_, ui);
  if (outcome.kind != WordEditOutcome::Kind::kExcluded &&
      outcome.kind != WordEditOutcome::Kind::kDivided) {
    return;
  }
  ShowEditedWord(word, position);
  ShowSummaryStatusBar();
}

void WordDiscoveryPage::ShowEditedWord(const std::string& word, size_t position) {
  // The index takes the word's new markup from the record. The markup may
  // also change whether the filter lets the word through (a joiner between
  // its parts) or its place in the word order: then the rows are shown
  // again, scrolled as they were, the word selected if it is still shown;
  // otherwise only its row is drawn again.
  if (!wordIndex_->Refresh(analysis_)) return;
  if (ShownRows() == shownRows_) {
    ListRowChanged(wordListModel_, position);
    return;
  }
  const double scrolled = wordListTreeView_->get_vadjustment()->get_value();
  ShowWordRows();
  wordListTreeView_->get_vadjustment()->set_value(scrolled);
  const std::vector<WordListRow>& rows = wordIndex_->rows();
  for (size_t i = 0; i < shownRows_.size(); ++i) {
    if (rows[shownRows_[i]].word == word) {
      Gtk::TreeModel::Path path;
      path.push_back(static_cast<int>(i));
      wordListTreeView_->get_selection()->select(path);
      break;
    }
  }
}

void WordDiscoveryPage::UpdateFileList() {
  fileListStore_->clear();
  for (const std::string& name : FileListRows(analysis_, showFullPathCheckButton_->get_active())) {
    fileListStore_->append()->set_value(0, Glib::ustring(name));
  }
}

void WordDiscoveryPage::UpdateAffixList() {
  const AffixLabel label = AffixLabelText(analysis_.affixes, GtkUiPort(renderer_));
  auto context = affixList_->get_style_context();
  if (label.vernacular) {
    context->add_class("vernacular");
  } else {
    context->remove_class("vernacular");
  }
  affixList_->set_markup(label.markup);
}

void WordDiscoveryPage::ApplyFont() {
  wordListWordCellRenderer_->property_font_desc() = renderer_.vernFontDesc;
  if (Gtk::TreeViewColumn* column = wordListTreeView_->get_column(0)) column->queue_resize();
  // The rows take the height of the new font: the view measures its one row
  // height again.
  wordListTreeView_->set_fixed_height_mode(false);
  wordListTreeView_->set_fixed_height_mode(true);
  SizeCountColumn();
}

void WordDiscoveryPage::SizeCountColumn() {
  Gtk::TreeViewColumn* column = wordListTreeView_->get_column(kWordCountColumn);
  int digits = 0;
  int height = 0;
  wordListTreeView_->create_pango_layout("0000000")->get_pixel_size(digits, height);
  // The header as the theme draws it (its font may be bold), measured with
  // the sort arrow shown, which takes room beside the title once the list
  // is sorted by this column.
  int header = 0;
  if (Gtk::Widget* button = column->get_button()) {
    const bool arrow = column->get_sort_indicator();
    column->set_sort_indicator(true);
    int minimum = 0;
    button->get_preferred_width(minimum, header);
    column->set_sort_indicator(arrow);
  }
  // Room for the cell's padding beside the count.
  column->set_fixed_width(std::max(digits + 40, header));
}

void WordDiscoveryPage::Clear() {
  fileListStore_->clear();
  filterTextEntry_->set_text("");
  wordIndex_ = std::make_shared<WordListIndex>();
  ShowWordRows();
}

}  // namespace tavlen
