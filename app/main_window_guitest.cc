// The main window: word-list filter and sort orders, status bar, fonts and
// their CSS, the affix label, and markup safety of the user's words.
#include <gtest/gtest.h>

#include "analysis/text_loading.h"
#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/handler.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"
#include "app/word_list.h"
#include "tests/gui_test_support.h"

namespace tavlen {
namespace {

using testing::TestApp;

// Puts words with counts into the record and refills the word list.
void SetWords(TavlenWindow& w, const std::vector<std::pair<std::string, int>>& words) {
  w.analysis.words.clear();
  for (const auto& [word, count] : words) {
    WordEntry entry = WordEntry::FirstFound(word);
    entry.count = count;
    w.analysis.words.set(word, entry);
  }
  w.UpdateWordList();
}

// The words in the order the view shows them.
std::vector<std::string> ViewOrder(TavlenWindow& w) {
  std::vector<std::string> words;
  // Reading the view's model, not the store, yields the rows as filtered and sorted on screen.
  for (const auto& row : w.wordListTreeView->get_model()->children()) {
    Glib::ustring word;
    row.get_value(TavlenWindow::kWordColumn, word);
    words.push_back(word);
  }
  return words;
}

void Sort(TavlenWindow& w, int column, Gtk::SortType order) {
  w.wordListTreeModelSort->set_sort_column(column, order);
  // Lets GTK settle the resort before the view is read.
  testing::PumpEvents();
}

TEST(WordListTest, CountAndWordOrdersInBothDirections) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  SetWords(w, {{"ba", 5}, {"ab", 5}, {"c", 7}, {"d", 1}});
  // Before any header click: counts descending, ties in the order of `words`.
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"c", "ba", "ab", "d"}));
  Sort(w, 1, Gtk::SORT_DESCENDING);
  // Same counts break ties by word ascending here: ab before ba.
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"c", "ab", "ba", "d"}));
  Sort(w, 1, Gtk::SORT_ASCENDING);
  // Ascending mirrors the whole descending order, ties included, because CompareFreqColumn ranks
  // ab after ba on a tie.
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"d", "ba", "ab", "c"}));
  Sort(w, 0, Gtk::SORT_ASCENDING);
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"ab", "ba", "c", "d"}));
  Sort(w, 0, Gtk::SORT_DESCENDING);
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"d", "c", "ba", "ab"}));
  // A refill keeps the chosen order.
  SetWords(w, {{"x", 2}, {"e", 9}});
  // The word-descending order set last still applies after the refill: x before e.
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"x", "e"}));
}

TEST(WordListTest, CompareFunctionsNeverAnswerZero) {
  // Tags and the leading U+200B are ignored, so "ab" < "b". Stripped forms compare by bytes: 'Z'
  // (0x5A) sorts before 'a' (0x61), so reZed < rea, whereas lower-cased it would come after.
  EXPECT_LT(CompareWordColumn("\u200B<b>ab</b>", "\u200B<b>b</b>"), 0);
  // Equal words still get a sign: a word compared with itself ranks after.
  EXPECT_GT(CompareWordColumn("\u200B<b>ab</b>", "\u200B<b>ab</b>"), 0);
  // The count decides before the word: 1 < 2 although "z" > "a".
  EXPECT_LT(CompareFreqColumn(1, "<b>z</b>", 2, "<b>a</b>"), 0);
  EXPECT_GT(CompareFreqColumn(5, "<b>ab</b>", 5, "<b>ba</b>"), 0);
  // Equal count and equal word rank before, the opposite sign to CompareWordColumn on equal input.
  EXPECT_LT(CompareFreqColumn(5, "<b>ab</b>", 5, "<b>ab</b>"), 0);
  // Displayed words compare without tags but not lower-cased.
  EXPECT_LT(CompareWordColumn("<span foreground=\"gray\">re</span><b>Zed</b>", "<b>rea</b>"), 0);
}

