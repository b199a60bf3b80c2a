// SPDX-License-Identifier: GPL-3.0-or-later
// The program's file choosers on the screen: each fits the 1366x768 screen
// with the 12-point interface font, and Add Texts shows every kind of text.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/gui_test_support.h"
#include "ui/file_choosers.h"
#include "ui/gtk_builder.h"
#include "ui/handler.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::PumpUntil;
using testing::TestApp;

// The work area of the monitor the main window is on.
GdkRectangle WorkArea(Gtk::Window& window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window.gobj()));
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(window.gobj())));
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// Every file chooser, opened as a user opens it, lies wholly on the screen
// once it is shown: its buttons, its filter switch and its name field too.
TEST(FileChooserTest, EveryChooserFitsTheScreen) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  Gtk::Window& main = *app.widgets().window;
  const GdkRectangle screen = WorkArea(main);
  ASSERT_LE(screen.height, 768) << "the GUI tests run on a 1366x768 screen";
  struct Chooser {
    const char* name;
    void (Handler::*open)();
  };
  const Chooser choosers[] = {
      {"Add Texts", &Handler::on_addTextsButton_clicked},
      {"Open", &Handler::on_openProjectMenuItem_activate},
      {"Save As", &Handler::on_saveProjectAsMenuItem_activate},
      {"Export Word List", &Handler::on_saveWordListMenuItem_activate},
  };
  for (const Chooser& c : choosers) {
    SCOPED_TRACE(c.name);
    GdkRectangle shown{};
    DialogAnswerer cancel(Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& dialog) {
      // Wait until the chooser has taken the size it asks for.
      GdkRectangle previous{-1, -1, -1, -1};
      PumpUntil(
          [&] {
            GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(dialog.gobj()));
            if (window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(dialog.gobj()))) {
              return false;
            }
            gdk_window_get_frame_extents(window, &shown);
            const bool settled = gdk_rectangle_equal(&shown, &previous);
            previous = shown;
            return settled && shown.height > 1;
          },
          3000);
    });
    (app.handler().*c.open)();
    ASSERT_TRUE(cancel.answered());
    EXPECT_GE(shown.x, screen.x);
    EXPECT_GE(shown.y, screen.y);
    EXPECT_LE(shown.x + shown.width, screen.x + screen.width) << shown.width;
    EXPECT_LE(shown.y + shown.height, screen.y + screen.height) << shown.height;
  }
}

// The texts of the labels of `widget` and its descendants (the buttons'
// too) and of the file list's column headers, as they are shown.
void CollectShownTexts(Gtk::Widget* widget, std::vector<std::string>& out) {
  if (auto* label = dynamic_cast<Gtk::Label*>(widget)) out.push_back(label->get_text());
  if (auto* view = dynamic_cast<Gtk::TreeView*>(widget)) {
    for (Gtk::TreeViewColumn* column : view->get_columns()) out.push_back(column->get_title());
  }
  if (GTK_IS_CONTAINER(widget->gobj())) {
    // Internal children too: the chooser builds its own parts.
    std::vector<Gtk::Widget*> children;
    gtk_container_forall(
        GTK_CONTAINER(widget->gobj()),
        [](GtkWidget* child, gpointer list) {
          static_cast<std::vector<Gtk::Widget*>*>(list)->push_back(Glib::wrap(child));
        },
        &children);
    for (Gtk::Widget* child : children) CollectShownTexts(child, out);
  }
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The toolkit's own texts in a chooser (its buttons, the file list's
// headers) follow the interface language chosen in Tavlen, after a switch
// and back, whatever the system's language.
TEST(FileChooserTest, TheToolkitsOwnTextsFollowTheInterfaceLanguage) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  auto* english = app.builder().Require<Gtk::RadioMenuItem>("englishInterfaceMenuItem");
  auto* french = app.builder().Require<Gtk::RadioMenuItem>("frenchInterfaceMenuItem");
  struct Step {
    Gtk::RadioMenuItem* language;
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
  };
  const Step steps[] = {
      {english, {"Open", "Cancel", "Name"}, {"Ouvrir", "Nom"}},
      {french, {"Ouvrir", "Annuler", "Nom"}, {"Open", "Name"}},
      {english, {"Open", "Cancel", "Name"}, {"Ouvrir", "Nom"}},
  };
  for (const Step& step : steps) {
    step.language->set_active(true);
    std::vector<std::string> texts;
    std::string title;
    DialogAnswerer cancel(Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& dialog) {
      title = dialog.get_title();
      CollectShownTexts(&dialog, texts);
    });
    app.handler().on_openProjectMenuItem_activate();
    ASSERT_TRUE(cancel.answered());
    SCOPED_TRACE(title);
    for (const std::string& text : step.shown) EXPECT_TRUE(Has(texts, text)) << text;
    for (const std::string& text : step.notShown) EXPECT_FALSE(Has(texts, text)) << text;
  }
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

