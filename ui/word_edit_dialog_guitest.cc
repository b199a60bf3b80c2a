// SPDX-License-Identifier: GPL-3.0-or-later
// The word-edit dialog in the running program: a word of the word list is
// activated as a double-click does, and the real dialog and the message boxes
// of its loop are answered as a user would.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "analysis/text_loading.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/message_boxes.h"
#include "ui/tavlen_window.h"
#include "ui/vernacular_renderer.h"
#include "ui/word_edit_dialog.h"

namespace tavlen {
namespace {

using testing::PumpEvents;
using testing::TestApp;

constexpr const char* kWordEdit = "wordEditDialog";
constexpr const char* kMessage = "simpleMessageDialog";
constexpr const char* kQuestion = "simpleYNQuestionDialog";

using testing::DialogScript;

// A step of a script that answers the dialog of the UI definition's `id`:
// the word-edit dialog stays on the screen under the message boxes of its
// loop, so the dialog to answer is told by its id, not by being the one
// visible.
DialogScript::Step On(const char* id, int response, DialogScript::Fill fill = {}) {
  return {response, std::move(fill), id};
}

// The widget with the UI definition's `id` inside `root`.
template <class T>
T* Find(Gtk::Widget& root, const std::string& id) {
  std::vector<Gtk::Widget*> todo = {&root};
  while (!todo.empty()) {
    Gtk::Widget* widget = todo.back();
    todo.pop_back();
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget->gobj()));
    if (name != nullptr && id == name) return dynamic_cast<T*>(widget);
    if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) todo.push_back(child);
    }
  }
  ADD_FAILURE() << "no widget " << id;
  return nullptr;
}

// Leaves the word-edit dialog as the user does: the division typed over what
// it showed (which `shown` gets), the check box set.
std::function<void(Gtk::Dialog&)> Leave(const std::string& division, bool exclude = false,
                                        std::string* shown = nullptr) {
  return [division, exclude, shown](Gtk::Dialog& dialog) {
    auto* view = Find<Gtk::TextView>(dialog, "divideWordTextView");
    auto* box = Find<Gtk::CheckButton>(dialog, "excludeWordCheckButton");
    if (view == nullptr || box == nullptr) return;
    if (shown != nullptr) *shown = view->get_buffer()->get_text();
    box->set_active(exclude);
    view->get_buffer()->set_text(division);
  };
}

// The program with a small text loaded and its word list filled.
class Program {
 public:
  Program() {
    if (!app.ready()) return;
    GtkUiPort port(w().renderer());
    loaded = AddText(
        w().analysis(),
        dir.Write("a.txt", "Walking reworking walk walking wabcdefg\nthe walking dead walk\n"),
        w().wordDiscovery().markerDialog(), port);
    w().wordDiscovery().UpdateWordList();
    w().analysis().dataChanged = false;
    w().analysis().teachingOrderChanged = false;
  }
  TavlenWindow& w() { return app.window(); }
  testing::MainWindowWidgets& ui() { return app.widgets(); }
  const WordEntry& Entry(const std::string& word) { return *w().analysis().words.find(word); }

  // The markup column of `word`'s row in the word list's store.
  std::string RowMarkup(const std::string& word) {
    for (const auto& row : ui().wordListModel()->children()) {
      Glib::ustring shown, markup;
      row.get_value(WordDiscoveryPage::kWordColumn, shown);
      row.get_value(WordDiscoveryPage::kWordMarkupColumn, markup);
      if (shown.raw() == word) return markup.raw();
    }
    ADD_FAILURE() << "no row " << word;
    return {};
  }

  // Activates the row of `word` in the word list view, as a double-click
  // does: the view reports a path of its sort model.
  void Activate(const std::string& word) {
    auto model = ui().wordListTreeView->get_model();
    for (const auto& row : model->children()) {
      Glib::ustring shown;
      row.get_value(WordDiscoveryPage::kWordColumn, shown);
      if (shown.raw() == word) {
        ui().wordListTreeView->row_activated(model->get_path(row),
                                             *ui().wordListTreeView->get_column(0));
        return;
      }
    }
    ADD_FAILURE() << "no visible row " << word;
  }

