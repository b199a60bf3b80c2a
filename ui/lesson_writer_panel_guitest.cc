// SPDX-License-Identifier: GPL-3.0-or-later
// The writer's tools around the lesson editor, on the sample project: the
// readable words and phrases beside the editor, put into the text by a
// double-click or Enter; the figures under the editor as the user types; and
// "Check All Lessons…", its table and the lesson a double-click opens.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "bench/bible_fixture.h"
#include "lessons/lesson_figures.h"
#include "lessons/readable_words.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/lesson_check_dialog.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::PumpEvents;
using testing::PumpUntil;
using testing::TestApp;

// The lesson of the rising tone in the sample project: its text has nine
// words, two of them untaught ("nyɔ́nsɔ", "ekólo").
constexpr int kRisingTone = 7;

// The program with the sample project open on the Lesson Texts page.
class Sample {
 public:
  Sample() {
    if (!app.ready()) return;
    DialogAnswerer warning(Gtk::RESPONSE_OK);
    w().projectCommands().LoadProject(app.programFolder() + "/Sample/sample-lingala.tvdata");
    app.widgets().mainNB->set_current_page(2);
    PumpEvents();
    opened = w().analysis().HasTeachingOrder();
  }
  TavlenWindow& w() { return app.window(); }
  template <class T>
  T* Widget(const std::string& id) {
    return app.builder().Require<T>(id);
  }
  Glib::RefPtr<Gtk::TextBuffer> buffer() { return app.widgets().lessonTextsTextBuffer; }
  void Select(int row) {
    app.widgets().lessonTextsTreeView->get_selection()->select(
        Gtk::TreeModel::Path(std::to_string(row)));
    PumpEvents();
  }
  std::string Text() { return buffer()->get_text(); }
  // The words the panel lists, as the store holds them (column 3).
  std::vector<std::string> ListedWords() {
    std::vector<std::string> words;
    for (const auto& row :
         Widget<Gtk::TreeView>("readableWordsTreeView")->get_model()->children()) {
      Glib::ustring word;
      row.get_value(3, word);
      words.push_back(word.raw());
    }
    return words;
  }

  TestApp app;
  bool opened = false;
};

// The first tree view inside `widget`, or nullptr.
Gtk::TreeView* FindTreeView(Gtk::Widget& widget) {
  if (auto* view = dynamic_cast<Gtk::TreeView*>(&widget)) return view;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::TreeView* view = FindTreeView(*child)) return view;
    }
  }
  return nullptr;
}

std::vector<std::string> WordsOf(const std::vector<ReadableWord>& list) {
  std::vector<std::string> words;
  for (const ReadableWord& w : list) words.push_back(w.word);
  return words;
}

