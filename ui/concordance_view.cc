// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/concordance_view.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "ui/list_model.h"

namespace tavlen {
namespace {

// The items measured for the width of their column: the longest distinct
// ones, which include the widest in any but the strangest text.
constexpr size_t kItemsMeasured = 200;

}  // namespace

ConcordanceView::ConcordanceView(Gtk::TreeView* view) : view_(view) {
  for (int i = 0; i < 3; ++i) {
    columns_[i] = view_->get_column(i);
    renderers_[i] = columns_[i] == nullptr
                        ? nullptr
                        : dynamic_cast<Gtk::CellRendererText*>(columns_[i]->get_first_cell());
    if (renderers_[i] == nullptr) {
      throw std::runtime_error("a concordance list lacks its column " + std::to_string(i));
    }
    columns_[i]->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  }
  // The texts before and after share what the item column leaves; what
  // does not fit is cut away from the item, never next to it.
  for (int i : {0, 2}) {
    columns_[i]->set_fixed_width(1);
    columns_[i]->set_expand(true);
  }
  renderers_[0]->property_ellipsize() = Pango::ELLIPSIZE_START;
  renderers_[2]->property_ellipsize() = Pango::ELLIPSIZE_END;
  view_->set_fixed_height_mode(true);
}

void ConcordanceView::Show(const std::vector<ConcordanceLine>& lines,
                           const Pango::FontDescription& font) {
  for (Gtk::CellRendererText* renderer : renderers_) renderer->property_font_desc() = font;
  // The item column as wide as the widest item and its header.
  std::vector<std::string_view> items;
  {
    std::unordered_set<std::string_view> seen;
    for (const ConcordanceLine& line : lines) {
      if (seen.insert(line.item).second) items.push_back(line.item);
    }
  }
  const size_t measured = std::min(items.size(), kItemsMeasured);
  std::partial_sort(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(measured),
                    items.end(),
                    [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
  int width = 0;
  for (size_t i = 0; i < measured; ++i) {
    renderers_[1]->property_text() = Glib::ustring(std::string(items[i]));
    int minimum = 0;
    int natural = 0;
    renderers_[1]->get_preferred_width(*view_, minimum, natural);
    width = std::max(width, natural);
  }
  // The view draws a cell inside its column less the separator between
  // columns: the column is wider by that much, or the item's last letter is
  // cut.
  int separator = 0;
  gtk_widget_style_get(GTK_WIDGET(view_->gobj()), "horizontal-separator", &separator, nullptr);
  width += std::max(separator, 0);
  if (Gtk::Widget* header = columns_[1]->get_button()) {
    int minimum = 0;
    int natural = 0;
    header->get_preferred_width(minimum, natural);
    width = std::max(width, natural);
  }
  columns_[1]->set_fixed_width(std::max(width, 1));
  // The rows take the height of the font.
  view_->unset_model();
  view_->set_fixed_height_mode(false);
  view_->set_fixed_height_mode(true);
  view_->set_model(ConcordanceModel(lines));
  if (auto adjustment = view_->get_vadjustment()) adjustment->set_value(0);
}

void ConcordanceView::Clear() { view_->unset_model(); }

}  // namespace tavlen
