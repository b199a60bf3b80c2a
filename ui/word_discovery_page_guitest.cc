// SPDX-License-Identifier: GPL-3.0-or-later
// The word-discovery dialogs driven under the virtual display: Add Texts with
// its chooser, the marker dialog, the word-breaks dialog and the affixes
// dialog, with the message boxes they raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/handler.h"
#include "ui/message_boxes.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::TestApp;
using Strings = std::vector<std::string>;

Strings StoreColumn(const Glib::RefPtr<Gtk::TreeModel>& store, int column) {
  Strings rows;
  for (const auto& row : store->children()) {
    Glib::ustring text;
    row.get_value(column, text);
    rows.push_back(text.raw());
  }
  return rows;
}

// Activates (as a double-click does) the row showing `text` in `view`.
void ActivateRow(Gtk::TreeView* view, const std::string& text) {
  auto model = view->get_model();
  for (const auto& row : model->children()) {
    Glib::ustring shown;
    row.get_value(0, shown);
    if (shown.raw() == text) {
      view->row_activated(model->get_path(row), *view->get_column(0));
      return;
    }
  }
  ADD_FAILURE() << "no row " << text;
}

std::string SelectedText(Gtk::TreeView* view) {
  auto it = view->get_selection()->get_selected();
  if (!it) return {};
  Glib::ustring text;
  it->get_value(0, text);
  return text.raw();
}

// The file list of a file chooser: the tree view among its descendants.
Gtk::TreeView* FindTreeView(Gtk::Widget* widget) {
  if (auto* view = dynamic_cast<Gtk::TreeView*>(widget)) return view;
  if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::TreeView* view = FindTreeView(child)) return view;
    }
  }
  return nullptr;
}

// Opens `folder` in the chooser and selects every file it shows there, as a
// user selecting all rows would. The chooser loads folders in the background,
// so this waits for the rows and the selection.
void SelectAllIn(Gtk::FileChooserDialog& chooser, const std::string& folder, size_t files) {
  chooser.set_current_folder(folder);
  Gtk::TreeView* view = FindTreeView(&chooser);
  ASSERT_NE(view, nullptr);
  testing::PumpUntil(
      [&] { return view->get_model() && view->get_model()->children().size() == files; });
  view->get_selection()->select_all();
  testing::PumpUntil([&] { return chooser.get_filenames().size() == files; });
  // With nothing selected the chooser would refuse the answer and wait forever.
  if (chooser.get_filenames().size() != files) chooser.response(Gtk::RESPONSE_CANCEL);
}

class WordDiscoveryGuiTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.ready()); }
  TavlenWindow& w() { return app.window(); }
  testing::MainWindowWidgets& ui() { return app.widgets(); }
  template <class T>
  auto Widget(const std::string& id) {
    return app.builder().Require<T>(id);
  }
  void Load(const std::string& name, const std::string& text) {
    GtkUiPort ui(w().renderer());
    ASSERT_TRUE(w().analysis().AddWordsFromFile(dir.Write(name, text),
                                                w().wordDiscovery().markerDialog(), ui));
    w().wordDiscovery().UpdateWordList();
  }
  TestApp app;
  testing::TempDir dir;
};

