// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the word list's filter and sort orders on the screen, the
// status bar, fonts and their CSS, and the affix label.
#include <gtest/gtest.h>

#include "analysis/text_loading.h"
#include "tests/gui_test_support.h"
#include "ui/tavlen_window.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

using testing::MainWindowWidgets;
using testing::PumpEvents;
using testing::TestApp;

// Puts words with counts into the record and refills the word list.
void SetWords(TavlenWindow& w, const std::vector<std::pair<std::string, int>>& words) {
  // Clears the record first so earlier words do not linger; each entry starts as FirstFound, then
  // takes the given count.
  w.analysis().words.clear();
  for (const auto& [word, count] : words) {
    WordEntry entry = WordEntry::FirstFound(word);
    entry.count = count;
    w.analysis().words.set(word, entry);
  }
  // Editing the record alone leaves the view as it was; only UpdateWordList refills it, building a
  // new model from the record.
  w.wordDiscovery().UpdateWordList();
}

// The words in the order the view shows them.
std::vector<std::string> ViewOrder(const MainWindowWidgets& ui) {
  std::vector<std::string> words;
  // Walks the model the view holds now, so the result is the filtered, sorted rows in drawing
  // order, not the record's order.
  for (const auto& row : ui.wordListTreeView->get_model()->children()) {
    Glib::ustring word;
    row.get_value(WordDiscoveryPage::kWordColumn, word);
    words.push_back(word);
  }
  return words;
}

void Sort(TavlenWindow& w, int column, Gtk::SortType order) {
  w.wordDiscovery().SortBy(column, order);
  testing::PumpEvents();
}

TEST(WordListTest, CountAndWordOrdersInBothDirections) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  // Two words share count 5, so the checks below show how each order breaks that tie.
  SetWords(w, {{"ba", 5}, {"ab", 5}, {"c", 7}, {"d", 1}});
  // Before any header click: counts descending, ties in the order of `words`.
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"c", "ba", "ab", "d"}));
  // After an explicit count-descending sort the tie goes by word, ab before ba.
  Sort(w, 1, Gtk::SORT_DESCENDING);
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"c", "ab", "ba", "d"}));
  // Ascending reverses the whole descending order, ties included: d, ba, ab, c.
  Sort(w, 1, Gtk::SORT_ASCENDING);
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"d", "ba", "ab", "c"}));
  Sort(w, 0, Gtk::SORT_ASCENDING);
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"ab", "ba", "c", "d"}));
  Sort(w, 0, Gtk::SORT_DESCENDING);
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"d", "c", "ba", "ab"}));
  // A refill keeps the chosen order.
  SetWords(w, {{"x", 2}, {"e", 9}});
  // x comes before e although e counts 9: the word-descending order chosen last still holds after
  // the refill.
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"x", "e"}));
}

// The view's model reads the page's rows rather than copies of them; a
// model still held after the page has moved on keeps the rows it showed.
TEST(WordListTest, AModelHeldAfterARefillKeepsItsRows) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  SetWords(w, {{"one", 1}, {"two", 2}});
  const Glib::RefPtr<Gtk::TreeModel> old = ui.wordListModel();
  SetWords(w, {{"three", 3}});
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"three"}));
  std::vector<std::pair<std::string, int>> rows;
  // Reads the old model after the refill; it still answers from the index it was made over, not
  // from the current record.
  for (const auto& row : old->children()) {
    Glib::ustring word;
    int count = 0;
    row.get_value(WordDiscoveryPage::kWordColumn, word);
    row.get_value(WordDiscoveryPage::kWordCountColumn, count);
    rows.emplace_back(word.raw(), count);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"two", 2}, {"one", 1}}));
}

