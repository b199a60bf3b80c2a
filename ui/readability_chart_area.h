// SPDX-License-Identifier: GPL-3.0-or-later
// The readability chart of the Teaching Order page: how much of the texts a
// learner can read after each lesson, drawn by the plan's chart function in
// the interface language and direction.
#ifndef TAVLEN_UI_READABILITY_CHART_AREA_H_
#define TAVLEN_UI_READABILITY_CHART_AREA_H_

#include <gtkmm.h>

#include <optional>

#include "analysis/readability.h"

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

 private:
  const VernacularRenderer& renderer_;
  std::optional<ReadabilityTable> table_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_READABILITY_CHART_AREA_H_