TEST_F(WordDiscoveryGuiTest, AddTextsLoadsTwoChosenFiles) {
  std::string a = dir.Write("a.txt", "one two two\n");
  std::string b = dir.Write("b.txt", "two three\n");
  std::string title;
  Strings filters;
  bool multiple = false;
  DialogAnswerer chooser(Gtk::RESPONSE_OK, [&](Gtk::Dialog& dialog) {
    auto& fc = dynamic_cast<Gtk::FileChooserDialog&>(dialog);
    title = fc.get_title();
    multiple = fc.get_select_multiple();
    for (const auto& filter : fc.list_filters()) filters.push_back(filter->get_name());
    SelectAllIn(fc, dir.path().string(), 2);
  });
  app.handler().on_addTextsButton_clicked();
  ASSERT_TRUE(chooser.answered());
  EXPECT_EQ(title, "Choose text(s) to open...");
  EXPECT_EQ(filters, (Strings{"Text files", "All files"}));
  EXPECT_TRUE(multiple);

  // Without full paths the list shows the files' names; with them, the paths.
  EXPECT_EQ(StoreColumn(ui().fileListStore, 0), (Strings{"a.txt", "b.txt"}));
  ui().showFullPathCheckButton->set_active(true);
  EXPECT_EQ(StoreColumn(ui().fileListStore, 0), (Strings{a, b}));
  ui().showFullPathCheckButton->set_active(false);
  ASSERT_EQ(w().analysis().GetNumFiles(), 2);
  EXPECT_TRUE(w().analysis().dataChanged);
  // The store is sorted by count, highest first.
  EXPECT_EQ(StoreColumn(ui().wordListModel(), WordDiscoveryPage::kWordColumn),
            (Strings{"two", "one", "three"}));
  EXPECT_NE(w().StatusBarText().find("2"), std::string::npos);
  EXPECT_NE(w().StatusBarText().find("3"), std::string::npos);

  // Cancelling loads nothing.
  DialogAnswerer cancel(Gtk::RESPONSE_CANCEL);
  app.handler().on_addTextsButton_clicked();
  EXPECT_TRUE(cancel.answered());
  EXPECT_EQ(w().analysis().GetNumFiles(), 2);
}

TEST_F(WordDiscoveryGuiTest, FullPathCheckButtonAndChooseLexicon) {
  w().analysis().fileNames = {"C:\\texts\\story.txt", "/home/u/b.txt"};
  ui().showFullPathCheckButton->set_active(true);
  EXPECT_EQ(StoreColumn(ui().fileListStore, 0), (Strings{"C:\\texts\\story.txt", "/home/u/b.txt"}));
  ui().showFullPathCheckButton->set_active(false);
  EXPECT_EQ(StoreColumn(ui().fileListStore, 0), (Strings{"story.txt", "b.txt"}));

  DialogAnswerer box(Gtk::RESPONSE_OK);
  app.handler().on_chooseLexiconButton_clicked();
  ASSERT_TRUE(box.answered());
  EXPECT_EQ(box.title(), "Information");
  EXPECT_EQ(box.text(), "Feature coming soon!");
}

TEST_F(WordDiscoveryGuiTest, MarkerDialogShowsTheProposal) {
  ConfigureSfmDialogPort& d = w().wordDiscovery().markerDialog();
  auto* removeButton = Widget<Gtk::RadioButton>("configureSFMRemoveButton");
  auto* keepButton = Widget<Gtk::RadioButton>("configureSFMKeepButton");
  auto* ignoreButton = Widget<Gtk::RadioButton>("configureSFMIgnoreButton");
  auto* processButton = Widget<Gtk::RadioButton>("configureSFMProcessButton");
  auto* ignoreEntry = Widget<Gtk::Entry>("configureSFMIgnoreEntry");
  auto* processEntry = Widget<Gtk::Entry>("configureSFMProcessEntry");
  auto textBuffer = Widget<Gtk::TextView>("configureSFMTextView")->get_buffer();
  EXPECT_TRUE(removeButton->get_active());
  EXPECT_TRUE(ignoreButton->get_active());

  std::string dict =
      dir.Write("dict.txt", "\\lx kuma\n\\ge house\n\\lx sala\n\\ge hall\n\\lx to\n");
  bool remove = false, process = false;
  std::string entry, sample;
  DialogAnswerer first(1, [&](Gtk::Dialog&) {
    remove = removeButton->get_active();
    process = processButton->get_active();
    entry = processEntry->get_text();
    sample = textBuffer->get_text();
  });
  ASSERT_TRUE(w().analysis().CheckIfSFM(dict, d));
  ASSERT_TRUE(first.answered());
  EXPECT_EQ(first.title(), "Marker-Format Text");
  EXPECT_TRUE(remove);
  EXPECT_TRUE(process);
  EXPECT_EQ(entry, "lx pdv xv");
  EXPECT_EQ(sample, "\\lx kuma\n\\ge house\n\\lx sala\n\\ge hall\n\\lx to");
  EXPECT_EQ(w().analysis().sfmOnlyLines, "lx|pdv|xv");

  // Scripture: the ignore list; the user chooses to keep the markers instead.
  bool ignore = false;
  DialogAnswerer second(1, [&](Gtk::Dialog&) {
    ignore = ignoreButton->get_active();
    entry = ignoreEntry->get_text();
    keepButton->set_active(true);
  });
  ASSERT_TRUE(w().analysis().CheckIfSFM(testing::CorpusPath("usfm/87-PHMeng-web.usfm"), d));
  EXPECT_TRUE(ignore);
  EXPECT_EQ(entry, "id rem restore h toc1 toc2 toc3");
  EXPECT_FALSE(w().analysis().sfmProcessSFMs);
  EXPECT_FALSE(removeButton->get_active());
}