TEST(WordListTest, FilterFindsWordsAcrossAffixBoundariesAndUpdatesTheStatusBar) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  // Two names with two empty line lists give the status bar its count of two texts.
  w.analysis().fileNames = {"a.txt", "b.txt"};
  w.analysis().fileLines = {{}, {}};
  SetWords(w, {{"abc", 3}, {"byz", 2}, {"rebound", 1}, {"cab", 1}});
  // "reabound" shown as re- abound: the filter sees the markup without tags.
  w.analysis().words.at("rebound").markupForm = "<span foreground=\"gray\">re</span><b>bound</b>";
  // xab enters the record outside SetWords; the refill at UpdateWordList brings it in.
  WordEntry split = WordEntry::FirstFound("xab");
  split.markupForm = "<span foreground=\"gray\">xa</span><b>b</b>";
  w.analysis().words.set("xab", split);
  w.wordDiscovery().UpdateWordList();
  w.ShowSummaryStatusBar();
  // Five unique words: the four of SetWords plus xab; no filter text yet, so no filtered part.
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5");

  // Case is ignored: AB finds abc, cab and xab; rebound's text re plus bound holds no ab, and byz
  // none.
  ui.filterTextEntry->set_text("AB");  // "changed" runs on_filterTextEntry_changed
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"abc", "cab", "xab"}));
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5  (3 filtered)");
  // EBO only matches across the gray re and the bold bound, as the tags are removed before
  // matching.
  ui.filterTextEntry->set_text("EBO");
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"rebound"}));
  ui.filterTextEntry->set_text("");
  EXPECT_EQ(ViewOrder(ui).size(), 5u);
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5");
  ui.filterTextEntry->set_text("b");  // every word holds a b: no filtered part
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5");
  ui.filterTextEntry->set_text("span");  // tags are not text
  EXPECT_EQ(ViewOrder(ui).size(), 0u);
}

TEST(WordListTest, HeaderClicksSortAndTheFilterKeepsTheOrder) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  w.analysis().fileNames = {"a.txt"};
  w.analysis().fileLines = {{}};
  // Three words tie at count 5, so each order shows how it breaks ties; the default keeps them as
  // given: ba, ab, bd.
  SetWords(w, {{"ba", 5}, {"ab", 5}, {"c", 7}, {"d", 1}, {"bd", 5}});
  using Words = std::vector<std::string>;
  EXPECT_EQ(ViewOrder(ui), (Words{"c", "ba", "ab", "bd", "d"}));
  Gtk::TreeViewColumn* wordColumn = ui.wordListTreeView->get_column(0);
  Gtk::TreeViewColumn* countColumn = ui.wordListTreeView->get_column(1);
  EXPECT_FALSE(wordColumn->get_sort_indicator());
  EXPECT_FALSE(countColumn->get_sort_indicator());

  // As a click on a header: ascending first, then the other way round.
  struct Click {
    Gtk::TreeViewColumn* column;
    Gtk::SortType order;
    Words shown;
  };
  // A first click on a column is ascending, a second descending; moving to the other column starts
  // ascending again.
  const Click clicks[] = {
      {countColumn, Gtk::SORT_ASCENDING, {"d", "bd", "ba", "ab", "c"}},
      {countColumn, Gtk::SORT_DESCENDING, {"c", "ab", "ba", "bd", "d"}},
      {wordColumn, Gtk::SORT_ASCENDING, {"ab", "ba", "bd", "c", "d"}},
      {wordColumn, Gtk::SORT_DESCENDING, {"d", "c", "bd", "ba", "ab"}},
      {countColumn, Gtk::SORT_ASCENDING, {"d", "bd", "ba", "ab", "c"}},
  };
  for (const Click& click : clicks) {
    click.column->clicked();
    PumpEvents();
    EXPECT_EQ(ViewOrder(ui), click.shown);
    EXPECT_TRUE(click.column->get_sort_indicator());
    // Only the clicked column carries the indicator; the other loses it.
    EXPECT_FALSE((click.column == wordColumn ? countColumn : wordColumn)->get_sort_indicator());
    EXPECT_EQ(click.column->get_sort_order(), click.order);
  }

  // Typing into the filter and clearing it keep the chosen order.
  ui.filterTextEntry->set_text("B");
  // B keeps the three tied words, still in count-ascending order, which puts the ties as bd, ba,
  // ab.
  EXPECT_EQ(ViewOrder(ui), (Words{"bd", "ba", "ab"}));
  EXPECT_EQ(w.StatusBarText(), "Texts: 1  Unique words: 5  (3 filtered)");
  ui.filterTextEntry->set_text("");
  EXPECT_EQ(ViewOrder(ui), (Words{"d", "bd", "ba", "ab", "c"}));
  EXPECT_EQ(w.StatusBarText(), "Texts: 1  Unique words: 5");
}

