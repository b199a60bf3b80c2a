// SPDX-License-Identifier: GPL-3.0-or-later
// The Teaching Order page in the real program: the page switch that
// calculates, the digraph and sight-word dialogs, a drag and drop carried out
// by the store as the tree view does it, the selection of the two pages and
// the rows of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "analysis/readability.h"
#include "analysis/sfm.h"
#include "analysis/text_loading.h"
#include "analysis/word_list.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/message_boxes.h"
#include "ui/tavlen_window.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::MainWindowWidgets;
using testing::PumpEvents;
using testing::TestApp;
using testing::TestAppOptions;

void AddWord(TavlenWindow& w, const std::string& word, int64_t count) {
  WordEntry e = WordEntry::FirstFound(word);
  e.count = count;
  w.analysis().words.set(word, e);
  w.analysis().teachingOrderChanged = true;
}

// The worked example: lessons a, b, c.
void WorkedExample(TavlenWindow& w) {
  AddWord(w, "ba", 3);
  AddWord(w, "ab", 1);
  AddWord(w, "ca", 1);
  w.analysis().fileNames = {"t.txt"};
  w.analysis().fileLines = {{"ba ab ca", "ab ba"}};
}

std::vector<std::string> Letters(TavlenWindow& w) {
  std::vector<std::string> letters;
  for (const auto& row : w.teachingOrder().Rows()) letters.push_back(row.letter);
  return letters;
}

// A double-click on lesson row `path`, as the list reports it.
void ActivateLesson(TestApp& app, const Gtk::TreeModel::Path& path) {
  MainWindowWidgets& ui = app.widgets();
  ui.teachingOrderTreeView->row_activated(path, *ui.teachingOrderLetterColumn);
}

// The start of a drag in the lesson list, as the toolkit reports it.
void BeginDrag(const MainWindowWidgets& ui) {
  GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_new(GDK_TYPE_DRAG_CONTEXT, nullptr));
  g_signal_emit_by_name(ui.teachingOrderTreeView->gobj(), "drag-begin", context);
  g_object_unref(context);
}

int SelectedRow(Gtk::TreeView* view) {
  auto selected = view->get_selection()->get_selected();
  return selected ? view->get_model()->get_path(selected)[0] : -1;
}

// Types `text` into the answered dialog's text view.
DialogAnswerer::Fill Type(const std::string& text) {
  return [text](Gtk::Dialog& dialog) {
    std::vector<Gtk::Widget*> todo = {&dialog};
    while (!todo.empty()) {
      Gtk::Widget* widget = todo.back();
      todo.pop_back();
      if (auto* view = dynamic_cast<Gtk::TextView*>(widget)) {
        view->get_buffer()->set_text(text);
        return;
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
        for (Gtk::Widget* child : container->get_children()) todo.push_back(child);
      }
    }
  };
}

void SwitchTo(TestApp& app, int page) {
  app.widgets().mainNB->set_current_page(page);
  PumpEvents();
}

TEST(TeachingOrderPageTest, LeavingWordDiscoveryCalculatesOnceAndComingBackWarns) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  WorkedExample(w);
  EXPECT_FALSE(ui.saveTeachingOrderMenuItem->get_sensitive());

  SwitchTo(app, 1);
  EXPECT_EQ(w.teachingOrder().Rows(), w.analysis().TeachingOrderListRows());
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(w.teachingOrder().Rows()[1].examples, "\u200B<b>b</b>a  a<b>b</b>");
  EXPECT_FALSE(w.analysis().teachingOrderChanged);
  EXPECT_EQ(SelectedRow(ui.teachingOrderTreeView), 0);
  EXPECT_EQ(SelectedRow(ui.lessonTextsTreeView), 0);
  EXPECT_TRUE(ui.saveTeachingOrderMenuItem->get_sensitive());
  EXPECT_FALSE(ui.removeSightWordsButton->get_sensitive());

  {
    DialogAnswerer ok(GTK_RESPONSE_OK);
    SwitchTo(app, 0);
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(ok.title(), "Warning");
    EXPECT_NE(ok.text().find("you may lose"), std::string::npos);
  }
  // Nothing changed: leaving again keeps the list (a sight-word lesson
  // inserted meanwhile survives).
  w.analysis().InsertSightWordsInTeachingOrder(0, {"the"});
  w.teachingOrder().Refill();
  SwitchTo(app, 2);
  EXPECT_EQ(ui.teachingOrderListStore->children().size(), 4u);
  // Pages 2 and 1 switch without a calculation or a message.
  SwitchTo(app, 1);
  EXPECT_EQ(ui.teachingOrderListStore->children().size(), 4u);
}