// Add Texts with three marker-format books: the marker dialog names each
// file; once the user checks "Use this answer for the remaining files", the
// other files of the batch are read with that answer and no dialog.
TEST_F(WordDiscoveryGuiTest, MarkerDialogAnswerForTheRemainingFiles) {
  // Scripture books in marker format, each with its own book id.
  Strings books;
  for (const std::string id : {"XYA", "XYB", "XYC"}) {
    books.push_back(dir.Write(id + ".usfm", "\\id " + id + " test\n\\h Book\n\\toc1 Book\n" +
                                                "\\mt1 Book\n\\c 1\n\\p\n\\v 1 one two\n"));
  }
  auto* markers = Widget<Gtk::Dialog>("configureSFMDialog");
  auto* fileLabel = Widget<Gtk::Label>("configureSFMFileLabel");
  auto* remaining = Widget<Gtk::CheckButton>("configureSFMRemainingCheckButton");
  auto* removeButton = Widget<Gtk::RadioButton>("configureSFMRemoveButton");
  auto* keepButton = Widget<Gtk::RadioButton>("configureSFMKeepButton");
  EXPECT_EQ(remaining->get_label(), "Use this answer for the remaining files");
  // Each dialog shown: its file label, whether the check box shows and is
  // checked; `answer` sets the widgets before the dialog is closed.
  struct Shown {
    std::string label;
    bool offered;
    bool checked;
  };
  std::vector<Shown> shown;
  std::function<void()> answer;
  auto mapped = markers->signal_map().connect([&] {
    Glib::signal_idle().connect_once([&] {
      shown.push_back({fileLabel->get_text(), remaining->get_visible(), remaining->get_active()});
      // With TAVLEN_SCREENSHOT_DIR set, the first dialog is saved there as
      // marker_dialog.png.
      const char* folder = std::getenv("TAVLEN_SCREENSHOT_DIR");
      if (folder != nullptr && shown.size() == 1 && remaining->get_visible()) {
        testing::PumpUntil([] { return false; }, 300);
        auto window = markers->get_window();
        if (auto shot =
                Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height())) {
          shot->save(std::string(folder) + "/marker_dialog.png", "png");
        }
      }
      if (answer) answer();
      markers->response(1);
    });
  });
  // The book id lines are kept only when the markers are kept.
  auto idWordsKept = [&] {
    int kept = 0;
    for (const char* id : {"xya", "xyb", "xyc"}) kept += w().analysis().words.contains(id);
    return kept;
  };
  WordDiscoveryPage& page = w().wordDiscovery();

  // Not checked: one dialog per file, each with the proposal.
  EXPECT_EQ(page.LoadTexts(books, *ui().window), 3u);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].label, "File 1 of 3: XYA.usfm");
  EXPECT_EQ(shown[2].label, "File 3 of 3: XYC.usfm");
  EXPECT_TRUE(shown[0].offered);
  EXPECT_TRUE(shown[1].offered);
  EXPECT_FALSE(shown[2].offered) << "no remaining files";
  EXPECT_FALSE(shown[0].checked);
  EXPECT_EQ(idWordsKept(), 0);
  EXPECT_EQ(w().analysis().GetNumFiles(), 3);

  // Checked in the first dialog, with the markers kept: the answer holds for
  // the two other books.
  page.Clear();
  w().analysis() = WordAnalysis();
  shown.clear();
  answer = [&] {
    keepButton->set_active(true);
    remaining->set_active(true);
  };
  EXPECT_EQ(page.LoadTexts(books, *ui().window), 3u);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(idWordsKept(), 3);
  EXPECT_FALSE(removeButton->get_active()) << "the radio states stay as last answered";
  // Each file is listed as it loads, as the refilled list shows it.
  const Strings listed = StoreColumn(ui().fileListStore, 0);
  w().wordDiscovery().UpdateFileList();
  EXPECT_EQ(listed, StoreColumn(ui().fileListStore, 0));
  EXPECT_EQ(listed, (Strings{"XYA.usfm", "XYB.usfm", "XYC.usfm"}));

  // The next Add Texts asks again, unchecked; a single file is named without
  // a count and is not offered the check box.
  shown.clear();
  answer = nullptr;
  EXPECT_EQ(page.LoadTexts({books[0]}, *ui().window), 1u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].label, "File: XYA.usfm");
  EXPECT_FALSE(shown[0].offered);
  mapped.disconnect();
}