  TestApp app;
  testing::TempDir dir;
  bool loaded = false;
};

// Every way through the dialog's loop, on a word list that is filtered and
// sorted, so that the view's path is not the store's: the right row changes,
// and only when the user's input was accepted.
TEST(WordEditDialogTest, EveryBranchOfTheLoop) {
  const std::string grey = "<span foreground=\"gray\">";
  std::string shownAgain;
  const DialogScript::Step cancel =
      On(kWordEdit, Gtk::RESPONSE_CANCEL, Leave("", false, &shownAgain));
  struct Case {
    std::string name;
    std::string word;
    std::vector<DialogScript::Step> steps;
    std::vector<std::string> titles;  // of the dialogs answered, in order
    std::string markup = "";          // "" when nothing changes
    std::string affixForm = "";
    bool excluded = false;
    std::string font = "";
    bool manualBefore = false;
  };
  const Case cases[] = {
      {"cancel",
       "walking",
       {On(kWordEdit, Gtk::RESPONSE_CANCEL, Leave("walk -ing"))},
       {"Edit Word"}},
      {"a valid division, lower-cased",
       "walking",
       {On(kWordEdit, 1, Leave(" Walk  -ing "))},
       {"Edit Word"},
       "\u200B<b>walk</b>" + grey + "ing</span>",
       "walk -ing"},
      {"an empty division: the message, then the stored division again",
       "walking",
       {On(kWordEdit, 1, Leave(" \n ")), On(kMessage, Gtk::RESPONSE_OK), cancel},
       {"Edit Word", "Error", "Edit Word"}},
      {"a very different division answered No: shown again",
       "wabcdefg",
       {On(kWordEdit, 1, Leave("wa")), On(kQuestion, Gtk::RESPONSE_NO), cancel},
       {"Edit Word", "Significant Change", "Edit Word"}},
      {"a very different division answered Yes: divided",
       "wabcdefg",
       {On(kWordEdit, 1, Leave("wa")), On(kQuestion, 1)},
       {"Edit Word", "Significant Change"},
       "\u200B<b>wa</b>",
       "wa"},
      {"a lone hyphen: the question, then invalid",
       "walking",
       {On(kWordEdit, 1, Leave("-")), On(kQuestion, 1), On(kMessage, Gtk::RESPONSE_OK), cancel},
       {"Edit Word", "Significant Change", "Invalid entry", "Edit Word"}},
      {"a root after a suffix is invalid",
       "walking",
       {On(kWordEdit, 1, Leave("-ing walk")), On(kMessage, Gtk::RESPONSE_OK), cancel},
       {"Edit Word", "Invalid entry", "Edit Word"}},
      {"exclusion greys the row and keeps the manual flag",
       "walking",
       {On(kWordEdit, 1, Leave("walk -ing", true))},
       {"Edit Word"},
       "\u200B" + grey + "walking</span>",
       "walking",
       true,
       "",
       true},
      {"joiners at every boundary for a joiner font",
       "reworking",
       {On(kWordEdit, 1, Leave("re- work -ing"))},
       {"Edit Word"},
       "\u200B" + grey + "re\u200D</span><b>\u200Dwork\u200D</b>" + grey + "\u200Ding</span>",
       "re- work -ing",
       false,
       "Ismara Naskh 16"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    ASSERT_TRUE(p.app.ready());
    ASSERT_TRUE(p.loaded);
    if (!c.font.empty()) {
      p.w().renderer().SetFont(c.font);
      p.w().ApplyNewFont();
      p.w().analysis().teachingOrderChanged = false;
    }
    p.ui().filterTextEntry->set_text("w");  // hides "the" and "dead"
    p.w().wordDiscovery().SortBy(0, Gtk::SORT_DESCENDING);
    if (c.manualBefore) p.w().analysis().words.find(c.word)->manual = true;
    const WordEntry before = p.Entry(c.word);
    const std::string markupBefore = p.RowMarkup(c.word);
    const std::string otherMarkup = p.RowMarkup("walk");
    shownAgain = "(not shown again)";

    DialogScript script(c.steps);
    p.Activate(c.word);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.titles(), c.titles);
    EXPECT_FALSE(p.app.builder().Require<Gtk::Dialog>(kWordEdit)->get_visible());
    if (c.steps.size() > 1 && c.steps.back().id == kWordEdit) {
      EXPECT_EQ(shownAgain, before.affixForm) << "every run starts from the stored entry";
    }
    EXPECT_EQ(p.RowMarkup("walk"), otherMarkup);
    if (c.markup.empty()) {
      EXPECT_EQ(p.Entry(c.word), before);
      EXPECT_EQ(p.RowMarkup(c.word), markupBefore);
      EXPECT_FALSE(p.w().analysis().dataChanged);
      EXPECT_FALSE(p.w().analysis().teachingOrderChanged);
      continue;
    }
    EXPECT_EQ(p.RowMarkup(c.word), c.markup);
    EXPECT_EQ("\u200B" + p.Entry(c.word).markupForm, c.markup);
    EXPECT_EQ(p.Entry(c.word).affixForm, c.affixForm);
    EXPECT_EQ(p.Entry(c.word).exclude, c.excluded);
    EXPECT_TRUE(p.Entry(c.word).manual);
    EXPECT_EQ(p.Entry(c.word).count, before.count);
    EXPECT_TRUE(p.w().analysis().dataChanged);
    EXPECT_TRUE(p.w().analysis().teachingOrderChanged);
  }
}

