#include "ui/word_discovery_page.h"

#include <vector>

#include "analysis/affixes.h"
#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "analysis/word_breaks.h"
#include "analysis/word_edit.h"
#include "analysis/word_list.h"
#include "ui/file_choosers.h"
#include "ui/gtk_builder.h"
#include "ui/handler_block.h"
#include "ui/message_boxes.h"
#include "ui/settings.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

namespace {

std::string ColumnText(const Gtk::TreeModel::const_iterator& row, int column) {
  Glib::ustring text;
  row->get_value(column, text);
  return text.raw();
}

// Draws a markup column through SafeMarkup, so that "&" or "<" in the
// user's words is shown as written instead of breaking the markup.
void SafeMarkupCell(Gtk::TreeViewColumn* column, Gtk::CellRendererText* renderer, int storeColumn) {
  column->set_cell_data_func(
      *renderer, [renderer, storeColumn](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
        renderer->property_markup() = SafeMarkup(ColumnText(row, storeColumn));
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
      wordListStore_(loader.Require<Gtk::ListStore>("wordListStore")),
      wordListTreeModelFilter_(loader.Require<Gtk::TreeModelFilter>("wordListTreeModelFilter")),
      wordListTreeModelSort_(loader.Require<Gtk::TreeModelSort>("wordListTreeModelSort")),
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
  AttachWordListModels(GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID, Gtk::SORT_ASCENDING);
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

  // The chooser stays on screen while the files load, so that messages and
  // the marker dialog appear over it.
  GtkUiPort ui(renderer_);
  std::vector<std::string> paths;
  for (const std::string& path : chooser.get_filenames()) paths.push_back(path);
  if (analysis_.AddTexts(paths, markerDialog_, ui) == 0) return;
  UpdateFileList();
  UpdateWordList();
  ShowSummaryStatusBar();
}

void WordDiscoveryPage::EditAffixes() {
  GtkUiPort ui(renderer_);
  if (!tavlen::EditAffixes(analysis_, affixesDialog_, ui)) return;
  UpdateAffixList();
  UpdateWordList();
}

void WordDiscoveryPage::EditWordBreaks() {
  GtkUiPort ui(renderer_);
  if (!tavlen::EditWordBreaks(analysis_, wordBreaksDialog_, ui)) return;
  UpdateWordList();
  ShowSummaryStatusBar();
}

void WordDiscoveryPage::EditDigraphs() {
  GtkUiPort ui(renderer_);
  analysis_.RunDigraphsDialog(digraphsDialog_, ui);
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

bool WordDiscoveryPage::VisibleItem(const Gtk::TreeModel::const_iterator& row) const {
  return WordFilterMatches(filterTextEntry_->get_text().raw(), ColumnText(row, kWordMarkupColumn));
}

int WordDiscoveryPage::WordListCompareWord(const Gtk::TreeModel::iterator& a,
                                           const Gtk::TreeModel::iterator& b) const {
  return CompareWordColumn(ColumnText(a, kWordMarkupColumn), ColumnText(b, kWordMarkupColumn));
}

int WordDiscoveryPage::WordListCompareFreq(const Gtk::TreeModel::iterator& a,
                                           const Gtk::TreeModel::iterator& b) const {
  int countA = 0;
  int countB = 0;
  a->get_value(kWordCountColumn, countA);
  b->get_value(kWordCountColumn, countB);
  return CompareFreqColumn(countA, ColumnText(a, kWordMarkupColumn), countB,
                           ColumnText(b, kWordMarkupColumn));
}

void WordDiscoveryPage::ShowSummaryStatusBar() {
  const int visible = static_cast<int>(wordListTreeModelFilter_->children().size());
  const std::string text =
      SummaryText(Translate("Texts"), analysis_.GetNumFiles(), Translate("Unique words"),
                  analysis_.GetNumWords(), visible, Translate("filtered"));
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
  wordListTreeModelFilter_->refilter();
  ShowSummaryStatusBar();
}

void WordDiscoveryPage::AttachWordListModels(int sortColumn, Gtk::SortType order) {
  wordListTreeModelFilter_ = Gtk::TreeModelFilter::create(wordListStore_);
  wordListTreeModelFilter_->set_visible_func(
      [this](const Gtk::TreeModel::const_iterator& row) { return VisibleItem(row); });
  wordListTreeModelSort_ = Gtk::TreeModelSort::create(wordListTreeModelFilter_);
  wordListTreeModelSort_->set_sort_func(
      0, [this](const Gtk::TreeModel::iterator& a, const Gtk::TreeModel::iterator& b) {
        return WordListCompareWord(a, b);
      });
  wordListTreeModelSort_->set_sort_func(
      1, [this](const Gtk::TreeModel::iterator& a, const Gtk::TreeModel::iterator& b) {
        return WordListCompareFreq(a, b);
      });
  if (sortColumn != GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID) {
    wordListTreeModelSort_->set_sort_column(sortColumn, order);
  }
  wordListTreeView_->set_model(wordListTreeModelSort_);
}

void WordDiscoveryPage::UpdateWordList() {
  // A filter or sort model over the store keeps every row's offset, which
  // makes a row-by-row refill of a watched store quadratic (seconds for the
  // words of a Bible). So the list is filled into a new store that nothing
  // watches yet, and the view gets new filter and sort models over it,
  // sorted as the user last chose. (The UI definition's own models stay with
  // its original store.)
  int sortColumn = GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID;
  Gtk::SortType order = Gtk::SORT_ASCENDING;
  wordListTreeModelSort_->get_sort_column_id(sortColumn, order);
  wordListTreeView_->unset_model();
  wordListTreeModelSort_.reset();
  wordListTreeModelFilter_.reset();

  wordListStore_ = Glib::wrap(gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING));
  for (const WordListRow& row : WordListRows(analysis_)) {
    gtk_list_store_insert_with_values(
        wordListStore_->gobj(), nullptr, -1, kWordMarkupColumn, row.markup.c_str(),
        kWordCountColumn, static_cast<int>(row.count), kWordColumn, row.word.c_str(), -1);
  }
  // Sorted once, after the fill: rows of equal count keep the order in which
  // they were appended, the order of `words`.
  wordListStore_->set_sort_column(kWordCountColumn, Gtk::SORT_DESCENDING);
  AttachWordListModels(sortColumn, order);
}

void WordDiscoveryPage::EditWord(const Gtk::TreeModel::Path& path) {
  const Gtk::TreeModel::iterator sorted = wordListTreeModelSort_->get_iter(path);
  if (!sorted) return;
  // The view shows the sort model over the filter model over the store; the
  // row is written in the store. Its iterator stays valid while the dialog
  // runs, since a store's rows keep their iterators.
  const Glib::RefPtr<Gtk::ListStore> store = wordListStore_;
  const Gtk::TreeModel::iterator row = wordListTreeModelFilter_->convert_iter_to_child_iter(
      wordListTreeModelSort_->convert_iter_to_child_iter(sorted));
  const std::string word = ColumnText(row, kWordColumn);
  GtkUiPort ui(renderer_);
  const WordEditOutcome outcome = analysis_.RunWordEditDialog(word, wordEditDialog_, ui);
  if (outcome.kind != WordEditOutcome::Kind::kExcluded &&
      outcome.kind != WordEditOutcome::Kind::kDivided) {
    return;
  }
  row->set_value(kWordMarkupColumn, Glib::ustring(outcome.rowMarkup));
  // The filter sees the new markup, and may now show the row or not.
  ShowSummaryStatusBar();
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
}

void WordDiscoveryPage::Clear() {
  fileListStore_->clear();
  filterTextEntry_->set_text("");
  wordListStore_->clear();
}

}  // namespace tavlen