TEST_F(WordDiscoveryGuiTest, WordBreaksMoveAndMoveBack) {
  Load("a.txt", "don't stop; don't\n");
  auto* wordBreakTreeView = Widget<Gtk::TreeView>("wordBreakTreeView");
  auto* wordFormTreeView = Widget<Gtk::TreeView>("wordFormTreeView");
  auto wordFormListStore = Widget<Gtk::ListStore>("wordFormListStore");

  // A move there and back: nothing changed, no message.
  std::unique_ptr<DialogAnswerer> guard;
  std::string selected;
  Strings formRows;
  DialogAnswerer there_and_back(1, [&](Gtk::Dialog&) {
    ActivateRow(wordBreakTreeView, "'");
    selected = SelectedText(wordFormTreeView);
    formRows = StoreColumn(wordFormListStore, 0);
    ActivateRow(wordFormTreeView, "'");
    guard = std::make_unique<DialogAnswerer>(Gtk::RESPONSE_OK);
  });
  app.handler().on_wordBreakingCharsButton_clicked();
  ASSERT_TRUE(there_and_back.answered());
  EXPECT_EQ(selected, "'");
  std::sort(formRows.begin(), formRows.end());
  EXPECT_EQ(formRows, (Strings{"'", "d", "n", "o", "p", "s", "t"}));
  testing::PumpEvents();
  EXPECT_FALSE(guard->answered());
  guard.reset();
  EXPECT_EQ(w().analysis().GetNumWords(), 3);  // don, t, stop

  // The move alone: the words are rebuilt after the message, with the work
  // shown in the status bar.
  std::unique_ptr<DialogAnswerer> message;
  DialogAnswerer move(1, [&](Gtk::Dialog&) {
    ActivateRow(wordBreakTreeView, "'");
    message = std::make_unique<DialogAnswerer>(Gtk::RESPONSE_OK);
  });
  auto* statusbar = Widget<Gtk::Statusbar>("statusbar");
  Strings pushed;
  sigc::connection pushes = statusbar->signal_text_pushed().connect(
      [&](guint, const Glib::ustring& text) { pushed.push_back(text); });
  app.handler().on_wordBreakingCharsButton_clicked();
  pushes.disconnect();
  ASSERT_TRUE(move.answered());
  ASSERT_TRUE(message->answered());
  EXPECT_EQ(message->title(), "Reprocessing texts");
  EXPECT_NE(std::find(pushed.begin(), pushed.end(), "Reprocessing the texts…"), pushed.end());
  EXPECT_EQ(StoreColumn(ui().wordListModel(), WordDiscoveryPage::kWordColumn),
            (Strings{"don't", "stop"}));
  EXPECT_NE(w().StatusBarText().find("2"), std::string::npos);
  const Strings& forms = w().analysis().wordFormChars;
  EXPECT_NE(std::find(forms.begin(), forms.end(), "'"), forms.end());
}