TEST(TeachingOrderPageTest, DigraphDialogAcceptsWithEnterAndTakesEffect) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  AddWord(w, "nggo", 1);
  AddWord(w, "ngo", 1);
  w.analysis().teachingOrderChanged = false;
  {
    // Enter in the text view answers OK instead of breaking the line. (The
    // answerer's own Cancel comes after it and is the one the run returns.)
    std::vector<int> responses;
    auto* digraphsDialog = app.builder().Require<Gtk::Dialog>("digraphsDialog");
    auto* digraphsText = app.builder().Require<Gtk::TextView>("digraphsDialogTextView");
    auto connection = digraphsDialog->signal_response().connect(
        [&responses](int response) { responses.push_back(response); });
    DialogAnswerer enter(GTK_RESPONSE_CANCEL, [&responses, digraphsText](Gtk::Dialog& dialog) {
      Type("ab")(dialog);
      GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
      event->key.keyval = GDK_KEY_KP_Enter;
      event->key.window = static_cast<GdkWindow*>(g_object_ref(dialog.get_window()->gobj()));
      gtk_widget_event(GTK_WIDGET(digraphsText->gobj()), event);
      gdk_event_free(event);
      // The default button answers once its activation has run its course.
      testing::PumpUntil([&responses] { return !responses.empty(); }, 2000);
    });
    app.Activate("digraphsButton");
    connection.disconnect();
    ASSERT_TRUE(enter.answered());
    EXPECT_EQ(enter.id(), "digraphsDialog");
    ASSERT_FALSE(responses.empty());
    EXPECT_EQ(responses.front(), 1);
    EXPECT_EQ(digraphsText->get_buffer()->get_text().raw(), "ab");
  }
  {
    DialogAnswerer ok(1, Type("ng NGG"));
    app.Activate("digraphsButton");
    ASSERT_TRUE(ok.answered());
  }
  EXPECT_EQ(w.analysis().digraphs, (std::vector<std::string>{"ng", "ngg"}));
  EXPECT_TRUE(w.analysis().teachingOrderChanged);
  EXPECT_FALSE(app.builder().Require<Gtk::Dialog>("digraphsDialog")->get_visible());

  SwitchTo(app, 1);
  EXPECT_EQ(w.analysis().digraphs, (std::vector<std::string>{"ngg", "ng"}));
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"ng", "o", "ngg"}));
  {
    DialogAnswerer cancel(GTK_RESPONSE_CANCEL, Type("xx yy"));
    app.Activate("digraphsButton");
    ASSERT_TRUE(cancel.answered());
  }
  EXPECT_EQ(w.analysis().digraphs, (std::vector<std::string>{"ngg", "ng"}));
}

TEST(TeachingOrderPageTest, SightWordLessonsAddedEditedAndRemoved) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  WorkedExample(w);
  // Nothing to add to before the calculation: no dialog.
  app.Activate("addSightWordsButton");
  EXPECT_EQ(ui.teachingOrderListStore->children().size(), 0u);

  SwitchTo(app, 1);
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("1"));
  w.analysis().dataChanged = false;
  {
    DialogAnswerer ok(1, Type("Hello  THE"));
    app.Activate("addSightWordsButton");
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(ok.id(), "sightWordsDialog");
  }
  EXPECT_TRUE(w.analysis().dataChanged);
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"a", "\u2686\u2686", "b", "c"}));
  EXPECT_EQ(w.teachingOrder().Rows(), w.analysis().TeachingOrderListRows());
  EXPECT_EQ(w.teachingOrder().Rows()[1].examples, "hello  the");
  EXPECT_EQ(SelectedRow(ui.teachingOrderTreeView), 1);
  EXPECT_EQ(SelectedRow(ui.lessonTextsTreeView), 1);
  EXPECT_TRUE(ui.removeSightWordsButton->get_sensitive());

  // A second lesson at the top gets number 2.
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("0"));
  EXPECT_FALSE(ui.removeSightWordsButton->get_sensitive());
  {
    DialogAnswerer ok(1, Type("of"));
    app.Activate("addSightWordsButton");
  }
  EXPECT_EQ(w.teachingOrder().Rows()[0].sightWordNumber, 2);

  // Double-click edits the words of lesson 1 (now row 2).
  {
    DialogAnswerer ok(1, Type("a the"));
    ActivateLesson(app, Gtk::TreeModel::Path("2"));
    ASSERT_TRUE(ok.answered());
  }
  EXPECT_EQ(w.teachingOrder().Rows()[2].examples, "a  the");
  EXPECT_EQ(w.analysis().teaching->sightWords[0], (std::vector<std::string>{"a", "the"}));

  // Remove lesson 1 with the button: lesson 2 becomes 1 in store and record.
  // (Lesson 2's text is set while another lesson is selected: the editor
  // holds the selected lesson's text and stores it when the selection moves.)
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("2"));
  w.analysis().lessonTexts.set(LessonKey(int64_t{2}), "text of lesson 2");
  app.Activate("removeSightWordsButton");
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"\u2686\u2686", "a", "b", "c"}));
  EXPECT_EQ(w.teachingOrder().Rows(), w.analysis().TeachingOrderListRows());
  EXPECT_EQ(w.teachingOrder().Rows()[0].sightWordNumber, 1);
  EXPECT_EQ(w.analysis().lessonTexts.at(LessonKey(int64_t{1})), "text of lesson 2");

  // Emptying its words by double-click removes the last one.
  {
    DialogAnswerer ok(1, Type(""));
    ActivateLesson(app, Gtk::TreeModel::Path("0"));
  }
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(w.analysis().teaching->sightWords.empty());
}

