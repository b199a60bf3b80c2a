#include "app/tavlen_window.h"

#include <stdexcept>

#include "analysis/affixes.h"
#include "analysis/affixes_dialog.h"
#include "analysis/concordance_dialog.h"
#include "analysis/configure_sfm_dialog.h"
#include "analysis/digraphs_dialog.h"
#include "analysis/sight_words_dialog.h"
#include "analysis/teaching_order_gtk.h"
#include "analysis/text_loading.h"
#include "analysis/word_breaks_dialog.h"
#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/handler.h"
#include "app/message_boxes.h"
#include "app/vernacular_renderer.h"
#include "app/word_list.h"

namespace tavlen {

namespace {

template <class T>
T* Require(T* object, const char* id) {
  if (!object)
    throw std::runtime_error(std::string("the UI definition has no object \"") + id + "\"");
  return object;
}

template <class T>
Glib::RefPtr<T> Require(Glib::RefPtr<T> object, const char* id) {
  if (!object)
    throw std::runtime_error(std::string("the UI definition has no object \"") + id + "\"");
  return object;
}

#define TAVLEN_WIDGET(field, type) field = Require(myGlobalBuilder->GetWidget<type>(#field), #field)
#define TAVLEN_OBJECT(field, type) field = Require(myGlobalBuilder->GetObject<type>(#field), #field)
#define TAVLEN_WRAPPED(field, type) \
  field = Require(myGlobalBuilder->GetWrapped<type>(#field), #field)

std::string ColumnText(const Gtk::TreeModel::const_iterator& row, int column) {
  Glib::ustring text;
  row->get_value(column, text);
  return text.raw();
}

// Draws a markup column through SafeMarkup, so that "&" or "<" in the
// user's words is shown as written instead of breaking the markup.
void SafeMarkupCell(Gtk::TreeViewColumn* column, Gtk::CellRendererText* renderer,
                    int store_column) {
  column->set_cell_data_func(
      *renderer, [renderer, store_column](Gtk::CellRenderer*, const Gtk::TreeModel::iterator& row) {
        renderer->property_markup() = SafeMarkup(ColumnText(row, store_column));
      });
}

}  // namespace

std::string DefaultUiFontName() {
#ifdef _WIN32
  return "Segoe UI 12";
#else
  return "Ubuntu 12";
#endif
}

void TavlenWindow::TakeWidgets() {
  window = Require(myGlobalBuilder->GetWidget<Gtk::Window>("mainWindow"), "mainWindow");
  TAVLEN_WIDGET(mainNB, Gtk::Notebook);
  TAVLEN_WIDGET(affixList, Gtk::Label);
  affixesExcluded =
      Require(myGlobalBuilder->GetWidget<Gtk::RadioButton>("affixesExcludedRadioButton"),
              "affixesExcludedRadioButton");
  countEachWord =
      Require(myGlobalBuilder->GetWidget<Gtk::RadioButton>("countWordEachTimeRadioButton"),
              "countWordEachTimeRadioButton");
  TAVLEN_OBJECT(fileListStore, Gtk::ListStore);
  TAVLEN_WIDGET(filterTextEntry, Gtk::Entry);
  TAVLEN_OBJECT(wordListStore, Gtk::ListStore);
  TAVLEN_WIDGET(wordListTreeView, Gtk::TreeView);
  TAVLEN_WRAPPED(wordListWordCellRenderer, Gtk::CellRendererText);
  TAVLEN_OBJECT(wordListTreeModelFilter, Gtk::TreeModelFilter);
  TAVLEN_OBJECT(teachingOrderListStore, Gtk::ListStore);
  TAVLEN_WIDGET(teachingOrderTreeView, Gtk::TreeView);
  TAVLEN_WRAPPED(teachingOrderLetterColumn, Gtk::TreeViewColumn);
  TAVLEN_WRAPPED(teachingOrderLetterCellRenderer, Gtk::CellRendererText);
  TAVLEN_WRAPPED(teachingOrderExamplesColumn, Gtk::TreeViewColumn);
  TAVLEN_WRAPPED(teachingOrderExamplesCellRenderer, Gtk::CellRendererText);
  TAVLEN_WIDGET(removeSightWordsButton, Gtk::Button);
  TAVLEN_WIDGET(lessonTextsTreeView, Gtk::TreeView);
  TAVLEN_WIDGET(lessonTextsTextView, Gtk::TextView);
  TAVLEN_OBJECT(lessonTextsTextBuffer, Gtk::TextBuffer);
  TAVLEN_WRAPPED(lessonTextsLetterColumn, Gtk::TreeViewColumn);
  TAVLEN_WRAPPED(lessonTextsLetterCellRenderer, Gtk::CellRendererText);
  TAVLEN_WIDGET(lessonTextsFilterTextEntry, Gtk::Entry);

  TAVLEN_OBJECT(wordListTreeModelSort, Gtk::TreeModelSort);
  TAVLEN_WIDGET(statusbar, Gtk::Statusbar);
  affixesSeparateWords =
      Require(myGlobalBuilder->GetWidget<Gtk::RadioButton>("affixesSeparateWordsRadioButton"),
              "affixesSeparateWordsRadioButton");
  countWordOnlyOnce =
      Require(myGlobalBuilder->GetWidget<Gtk::RadioButton>("countWordOnlyOnceRadioButton"),
              "countWordOnlyOnceRadioButton");
  TAVLEN_WIDGET(separateDiacriticsCheckButton, Gtk::CheckButton);
  TAVLEN_WIDGET(showFullPathCheckButton, Gtk::CheckButton);
  TAVLEN_WIDGET(saveProjectMenuItem, Gtk::MenuItem);
  TAVLEN_WIDGET(saveTeachingOrderMenuItem, Gtk::MenuItem);
}

#undef TAVLEN_WIDGET
#undef TAVLEN_OBJECT
#undef TAVLEN_WRAPPED

void TavlenWindow::CreateDialogs() {
  // Step 4 of the constructor: one instance of each dialog, in this order,
  // each taking its own dialog from the loader:
  //   theAffixesDialog, theWordBreaksDialog, theDigraphsDialog,
  //   theWordEditDialog, theSightWordsDialog, theConcordanceDialog,
  //   theConfigureSFMDialog.
  theAffixesDialog = std::make_unique<AffixesDialog>();
  theWordBreaksDialog = std::make_unique<WordBreaksDialog>();
  theDigraphsDialog = std::make_unique<DigraphsDialog>(*myGlobalBuilder);
  theSightWordsDialog = std::make_unique<SightWordsDialog>(*myGlobalBuilder);
  theConcordanceDialog = std::make_unique<ConcordanceDialog>(*myGlobalBuilder);
  theConfigureSFMDialog = std::make_unique<ConfigureSFMDialog>();
}

TavlenWindow::~TavlenWindow() = default;

void TavlenWindow::AddShortcuts() {
  // Menu shortcuts live in the window's accelerator group; an insensitive
  // item (Save before a project file exists) ignores its shortcut.
  auto group = Gtk::AccelGroup::create();
  window->add_accel_group(group);
  const struct {
    const char* id;
    guint key;
  } shortcuts[] = {{"newProjectMenuItem", GDK_KEY_n},
                   {"openProjectMenuItem", GDK_KEY_o},
                   {"saveProjectMenuItem", GDK_KEY_s},
                   {"quitMenuItem", GDK_KEY_q}};
  for (const auto& s : shortcuts) {
    if (auto* item = myGlobalBuilder->GetWidget<Gtk::MenuItem>(s.id)) {
      item->add_accelerator("activate", group, s.key, Gdk::CONTROL_MASK, Gtk::ACCEL_VISIBLE);
    }
  }
  if (auto* help = myGlobalBuilder->GetWidget<Gtk::MenuItem>("helpMenuItem")) {
    help->add_accelerator("activate", group, GDK_KEY_F1, Gdk::ModifierType(0), Gtk::ACCEL_VISIBLE);
  }
}

TavlenWindow::TavlenWindow() {
  // 1. `analysis` is a fresh record (member initialiser).
  // 2. Widgets and models.
  TakeWidgets();
  // 3. Example words are drawn as markup of store column 2.
  teachingOrderExamplesColumn->clear_attributes(*teachingOrderExamplesCellRenderer);
  teachingOrderExamplesColumn->add_attribute(*teachingOrderExamplesCellRenderer, "markup", 2);
  SafeMarkupCell(teachingOrderExamplesColumn, teachingOrderExamplesCellRenderer, 2);
  SafeMarkupCell(wordListTreeView->get_column(0), wordListWordCellRenderer, kWordMarkupColumn);
  // 4. Dialogs.
  CreateDialogs();
  AddShortcuts();
  // 5. The application's UI font.
  Gtk::Settings::get_default()->property_gtk_font_name() = DefaultUiFontName();
  // 6. Widgets that show vernacular text.
  filterTextEntry->get_style_context()->add_class("vernacular");
  lessonTextsTextView->get_style_context()->add_class("vernacular");
  lessonTextsFilterTextEntry->get_style_context()->add_class("vernacular");
  // 7.
  ApplyNewFont();
  // 8.
  Gtk::Widget::set_default_direction(Gtk::TEXT_DIR_LTR);
  isRTL = false;
  // 9.
  window->show_all();
  // 10. 11. Filter and sort functions of the word list (on models made in
  // code, see UpdateWordList).
  AttachWordListModels(GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID, Gtk::SORT_ASCENDING);
  // 12. Selections of the two lesson lists.
  teachingOrderTreeView->get_selection()->signal_changed().connect(
      [] { myGlobalHandler->on_teachingOrderTreeView_change(); });
  lessonTextsTreeView->get_selection()->signal_changed().connect(
      [] { myGlobalHandler->on_lessonTextsTreeView_change(); });
  // 13. The letter columns' cell data function (letter_cell_data_func) for
  // teachingOrderLetterCellRenderer and lessonTextsLetterCellRenderer.
  SetUpLessonColumns(*this);
  // 14. Text tags of the lesson editor; a later tag has the higher priority.
  untaughtTag = lessonTextsTextBuffer->create_tag("untaught");
  untaughtTag->property_foreground() = "red";
  filterTag = lessonTextsTextBuffer->create_tag("filter");
  filterTag->property_weight() = Pango::WEIGHT_BOLD;
  newWordTag = lessonTextsTextBuffer->create_tag("newWord");
  newWordTag->property_background() = "lightyellow";
  // 15.
  ShowSummaryStatusBar();
}

void TavlenWindow::ApplyNewFont() {
  UpdateAffixList();
  // The markup of affix boundaries depends on the font (joiners).
  analysis.ProcessAffixes(myGlobalRenderer->fontName);
  UpdateWordList();
  for (Gtk::CellRendererText* renderer :
       {wordListWordCellRenderer, teachingOrderLetterCellRenderer,
        teachingOrderExamplesCellRenderer, lessonTextsLetterCellRenderer}) {
    renderer->property_font_desc() = myGlobalRenderer->vernFontDesc;
  }
  for (Gtk::TreeView* view : {wordListTreeView, teachingOrderTreeView, lessonTextsTreeView}) {
    if (Gtk::TreeViewColumn* column = view->get_column(0)) column->queue_resize();
  }
}

bool TavlenWindow::VisibleItem(const Gtk::TreeModel::const_iterator& row) const {
  return WordFilterMatches(filterTextEntry->get_text().raw(), ColumnText(row, kWordMarkupColumn));
}

int TavlenWindow::WordListCompareWord(const Gtk::TreeModel::iterator& a,
                                      const Gtk::TreeModel::iterator& b) const {
  return CompareWordColumn(ColumnText(a, kWordMarkupColumn), ColumnText(b, kWordMarkupColumn));
}

int TavlenWindow::WordListCompareFreq(const Gtk::TreeModel::iterator& a,
                                      const Gtk::TreeModel::iterator& b) const {
  int count_a = 0;
  int count_b = 0;
  a->get_value(kWordCountColumn, count_a);
  b->get_value(kWordCountColumn, count_b);
  return CompareFreqColumn(count_a, ColumnText(a, kWordMarkupColumn), count_b,
                           ColumnText(b, kWordMarkupColumn));
}

void TavlenWindow::ShowSummaryStatusBar() {
  const int visible = static_cast<int>(wordListTreeModelFilter->children().size());
  const std::string text =
      SummaryText(Translate("Texts"), analysis.GetNumFiles(), Translate("Unique words"),
                  analysis.GetNumWords(), visible, Translate("filtered"));
  statusbar->remove_all_messages(0);
  statusbar->push(text, 0);
}

std::string TavlenWindow::StatusBarText() const {
  auto* area = dynamic_cast<Gtk::Container*>(statusbar->get_message_area());
  if (!area) return {};
  for (Gtk::Widget* child : area->get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) return label->get_text();
  }
  return {};
}

void TavlenWindow::AttachWordListModels(int sortColumn, Gtk::SortType order) {
  wordListTreeModelFilter = Gtk::TreeModelFilter::create(wordListStore);
  wordListTreeModelFilter->set_visible_func(
      [this](const Gtk::TreeModel::const_iterator& row) { return VisibleItem(row); });
  wordListTreeModelSort = Gtk::TreeModelSort::create(wordListTreeModelFilter);
  wordListTreeModelSort->set_sort_func(
      0, [this](const Gtk::TreeModel::iterator& a, const Gtk::TreeModel::iterator& b) {
        return WordListCompareWord(a, b);
      });
  wordListTreeModelSort->set_sort_func(
      1, [this](const Gtk::TreeModel::iterator& a, const Gtk::TreeModel::iterator& b) {
        return WordListCompareFreq(a, b);
      });
  if (sortColumn != GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID) {
    wordListTreeModelSort->set_sort_column(sortColumn, order);
  }
  wordListTreeView->set_model(wordListTreeModelSort);
}

void TavlenWindow::UpdateWordList() {
  // A filter or sort model over the store keeps every row's offset, which
  // makes a row-by-row refill of a watched store quadratic (seconds for the
  // words of a Bible). So the list is filled into a new store that nothing
  // watches yet, and the view gets new filter and sort models over it,
  // sorted as the user last chose. (The UI definition's own models stay with
  // its original store.)
  int sortColumn = GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID;
  Gtk::SortType order = Gtk::SORT_ASCENDING;
  wordListTreeModelSort->get_sort_column_id(sortColumn, order);
  wordListTreeView->unset_model();
  wordListTreeModelSort.reset();
  wordListTreeModelFilter.reset();

  wordListStore = Glib::wrap(gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING));
  std::string markup;
  for (const auto& [word, entry] : analysis.words) {
    markup.assign("\u200B").append(entry.markupForm);
    gtk_list_store_insert_with_values(wordListStore->gobj(), nullptr, -1, kWordMarkupColumn,
                                      markup.c_str(), kWordCountColumn,
                                      static_cast<int>(entry.count), kWordColumn, word.c_str(), -1);
  }
  // Sorted once, after the fill: rows of equal count keep the order in which
  // they were appended, the order of `words`.
  wordListStore->set_sort_column(kWordCountColumn, Gtk::SORT_DESCENDING);
  AttachWordListModels(sortColumn, order);
}

void TavlenWindow::UpdateFileList(bool show_full_path) {
  fileListStore->clear();
  for (const auto& path : analysis.fileNames) {
    Gtk::TreeModel::Row row = *fileListStore->append();
    row.set_value(0, Glib::ustring(ShownFileName(path, show_full_path)));
  }
}

void TavlenWindow::UpdateAffixList() {
  const AffixLabel label = AffixLabelText(analysis.affixes, GtkUiPort());
  auto context = affixList->get_style_context();
  if (label.vernacular) {
    context->add_class("vernacular");
  } else {
    context->remove_class("vernacular");
  }
  affixList->set_markup(label.markup);
}

}  // namespace tavlen
