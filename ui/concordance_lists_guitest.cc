// SPDX-License-Identifier: GPL-3.0-or-later
// The two concordance lists as they are drawn: the phrases of a lesson and
// the word-edit dialog's list. Like any keyword-in-context list, the text
// before each item ends where the item begins, and the items line up.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gui_test_support.h"
#include "ui/concordance_view.h"
#include "ui/gtk_builder.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

using testing::PumpUntil;
using testing::TestApp;

// The leftmost and rightmost x of the dark pixels of one row in one column.
struct Ink {
  int left = -1;
  int right = -1;
};

// Draws `view` as it is on the screen and finds the ink of `column` in each
// of the first `rows` rows.
std::vector<Ink> InkOf(Gtk::TreeView& view, Gtk::TreeViewColumn& column, int rows) {
  const int width = view.get_allocated_width();
  const int height = view.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  gtk_widget_draw(GTK_WIDGET(view.gobj()), cr->cobj());
  surface->flush();
  const unsigned char* data = surface->get_data();
  const int stride = surface->get_stride();

  std::vector<Ink> inks;
  for (int row = 0; row < rows; ++row) {
    Gdk::Rectangle cell;
    view.get_background_area(Gtk::TreeModel::Path(std::to_string(row)), column, cell);
    int x0 = 0, y0 = 0;
    view.convert_bin_window_to_widget_coords(cell.get_x(), cell.get_y(), x0, y0);
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(height, y0 + cell.get_height()); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x0 + cell.get_width()); ++x) {
        const unsigned char* p = data + y * stride + x * 4;  // B, G, R, unused
        if (p[0] + p[1] + p[2] < 3 * 128) {
          if (ink.left < 0 || x < ink.left) ink.left = x;
          if (x > ink.right) ink.right = x;
        }
      }
    }
    inks.push_back(ink);
  }
  return inks;
}

TEST(ConcordanceListTest, TextBeforeEndsWhereTheItemsLineUp) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  // Items of letters of two and three bytes, as most of the world's
  // scripts have.
  const std::vector<ConcordanceLine> lines = {
      {"na", "mɔ́tɔ", "mpé bato"},
      {"likokí ya kobátelama na bato mpé", "mɔ́tɔ", "afúndámí"},
      {"ya bosémbo", "ⴰⵎⴷⴰⵏ", "ákóma na"},
      // Wider than the list: cut away from the item, on both sides.
      {std::string(40, 'x') + " likokí ya kobátelama na bato mpé likokí ya kobátelama na bato",
       "mɔ́tɔ", "afúndámí likokí ya kobátelama na bato mpé " + std::string(40, 'y')},
  };
  struct List {
    const char* dialog;
    const char* view;
    const char* before;
    const char* item;
  };
  for (const List& list : {List{"concordanceDialog", "concordanceTreeView",
                                "concordanceTreeViewPreColumn", "concordanceTreeViewWordColumn"},
                           List{"wordEditDialog", "wordConcordTreeView",
                                "wordConcordTreeViewPreColumn", "wordConcordTreeViewWordColumn"}}) {
    SCOPED_TRACE(list.view);
    auto* dialog = app.builder().Require<Gtk::Dialog>(list.dialog);
    auto* view = app.builder().Require<Gtk::TreeView>(list.view);
    ConcordanceView concordance(view);
    concordance.Show(lines, app.renderer().vernFontDesc);
    auto* before = app.builder().Require<Gtk::TreeViewColumn>(list.before);
    auto* item = app.builder().Require<Gtk::TreeViewColumn>(list.item);
    dialog->resize(900, 400);
    dialog->show();
    view->get_selection()->unselect_all();
    ASSERT_TRUE(PumpUntil([&] { return view->get_mapped() && view->get_allocated_width() > 1; }));
    testing::PumpEvents();

    const std::vector<Ink> beforeInk = InkOf(*view, *before, 4);
    const std::vector<Ink> itemInk = InkOf(*view, *item, 4);
    dialog->hide();
    concordance.Clear();
    for (int row = 0; row < 4; ++row) {
      ASSERT_GE(beforeInk[row].right, 0) << "row " << row << " draws no text before";
      ASSERT_GE(itemInk[row].left, 0) << "row " << row << " draws no item";
      // The text before ends right in front of its item...
      EXPECT_LT(itemInk[row].left - beforeInk[row].right, 24) << "row " << row;
      EXPECT_GT(itemInk[row].left, beforeInk[row].right) << "row " << row;
      // ...and every row's item starts at the same place.
      EXPECT_NEAR(itemInk[row].left, itemInk[0].left, 1) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace tavlen