// Moves row `from` in front of row `to` as a reorderable tree view does:
// the store inserts the dragged row at the drop place and then deletes the
// source row; then the view's "drag-end" is emitted.
void DragRow(const MainWindowWidgets& ui, int from, int to) {
  GtkTreeModel* model = GTK_TREE_MODEL(ui.teachingOrderListStore->gobj());
  GtkTreePath* source = gtk_tree_path_new_from_indices(from, -1);
  GtkTreeRowReference* sourceRef = gtk_tree_row_reference_new(model, source);
  // The selection data the drag carries; only the target and display are set
  // by hand (the toolkit fills the rest).
  struct {
    GdkAtom selection, target, type;
    gint format;
    guchar* data;
    gint length;
    GdkDisplay* display;
  } raw = {};
  raw.target = gdk_atom_intern_static_string("GTK_TREE_MODEL_ROW");
  raw.display = gdk_display_get_default();
  auto* data = reinterpret_cast<GtkSelectionData*>(&raw);
  ASSERT_TRUE(gtk_tree_set_row_drag_data(data, model, source));
  GtkTreePath* dest = gtk_tree_path_new_from_indices(to, -1);
  ASSERT_TRUE(gtk_tree_drag_dest_drag_data_received(GTK_TREE_DRAG_DEST(model), dest, data));
  GtkTreePath* moved = gtk_tree_row_reference_get_path(sourceRef);
  ASSERT_TRUE(gtk_tree_drag_source_drag_data_delete(GTK_TREE_DRAG_SOURCE(model), moved));
  g_free(raw.data);
  gtk_tree_path_free(moved);
  gtk_tree_path_free(dest);
  gtk_tree_row_reference_free(sourceRef);
  gtk_tree_path_free(source);

  GdkDragContext* context = GDK_DRAG_CONTEXT(g_object_new(GDK_TYPE_DRAG_CONTEXT, nullptr));
  g_signal_emit_by_name(ui.teachingOrderTreeView->gobj(), "drag-end", context);
  g_object_unref(context);
  PumpEvents();
}

TEST(TeachingOrderPageTest, DragAndDropWorksOutTheExampleWordsAgain) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  WorkedExample(w);
  SwitchTo(app, 1);
  w.analysis().dataChanged = false;
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("1"));
  BeginDrag(ui);
  EXPECT_EQ(w.teachingOrder().letterDragged(), "b");

  DragRow(ui, 1, 0);  // b above a
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(w.analysis().teaching->teachingOrder, (std::vector<Lesson>{"b", "a", "c"}));
  const auto rows = w.teachingOrder().Rows();
  EXPECT_EQ(rows, w.analysis().TeachingOrderListRows());
  EXPECT_EQ(rows[0].examples, "\u200B");
  EXPECT_EQ(rows[1].examples, "\u200Bb<b>a</b>  <b>a</b>b");
  EXPECT_TRUE(w.analysis().dataChanged);

  // A sight-word lesson dragged to the end keeps its number.
  w.analysis().InsertSightWordsInTeachingOrder(0, {"the"});
  w.teachingOrder().Refill();
  DragRow(ui, 0, 4);
  EXPECT_EQ(Letters(w), (std::vector<std::string>{"b", "a", "c", "\u2686\u2686"}));
  EXPECT_EQ(w.analysis().teaching->teachingOrder, (std::vector<Lesson>{"b", "a", "c", int64_t{1}}));
}

