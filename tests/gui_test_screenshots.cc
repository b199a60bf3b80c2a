// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the pictures of the help pages from the running program: the real
// window, pages and dialogs with the sample project open, driven as a user
// drives them, once per interface language. Not a test; `make screenshots`
// runs it under a virtual display of 1366x768, once per language (the file
// chooser's own texts follow the program's interface language):
//
//   tavlen_help_screenshots OUTPUT_FOLDER [CODE...]   (default: en_US fr_FR)
//
// writes OUTPUT_FOLDER/<code>/<name>.png. The help pages name these files, so
// a picture keeps its name when the window changes and the script runs again.
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "project/sample_project.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/tavlen_window.h"
#include "ui/teaching_order_page.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::DialogAnswerer;
using testing::PumpEvents;
using testing::PumpUntil;
using testing::TestApp;
using testing::TestAppOptions;

// The main window's size in the pictures: large enough for every page, small
// enough to stay legible when a help page shows it at its column's width.
constexpr int kWindowWidth = 1100;
constexpr int kWindowHeight = 660;

// Lets the program draw: every pending event, for `ms` milliseconds.
void Settle(int ms = 400) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class Shooter {
 public:
  explicit Shooter(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
  }

  // Saves the screen under the union of the windows' areas as NAME.png.
  void Shoot(const std::string& name, const std::vector<Gtk::Window*>& windows) {
    Settle();
    GdkRectangle area{0, 0, 0, 0};
    for (size_t i = 0; i < windows.size(); ++i) {
      GdkRectangle extents;
      gdk_window_get_frame_extents(windows[i]->get_window()->gobj(), &extents);
      if (i == 0) {
        area = extents;
      } else {
        gdk_rectangle_union(&area, &extents, &area);
      }
    }
    ShootArea(name, area);
  }

  // Saves the screen under `area` as NAME.png.
  void ShootArea(const std::string& name, GdkRectangle area) {
    GdkWindow* root = gdk_get_default_root_window();
    GdkRectangle screen{0, 0, gdk_window_get_width(root), gdk_window_get_height(root)};
    gdk_rectangle_intersect(&area, &screen, &area);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(root, area.x, area.y, area.width, area.height);
    const std::string file = (folder_ / (name + ".png")).string();
    GError* error = nullptr;
    if (pixbuf == nullptr ||
        !gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, "compression", "9", nullptr)) {
      std::cerr << "cannot write " << file << (error ? std::string(": ") + error->message : "")
                << "\n";
      g_clear_error(&error);
      failed_ = true;
    } else {
      std::cout << file << "\n";
    }
    if (pixbuf) g_object_unref(pixbuf);
  }

  // Shows the dialog the next call opens, saves it as NAME.png and answers
  // it with `response`. `prepare` may fill it first, as a user would.
  template <class Open>
  void ShootDialog(const std::string& name, Open open, int response,
                   std::function<void(Gtk::Dialog&)> prepare = {}) {
    DialogAnswerer answer(response, [&](Gtk::Dialog& dialog) {
      if (prepare) prepare(dialog);
      Shoot(name, {&dialog});
    });
    open();
    if (!answer.answered()) {
      std::cerr << "no dialog appeared for " << name << "\n";
      failed_ = true;
    }
  }

  // Pops up the menu of the menu bar item `titleId` and saves it with the
  // menu bar above it as NAME.png.
  void ShootMenu(const std::string& name, TestApp& app, const std::string& titleId,
                 const std::string& menuId) {
    auto* title = app.builder().Require<Gtk::MenuItem>(titleId);
    auto* menu = app.builder().Require<Gtk::Menu>(menuId);
    menu->popup_at_widget(title, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST, nullptr);
    Settle();
    GdkRectangle area{0, 0, 0, 0};
    if (auto* popup = dynamic_cast<Gtk::Window*>(menu->get_toplevel());
        popup && popup->get_window()) {
      gdk_window_get_frame_extents(popup->get_window()->gobj(), &area);
    }
    int titleX = 0, titleY = 0;
    title->get_window()->get_origin(titleX, titleY);
    const Gtk::Allocation titleArea = title->get_allocation();
    GdkRectangle titleRect{titleX + titleArea.get_x(), titleY + titleArea.get_y(),
                           titleArea.get_width(), titleArea.get_height()};
    gdk_rectangle_union(&area, &titleRect, &area);
    // A margin of the window around them, as a user sees the open menu.
    constexpr int kMargin = 12;
    area.x = std::max(0, area.x - kMargin);
    area.y = std::max(0, area.y - kMargin);
    area.width += 2 * kMargin;
    area.height += 2 * kMargin;
    ShootArea(name, area);
    menu->popdown();
    Settle(100);
  }

  bool failed() const { return failed_; }

 private:
  fs::path folder_;
  bool failed_ = false;
};

