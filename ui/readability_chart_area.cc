// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readability_chart_area.h"

#include <cmath>

#include "plan/readability_chart.h"
#include "ui/message_boxes.h"

namespace tavlen {

namespace {

// The plot at least this high, tall enough for the curve to show the
// difference one lesson makes.
constexpr double kMinimumPlotHeight = 120;
// A small inset keeps the labels off the page's edges.
constexpr double kInset = 6;

}  // namespace

ReadabilityChartArea::ReadabilityChartArea(const VernacularRenderer& renderer)
    : renderer_(renderer) {
  set_name("readabilityChart");
}

ChartStyle ReadabilityChartArea::Style() const {
  const Gdk::RGBA colour = get_style_context()->get_color(get_state_flags());
  ChartStyle style;
  // The labels in the interface font, at the screen's resolution.
  style.font = const_cast<ReadabilityChartArea*>(this)
                   ->get_pango_context()
                   ->get_font_description()
                   .to_string();
  const double resolution = get_screen() ? get_screen()->get_resolution() : -1;
  style.fontResolution = resolution > 0 ? resolution : 96;
  style.rightToLeft = get_direction() == Gtk::TEXT_DIR_RTL;
  style.textRed = colour.get_red();
  style.textGreen = colour.get_green();
  style.textBlue = colour.get_blue();
  return style;
}

void ReadabilityChartArea::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum =
      static_cast<int>(std::ceil(ChartHeightForPlot(kMinimumPlotHeight, Style()) + 2 * kInset));
  natural = minimum;
}

void ReadabilityChartArea::SetTable(std::optional<ReadabilityTable> table) {
  table_ = std::move(table);
  queue_draw();
}

bool ReadabilityChartArea::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ChartStyle style = Style();
  const double width = get_allocated_width() - 2 * kInset;
  const double height = get_allocated_height() - 2 * kInset;
  if (width <= 0 || height <= 0) return true;
  cr->translate(kInset, kInset);
  GtkUiPort ui(renderer_);
  DrawReadabilityChart(cr->cobj(), width, height, table_ ? &*table_ : nullptr,
                       TranslatedChartTexts(ui), style);
  // Not "handled": handlers connected after this one (the redraw benchmark's
  // timer) still run.
  return false;
}

void ReadabilityChartArea::on_direction_changed(Gtk::TextDirection previous) {
  Gtk::DrawingArea::on_direction_changed(previous);
  queue_draw();
}

}  // namespace tavlen