// A division changes the teaching order at the next page switch.
TEST(WordEditDialogTest, TheNextPageSwitchCalculatesWithTheDivision) {
  Program p;
  ASSERT_TRUE(p.loaded);
  p.w().analysis().teachingOrderChanged = true;
  p.ui().mainNB->set_current_page(1);
  PumpEvents();
  const auto lessons = p.w().analysis().teaching->teachingOrder.size();
  {
    DialogScript warning({On(kMessage, Gtk::RESPONSE_OK)});
    p.ui().mainNB->set_current_page(0);
    PumpEvents();
  }
  // Excluded, "wabcdefg" takes the letters only it has (b, c, f) with it.
  DialogScript script({On(kWordEdit, 1, Leave("", true))});
  p.Activate("wabcdefg");
  ASSERT_TRUE(script.done());
  p.ui().mainNB->set_current_page(1);
  PumpEvents();
  EXPECT_FALSE(p.w().analysis().teachingOrderChanged);
  EXPECT_EQ(p.w().analysis().teaching->teachingOrder.size(), lessons - 3);
}

// A frequent word's thousands of lines are all in the list, in the
// concordance's order.
TEST(WordEditDialogTest, AllLinesOfAFrequentWordAreInTheList) {
  Program p;
  ASSERT_TRUE(p.loaded);
  GtkUiPort port(p.w().renderer());
  std::string many;
  for (int i = 0; i < 6000; ++i) many += "the line" + std::to_string(i) + "\n";
  ASSERT_TRUE(AddText(p.w().analysis(), p.dir.Write("many.txt", many),
                      p.w().wordDiscovery().markerDialog(), port));
  p.w().wordDiscovery().UpdateWordList();
  auto* view = p.app.builder().Require<Gtk::TreeView>("wordConcordTreeView");
  size_t rows = 0;
  std::string last;
  DialogScript script({On(kWordEdit, Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog&) {
    auto store = view->get_model();
    rows = store->children().size();
    Glib::ustring post;
    store->children()[rows - 1].get_value(2, post);
    last = post.raw();
  })});
  p.Activate("the");
  ASSERT_TRUE(script.done());
  EXPECT_EQ(rows, 6001u);  // one in the first text, 6000 in the second
  EXPECT_NE(last.find("line5999"), std::string::npos) << last;
  // The closed dialog holds on to no lines.
  EXPECT_FALSE(view->get_model());
}