// The list follows the lesson selected and the search entry; a double-click
// and Enter put the word at the cursor with the spaces it needs, and the
// editor marks the text and the project is changed.
TEST(LessonWriterPanelTest, ReadableWordsGoIntoTheTextAtTheCursor) {
  Sample p;
  ASSERT_TRUE(p.opened);
  WordAnalysis& a = p.w().analysis();
  p.Select(kRisingTone);
  const std::vector<ReadableWord> expected = *ReadableWordsAt(a, kRisingTone);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(p.ListedWords(), WordsOf(expected));
  auto* view = p.Widget<Gtk::TreeView>("readableWordsTreeView");
  const Gtk::TreeModel::Row first = *view->get_model()->children().begin();
  Glib::ustring markup, group;
  gint64 count = 0;
  first.get_value(0, markup);
  gtk_tree_model_get(view->get_model()->gobj(), const_cast<GtkTreeIter*>(first.gobj()), 1, &count,
                     -1);
  first.get_value(2, group);
  EXPECT_EQ(markup.raw(), ReadableWordMarkup(a, expected[0].word, "\u030C"));
  EXPECT_NE(markup.raw().find("<b>"), std::string::npos) << "the lesson's letter in bold";
  EXPECT_EQ(count, expected[0].count);
  EXPECT_EQ(group.raw(), "new");

  // Another lesson: another list.
  p.Select(2);
  EXPECT_EQ(p.ListedWords(), WordsOf(*ReadableWordsAt(a, 2)));
  p.Select(kRisingTone);

  struct Case {
    std::string name;
    std::string text;  // the editor's text before
    int cursor;
    int row;            // of the list
    std::string after;  // the editor's text after
  };
  const std::string ye = expected[0].word;
  const std::string ya = expected[1].word;
  const std::vector<Case> cases = {
      {"after a word: a space before", "Moto", 4, 0, "Moto " + ye},
      {"before a word: a space after", "moto", 0, 1, ya + " moto"},
      {"between spaces: none", "moto  bato", 5, 0, "moto " + ye + " bato"},
      {"after a full stop and before a line end: one before only", "Moto.\nbato", 5, 1,
       "Moto. " + ya + "\nbato"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.buffer()->set_text(c.text);
    p.buffer()->place_cursor(p.buffer()->get_iter_at_offset(c.cursor));
    a.dataChanged = false;
    view->row_activated(Gtk::TreeModel::Path(std::to_string(c.row)), *view->get_column(0));
    PumpEvents();
    EXPECT_EQ(p.Text(), c.after);
    EXPECT_TRUE(a.dataChanged);
    ASSERT_TRUE(p.w().lessonTexts().figures());
    EXPECT_EQ(p.w().lessonTexts().figures()->runningWords, unicode::SplitWhiteSpace(c.after).size())
        << "marked as after typing";
  }

  // Enter on a row of the list.
  p.buffer()->set_text("");
  view->grab_focus();
  view->set_cursor(Gtk::TreeModel::Path("1"));
  testing::PressKey(*p.app.widgets().window, GDK_KEY_Return);
  EXPECT_EQ(p.Text(), ya);

  // The search: capitals and a composed letter typed find the decomposed word.
  auto* search = p.Widget<Gtk::SearchEntry>("readableWordsSearchEntry");
  search->set_text("MP\u00C9");
  PumpEvents();
  EXPECT_EQ(p.ListedWords(), std::vector<std::string>{"mpe\u0301"});
  view->row_activated(Gtk::TreeModel::Path("0"), *view->get_column(0));
  PumpEvents();
  EXPECT_EQ(p.Text(), ya + " mpe\u0301");
  search->set_text("");
  PumpEvents();
  EXPECT_EQ(p.ListedWords(), WordsOf(expected));
}

// The phrases of the lesson, searched for once their tab is shown, go into
// the text by a double-click too.
TEST(LessonWriterPanelTest, PhrasesAreFoundAndInserted) {
  Sample p;
  ASSERT_TRUE(p.opened);
  p.Select(kRisingTone);
  EXPECT_TRUE(p.w().lessonTexts().phrasesDone()) << "nothing searched while the tab is hidden";
  p.Widget<Gtk::Notebook>("readableNotebook")->set_current_page(1);
  ASSERT_TRUE(PumpUntil([&] { return p.w().lessonTexts().phrasesDone(); }, 20000));
  auto* view = p.Widget<Gtk::TreeView>("readablePhrasesTreeView");
  const std::vector<ConcordanceLine> expected = p.w().analysis().GetPhrases(kRisingTone);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(view->get_model()->children().size(), expected.size());
  p.buffer()->set_text("");
  view->row_activated(Gtk::TreeModel::Path("0"), *view->get_column(0));
  PumpEvents();
  EXPECT_EQ(p.Text(), expected[0].item);

  // Another lesson selected while the tab is shown: its phrases follow.
  p.Select(3);
  ASSERT_TRUE(PumpUntil([&] { return p.w().lessonTexts().phrasesDone(); }, 20000));
  EXPECT_EQ(view->get_model()->children().size(), p.w().analysis().GetPhrases(3).size());
}

// The figures under the editor follow the text as it is typed, and a click
// on an untaught word selects its first place.
TEST(LessonWriterPanelTest, FiguresFollowTheTypedText) {
  Sample p;
  ASSERT_TRUE(p.opened);
  p.Select(kRisingTone);
  const LessonTextsPage& page = p.w().lessonTexts();
  ASSERT_TRUE(page.figures());
  EXPECT_EQ(page.figures()->runningWords, 9u);
  ASSERT_EQ(page.figures()->untaughtWords.size(), 2u);
  auto* label = p.Widget<Gtk::Label>("lessonTextsFiguresLabel");
  EXPECT_NE(label->get_text().raw().find("9"), std::string::npos) << label->get_text();
  EXPECT_NE(label->get_text().raw().find("77.8"), std::string::npos) << label->get_text();

  // Typing at the end: a new sentence of two words, one of them untaught.
  p.buffer()->place_cursor(p.buffer()->end());
  p.buffer()->insert_interactive_at_cursor("\nYe\u030C tata.");
  PumpEvents();
  ASSERT_TRUE(page.figures());
  const LessonTextFigures typed = *LessonTextFiguresAt(p.w().analysis(), kRisingTone, p.Text());
  EXPECT_EQ(*page.figures(), typed);
  EXPECT_EQ(typed.runningWords, 11u);
  EXPECT_EQ(typed.untaughtWords.size(), 3u);
  EXPECT_NE(label->get_text().raw().find("11"), std::string::npos) << label->get_text();
  EXPECT_NE(label->get_text().raw().find("tata"), std::string::npos) << "listed untaught";

  // A click on the last untaught word: its link selects it in the text.
  gboolean handled = FALSE;
  g_signal_emit_by_name(label->gobj(), "activate-link", "untaught:2", &handled);
  EXPECT_TRUE(handled);
  Gtk::TextIter from, to;
  ASSERT_TRUE(p.buffer()->get_selection_bounds(from, to));
  EXPECT_EQ(p.buffer()->get_text(from, to).raw(), "tata");
  EXPECT_EQ(static_cast<size_t>(from.get_offset()), typed.untaughtWords[2].first.start);

  // No lesson: no figures.
  p.app.widgets().lessonTextsTreeView->get_selection()->unselect_all();
  p.app.widgets().teachingOrderTreeView->get_selection()->unselect_all();
  p.w().lessonTexts().MarkUntaught();
  EXPECT_FALSE(page.figures());
  EXPECT_EQ(label->get_text(), "");
}

// "Check All Lessons…" from the File menu on another page: the table of
// every lesson, and a double-click opens its lesson on the Lesson Texts page.
TEST(LessonWriterPanelTest, CheckAllLessonsOpensALesson) {
  Sample p;
  ASSERT_TRUE(p.opened);
  WordAnalysis& a = p.w().analysis();
  p.Select(kRisingTone);
  p.buffer()->insert(p.buffer()->end(), " bato");
  PumpEvents();
  p.app.widgets().mainNB->set_current_page(1);
  PumpEvents();

  size_t rows = 0;
  std::string risingToneRunning, firstRunning;
  {
    DialogAnswerer open(kLessonCheckOpenResponse, [&](Gtk::Dialog& dialog) {
      Gtk::TreeView* view = FindTreeView(dialog);
      ASSERT_NE(view, nullptr);
      const auto children = view->get_model()->children();
      rows = children.size();
      Glib::ustring value;
      children[kRisingTone].get_value(2, value);
      risingToneRunning = value.raw();
      children[0].get_value(2, value);
      firstRunning = value.raw();
      view->row_activated(Gtk::TreeModel::Path("6"), *view->get_column(0));
    });
    p.app.Activate("checkAllLessonsMenuItem");
    ASSERT_TRUE(open.answered());
    EXPECT_EQ(open.title(), "Check All Lessons");
  }
  EXPECT_EQ(rows, a.teaching->teachingOrder.size());
  EXPECT_EQ(risingToneRunning, "10") << "the editor's text, stored first, counts";
  EXPECT_EQ(firstRunning, "no text");
  EXPECT_EQ(p.app.widgets().mainNB->get_current_page(), 2);
  auto selected = p.app.widgets().lessonTextsTreeView->get_selection()->get_selected();
  ASSERT_TRUE(selected);
  EXPECT_EQ(p.app.widgets().lessonTextsTreeView->get_model()->get_path(selected)[0], 6);
  EXPECT_EQ(p.Text(), a.lessonTexts.at(std::string("\u25CC\u0301")));
}

// The page with a right-to-left lesson text (the Arabic declaration of
// testdata/, a text for the lesson of ك), the words of that lesson beside it
// and its figures under it, in the interface language of TAVLEN_LANGUAGE
// (default en_US). Runs only when TAVLEN_SCREENSHOT_DIR names a folder, where
// it leaves lesson_words_rtl.png for a person to look at.
TEST(LessonWriterPanelTest, RightToLeftScreenshot) {
  const char* folder = std::getenv("TAVLEN_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "set TAVLEN_SCREENSHOT_DIR to take the screenshot";
  const char* language = std::getenv("TAVLEN_LANGUAGE");
  testing::TestAppOptions options;
  options.settings =
      std::string("[Option]\nlang = ") + (language != nullptr ? language : "en_US") + "\n";
  TestApp app(options);
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  WordAnalysis& a = w.analysis();
  bench::AcceptingSfmDialog markers;
  bench::QuietUi quiet;
  ASSERT_TRUE(AddText(a, std::string(TAVLEN_CORPUS_DIR) + "/udhr/arb_arb.txt", markers, quiet));
  w.wordDiscovery().UpdateWordList();
  app.widgets().window->resize(1300, 740);
  app.widgets().mainNB->set_current_page(2);
  PumpEvents();
  int row = -1;
  for (size_t i = 0; i < a.teaching->teachingOrder.size(); ++i) {
    if (a.teaching->teachingOrder[i] == Lesson(std::string("\u0643"))) row = static_cast<int>(i);
  }
  ASSERT_GE(row, 0);
  app.widgets().lessonTextsTreeView->get_selection()->select(
      Gtk::TreeModel::Path(std::to_string(row)));
  PumpEvents();
  app.widgets().lessonTextsTextBuffer->insert_interactive_at_cursor(
      "\u0643\u0627\u0646 \u0644\u0643\u0644 \u062d\u0642 \u0641\u064a "
      "\u0627\u0644\u062d\u0643\u0648\u0645\u0629 \u0643\u0645\u0627 "
      "\u0643\u0627\u0646.\n"
      "\u0648\u0644\u0645\u0627 \u0643\u0627\u0646 \u0627\u0644\u0627\u0639\u062a"
      "\u0631\u0627\u0641 \u0628\u0627\u0644\u0643\u0631\u0627\u0645\u0629 \u0641\u064a "
      "\u062c\u0645\u064a\u0639 \u0627\u0644\u0628\u0634\u0631.\n");
  auto* words = app.builder().Require<Gtk::TreeView>("readableWordsTreeView");
  words->row_activated(Gtk::TreeModel::Path("0"), *words->get_column(0));
  PumpUntil([] { return false; }, 500);
  Glib::RefPtr<Gdk::Window> window = app.widgets().window->get_window();
  Glib::RefPtr<Gdk::Pixbuf> shot =
      Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height());
  ASSERT_TRUE(shot);
  shot->save(std::string(folder) + "/lesson_words_rtl.png", "png");
}

}  // namespace
}  // namespace tavlen
