// SPDX-License-Identifier: GPL-3.0-or-later
// The Lesson Texts page in the running program: lessons selected on either
// page, texts typed into the editor as the text view inserts them, the tags
// that mark the text, the deferred normalisation of composed letters, and the
// texts saved with the project and opened again.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"
#include "lessons/lesson_texts.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::PumpEvents;
using testing::PumpUntil;
using testing::TestApp;

const std::string kSightWordRow = "\u2686\u2686";

// The program on the Lesson Texts page with the teaching order a, n, t, a
// sight-word lesson (1: "-ing" and "xo") and o, and no lesson selected.
class Program {
 public:
  Program() {
    if (!app.ready()) return;
    WordAnalysis& a = w().analysis();
    a.wordBreakChars = {" ", "\u00A0", ",", "."};
    TeachingOrderFields& order = a.EnsureTeachingOrder();
    order.teachingOrder = {Lesson("a"), Lesson("n"), Lesson("t"), Lesson(int64_t{1}), Lesson("o")};
    order.sightWords = {{"-ing", "xo"}};
    a.teachingOrderChanged = false;
    w().teachingOrder().Refill();
    Show(2);
    a.dataChanged = false;
  }
  TavlenWindow& w() { return app.window(); }
  testing::MainWindowWidgets& ui() { return app.widgets(); }
  Glib::RefPtr<Gtk::TextBuffer> buffer() { return ui().lessonTextsTextBuffer; }
  Gtk::Entry* filterEntry() {
    return app.builder().Require<Gtk::Entry>("lessonTextsFilterTextEntry");
  }

  void Show(int page) {
    ui().mainNB->set_current_page(page);
    PumpEvents();
  }
  // A click on a lesson of the Lesson Texts page.
  void Select(int row) {
    ui().lessonTextsTreeView->get_selection()->select(Gtk::TreeModel::Path(std::to_string(row)));
    PumpEvents();
  }
  // Text typed at the cursor, as the text view inserts it.
  void Type(const std::string& text, bool pump = true) {
    buffer()->insert_interactive_at_cursor(text);
    if (pump) PumpEvents();
  }
  std::string Text() { return buffer()->get_text(); }
  int Cursor() { return buffer()->get_insert()->get_iter().get_offset(); }

  // The editor's text with every character that does not carry `tag`
  // replaced by ".".
  std::string Tagged(const std::string& tag) {
    auto t = buffer()->get_tag_table()->lookup(tag);
    std::string shown;
    for (Gtk::TextIter it = buffer()->begin(); it != buffer()->end(); ++it) {
      if (it.has_tag(t)) {
        shown += Glib::ustring(1, it.get_char()).raw();
      } else {
        shown += '.';
      }
    }
    return shown;
  }

  TestApp app;
};

int SelectedRow(Gtk::TreeView* view) {
  auto selected = view->get_selection()->get_selected();
  return selected ? view->get_model()->get_path(selected)[0] : -1;
}

// Select lesson A, type, select lesson B, type, back to A: each lesson keeps
// its text, the two lists follow each other, the filter follows the lesson.
TEST(LessonTextsPageTest, EachLessonKeepsItsText) {
  Program p;
  ASSERT_TRUE(p.app.ready());
  WordAnalysis& a = p.w().analysis();
  p.Select(0);
  EXPECT_EQ(p.filterEntry()->get_text(), "a");
  EXPECT_EQ(SelectedRow(p.ui().teachingOrderTreeView), 0);
  EXPECT_EQ(p.Text(), "");
  EXPECT_FALSE(a.dataChanged) << "selecting a lesson is no edit";
  EXPECT_EQ(p.ui().window->get_focus(), p.ui().lessonTextsTextView);

  p.Type("ana");
  EXPECT_TRUE(a.dataChanged);
  EXPECT_EQ(a.lessonTexts.find(std::string("a")), nullptr) << "typing alone stores nothing";

  p.Select(2);
  EXPECT_EQ(a.lessonTexts.at(std::string("a")), "ana");
  EXPECT_EQ(p.Text(), "");
  EXPECT_EQ(p.filterEntry()->get_text(), "t");
  EXPECT_EQ(SelectedRow(p.ui().teachingOrderTreeView), 2);
  p.Type("tan");

  p.Select(0);
  EXPECT_EQ(p.Text(), "ana");
  EXPECT_EQ(p.Cursor(), 3) << "the cursor at the end";
  EXPECT_EQ(a.lessonTexts.at(std::string("t")), "tan");
  EXPECT_EQ(a.selectedGrapheme, LessonKey(std::string("a")));

  // A sight-word lesson: its number is the key, the filter is emptied.
  p.Select(3);
  EXPECT_EQ(p.filterEntry()->get_text(), "");
  EXPECT_EQ(a.selectedGrapheme, LessonKey(int64_t{1}));
  p.Type("xo");

  // Selected on the Teaching Order page: the Lesson Texts page follows, but
  // the editor, hidden there, does not take the keyboard.
  p.Show(1);
  p.ui().teachingOrderTreeView->grab_focus();
  p.ui().teachingOrderTreeView->get_selection()->select(Gtk::TreeModel::Path("2"));
  PumpEvents();
  EXPECT_EQ(SelectedRow(p.ui().lessonTextsTreeView), 2);
  EXPECT_EQ(p.Text(), "tan");
  EXPECT_EQ(a.lessonTexts.at(LessonKey(int64_t{1})), "xo");
  EXPECT_EQ(p.ui().window->get_focus(), p.ui().teachingOrderTreeView);
}