TEST(WordListTest, FilterFindsWordsAcrossAffixBoundariesAndUpdatesTheStatusBar) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  // Two file names give "Texts: 2"; fileLines holds one empty entry per file.
  w.analysis.fileNames = {"a.txt", "b.txt"};
  w.analysis.fileLines = {{}, {}};
  SetWords(w, {{"abc", 3}, {"byz", 2}, {"rebound", 1}, {"cab", 1}});
  // "reabound" shown as re- abound: the filter sees the markup without tags.
  w.analysis.words.at("rebound").markupForm = "<span foreground=\"gray\">re</span><b>bound</b>";
  WordEntry split = WordEntry::FirstFound("xab");
  // Stripped markup "xa" + "b" reads "xab", so "AB" matches across the boundary.
  split.markupForm = "<span foreground=\"gray\">xa</span><b>b</b>";
  w.analysis.words.set("xab", split);
  w.UpdateWordList();
  w.ShowSummaryStatusBar();
  // Four words set earlier plus "xab" make five unique words.
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5");

  w.filterTextEntry->set_text("AB");  // "changed" runs on_filterTextEntry_changed
  // The match ignores case: abc, cab and xab hold "ab"; byz and rebound do not. abc comes first
  // with count 3.
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"abc", "cab", "xab"}));
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5  (3 filtered)");
  w.filterTextEntry->set_text("EBO");
  EXPECT_EQ(ViewOrder(w), (std::vector<std::string>{"rebound"}));
  w.filterTextEntry->set_text("");
  EXPECT_EQ(ViewOrder(w).size(), 5u);
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5");
  // All five match, so the filtered count equals the total and the parenthesis is dropped, as in
  // SummaryText below.
  w.filterTextEntry->set_text("b");  // every word holds a b: no filtered part
  EXPECT_EQ(w.StatusBarText(), "Texts: 2  Unique words: 5");
  w.filterTextEntry->set_text("span");  // tags are not text
  // "span" occurs only inside tags, which are removed before matching.
  EXPECT_EQ(ViewOrder(w).size(), 0u);
}

TEST(WordListTest, FilterIsLiteralAndNotNormalised) {
  EXPECT_TRUE(WordFilterMatches("", "<b>x</b>"));
  // The dot is literal, not a pattern: "A." lower-cases to "a." and occurs in "a.b" but not in
  // "ab".
  EXPECT_TRUE(WordFilterMatches("A.", "\u200B<b>a.b</b>"));
  EXPECT_FALSE(WordFilterMatches("a.", "\u200B<b>ab</b>"));
  // No normalisation: composed é does not match e followed by a combining acute.
  EXPECT_FALSE(WordFilterMatches("\u00E9", "<b>e\u0301</b>"))
      << "composed does not find decomposed";
  // Full lower-casing turns U+0130 into "i" plus U+0307, which the word contains.
  EXPECT_TRUE(WordFilterMatches("\u0130", "<b>i\u0307x</b>")) << "full lower-casing";
}

TEST(WordListTest, UsersWordsWithMarkupCharactersAreShownAsWritten) {
  // The user's & and < are escaped; the markup's own <b> tags stay.
  EXPECT_EQ(SafeMarkup("\u200B<b>a&b<c</b>"), "\u200B<b>a&amp;b&lt;c</b>");
  EXPECT_EQ(SafeMarkup("<span foreground=\"gray\">x></span><b><i>y</i></b>"),
            "<span foreground=\"gray\">x&gt;</span><b><i>y</i></b>");
  // A tag other than the markup's own is escaped as text.
  EXPECT_EQ(SafeMarkup("<span color=\"red\">"), "&lt;span color=\"red\"&gt;");
}

TEST(StatusBarTest, SummaryText) {
  // No filtered words: the parenthesis is left out.
  EXPECT_EQ(SummaryText("Texts", 0, "Unique words", 0, 0, "filtered"), "Texts: 0  Unique words: 0");
  EXPECT_EQ(SummaryText("Texts", 2, "Unique words", 250, 17, "filtered"),
            "Texts: 2  Unique words: 250  (17 filtered)");
  EXPECT_EQ(SummaryText("Texts", 1, "Unique words", 3, 3, "filtered"), "Texts: 1  Unique words: 3");
}

TEST(FileListTest, ShownNamesFollowTheBackslashRule) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  // For a name with a backslash only the part after it is shown; slash paths are shown whole, and
  // the duplicate keeps its own row.
  app.window().analysis.fileNames = {"d:\\a.txt", "/x/b.txt", "d:\\a.txt"};
  app.window().UpdateFileList(false);
  std::vector<std::string> shown;
  for (const auto& row : app.window().fileListStore->children()) {
    Glib::ustring name;
    row.get_value(0, name);
    shown.push_back(name);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a.txt", "/x/b.txt", "a.txt"}));
}