// What the dialog shows: the heading, the concordance with its count (with a
// right-to-left mark under a right-to-left interface), the stored division;
// the check box greys out the division view; Enter accepts without a line
// break.
TEST(WordEditDialogTest, ShowsTheWordInContextAndAcceptsWithEnter) {
  Program p;
  ASSERT_TRUE(p.loaded);
  auto* concordance = p.app.builder().Require<Gtk::TreeView>("wordConcordTreeView");
  auto* dialog = p.app.builder().Require<Gtk::Dialog>(kWordEdit);
  std::string heading, concordanceHeading, division, afterEnter;
  std::vector<std::string> items;
  bool editable = false, editableExcluded = true, cursorExcluded = true;
  double opacity = 0, opacityExcluded = 0;
  std::vector<int> responses;
  auto connection = dialog->signal_response().connect([&](int r) { responses.push_back(r); });
  Gtk::Widget::set_default_direction(Gtk::TEXT_DIR_RTL);
  DialogScript script({On(kWordEdit, Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& d) {
    heading = Find<Gtk::Label>(d, "wordEditDialogLabel")->get_text();
    concordanceHeading = Find<Gtk::Label>(d, "wordConcordanceLabel")->get_text();
    auto* view = Find<Gtk::TextView>(d, "divideWordTextView");
    auto* box = Find<Gtk::CheckButton>(d, "excludeWordCheckButton");
    division = view->get_buffer()->get_text();
    for (const auto& row : concordance->get_model()->children()) {
      Glib::ustring item;
      row.get_value(1, item);
      items.push_back(item.raw());
    }
    editable = view->get_editable();
    opacity = view->get_opacity();
    box->set_active(true);
    editableExcluded = view->get_editable();
    cursorExcluded = view->get_cursor_visible();
    opacityExcluded = view->get_opacity();
    box->set_active(false);

    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.keyval = GDK_KEY_Return;
    event->key.window = static_cast<GdkWindow*>(g_object_ref(d.get_window()->gobj()));
    gtk_widget_event(GTK_WIDGET(view->gobj()), event);
    gdk_event_free(event);
    // The default button answers once its activation
    // has run its course; the script's own Cancel comes
    // after it and is what the run returns.
    testing::PumpUntil([&] { return !responses.empty(); }, 2000);
    afterEnter = view->get_buffer()->get_text();
  })});
  p.Activate("walking");
  Gtk::Widget::set_default_direction(Gtk::TEXT_DIR_LTR);
  connection.disconnect();
  ASSERT_TRUE(script.done());
  EXPECT_EQ(heading, "Indicate how you want to analyze the word: 'walking'");
  EXPECT_EQ(concordanceHeading, "Concordance of the word: walking\u200F (3 occurrences)");
  EXPECT_EQ(items, (std::vector<std::string>{"Walking", "walking", "walking"}));
  EXPECT_EQ(division, "walking");
  EXPECT_TRUE(editable);
  EXPECT_EQ(opacity, 1.0);
  EXPECT_FALSE(editableExcluded);
  EXPECT_FALSE(cursorExcluded);
  EXPECT_NEAR(opacityExcluded, 0.5, 0.01);  // kept as 8 bits
  ASSERT_FALSE(responses.empty());
  EXPECT_EQ(responses.front(), 1);
  EXPECT_EQ(afterEnter, "walking");
  EXPECT_FALSE(p.w().analysis().dataChanged);
}

// A division with joiners (for a joiner font) puts characters between the
// parts, so the filter "rewo" no longer finds the word: its row leaves the
// list and the status bar counts the rows left, as if the filter had been
// typed after the edit.
TEST(WordEditDialogTest, ARowTheFilterNoLongerFindsLeavesTheList) {
  Program p;
  ASSERT_TRUE(p.loaded);
  p.w().renderer().SetFont("Ismara Naskh 16");
  p.w().ApplyNewFont();
  p.ui().filterTextEntry->set_text("rewo");
  p.w().ShowSummaryStatusBar();
  ASSERT_EQ(p.ui().wordListModel()->children().size(), 1u);
  DialogScript script({On(kWordEdit, 1, Leave("re- work -ing"))});
  p.Activate("reworking");
  ASSERT_TRUE(script.done());
  const std::string status = p.w().StatusBarText();
  EXPECT_EQ(p.ui().wordListModel()->children().size(), 0u);
  p.ui().filterTextEntry->set_text("");
  p.ui().filterTextEntry->set_text("rewo");
  EXPECT_EQ(p.ui().wordListModel()->children().size(), 0u);
  EXPECT_EQ(p.w().StatusBarText(), status);
  // Without the filter the row is there, with its new markup.
  p.ui().filterTextEntry->set_text("");
  EXPECT_EQ(p.RowMarkup("reworking"), "\u200B" + p.Entry("reworking").markupForm);
}

