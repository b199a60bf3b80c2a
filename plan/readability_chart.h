// SPDX-License-Identifier: GPL-3.0-or-later
// The readability chart: after each lesson of the teaching order, the share
// of the running words of the texts that a learner can read (the curve) and
// the share of the distinct words (the second line). One drawing function
// serves the Teaching Order page and the printed plan: it draws on any cairo
// context at any size; where things go is a pure function of the table and
// the size, ComputeChartGeometry.
#ifndef TAVLEN_PLAN_READABILITY_CHART_H_
#define TAVLEN_PLAN_READABILITY_CHART_H_

#include <cairo.h>

#include <string>
#include <vector>

#include "analysis/readability.h"

namespace tavlen {

class UiPort;

// Room around the plot for the labels, in the units of the chart's size.
struct ChartMargins {
  double shareAxisSide = 0;  // beside the share axis: the left, or the right right to left
  double otherSide = 0;      // the opposite side
  double top = 0;            // above the plot: the legend
  double bottom = 0;         // below the plot: the lesson numbers and the axis title
};

struct ChartPoint {
  double x = 0;
  double y = 0;
  bool operator==(const ChartPoint&) const = default;
};

// A labelled place on an axis: the x of lesson `value` (counted from 1) or
// the y of `value` percent.
struct ChartTick {
  double position = 0;
  int value = 0;
  bool operator==(const ChartTick&) const = default;
};

struct ChartGeometry {
  // The plot area; y grows downwards, as on every cairo surface.
  double plotLeft = 0;
  double plotTop = 0;
  double plotRight = 0;
  double plotBottom = 0;
  // The two lines, each from the origin (nothing readable before the first
  // lesson) to the last lesson: point i + 1 is lesson i. Empty when the
  // table has no lessons.
  std::vector<ChartPoint> runningShare;
  std::vector<ChartPoint> distinctShare;
  // Lesson numbers under the plot: every lesson, or every 2nd, 5th, 10th,
  // 20th, 50th ... so that neighbouring labels stay `minLabelSpacing` apart.
  std::vector<ChartTick> lessonTicks;
  // 0, 25, 50, 75 and 100 %.
  std::vector<ChartTick> shareTicks;
  bool operator==(const ChartGeometry&) const = default;
};

// Where the chart of `table` goes in a `width` x `height` area. Left to
// right, the share axis is on the left and the lessons run to the right;
// right to left, everything is mirrored. A plot smaller than its margins
// shrinks to nothing rather than turning inside out.
ChartGeometry ComputeChartGeometry(const ReadabilityTable& table, double width, double height,
                                   const ChartMargins& margins, bool rightToLeft,
                                   double minLabelSpacing);

// The chart's texts, already translated.
struct ChartTexts {
  std::string lessonAxis;                // "Lesson"
  std::string runningLegend;             // the curve
  std::string distinctLegend;            // the second line
  std::string noTeachingOrder;           // shown instead of an empty chart
  std::vector<std::string> shareLabels;  // "0%" to "100%", one per share tick
};
ChartTexts TranslatedChartTexts(const UiPort& ui);

struct ChartStyle {
  // The labels' font, as Pango reads a font name ("Noto Sans 9"), at
  // `fontResolution` dots per inch: 72 where the units are points.
  std::string font = "Sans 9";
  double fontResolution = 72;
  bool rightToLeft = false;
  // The colour of the labels and the axes (from 0 to 1).
  double textRed = 0;
  double textGreen = 0;
  double textBlue = 0;
};

// The height of a chart area whose plot is `plotHeight` high, with room
// for the labels in `style` above and below it.
double ChartHeightForPlot(double plotHeight, const ChartStyle& style);

// Draws the chart of `table` (nullptr: no teaching order) into the
// `width` x `height` area at the origin of `cr`. Leaves the state of `cr` as
// it found it.
void DrawReadabilityChart(cairo_t* cr, double width, double height, const ReadabilityTable* table,
                          const ChartTexts& texts, const ChartStyle& style);

}  // namespace tavlen

#endif  // TAVLEN_PLAN_READABILITY_CHART_H_