// A new font refills the list (prepared aside while the other lists take
// the font) from the record, in the chosen order and through the filter.
TEST(WordListTest, ANewFontRefillsInTheChosenOrderThroughTheFilter) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  SetWords(w, {{"ba", 5}, {"ab", 5}, {"c", 7}});
  // Word descending first, then the filter b, so the refill must honor both.
  Sort(w, 0, Gtk::SORT_DESCENDING);
  ui.filterTextEntry->set_text("b");
  // These words enter the record without a refill: only ApplyNewFont below brings them into the
  // view.
  w.analysis().words.set("bb", WordEntry::FirstFound("bb"));
  w.analysis().words.set("dd", WordEntry::FirstFound("dd"));
  w.ApplyNewFont();
  PumpEvents();
  // bb joins through the filter, dd is filtered out, and the rows run in word-descending order.
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"bb", "ba", "ab"}));
  Sort(w, 1, Gtk::SORT_ASCENDING);
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"bb", "ba", "ab"}));
  ui.filterTextEntry->set_text("");
  EXPECT_EQ(ViewOrder(ui), (std::vector<std::string>{"dd", "bb", "ba", "ab", "c"}));
}

TEST(WordListTest, ANewFilterShowsTheFirstRows) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  std::vector<std::pair<std::string, int>> words;
  // 600 distinct words, w1000 to w1599, with counts 1000 down to 401: count-descending order puts
  // w1000 first.
  for (int i = 0; i < 600; ++i) words.emplace_back("w" + std::to_string(1000 + i), 1000 - i);
  SetWords(w, words);
  ui.window->show();
  auto adjustment = ui.wordListTreeView->get_vadjustment();
  // Waits until the view is more than two pages tall, so scrolling to the end moves the value
  // above zero.
  testing::PumpUntil([&] { return adjustment->get_upper() > 2 * adjustment->get_page_size(); });
  adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  PumpEvents();
  ASSERT_GT(adjustment->get_value(), 0);
  // Every word starts with w1, so this filter keeps all 600 rows; the change alone must bring the
  // view back to the top.
  ui.filterTextEntry->set_text("w1");
  PumpEvents();
  EXPECT_EQ(adjustment->get_value(), 0);
  EXPECT_EQ(ViewOrder(ui).front(), "w1000");
}