// A message box of the dialog's loop that fails, as one does when memory runs
// out (the window's guard then puts the record back): the edit ends with the
// dialog hidden and its list holding none of the lines, which die with the
// edit.
TEST(WordEditDialogTest, AFailureInTheLoopHidesTheDialogAndLetsGoOfTheLines) {
  // Made before the program and destroyed after it: its handlers stay
  // connected to the dialog's widgets for as long as those live.
  std::optional<WordEditDialog> dialog;
  Program p;
  ASSERT_TRUE(p.loaded);
  dialog.emplace(p.app.builder(), p.w().renderer());
  class FailingMessages : public GtkUiPort {
   public:
    using GtkUiPort::GtkUiPort;
    void SimpleMessage(const std::string&, const std::string&, const std::string&) override {
      throw std::bad_alloc();
    }
  } port(p.w().renderer());
  auto* view = p.app.builder().Require<Gtk::TreeView>("wordConcordTreeView");
  auto* shown = p.app.builder().Require<Gtk::Dialog>(kWordEdit);
  bool listed = false;
  // An empty division leads to the message "Error".
  DialogScript script({On(kWordEdit, 1, [&](Gtk::Dialog& d) {
    listed = view->get_model() && view->get_model()->children().size() == 3;
    Leave("")(d);
  })});
  EXPECT_THROW(EditWord(p.w().analysis(), "walking", *dialog, port), std::bad_alloc);
  EXPECT_TRUE(script.done());
  EXPECT_TRUE(listed);
  EXPECT_FALSE(view->get_model());
  EXPECT_FALSE(shown->get_visible());
  EXPECT_EQ(p.Entry("walking").affixForm, "walking");
}

// The concordance's word column is as wide as its longest word: a word with
// a combining mark ("ek\u00f3lo", kept decomposed) is drawn whole.
TEST(WordEditDialogTest, TheWordColumnHoldsTheWholeWord) {
  Program p;
  ASSERT_TRUE(p.loaded);
  GtkUiPort port(p.w().renderer());
  ASSERT_TRUE(AddText(p.w().analysis(),
                      p.dir.Write("lin.txt", "moto na ek\u00f3lo\nek\u00f3lo ya\n"),
                      p.w().wordDiscovery().markerDialog(), port));
  p.w().wordDiscovery().UpdateWordList();
  auto* view = p.app.builder().Require<Gtk::TreeView>("wordConcordTreeView");
  int cellWidth = 0;
  int wordWidth = 0;
  DialogScript script({On(kWordEdit, Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog&) {
    testing::PumpUntil([&] { return view->get_column(1)->get_width() > 1; }, 2000);
    Gdk::Rectangle cell;
    view->get_cell_area(Gtk::TreeModel::Path("0"), *view->get_column(1), cell);
    cellWidth = cell.get_width();
    // What the word needs, measured by the column's own renderer.
    auto* renderer = dynamic_cast<Gtk::CellRendererText*>(view->get_column(1)->get_first_cell());
    renderer->property_text() = "eko\u0301lo";
    int minimum = 0;
    renderer->get_preferred_width(*view, minimum, wordWidth);
  })});
  p.Activate("eko\u0301lo");
  ASSERT_TRUE(script.done());
  EXPECT_GT(wordWidth, 0);
  EXPECT_GE(cellWidth, wordWidth);
}

}  // namespace
}  // namespace tavlen