// After a drag and drop no lesson is selected until the user selects one:
// the text written for the lesson selected before stays under that lesson,
// the editor and its highlight entry are empty, and the lesson selected next
// brings its own highlight.
TEST(TeachingOrderPageTest, AfterADragNoLessonIsSelectedUntilTheUserSelectsOne) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  WorkedExample(w);
  SwitchTo(app, 1);
  auto* highlight = app.builder().Require<Gtk::Entry>("lessonTextsFilterTextEntry");
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("1"));
  PumpEvents();
  ASSERT_EQ(SelectedRow(ui.lessonTextsTreeView), 1);
  ASSERT_EQ(highlight->get_text(), "b");
  ui.lessonTextsTextBuffer->set_text("ba ab");

  BeginDrag(ui);
  DragRow(ui, 1, 0);  // b above a
  ASSERT_EQ(Letters(w), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(SelectedRow(ui.teachingOrderTreeView), -1);
  EXPECT_EQ(SelectedRow(ui.lessonTextsTreeView), -1);
  EXPECT_EQ(highlight->get_text(), "");
  EXPECT_EQ(ui.lessonTextsTextBuffer->get_text(), "");
  const std::string* stored = w.analysis().lessonTexts.find(LessonKey("b"));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, "ba ab");

  // "a", now the second lesson, then "b", the first, selected on the Lesson
  // Texts page.
  ui.lessonTextsTreeView->get_selection()->select(Gtk::TreeModel::Path("1"));
  PumpEvents();
  EXPECT_EQ(SelectedRow(ui.teachingOrderTreeView), 1);
  EXPECT_EQ(highlight->get_text(), "a");
  EXPECT_EQ(ui.lessonTextsTextBuffer->get_text(), "");
  ui.lessonTextsTreeView->get_selection()->select(Gtk::TreeModel::Path("0"));
  PumpEvents();
  EXPECT_EQ(highlight->get_text(), "b");
  EXPECT_EQ(ui.lessonTextsTextBuffer->get_text(), "ba ab");
}

// On a screen of 1366 x 768 the panes' default places show at least twelve
// lessons and a chart whose plot is at least 120 pixels high; a divider the
// user moves is kept in the settings file and put back at the next start.
TEST(TeachingOrderPageTest, PanesLeaveRoomToWorkAndKeepTheirPlaces) {
  for (const bool stored : {false, true}) {
    TestAppOptions options;
    options.settings =
        stored ? "[Option]\nlang = en_US\nteachingorderpane = 700\n" : "[Option]\nlang = en_US\n";
    TestApp app(options);
    ASSERT_TRUE(app.ready());
    auto* paned = app.builder().Require<Gtk::Paned>("teachingOrderPaned");
    // Put back at start-up; a window that grows then gives the room it
    // gains to the lessons.
    if (stored) {
      EXPECT_EQ(paned->get_position(), 700);
    }
    TavlenWindow& w = app.window();
    MainWindowWidgets& ui = app.widgets();
    for (char letter = 'b'; letter <= 'u'; ++letter) AddWord(w, std::string(1, letter) + "a", 2);
    w.analysis().fileNames = {"t.txt"};
    w.analysis().fileLines = {{"ba ca"}};
    ui.window->move(0, 0);
    ui.window->resize(1366, 768);
    SwitchTo(app, 1);
    testing::PumpUntil([&] { return ui.window->get_allocated_height() == 768; }, 3000);
    PumpEvents();
    ASSERT_GE(w.teachingOrder().Rows().size(), 20u);
    Gtk::TreeModel::Path first;
    Gtk::TreeModel::Path last;
    ASSERT_TRUE(ui.teachingOrderTreeView->get_visible_range(first, last));
    EXPECT_GE(last[0] - first[0] + 1, 12) << "stored position: " << stored;
    // The chart, as high as a plot of 120 pixels with its labels needs.
    Gtk::Widget* chart = nullptr;
    for (Gtk::Widget* child :
         app.builder().Require<Gtk::Box>("teachingOrderChartBox")->get_children()) {
      chart = child;
    }
    ASSERT_NE(chart, nullptr);
    int minimum = 0;
    int natural = 0;
    chart->get_preferred_height(minimum, natural);
    EXPECT_GE(minimum, 120 + 2 * 12);
    EXPECT_GE(chart->get_allocated_height(), minimum);

    if (!stored) {
      EXPECT_EQ(app.SettingsText().find("teachingorderpane"), std::string::npos);
      // The user drags the divider: its place is written once it stops.
      paned->set_position(650);
      EXPECT_TRUE(testing::PumpUntil(
          [&] { return app.SettingsText().find("teachingorderpane = 650") != std::string::npos; },
          3000))
          << app.SettingsText();
    }
  }
}