TEST_F(WordDiscoveryGuiTest, InvalidThenValidAffixes) {
  Load("a.txt", "reworking works\n");
  auto affixesText = Widget<Gtk::TextView>("affixesDialogTextView")->get_buffer();
  auto* affixesDialog = Widget<Gtk::Dialog>("affixesDialog");
  std::unique_ptr<DialogAnswerer> error, retry, reprocessing;
  DialogAnswerer first(1, [&](Gtk::Dialog&) {
    affixesText->set_text("ing re-");
    error = std::make_unique<DialogAnswerer>(Gtk::RESPONSE_OK, [&](Gtk::Dialog&) {
      retry = std::make_unique<DialogAnswerer>(1, [&](Gtk::Dialog&) {
        affixesText->set_text("RE- -ing -s");
        reprocessing = std::make_unique<DialogAnswerer>(Gtk::RESPONSE_OK);
      });
    });
  });
  app.handler().on_editAffixesButton_clicked();
  ASSERT_TRUE(first.answered());
  ASSERT_TRUE(error && error->answered());
  EXPECT_EQ(error->title(), "Error");
  EXPECT_EQ(error->text(),
            "This affix is not accepted: ing\n\n"
            "All affixes must start or end with '-',\nmust be separated by spaces, and must be "
            "unique.\n\nPlease try again.");
  ASSERT_TRUE(retry && retry->answered());
  EXPECT_EQ(retry->id(), "affixesDialog");
  ASSERT_TRUE(reprocessing && reprocessing->answered());
  EXPECT_EQ(reprocessing->title(), "Reprocessing texts");
  EXPECT_FALSE(affixesDialog->get_visible());

  EXPECT_EQ(w().analysis().affixes, (Strings{"re-", "-ing", "-s"}));
  EXPECT_EQ(ui().affixList->get_label(), "re- -ing -s");
  EXPECT_TRUE(ui().affixList->get_style_context()->has_class("vernacular"));
  EXPECT_EQ(
      StoreColumn(ui().wordListModel(), WordDiscoveryPage::kWordMarkupColumn)[0],
      "\u200B<span foreground=\"gray\">re</span><b>work</b><span foreground=\"gray\">ing</span>");
  EXPECT_TRUE(w().analysis().dataChanged);
}

