// SPDX-License-Identifier: GPL-3.0-or-later
// The readability chart of the Teaching Order page: how much of the texts a
// learner can read after each lesson, drawn by the plan's chart function in
// the interface language and direction.
#ifndef TAVLEN_UI_READABILITY_CHART_AREA_H_
#define TAVLEN_UI_READABILITY_CHART_AREA_H_

#include <gtkmm.h>

#include <optional>

#include "analysis/readability.h"
#include "plan/readability_chart.h"

namespace tavlen {

class VernacularRenderer;

class ReadabilityChartArea : public Gtk::DrawingArea {
 public:
  // REQUIRES: `renderer` outlives the chart.
  explicit ReadabilityChartArea(const VernacularRenderer& renderer);

  // Shows `table` (std::nullopt: the record has no teaching order) and asks
  // for a redraw at once.
  void SetTable(std::optional<ReadabilityTable> table);
  const std::optional<ReadabilityTable>& table() const { return table_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  // A switch of the interface direction mirrors the chart.
  void on_direction_changed(Gtk::TextDirection previous) override;
  // At least as high as a plot of 120 pixels with its labels in the
  // interface font needs.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  // The labels in the interface font at the screen's resolution, in the
  // text colour and the direction of the widget.
  ChartStyle Style() const;

  const VernacularRenderer& renderer_;
  std::optional<ReadabilityTable> table_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_READABILITY_CHART_AREA_H_