TEST(TeachingOrderPageTest, DoubleClickOnALetterShowsPhrasesOrSaysThereAreNone) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  WorkedExample(w);
  SwitchTo(app, 1);
  {
    DialogAnswerer ok(GTK_RESPONSE_OK);
    ActivateLesson(app, Gtk::TreeModel::Path("0"));
    ASSERT_TRUE(ok.answered());
    EXPECT_EQ(ok.title(), "Information");
    EXPECT_NE(ok.text().find("No phrases of two or more words available."), std::string::npos);
  }
  auto* list = app.builder().Require<Gtk::TreeView>("concordanceTreeView");
  size_t rows = 0;
  Glib::ustring item;
  {
    DialogAnswerer close(GTK_RESPONSE_CLOSE, [&](Gtk::Dialog&) {
      rows = list->get_model()->children().size();
      list->get_model()->children()[0].get_value(1, item);
    });
    ActivateLesson(app, Gtk::TreeModel::Path("1"));
    ASSERT_TRUE(close.answered());
    EXPECT_EQ(close.id(), "concordanceDialog");
  }
  EXPECT_EQ(
      app.builder().Require<Gtk::Label>("concordanceDialogLabel")->get_text(),
      "Text fragments available (from your loaded texts) in the lesson for 'b' (2 occurrences)");
  EXPECT_EQ(rows, 2u);
  EXPECT_EQ(item, "ba ab");
  EXPECT_FALSE(app.builder().Require<Gtk::Dialog>("concordanceDialog")->get_visible());
  // The closed dialog holds on to no lines.
  EXPECT_FALSE(list->get_model());
}

TEST(TeachingOrderPageTest, LetterColumnFont) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  WorkedExample(w);
  SwitchTo(app, 1);
  w.analysis().InsertSightWordsInTeachingOrder(1, {"the"});
  w.teachingOrder().Refill();
  auto fontOfRow = [&](int i) {
    auto row = ui.teachingOrderListStore->children()[i];
    ui.teachingOrderLetterColumn->cell_set_cell_data(ui.teachingOrderListStore, row, false, false);
    return ui.teachingOrderLetterCellRenderer->property_font_desc().get_value().to_string();
  };
  EXPECT_EQ(fontOfRow(1), "DejaVu Sans 14");
  EXPECT_EQ(fontOfRow(0), app.renderer().vernFontDesc.to_string());
}

// Lesson rows are drawn at one height with set column widths, so each
// width must follow the cells: a new lesson, a new font.
TEST(TeachingOrderPageTest, ColumnsAreAsWideAsTheirWidestCellAndHeader) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  WorkedExample(w);
  SwitchTo(app, 1);
  auto* count = app.builder().Require<Gtk::TreeViewColumn>("teachingOrderFreqColumn");
  auto cellWidth = [&](Gtk::TreeViewColumn* column, int i) {
    column->cell_set_cell_data(ui.teachingOrderListStore, ui.teachingOrderListStore->children()[i],
                               false, false);
    int width = 0;
    gtk_tree_view_column_cell_get_size(column->gobj(), nullptr, nullptr, nullptr, &width, nullptr);
    return width;
  };
  auto fitsEveryCell = [&](Gtk::TreeViewColumn* column) {
    const int rows = static_cast<int>(ui.teachingOrderListStore->children().size());
    for (int i = 0; i < rows; ++i) {
      if (column->get_fixed_width() < cellWidth(column, i)) return false;
    }
    int minimum = 0;
    int natural = 0;
    column->get_button()->get_preferred_width(minimum, natural);
    return column->get_fixed_width() >= natural;
  };
  EXPECT_TRUE(fitsEveryCell(ui.teachingOrderLetterColumn));
  EXPECT_TRUE(fitsEveryCell(count));
  const int letters = ui.teachingOrderLetterColumn->get_fixed_width();

  // A sight-word lesson's mark is drawn in a larger font.
  w.analysis().InsertSightWordsInTeachingOrder(1, {"the"});
  w.teachingOrder().Refill();
  EXPECT_TRUE(fitsEveryCell(ui.teachingOrderLetterColumn));

  // A vernacular font whose letters are wider than the header.
  app.renderer().SetFont("DejaVu Sans 96");
  w.ApplyNewFont();
  EXPECT_TRUE(fitsEveryCell(ui.teachingOrderLetterColumn));
  EXPECT_TRUE(fitsEveryCell(count));
  EXPECT_GT(ui.teachingOrderLetterColumn->get_fixed_width(), letters);
}

// The "Readable" column as the view draws it: the text each row's cell gets.
std::vector<std::string> ReadableColumn(TestApp& app) {
  auto* column = app.builder().Require<Gtk::TreeViewColumn>("teachingOrderReadableColumn");
  auto* cell = app.builder().Require<Gtk::CellRendererText>("teachingOrderReadableCellRenderer");
  const auto store = app.widgets().teachingOrderListStore;
  std::vector<std::string> texts;
  for (const auto& row : store->children()) {
    column->cell_set_cell_data(store, row, false, false);
    texts.push_back(cell->property_text().get_value());
  }
  return texts;
}