TEST_F(WordDiscoveryGuiTest, EnterInTheAffixesDialogAccepts) {
  AffixesDialogPort& d = w().wordDiscovery().affixesDialog();
  auto* dialog = Widget<Gtk::Dialog>("affixesDialog");
  auto* textView = Widget<Gtk::TextView>("affixesDialogTextView");
  d.SetAffixes({"re-"});
  dialog->show_all();
  testing::PumpEvents();
  int response = 0;
  auto connection = dialog->signal_response().connect([&](int r) { response = r; });
  for (guint key : {GDK_KEY_Return, GDK_KEY_KP_Enter}) {
    response = 0;
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window =
        GDK_WINDOW(g_object_ref(textView->get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
    event->key.keyval = key;
    EXPECT_TRUE(gtk_widget_event(GTK_WIDGET(textView->gobj()), event));
    gdk_event_free(event);
    // The default button answers once its activation has been shown.
    EXPECT_TRUE(testing::PumpUntil([&] { return response == 1; }, 2000));
  }
  EXPECT_EQ(d.GetAffixes(), "re-");
  connection.disconnect();
  d.Hide();
}

// In the dialogs into which a list is typed, and in the word-breaking
// characters dialog, Tab moves the focus to the next widget instead of typing
// a tab, and Shift+Tab moves it back.
TEST_F(WordDiscoveryGuiTest, TabMovesTheFocusInTheListDialogs) {
  struct Case {
    const char* dialog;
    const char* focused;  // where the dialog puts the focus first
  };
  const Case cases[] = {{"affixesDialog", "affixesDialogTextView"},
                        {"digraphsDialog", "digraphsDialogTextView"},
                        {"sightWordsDialog", "sightWordsDialogTextView"},
                        {"wordBreaksDialog", "wordBreakTreeView"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    auto* dialog = Widget<Gtk::Dialog>(c.dialog);
    auto* focused = Widget<Gtk::Widget>(c.focused);
    auto* textView = dynamic_cast<Gtk::TextView*>(focused);
    if (textView) textView->get_buffer()->set_text("re-");
    dialog->show_all();
    focused->grab_focus();
    ASSERT_TRUE(testing::PumpUntil([&] { return focused->has_focus(); }));

    testing::PressKey(*dialog, GDK_KEY_Tab);
    EXPECT_FALSE(focused->has_focus())
        << gtk_widget_get_name(GTK_WIDGET(dialog->get_focus()->gobj()));
    EXPECT_NE(dialog->get_focus(), nullptr);
    if (textView) {
      EXPECT_EQ(textView->get_buffer()->get_text(), "re-") << "no tab typed";
    }

    testing::PressKey(*dialog, GDK_KEY_Tab, GDK_SHIFT_MASK);
    EXPECT_TRUE(focused->has_focus());
    dialog->hide();
  }
}

// The count column's title fits it in every interface language, also with
// the sort arrow beside it once the list is sorted by count.
TEST_F(WordDiscoveryGuiTest, TheCountTitleFitsItsColumnInEveryLanguage) {
  Load("a.txt", "ab ab cd\n");
  Gtk::TreeViewColumn* column =
      ui().wordListTreeView->get_column(WordDiscoveryPage::kWordCountColumn);
  Gtk::Widget* header = column->get_button();
  ASSERT_NE(header, nullptr);
  for (const char* id : {"frenchInterfaceMenuItem", "englishInterfaceMenuItem"}) {
    SCOPED_TRACE(id);
    Widget<Gtk::RadioMenuItem>(id)->set_active(true);
    column->clicked();  // sorted by count, the arrow shown
    testing::PumpEvents();
    ASSERT_TRUE(column->get_sort_indicator());
    int minimum = 0;
    int natural = 0;
    header->get_preferred_width(minimum, natural);
    EXPECT_GE(column->get_width(), natural) << column->get_title();
  }
}

TEST_F(WordDiscoveryGuiTest, SeparateDiacriticsRebuildsCharactersAndWritesTheSetting) {
  Load("a.txt", "cafe\u0301 ca\u0301t\n");
  w().ShowSummaryStatusBar();
  const std::string status = w().StatusBarText();
  const Strings words = StoreColumn(ui().wordListModel(), WordDiscoveryPage::kWordColumn);
  ui().separateDiacriticsCheckButton->set_active(true);
  EXPECT_TRUE(w().analysis().separateCombDiacritics);
  const Strings& forms = w().analysis().wordFormChars;
  EXPECT_NE(std::find(forms.begin(), forms.end(), "\u0301"), forms.end());
  EXPECT_NE(app.SettingsText().find("separatecombdia = 1"), std::string::npos)
      << app.SettingsText();
  EXPECT_EQ(StoreColumn(ui().wordListModel(), WordDiscoveryPage::kWordColumn), words);
  EXPECT_EQ(w().StatusBarText(), status);
  ui().separateDiacriticsCheckButton->set_active(false);
  EXPECT_NE(std::find(forms.begin(), forms.end(), "e\u0301"), forms.end());
}

// Loads a Bible book through the real chooser and, when TAVLEN_SCREENSHOT_DIR
// is set, saves the window as word_discovery.png there.
TEST_F(WordDiscoveryGuiTest, BibleBookFillsTheWordDiscoveryPage) {
  std::string jonah = testing::CorpusPath("usfm/33-JONeng-web.usfm");
  // The chooser is still on screen under the marker dialog, so the marker
  // dialog is answered by itself once it shows.
  int markerDialogs = 0;
  auto* markers = Widget<Gtk::Dialog>("configureSFMDialog");
  auto shown = markers->signal_map().connect([&] {
    ++markerDialogs;
    Glib::signal_idle().connect_once([&] { markers->response(1); });
  });
  DialogAnswerer chooser(Gtk::RESPONSE_OK, [&](Gtk::Dialog& dialog) {
    auto& fc = dynamic_cast<Gtk::FileChooserDialog&>(dialog);
    fc.set_filter(fc.list_filters().back());  // "All files": the book ends in .usfm
    fc.select_filename(jonah);
    testing::PumpUntil([&] { return fc.get_filenames().size() == 1; });
    if (fc.get_filenames().empty()) fc.response(Gtk::RESPONSE_CANCEL);  // never hang
  });
  app.handler().on_addTextsButton_clicked();
  ASSERT_TRUE(chooser.answered());
  shown.disconnect();
  EXPECT_EQ(markerDialogs, 1);
  ASSERT_EQ(w().analysis().GetNumFiles(), 1);
  EXPECT_EQ(StoreColumn(ui().wordListModel(), WordDiscoveryPage::kWordColumn)[0], "the");
  EXPECT_EQ(w().analysis().GetNumWords(),
            static_cast<int64_t>(ui().wordListModel()->children().size()));

  if (const char* folder = std::getenv("TAVLEN_SCREENSHOT_DIR")) {
    ui().window->resize(1200, 720);
    testing::PumpUntil([] { return false; }, 500);
    auto gdkWindow = ui().window->get_window();
    auto shot =
        Gdk::Pixbuf::create(gdkWindow, 0, 0, gdkWindow->get_width(), gdkWindow->get_height());
    ASSERT_TRUE(shot);
    shot->save(std::string(folder) + "/word_discovery.png", "png");
  }
}

// The marker dialog's check box "Keep footnotes and cross-references": off at
// first, it keeps its state from one file to the next like the radio
// buttons, and an answer used for the remaining files of a batch carries it.
TEST_F(WordDiscoveryGuiTest, MarkerDialogKeepsOrTakesOutTheNotes) {
  Strings books;
  for (const std::string id : {"XYA", "XYB"}) {
    books.push_back(dir.Write(id + ".usfm", "\\id " + id + " test\n\\h Book\n\\toc1 Book\n" +
                                                "\\mt1 Book\n\\c 1\n\\p\n" +
                                                "\\v 1 one\\f + \\fr 1:1 \\ft note\\f* two\n"));
  }
  auto* markers = Widget<Gtk::Dialog>("configureSFMDialog");
  auto* keepNotes = Widget<Gtk::CheckButton>("configureSFMKeepNotesCheckButton");
  auto* remaining = Widget<Gtk::CheckButton>("configureSFMRemainingCheckButton");
  EXPECT_EQ(keepNotes->get_label(), "Keep footnotes and cross-references");
  EXPECT_FALSE(keepNotes->get_active());
  // Each dialog: whether the box showed checked; `answer` sets the widgets.
  std::vector<bool> shownChecked;
  std::function<void()> answer;
  auto mapped = markers->signal_map().connect([&] {
    Glib::signal_idle().connect_once([&] {
      shownChecked.push_back(keepNotes->get_visible() && keepNotes->get_active());
      if (answer) answer();
      markers->response(1);
    });
  });
  WordDiscoveryPage& page = w().wordDiscovery();
  auto notes = [&]() -> int64_t {
    const WordEntry* entry = w().analysis().words.find("note");
    return entry != nullptr ? entry->count : 0;
  };

  answer = [&] { keepNotes->set_active(true); };
  EXPECT_EQ(page.LoadTexts({books[0]}, *ui().window), 1u);
  EXPECT_EQ(notes(), 1);
  answer = nullptr;
  EXPECT_EQ(page.LoadTexts({books[1]}, *ui().window), 1u);
  EXPECT_EQ(notes(), 2);
  EXPECT_EQ(shownChecked, (std::vector<bool>{false, true}));

  answer = [&] {
    keepNotes->set_active(false);
    remaining->set_active(true);
  };
  EXPECT_EQ(page.LoadTexts(books, *ui().window), 2u);
  EXPECT_EQ(shownChecked.size(), 3u) << "one dialog for both books";
  EXPECT_EQ(notes(), 2);
  EXPECT_EQ(w().analysis().words.find("two")->count, 4);
  mapped.disconnect();
}

}  // namespace
}  // namespace tavlen