// Without full paths the list shows what follows the last slash or backslash.
TEST(FileListTest, ShownNamesCutAtEitherSlash) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  // The repeated name keeps its own row: each file gets one, duplicates included.
  app.window().analysis().fileNames = {"d:\\a.txt", "/x/b.txt", "d:\\a.txt"};
  app.window().wordDiscovery().UpdateFileList();
  std::vector<std::string> shown;
  for (const auto& row : app.widgets().fileListStore->children()) {
    Glib::ustring name;
    row.get_value(0, name);
    shown.push_back(name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a.txt", "b.txt", "a.txt"}));
}

TEST(VernacularFontTest, CssFollowsWholeNumberSizesOnly) {
  // A whole-number size gives the vernacular class with that family first, fixed fallback
  // families, and the size in points.
  EXPECT_EQ(
      VernacularCss("Noto Naskh Arabic 16"),
      "\n.vernacular {\n  font-family: 'Noto Naskh Arabic', 'Corvane Keldra', Ubuntu, Faldrin, "
      "serif;\n  font-size: 16pt;\n}");
  // A fractional size, a name with no size, and a size with no name all give no CSS.
  EXPECT_EQ(VernacularCss("Sans 10.5"), std::nullopt);
  EXPECT_EQ(VernacularCss("Sans"), std::nullopt);
  EXPECT_EQ(VernacularCss("12"), std::nullopt);
  // Only the last word is taken as the size, so Sans 1 2 becomes family Sans 1 at 2pt.
  EXPECT_EQ(VernacularCss("Sans 1 2"),
            "\n.vernacular {\n  font-family: 'Sans 1', 'Corvane Keldra', Ubuntu, Faldrin, serif;\n"
            "  font-size: 2pt;\n}");

  TestApp app;
  ASSERT_TRUE(app.ready());
  VernacularRenderer& r = app.renderer();
  EXPECT_EQ(r.fontName, "Ubuntu 14");
  EXPECT_EQ(r.vernacularCss(), *VernacularCss("Ubuntu 14"));
  // A font without CSS is still applied: the word cell renderer takes its description while
  // entries keep the last CSS.
  r.SetFont("Sans 10.5");
  app.window().ApplyNewFont();
  EXPECT_EQ(r.vernacularCss(), *VernacularCss("Ubuntu 14")) << "entries keep the previous CSS";
  EXPECT_EQ(app.widgets().wordListWordCellRenderer->property_font_desc().get_value().to_string(),
            "Sans 10.5");
  EXPECT_TRUE(app.widgets().filterTextEntry->get_style_context()->has_class("vernacular"));
  EXPECT_TRUE(app.widgets().lessonTextsTextView->get_style_context()->has_class("vernacular"));
}

TEST(VernacularFontTest, IsmaraOrDunvelFontsPutJoinersAtAffixBoundaries) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  w.analysis().affixes = {"re-", "-ing"};
  SetWords(w, {{"reworking", 2}});
  auto firstMarkup = [&] {
    Glib::ustring markup;
    ui.wordListModel()->children().begin()->get_value(WordDiscoveryPage::kWordMarkupColumn, markup);
    return markup.raw();
  };
  // Cleared first, so the check below shows that ApplyNewFont did not set it.
  w.analysis().teachingOrderChanged = false;
  app.renderer().SetFont("Ismara Sans 14");
  w.ApplyNewFont();
  EXPECT_EQ(firstMarkup(),
            "\u200B<span foreground=\"gray\">re\u200D</span><b>\u200Dwork\u200D</b>"
            "<span foreground=\"gray\">\u200Ding</span>");
  // Only the joiners of the markup follow the font: no lesson changes.
  EXPECT_FALSE(w.analysis().teachingOrderChanged);
  EXPECT_FALSE(w.analysis().dataChanged) << "a font choice is no change of the data";
  EXPECT_EQ(ui.affixList->get_text(), "re- -ing");
  app.renderer().SetFont("Ubuntu 14");
  w.ApplyNewFont();
  EXPECT_EQ(firstMarkup().find("\u200D"), std::string::npos);
}

TEST(AffixLabelTest, EmptyItalicOrBrokenIntoLinesInTheVernacularFont) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  MainWindowWidgets& ui = app.widgets();
  // With no affixes the label reads empty and lacks the vernacular class.
  EXPECT_EQ(ui.affixList->get_text(), "empty");
  EXPECT_FALSE(ui.affixList->get_style_context()->has_class("vernacular"));
  w.analysis().affixes = {"re-", "-ing", "a&b-"};
  w.wordDiscovery().UpdateAffixList();
  // The ampersand comes back as typed in the label's text.
  EXPECT_EQ(ui.affixList->get_text(), "re- -ing a&b-");
  EXPECT_TRUE(ui.affixList->get_style_context()->has_class("vernacular"));
  w.analysis().affixes.clear();
  w.wordDiscovery().UpdateAffixList();
  EXPECT_FALSE(ui.affixList->get_style_context()->has_class("vernacular"));

  // Lines of 30 to 40 characters, broken at spaces.
  for (int i = 0; i < 20; ++i) w.analysis().affixes.push_back("-suf" + std::to_string(i));
  w.wordDiscovery().UpdateAffixList();
  const std::string text = ui.affixList->get_text();
  size_t start = 0;
  int lines = 0;
  // Each span from one line start to the next newline must be 30 to 40 characters.
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    EXPECT_GE(nl - start, 30u);
    EXPECT_LE(nl - start, 40u);
    start = nl + 1;
    ++lines;
  }
  // Three breaks, so four lines; the last, after the final break, is under 40.
  EXPECT_EQ(lines, 3);
  EXPECT_LT(text.size() - start, 40u);
}

}  // namespace
}  // namespace tavlen