// "Text files", in force when Add Texts opens, shows plain texts and
// Scripture books in marker format whatever the letter case of their
// names; "All files" shows the rest too.
TEST(FileChooserTest, TextFilesShowEveryTextKindInAnyCase) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  testing::TempDir dir;
  for (const char* name : {"story.txt", "NOTES.TXT", "40-MAT.usfm", "41MRK.SFM", "ruth.Sfm",
                           "project.tvdata", "story.txt.bak", "usfm"}) {
    dir.Write(name, "text\n");
  }
  size_t textRows = 0, allRows = 0;
  std::string current;
  DialogAnswerer cancel(Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& dialog) {
    auto& chooser = dynamic_cast<Gtk::FileChooserDialog&>(dialog);
    current = chooser.get_filter()->get_name();
    Gtk::TreeView* view = FindTreeView(&chooser);
    ASSERT_NE(view, nullptr);
    chooser.set_current_folder(dir.path().string());
    auto rows = [&] { return view->get_model() ? view->get_model()->children().size() : 0; };
    PumpUntil([&] { return rows() == 5; });
    textRows = rows();
    chooser.set_filter(chooser.list_filters().back());
    PumpUntil([&] { return rows() == 8; });
    allRows = rows();
  });
  app.handler().on_addTextsButton_clicked();
  ASSERT_TRUE(cancel.answered());
  EXPECT_EQ(current, "Text files");
  EXPECT_EQ(textRows, 5u);
  EXPECT_EQ(allRows, 8u);

  struct Name {
    const char* name;
    bool shown;
  };
  const Name names[] = {{"a.txt", true},     {"b.usfm", true},     {"c.USFM", true},
                        {"d.sfm", true},     {"e.SFM", true},      {"f.TxT", true},
                        {"g.tvdata", false}, {"h.txt.bak", false}, {"txt", false},
                        {"i.usfmx", false},  {"j.sfm.odt", false}};
  Glib::RefPtr<Gtk::FileFilter> filter = TextFilesFilter();
  for (const Name& n : names) {
    GtkFileFilterInfo info{};
    info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
    info.display_name = n.name;
    info.filename = n.name;
    EXPECT_EQ(gtk_file_filter_filter(filter->gobj(), &info) != 0, n.shown) << n.name;
  }
}

// The chooser's own widget inside its dialog.
GtkWidget* FindChooserWidget(GtkWidget* widget) {
  if (GTK_IS_FILE_CHOOSER_WIDGET(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  GtkWidget* found = nullptr;
  for (GList* l = children; l != nullptr && found == nullptr; l = l->next) {
    found = FindChooserWidget(GTK_WIDGET(l->data));
  }
  g_list_free(children);
  return found;
}

// A user who types the start of a name into Add Texts gets the chooser's
// completion, which runs the "Text files" filter with only the name set and
// the other fields of the filter's information left as they happen to be:
// the program must go on running.
TEST(FileChooserTest, TypingANameInAddTextsCompletesIt) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  testing::TempDir dir;
  dir.Write("story.txt", "text\n");
  dir.Write("stone.usfm", "\\id GEN\n");
  dir.Write("stool.odt", "x");
  bool typed = false;
  DialogAnswerer cancel(Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& dialog) {
    GtkWidget* widget = FindChooserWidget(GTK_WIDGET(dialog.gobj()));
    ASSERT_NE(widget, nullptr);
    g_signal_emit_by_name(widget, "location-popup", (dir.path().string() + "/").c_str());
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog.gobj()));
    ASSERT_TRUE(focus != nullptr && GTK_IS_ENTRY(focus));
    // Typed one letter at a time, as the completion sees a user type.
    for (const char* letter : {"s", "t", "o"}) {
      PumpUntil([] { return false; }, 300);
      gint end = gtk_entry_get_text_length(GTK_ENTRY(focus));
      gtk_editable_insert_text(GTK_EDITABLE(focus), letter, -1, &end);
    }
    typed = true;
    // The completion loads the folder and filters its names meanwhile.
    PumpUntil([] { return false; }, 1500);
  });
  app.handler().on_addTextsButton_clicked();
  ASSERT_TRUE(cancel.answered());
  EXPECT_TRUE(typed);
}

}  // namespace
}  // namespace tavlen