// The row of the lesson whose letter column shows `letter`, or an empty path.
Gtk::TreeModel::Path LessonRow(TestApp& app, const std::string& letter) {
  for (const auto& row : app.widgets().teachingOrderListStore->children()) {
    Glib::ustring shown;
    row.get_value(TeachingOrderPage::kLessonLetterColumn, shown);
    if (shown.raw() == letter) return app.widgets().teachingOrderListStore->get_path(row);
  }
  return {};
}

bool TakeScreenshots(const fs::path& output, const std::string& code, const fs::path& texts) {
  TestAppOptions options;
  options.settings = "[Option]\nlang = " + code + "\n";
  TestApp app(options);
  if (!app.ready()) {
    std::cerr << "the program did not start\n";
    return false;
  }
  Shooter shooter(output / code);
  testing::MainWindowWidgets& ui = app.widgets();
  ui.window->move(0, 0);
  ui.window->resize(kWindowWidth, kWindowHeight);
  // The pointer waits in the screen's corner, away from every window, so
  // that no tooltip or hover shows in the pictures.
  GdkDisplay* display = gdk_display_get_default();
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  GdkWindow* root = gdk_get_default_root_window();
  gdk_device_warp(pointer, gdk_window_get_screen(root), gdk_window_get_width(root) - 1,
                  gdk_window_get_height(root) - 1);
  Settle();

  // Help > Open Sample Project: the menu, then the copy open on the first page.
  shooter.ShootMenu("help-menu", app, "helpMenuTitleItem", "helpMenu");
  {
    DialogAnswerer told(Gtk::RESPONSE_OK);
    app.Activate("openSampleProjectMenuItem");
    if (!told.answered()) {
      std::cerr << "the sample project did not open\n";
      return false;
    }
  }
  shooter.Shoot("word-discovery", {ui.window});

  // Add Texts, showing the folder of the sample's text.
  shooter.ShootDialog(
      "add-texts", [&] { app.Activate("addTextsButton"); }, Gtk::RESPONSE_CANCEL,
      [&](Gtk::Dialog& dialog) {
        auto* chooser = dynamic_cast<Gtk::FileChooser*>(&dialog);
        if (chooser == nullptr) return;
        chooser->set_current_folder(texts.string());
        PumpUntil([&] { return chooser->get_current_folder() == texts.string(); });
        Settle(600);
        chooser->select_filename((texts / "declaration-lingala.txt").string());
      });
  shooter.ShootDialog(
      "affixes", [&] { app.Activate("editAffixesButton"); }, Gtk::RESPONSE_CANCEL);
  shooter.ShootDialog(
      "digraphs", [&] { app.Activate("digraphsButton"); }, Gtk::RESPONSE_CANCEL);

  // The Teaching Order page, its sight-word dialog and the phrases of a lesson.
  ui.mainNB->set_current_page(1);
  Settle();
  shooter.Shoot("teaching-order", {ui.window});
  if (Gtk::TreeModel::Path row = LessonRow(app, "t"); !row.empty()) {
    ui.teachingOrderTreeView->get_selection()->select(row);
  }
  shooter.ShootDialog(
      "sight-words", [&] { app.Activate("addSightWordsButton"); }, Gtk::RESPONSE_CANCEL,
      [&](Gtk::Dialog&) {
        app.builder().Require<Gtk::TextBuffer>("sightWordsTextBuffer")->set_text("nyɔ́nsɔ");
      });
  if (Gtk::TreeModel::Path row = LessonRow(app, "t"); !row.empty()) {
    shooter.ShootDialog(
        "phrases",
        [&] { ui.teachingOrderTreeView->row_activated(row, *ui.teachingOrderLetterColumn); },
        Gtk::RESPONSE_CLOSE);
  }

  // The Lesson Texts page with the lesson of the rising tone, whose text
  // uses letters not taught yet.
  ui.mainNB->set_current_page(2);
  Settle();
  if (Gtk::TreeModel::Path row = LessonRow(app, "◌̌"); !row.empty()) {
    ui.lessonTextsTreeView->get_selection()->select(row);
    ui.lessonTextsTreeView->scroll_to_row(row);
  }
  shooter.Shoot("lesson-texts", {ui.window});

  // The words the lesson can read beside its text: the first one put into
  // the text with a double-click, the figures under the editor following.
  {
    auto* words = app.builder().Require<Gtk::TreeView>("readableWordsTreeView");
    ui.lessonTextsTextBuffer->place_cursor(ui.lessonTextsTextBuffer->end());
    if (!words->get_model()->children().empty()) {
      words->row_activated(Gtk::TreeModel::Path("0"), *words->get_column(0));
    }
    words->get_selection()->select(Gtk::TreeModel::Path("0"));
  }
  shooter.Shoot("lesson-words", {ui.window});
  shooter.ShootDialog(
      "check-all-lessons", [&] { app.Activate("checkAllLessonsButton"); }, Gtk::RESPONSE_CLOSE);

  // Saving and exporting.
  ui.mainNB->set_current_page(1);
  Settle();
  shooter.ShootMenu("file-menu", app, "fileMenuItem", "fileMenu");
  // Export Reader Stages, filled in for a collection of Lingala books.
  const fs::path collection = fs::path(g_get_home_dir()) / "Lingala Books";
  fs::create_directories(collection);
  shooter.ShootDialog(
      "reader-stages", [&] { app.Activate("exportReaderStagesMenuItem"); }, Gtk::RESPONSE_CANCEL,
      [&](Gtk::Dialog&) {
        app.builder().Require<Gtk::Entry>("readerStagesCodeEntry")->set_text("lin");
        app.builder()
            .Require<Gtk::FileChooserButton>("readerStagesFolderChooserButton")
            ->set_filename(collection.string());
        app.builder().Require<Gtk::SpinButton>("readerStagesLessonsSpinButton")->set_value(2);
      });
  return !shooter.failed();
}

}  // namespace
}  // namespace tavlen

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::cerr << "Usage: tavlen_help_screenshots OUTPUT_FOLDER [CODE...]\n";
    return 2;
  }
  const fs::path output = fs::absolute(argv[1]);
  std::vector<std::string> codes(argv + 2, argv + argc);
  if (codes.empty()) codes = {"en_US", "fr_FR"};

  // A home folder of its own, set before GTK reads it, so that the file
  // chooser shows the sample's text under "Home" rather than a folder of
  // this machine.
  tavlen::testing::TempDir scratch;
  const fs::path home = scratch.path() / "user";
  const fs::path texts = home / "Lingala texts";
  fs::create_directories(texts);
  fs::copy_file(fs::path(TAVLEN_CORPUS_DIR) / "udhr" / "lin_lin_tones.txt",
                texts / "declaration-lingala.txt");
  setenv("HOME", home.c_str(), 1);
  // The file chooser lists the folder it was started from among its places.
  fs::current_path(home);
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    unsetenv(variable);
  }
  // GLib keeps the home folder of its first call: this one, not the
  // program's own temporary home, which the window's start-up sets later.
  g_get_home_dir();
  g_get_user_config_dir();
  setenv("NO_AT_BRIDGE", "1", 0);
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "No display; run under xvfb-run (make screenshots does).\n";
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  bool ok = true;
  for (const std::string& code : codes) ok = tavlen::TakeScreenshots(output, code, texts) && ok;
  return ok ? 0 : 1;
}