// The pixels of the curve's blue in the left and right thirds of the chart's
// upper band (below the legend, above the middle), as the widget draws itself.
std::pair<int, int> CurveInUpperBand(ReadabilityChartArea& chart) {
  const int width = chart.get_allocated_width();
  const int height = chart.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  gtk_widget_draw(GTK_WIDGET(chart.gobj()), cr->cobj());
  surface->flush();
  int left = 0;
  int right = 0;
  for (int y = height / 5; y < height / 2; ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(surface->get_data() + y * surface->get_stride());
    for (int x = 0; x < width; ++x) {
      const int r = (row[x] >> 16) & 0xff, g = (row[x] >> 8) & 0xff, b = row[x] & 0xff;
      if (b > 150 && r < 90 && g < 140) {
        if (x < width / 3) ++left;
        if (x > width * 2 / 3) ++right;
      }
    }
  }
  return {left, right};
}

TEST(TeachingOrderPageTest, ReadableColumnAndChartFollowEveryChangeOfTheLessons) {
  TestAppOptions options;
  options.langsJson = R"({"ar_SA": ["\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "", "RTL"]})";
  TestApp app(options);
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  // ba (3), ab, ca: after a nothing is readable, after b 4 of the 5 running
  // words, after c all.
  WorkedExample(w);
  auto& chart = const_cast<ReadabilityChartArea&>(w.teachingOrder().readabilityChart());
  EXPECT_FALSE(chart.table().has_value());
  SwitchTo(app, 1);
  EXPECT_EQ(ReadableColumn(app), (std::vector<std::string>{"0.0%", "80.0%", "100.0%"}));
  EXPECT_EQ(chart.table(), ComputeReadability(w.analysis()));
  ASSERT_TRUE(chart.get_mapped());
  int draws = 0;
  auto counting = chart.signal_draw().connect(
      [&draws](const Cairo::RefPtr<Cairo::Context>&) {
        ++draws;
        return false;
      },
      false);

  // A drag and drop redraws the chart at once: c above a, so that ca is
  // read from lesson a on.
  testing::PumpEvents();
  draws = 0;
  DragRow(ui, 2, 0);
  EXPECT_EQ(ReadableColumn(app), (std::vector<std::string>{"0.0%", "20.0%", "100.0%"}));
  EXPECT_EQ(chart.table(), ComputeReadability(w.analysis()));
  EXPECT_TRUE(testing::PumpUntil([&draws] { return draws > 0; }, 2000));

  // So does a sight-word lesson "ba" put first, and its removal.
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("0"));
  draws = 0;
  {
    DialogAnswerer ok(1, Type("ba"));
    app.Activate("addSightWordsButton");
    ASSERT_TRUE(ok.answered());
  }
  EXPECT_EQ(ReadableColumn(app), (std::vector<std::string>{"60.0%", "60.0%", "80.0%", "100.0%"}));
  EXPECT_TRUE(testing::PumpUntil([&draws] { return draws > 0; }, 2000));
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("0"));
  app.Activate("removeSightWordsButton");
  EXPECT_EQ(ReadableColumn(app), (std::vector<std::string>{"0.0%", "20.0%", "100.0%"}));
  EXPECT_EQ(chart.table(), ComputeReadability(w.analysis()));

  // The curve rises towards the last lesson: on the right, and on the left
  // once the interface runs right to left; the column follows the language.
  const auto [ltrLeft, ltrRight] = CurveInUpperBand(chart);
  EXPECT_EQ(ltrLeft, 0);
  EXPECT_GT(ltrRight, 0);
  const auto& languages = app.program().languages;
  const auto arabic = std::find_if(languages.begin(), languages.end(),
                                   [](const LanguageRow& row) { return row.code == "ar_SA"; });
  ASSERT_NE(arabic, languages.end());
  w.SwitchLanguage("ar_SA", static_cast<int>(arabic - languages.begin()));
  testing::PumpEvents();
  const auto [rtlLeft, rtlRight] = CurveInUpperBand(chart);
  EXPECT_GT(rtlLeft, 0);
  EXPECT_EQ(rtlRight, 0);
  w.SwitchLanguage("fr_FR", 1);
  EXPECT_EQ(ReadableColumn(app),
            (std::vector<std::string>{"0,0\u202F%", "20,0\u202F%", "100,0\u202F%"}));
  w.SwitchLanguage("en_US", 0);
  counting.disconnect();
}

}  // namespace
}  // namespace tavlen