TEST(VernacularFontTest, CssFollowsWholeNumberSizesOnly) {
  // The last space-separated token must be a whole number, used as the size; the rest, quoted,
  // leads the fallback family list.
  EXPECT_EQ(
      VernacularCss("Noto Naskh Arabic 16"),
      "\n.vernacular {\n  font-family: 'Noto Naskh Arabic', 'Corvane Keldra', Ubuntu, Faldrin, "
      "serif;\n  font-size: 16pt;\n}");
  EXPECT_EQ(VernacularCss("Sans 10.5"), std::nullopt);
  EXPECT_EQ(VernacularCss("Sans"), std::nullopt);
  // A size with no family before it gives no CSS.
  EXPECT_EQ(VernacularCss("12"), std::nullopt);
  // Only the last space splits, so the family is "Sans 1" and the size 2.
  EXPECT_EQ(VernacularCss("Sans 1 2"),
            "\n.vernacular {\n  font-family: 'Sans 1', 'Corvane Keldra', Ubuntu, Faldrin, serif;\n"
            "  font-size: 2pt;\n}");

  TestApp app;
  ASSERT_TRUE(app.ready());
  VernacularRenderer& r = app.renderer();
  EXPECT_EQ(r.fontName, "Ubuntu 14");
  EXPECT_EQ(r.vernacular_css(), *VernacularCss("Ubuntu 14"));
  // A fractional size gives no CSS, so the entries keep the old CSS while the word cell renderer
  // takes the font description directly.
  r.SetFont("Sans 10.5");
  app.window().ApplyNewFont();
  EXPECT_EQ(r.vernacular_css(), *VernacularCss("Ubuntu 14")) << "entries keep the previous CSS";
  EXPECT_EQ(app.window().wordListWordCellRenderer->property_font_desc().get_value().to_string(),
            "Sans 10.5");
  EXPECT_TRUE(app.window().filterTextEntry->get_style_context()->has_class("vernacular"));
  EXPECT_TRUE(app.window().lessonTextsTextView->get_style_context()->has_class("vernacular"));
}

TEST(VernacularFontTest, IsmaraOrDunvelFontsPutJoinersAtAffixBoundaries) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  w.analysis.affixes = {"re-", "-ing"};
  SetWords(w, {{"reworking", 2}});
  auto first_markup = [&] {
    Glib::ustring markup;
    w.wordListStore->children().begin()->get_value(TavlenWindow::kWordMarkupColumn, markup);
    return markup.raw();
  };
  // Cleared first so the check below shows that ApplyNewFont set it.
  w.analysis.teachingOrderChanged = false;
  app.renderer().SetFont("Ismara Sans 14");
  w.ApplyNewFont();
  // With this font each affix boundary gets a joiner on both sides, inside the gray and bold
  // spans.
  EXPECT_EQ(first_markup(),
            "\u200B<span foreground=\"gray\">re\u200D</span><b>\u200Dwork\u200D</b>"
            "<span foreground=\"gray\">\u200Ding</span>");
  EXPECT_TRUE(w.analysis.teachingOrderChanged);
  EXPECT_FALSE(w.analysis.dataChanged) << "a font choice is no change of the data";
  EXPECT_EQ(w.affixList->get_text(), "re- -ing");
  app.renderer().SetFont("Ubuntu 14");
  w.ApplyNewFont();
  // Returning to a font without that rule removes every joiner.
  EXPECT_EQ(first_markup().find("\u200D"), std::string::npos);
}

TEST(AffixLabelTest, EmptyItalicOrBrokenIntoLinesInTheVernacularFont) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  // With no affixes the label reads "empty" in the normal font.
  EXPECT_EQ(w.affixList->get_text(), "empty");
  EXPECT_FALSE(w.affixList->get_style_context()->has_class("vernacular"));
  w.analysis.affixes = {"re-", "-ing", "a&b-"};
  w.UpdateAffixList();
  // get_text gives the plain text, so "a&b-" is shown as written.
  EXPECT_EQ(w.affixList->get_text(), "re- -ing a&b-");
  EXPECT_TRUE(w.affixList->get_style_context()->has_class("vernacular"));
  w.analysis.affixes.clear();
  w.UpdateAffixList();
  EXPECT_FALSE(w.affixList->get_style_context()->has_class("vernacular"));

  // Lines of 30 to 40 characters, broken at spaces.
  for (int i = 0; i < 20; ++i) w.analysis.affixes.push_back("-suf" + std::to_string(i));
  w.UpdateAffixList();
  const std::string text = w.affixList->get_text();
  size_t start = 0;
  int lines = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    EXPECT_GE(nl - start, 30u);
    EXPECT_LE(nl - start, 40u);
    start = nl + 1;
    ++lines;
  }
  EXPECT_EQ(lines, 3);
  // The text after the last line break is the shorter remainder.
  EXPECT_LT(text.size() - start, 40u);
}

}  // namespace
}  // namespace tavlen