// The marking after typing, with the lesson, the earlier lessons' texts and
// the filter of each case.
TEST(LessonTextsPageTest, TypedTextIsMarked) {
  struct Case {
    std::string name;
    int row;
    std::string typed;
    std::string filter;  // typed into the filter entry after the selection
    std::string untaught;
    std::string newWord;
    std::string bold;
  };
  const Case cases[] = {
      {"second lesson: t of ant, ot of not", 1, "ant not", "", "..t..ot", "....not", ".n..n.."},
      {"third lesson: o of not", 2, "ant not", "", ".....o.", "....not", "..t...t"},
      {"sight words of the lesson are never red, letters of no lesson are", 3, "xo ing ings", "",
       ".......i.gs", "xo.ing.ings", "..........."},
      {"the filter lower-cased and stripped, matches not overlapping", 0, "Aaaa a", " AA ",
       "......", "Aaaa.a", "Aaaa.."},
      {"a capital I with dot above: the tags stay on their characters", 1, "\u0130t a", "",
       "\u0130t..", "\u0130t.a", "...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    ASSERT_TRUE(p.app.ready());
    // Earlier lessons' texts: "an" and "ant" (as "Ant") are words used before.
    p.w().analysis().lessonTexts.set(std::string("a"), "an, Ant");
    p.w().analysis().lessonTexts.set(std::string("n"), "na.");
    p.Select(c.row);
    p.buffer()->set_text("");  // the lesson's own text deleted
    if (!c.filter.empty()) p.filterEntry()->set_text(c.filter);
    p.Type(c.typed);
    EXPECT_EQ(p.Text(), c.typed);
    EXPECT_EQ(p.Tagged("untaught"), c.untaught);
    EXPECT_EQ(p.Tagged("newWord"), c.newWord);
    EXPECT_EQ(p.Tagged("filter"), c.bold);
  }
}

// With no lesson selected (after the lessons were reordered, say) entering
// the page marks everything red and leaves the other tags as they were.
TEST(LessonTextsPageTest, EnteringThePageWithoutALessonMarksAllRed) {
  Program p;
  ASSERT_TRUE(p.app.ready());
  p.Select(1);
  p.Type("ant xa");
  ASSERT_EQ(p.Tagged("untaught"), "..t.x.");
  ASSERT_EQ(p.Tagged("newWord"), "ant.xa");
  p.Show(1);
  p.ui().teachingOrderTreeView->get_selection()->unselect_all();
  p.ui().lessonTextsTreeView->get_selection()->unselect_all();
  p.Show(2);
  EXPECT_EQ(p.Tagged("untaught"), "ant xa");
  EXPECT_EQ(p.Tagged("newWord"), "ant.xa");
  EXPECT_EQ(p.Tagged("filter"), ".n....") << "the lesson's filter \"n\" stays";
}

// A composed letter typed into the editor is decomposed shortly after, in the
// text as it is then: typing on in the meantime is kept, the cursor stays
// where the user types, capitals stay, and the project is changed.
TEST(LessonTextsPageTest, ComposedLettersAreDecomposedWithoutLosingTyping) {
  Program p;
  ASSERT_TRUE(p.app.ready());
  WordAnalysis& a = p.w().analysis();
  p.Select(0);
  p.Type("Ab");
  p.buffer()->place_cursor(p.buffer()->get_iter_at_offset(1));
  p.Type("\u00C9", /*pump=*/false);
  p.Type("n", /*pump=*/false);
  EXPECT_EQ(p.Text(), "A\u00C9nb") << "not replaced before the idle callback";
  a.dataChanged = false;
  PumpEvents();
  EXPECT_EQ(p.Text(), "AE\u0301nb");
  EXPECT_EQ(p.Cursor(), 4);
  EXPECT_TRUE(a.dataChanged);
  EXPECT_EQ(p.Tagged("untaught"), ".E\u0301nb") << "marked again after the replacement";
  p.Type("a");
  EXPECT_EQ(p.Text(), "AE\u0301nab");

  // A text that needs no change is never rewritten, whatever its capitals.
  p.Type("\u0130", false);
  const std::string typed = p.Text();
  PumpEvents();
  EXPECT_EQ(p.Text(), typed);

  // Another lesson selected before the callback runs: the text left is
  // stored decomposed (the whole text, the capital I with dot above too),
  // and the new lesson's text is not touched.
  a.lessonTexts.set(std::string("t"), "Tant");
  p.Type("\u00E9", false);
  p.Select(2);
  EXPECT_EQ(a.lessonTexts.at(std::string("a")), "AE\u0301naI\u0307e\u0301b");
  PumpEvents();
  EXPECT_EQ(p.Text(), "Tant");
}

// Save stores the editor's text under the selected lesson; opening the
// project again gives every lesson its text back.
TEST(LessonTextsPageTest, SaveAndOpenKeepTheTextsUnderTheirKeys) {
  Program p;
  ASSERT_TRUE(p.app.ready());
  testing::TempDir dir;
  p.Select(1);
  p.Type("na an");
  p.Select(3);
  p.Type("xo ing");  // still only in the editor when saved
  {
    DialogAnswerer chooser(Gtk::RESPONSE_OK, [&](Gtk::Dialog& dialog) {
      auto& fc = dynamic_cast<Gtk::FileChooser&>(dialog);
      fc.set_current_folder(dir.path().string());
      PumpUntil([&] { return fc.get_current_folder() == dir.path().string(); });
      fc.set_current_name("lessons.tvdata");
    });
    p.app.Activate("saveProjectAsMenuItem");
    ASSERT_TRUE(chooser.answered());
  }
  const std::string path = (dir.path() / "lessons.tvdata").string();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(p.w().analysis().dataChanged);

  p.app.Activate("newProjectMenuItem");
  EXPECT_EQ(p.Text(), "");
  {
    // Opening goes back to the Word Discovery page, which warns.
    DialogAnswerer warning(Gtk::RESPONSE_OK);
    p.w().projectCommands().LoadProject(path);
    EXPECT_TRUE(warning.answered());
  }
  EXPECT_EQ(p.Text(), "");
  WordAnalysis& a = p.w().analysis();
  EXPECT_EQ(a.lessonTexts.at(std::string("n")), "na an");
  EXPECT_EQ(a.lessonTexts.at(LessonKey(int64_t{1})), "xo ing");
  EXPECT_EQ(a.lessonTexts.size(), 2u);
  p.Show(2);
  p.Select(3);
  EXPECT_EQ(p.Text(), "xo ing");
  p.Select(1);
  EXPECT_EQ(p.Text(), "na an");
  EXPECT_FALSE(a.dataChanged);
}

// The page at Bible size with a marked lesson text. Loading the whole Bible
// takes a while in a sanitizer build, so this runs only when
// TAVLEN_SCREENSHOT_DIR names a folder, where it leaves lesson_texts_page.png
// for a person to look at.
TEST(LessonTextsPageTest, BibleSizeScreenshot) {
  const char* folder = std::getenv("TAVLEN_SCREENSHOT_DIR");
  if (folder == nullptr) GTEST_SKIP() << "set TAVLEN_SCREENSHOT_DIR to take the screenshot";
  TestApp app;
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  WordAnalysis& a = w.analysis();
  bench::AcceptingSfmDialog markers;
  bench::QuietUi quiet;
  for (const std::string& book : bench::BibleBookPaths()) {
    ASSERT_TRUE(AddText(a, book, markers, quiet)) << book;
  }
  a.digraphs = {"th", "sh", "ch", "ng"};
  w.wordDiscovery().UpdateWordList();
  w.ShowSummaryStatusBar();
  app.widgets().window->resize(1200, 740);
  app.widgets().mainNB->set_current_page(1);
  PumpEvents();
  ASSERT_GT(a.teaching->teachingOrder.size(), 20u);
  // Texts for the first lessons, each made of the words their letters allow.
  const size_t selected = 12;
  const auto& examples = a.teaching->graphemeExampleWords;
  for (size_t i = 0; i < selected; ++i) {
    std::string text;
    if (const auto* words = examples.find(std::get<std::string>(a.teaching->teachingOrder[i]))) {
      for (size_t k = 0; k < words->size() && k < 12; ++k)
        text += (*words)[k] + (k % 6 == 5 ? ".\n" : " ");
    }
    a.lessonTexts.set(LessonKeyOf(a.teaching->teachingOrder[i]), text);
  }
  app.widgets().mainNB->set_current_page(2);
  PumpEvents();
  app.widgets().lessonTextsTreeView->get_selection()->select(
      Gtk::TreeModel::Path(std::to_string(selected)));
  PumpEvents();
  app.widgets().lessonTextsTextBuffer->insert_interactive_at_cursor(
      "In the beginning God created the heaven and the earth.\n"
      "And the earth was without form, and void; and darkness was upon the face of the "
      "deep. And the Spirit of God moved upon the face of the waters.\n"
      "And God said, Let there be light: and there was light. And God saw the light, that it "
      "was good: and God divided the light from the darkness.\n");
  PumpUntil([] { return false; }, 500);
  Glib::RefPtr<Gdk::Window> window = app.widgets().window->get_window();
  Glib::RefPtr<Gdk::Pixbuf> shot =
      Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height());
  ASSERT_TRUE(shot);
  shot->save(std::string(folder) + "/lesson_texts_page.png", "png");
}

}  // namespace
}  // namespace tavlen