namespace tavlen {
namespace {

// The page at Bible size. Loading the whole Bible takes a while in a
// sanitizer build, so this runs only when TAVLEN_SCREENSHOT_DIR names a
// folder, where it leaves teaching_order_page.png for a person to look at.
// A lesson with hundreds of example words: its row draws a bounded start of
// them, and the pane below the list shows them all for the selected lesson,
// the lesson's letter in bold; the record keeps the whole list.
TEST(TeachingOrderPageTest, LongExampleListsInTheRowAndInThePane) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  // Every word of "a" and "b" up to seven letters, "a" the more frequent.
  std::vector<std::string> words = {""};
  for (size_t begin = 0, length = 1; length <= 7; ++length) {
    const size_t end = words.size();
    for (size_t i = begin; i < end; ++i) {
      for (char c : {'a', 'b'}) words.push_back(words[i] + c);
    }
    begin = end;
  }
  std::string text;
  for (size_t i = 1; i < words.size(); ++i) {
    AddWord(w, words[i], 1);
    text += words[i] + " ";
  }
  AddWord(w, "aaaaaaaa", 1000);
  w.analysis().fileNames = {"t.txt"};
  w.analysis().fileLines = {{text}};
  SwitchTo(app, 1);
  ASSERT_EQ(Letters(w), (std::vector<std::string>{"a", "b"}));
  const TeachingOrderRow lesson = w.teachingOrder().Rows()[1];
  ASSERT_GT(lesson.examples.size(), 3 * w.teachingOrder().ExamplesShownInRow());
  EXPECT_EQ(lesson, w.analysis().TeachingOrderListRows()[1]);

  // The row draws the words up to the limit and an ellipsis.
  auto* examples = app.builder().Require<Gtk::TreeViewColumn>("teachingOrderExamplesColumn");
  auto* renderer =
      app.builder().Require<Gtk::CellRendererText>("teachingOrderExamplesCellRenderer");
  examples->cell_set_cell_data(ui.teachingOrderListStore, ui.teachingOrderListStore->children()[1],
                               false, false);
  // The renderer keeps the text of the markup it was given.
  const std::string drawn = renderer->property_text().get_value();
  const std::string prefix = w.teachingOrder().RowExamples(lesson.examples);
  EXPECT_EQ(drawn, DisplayedWord(prefix));
  EXPECT_LT(prefix.size(), lesson.examples.size() / 2);
  EXPECT_TRUE(drawn.ends_with("  \u2026"));
  EXPECT_TRUE(lesson.examples.starts_with(prefix.substr(0, prefix.size() - 5)));

  // The pane: every word of the selected lesson, empty without a selection.
  ASSERT_GE(SelectedRow(ui.teachingOrderTreeView), 0) << "the page switch selects a lesson";
  // A long list is cut into paragraphs of a hundred words.
  auto paneWords = [&] {
    std::string text = w.teachingOrder().ExamplesPaneText();
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
      text.replace(at, 1, "  ");
    }
    return text;
  };
  EXPECT_EQ(
      paneWords(),
      DisplayedWord(w.teachingOrder().Rows()[SelectedRow(ui.teachingOrderTreeView)].examples));
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("1"));
  EXPECT_EQ(paneWords(), DisplayedWord(lesson.examples));
  const std::string pane = w.teachingOrder().ExamplesPaneText();
  size_t exampleCount = 1;
  for (size_t at = lesson.examples.find("  "); at != std::string::npos;
       at = lesson.examples.find("  ", at + 2)) {
    ++exampleCount;
  }
  ASSERT_GT(exampleCount, 200u);
  EXPECT_EQ(static_cast<size_t>(std::count(pane.begin(), pane.end(), '\n')),
            (exampleCount - 1) / 100);
  auto buffer = app.builder().Require<Gtk::TextView>("teachingOrderExamplesTextView")->get_buffer();
  int bold = 0;
  for (auto at = buffer->begin(); at != buffer->end(); ++at) {
    const bool tagged = !at.get_tags().empty();
    EXPECT_EQ(tagged, *at == 'b') << at.get_offset();
    if (tagged != (*at == 'b')) break;
    bold += tagged;
  }
  EXPECT_GT(bold, 100);
  ui.teachingOrderTreeView->get_selection()->unselect_all();
  EXPECT_EQ(w.teachingOrder().ExamplesPaneText(), "");
}

// Example words whose letters carry marks (tone marks and dots below, as a
// decomposed tone language writes them; harakat in vowelled Arabic) hold
// several code points per letter: the row still draws words up to its edge,
// the start of the list with its lesson's letter over whole letters.
TEST(TeachingOrderPageTest, ARowOfMarkedWordsIsFilledToItsEdge) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  const std::vector<std::string> letters = {"a\u0323\u0301", "b"};
  std::vector<std::string> words = {""};
  for (size_t begin = 0, length = 1; length <= 7; ++length) {
    const size_t end = words.size();
    for (size_t i = begin; i < end; ++i) {
      for (const std::string& letter : letters) words.push_back(words[i] + letter);
    }
    begin = end;
  }
  std::string text;
  for (size_t i = 1; i < words.size(); ++i) {
    AddWord(w, words[i], 1);
    text += words[i] + " ";
  }
  // The marks are letters of their own: the bold of their lessons stands on
  // the mark alone in the stored examples.
  w.analysis().separateCombDiacritics = true;
  w.analysis().fileNames = {"t.txt"};
  w.analysis().fileLines = {{text}};
  SwitchTo(app, 1);
  PumpEvents();
  const size_t rows = w.teachingOrder().Rows().size();
  ASSERT_EQ(rows, 4u);
  const int last = static_cast<int>(rows) - 1;

  auto* examples = app.builder().Require<Gtk::TreeViewColumn>("teachingOrderExamplesColumn");
  auto* renderer =
      app.builder().Require<Gtk::CellRendererText>("teachingOrderExamplesCellRenderer");
  const int columnWidth = examples->get_width();
  ASSERT_GT(columnWidth, 100);
  examples->cell_set_cell_data(ui.teachingOrderListStore,
                               ui.teachingOrderListStore->children()[last], false, false);
  const std::string drawn = renderer->property_text().get_value();
  EXPECT_TRUE(drawn.ends_with("  \u2026")) << drawn;
  // Laid out whole, without the ellipsis at the edge, the words are wider
  // than the column.
  renderer->property_ellipsize() = Pango::ELLIPSIZE_NONE;
  int minimum = 0;
  int natural = 0;
  renderer->get_preferred_width(*ui.teachingOrderTreeView, minimum, natural);
  renderer->property_ellipsize() = Pango::ELLIPSIZE_END;
  EXPECT_GE(natural, columnWidth);
  // Every bold range covers the whole letter: "b" or a with both its marks.
  PangoAttrList* attributes = nullptr;
  g_object_get(renderer->gobj(), "attributes", &attributes, nullptr);
  ASSERT_NE(attributes, nullptr);
  PangoAttrIterator* ranges = pango_attr_list_get_iterator(attributes);
  int bold = 0;
  do {
    int start = 0;
    int end = 0;
    pango_attr_iterator_range(ranges, &start, &end);
    if (pango_attr_iterator_get(ranges, PANGO_ATTR_WEIGHT) == nullptr) continue;
    const std::string run = drawn.substr(start, end - start);
    EXPECT_TRUE(run == "b" || run == letters[0]) << run;
    ++bold;
  } while (pango_attr_iterator_next(ranges));
  pango_attr_iterator_destroy(ranges);
  pango_attr_list_unref(attributes);
  EXPECT_GT(bold, 3);
}

TEST(TeachingOrderPageTest, BibleSizeScreenshot) {
  const char* folder = std::getenv("TAVLEN_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "set TAVLEN_SCREENSHOT_DIR to take the screenshot";
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(testing::CorpusPath("bible-usfm"))) {
    files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  // The marker dialog accepted as proposed: markers removed, ignore list in use.
  class ProposalSfmDialog : public ConfigureSfmDialogPort {
   public:
    void SetRemoveActive(bool) override {}
    void SetIgnoreActive(bool) override {}
    void Run(const std::string&, const std::string& ignoreList, const std::string&) override {
      ignore_ = ignoreList;
    }
    bool RemoveActive() const override { return true; }
    bool IgnoreActive() const override { return true; }
    std::string IgnoreEntryText() const override { return ignore_; }
    std::string ProcessEntryText() const override { return ""; }

   private:
    std::string ignore_;
  } sfm;
  // Messages while loading go to the test log instead of a modal box.
  class LoggingUi : public GtkUiPort {
   public:
    using GtkUiPort::GtkUiPort;
    void SimpleMessage(const std::string& title, const std::string&,
                       const std::string& text) override {
      std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
  } log(w.renderer());
  for (const auto& f : files) ASSERT_TRUE(AddText(w.analysis(), f, sfm, log)) << f;
  w.analysis().digraphs = {"th", "sh", "ch", "ng"};
  w.wordDiscovery().UpdateWordList();
  w.ShowSummaryStatusBar();
  ui.window->resize(1200, 740);
  SwitchTo(app, 1);
  ASSERT_GT(ui.teachingOrderListStore->children().size(), 40u);
  ui.teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("3"));
  {
    DialogAnswerer ok(1, Type("the of and"));
    app.Activate("addSightWordsButton");
  }
  testing::PumpUntil([] { return false; }, 500);
  Glib::RefPtr<Gdk::Window> window = ui.window->get_window();
  Glib::RefPtr<Gdk::Pixbuf> shot =
      Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height());
  ASSERT_TRUE(shot);
  shot->save(std::string(folder) + "/teaching_order_page.png", "png");
}

}  // namespace
}  // namespace tavlen
