// SPDX-License-Identifier: GPL-3.0-or-later
// The chart: the geometry is worked out first from the sizes of the labels,
// then everything is drawn where the geometry says.
#include "plan/readability_chart.h"

#include <algorithm>
#include <cmath>

#include "analysis/ui_port.h"
#include "plan/pango_handles.h"
#include "plan/plan_texts.h"

namespace tavlen {
namespace {

using plan::ContextHandle;
using plan::FontHandle;
using plan::LayoutHandle;

// Colours of the running-word curve and the distinct-word line, red, green and blue from 0 to 1;
// the legend reads the same arrays, so each sample matches its line.
constexpr double kRunningColour[] = {0.12, 0.37, 0.75};
constexpr double kDistinctColour[] = {0.88, 0.48, 0.0};

struct Size {
  double width = 0;
  double height = 0;
};

// Holds one text context made for `cr` at the style's resolution and one font description, and
// builds every layout from them, so a measured label and a drawn label always agree in size; it
// keeps `cr` as a raw pointer and so must not outlive it.
class Labels {
 public:
  Labels(cairo_t* cr, const ChartStyle& style)
      : cr_(cr),
        context_(plan::CreateTextContext(cr, style.fontResolution)),
        font_(pango_font_description_from_string(style.font.c_str())) {}

  LayoutHandle Make(const std::string& text) const {
    LayoutHandle layout(pango_layout_new(context_.get()));
    pango_layout_set_font_description(layout.get(), font_.get());
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    return layout;
  }
  // The logical rectangle covers the whole line height, not just the inked glyphs, so every label
  // in one font gets the same height; Pango units are divided by PANGO_SCALE to give chart units.
  static Size Measure(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
  }
  Size Measure(const std::string& text) const { return Measure(Make(text).get()); }
  // Draws `text` with its top-left corner at (x, y).
  void Show(const std::string& text, double x, double y) const {
    LayoutHandle layout = Make(text);
    cairo_move_to(cr_, x, y);
    pango_cairo_show_layout(cr_, layout.get());
  }

 private:
  cairo_t* cr_;
  ContextHandle context_;
  FontHandle font_;
};

// Only builds the path and does not stroke it; an empty vector adds nothing, and a single point
// only moves the current point.
void Polyline(cairo_t* cr, const std::vector<ChartPoint>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) {
      cairo_move_to(cr, points[i].x, points[i].y);
    } else {
      cairo_line_to(cr, points[i].x, points[i].y);
    }
  }
}

// Keeps a point inside the plot: a share of 1.2 is drawn at 1.0, the top edge.
double Clamped(double share) { return std::clamp(share, 0.0, 1.0); }

}  // namespace

ChartGeometry ComputeChartGeometry(const ReadabilityTable& table, double width, double height,
                                   const ChartMargins& margins, bool rightToLeft,
                                   double minLabelSpacing) {
  ChartGeometry g;
  // Right to left, the share axis margin belongs on the right, so the left edge takes the other
  // side's margin; the max calls keep the plot from inverting: a width of 30 with margins of 40
  // and 10 gives plotRight = max(40, -20) = 40, a plot of zero width.
  g.plotLeft = rightToLeft ? margins.otherSide : margins.shareAxisSide;
  g.plotRight =
      std::max(g.plotLeft, width - (rightToLeft ? margins.shareAxisSide : margins.otherSide));
  g.plotTop = margins.top;
  g.plotBottom = std::max(g.plotTop, height - margins.bottom);
  const double plotWidth = g.plotRight - g.plotLeft;
  const double plotHeight = g.plotBottom - g.plotTop;
  // With plotLeft 40, plotRight 390 and a plot 350 wide, fraction 1/3 gives about 156.7 left to
  // right, and 390 - 116.7 = 273.3 right to left.
  auto xAt = [&](double fraction) {
    return rightToLeft ? g.plotRight - fraction * plotWidth : g.plotLeft + fraction * plotWidth;
  };
  // y grows downwards, so a larger share is higher up: 0.6 with plotBottom 170 and a plot 150 high
  // gives 170 - 90 = 80.
  auto yAt = [&](double share) { return g.plotBottom - Clamped(share) * plotHeight; };

  // Filled before the empty-table return, so a table without lessons still gets all five share
  // ticks.
  for (int percent = 0; percent <= 100; percent += 25) {
    g.shareTicks.push_back({yAt(percent / 100.0), percent});
  }
  const size_t lessons = table.lessons.size();
  if (lessons == 0) return g;

  // Both lines start at the origin, so point i + 1 of each belongs to lesson row i.
  g.runningShare.push_back({xAt(0), yAt(0)});
  g.distinctShare.push_back({xAt(0), yAt(0)});
  for (const LessonReadability& row : table.lessons) {
    // The position comes from row.index rather than the row's place in the vector; with 3 lessons,
    // index 2 gives a fraction of 1, the far end of the axis.
    const double fraction = static_cast<double>(row.index + 1) / static_cast<double>(lessons);
    g.runningShare.push_back({xAt(fraction), yAt(row.runningWordShare)});
    g.distinctShare.push_back({xAt(fraction), yAt(row.readableWordShare)});
  }

  // The smallest step of 1, 2, 5, 10, 20, 50 ... lessons that keeps the
  // labels apart; never more than the number of lessons, so that the last
  // lesson is always labelled when the others cannot be.
  const double lessonWidth = plotWidth / static_cast<double>(lessons);
  // Worked cases with a 350-wide plot: 10 lessons are 35 apart, and with a spacing of 50 the step
  // 1 gives 35, too little, while 2 gives 70, so every 2nd lesson is labelled; 90 lessons are
  // about 3.9 apart, steps 1, 2 and 5 fall short (5 gives 19.4 against 20), and 10 gives 38.9.
  size_t every = 1;
  for (size_t scale = 1; every < lessons; scale *= 10) {
    bool found = false;
    for (size_t base : {1, 2, 5}) {
      every = base * scale;
      // Reaching the lesson count also ends the search, so the step stops growing: with 3 lessons
      // and a spacing of 1000, steps 1 and 2 fail and 5 is accepted because 5 >= 3.
      if (every >= lessons || static_cast<double>(every) * lessonWidth >= minLabelSpacing) {
        found = true;
        break;
      }
    }
    if (found) break;
  }
  // Cuts an overshooting step such as 5 back to 3, so at least the last lesson gets a tick.
  every = std::min(every, lessons);
  // Ticks fall on multiples of the step, starting at the step itself; with 7 lessons and a step of
  // 2 they are at 2, 4 and 6.
  for (size_t lesson = every; lesson <= lessons; lesson += every) {
    g.lessonTicks.push_back({xAt(static_cast<double>(lesson) / static_cast<double>(lessons)),
                             static_cast<int>(lesson)});
  }
  return g;
}

namespace {

// The room above and below the plot: the legend above; the ticks, the lesson
// numbers and the axis title below. `line` is the height of a line of
// labels, `lessonLabel` that of the widest lesson number.
ChartMargins VerticalMargins(Size line, Size lessonLabel) {
  // The tick is 0.6 of the gap, and the gap is half a line; the bottom stacks the tick, the lesson
  // number, the axis title and a gap in the same order the drawing places them. With a 12-unit
  // line and 12-unit numbers: gap 6, tick 3.6, top 21, bottom 33.6.
  const double gap = line.height * 0.5;
  const double tick = gap * 0.6;
  ChartMargins margins;
  margins.top = line.height + gap * 1.5;
  margins.bottom = tick + lessonLabel.height + line.height + gap;
  return margins;
}

}  // namespace

double ChartHeightForPlot(double plotHeight, const ChartStyle& style) {
  // A 1 x 1 scratch surface is enough because only text metrics are needed; `labels` lives in the
  // inner block so it goes out of scope before `cr` is destroyed.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  double height = plotHeight;
  {
    const Labels labels(cr, style);
    const ChartMargins margins =
        VerticalMargins(labels.Measure("0123456789%"), labels.Measure("0123456789"));
    height += margins.top + margins.bottom;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return height;
}

// The share labels follow the same 0-to-100 steps of 25 as the geometry's share ticks, so label i
// belongs to tick i.
ChartTexts TranslatedChartTexts(const UiPort& ui) {
  ChartTexts texts;
  texts.lessonAxis = ui.Translate("Lesson");
  texts.runningLegend = ui.Translate("Share of the running words readable");
  texts.distinctLegend = ui.Translate("Share of the distinct words readable");
  texts.noTeachingOrder = ui.Translate("The chart appears once the teaching order is calculated.");
  for (int percent = 0; percent <= 100; percent += 25) {
    texts.shareLabels.push_back(WholePercentText(percent, ui));
  }
  return texts;
}

void DrawReadabilityChart(cairo_t* cr, double width, double height, const ReadabilityTable* table,
                          const ChartTexts& texts, const ChartStyle& style) {
  // Every return path below ends in cairo_restore, leaving `cr` as it was found.
  cairo_save(cr);
  const Labels labels(cr, style);
  cairo_set_source_rgb(cr, style.textRed, style.textGreen, style.textBlue);
  // The same sample string as ChartHeightForPlot, so a height computed there leaves the same
  // margins here.
  const Size line = labels.Measure("0123456789%");
  const double gap = line.height * 0.5;

  // Without lessons, only the message is drawn, centred in the area, with no axes or grid.
  if (table == nullptr || table->lessons.empty()) {
    const Size size = labels.Measure(texts.noTeachingOrder);
    labels.Show(texts.noTeachingOrder, (width - size.width) / 2, (height - size.height) / 2);
    cairo_restore(cr);
    return;
  }
  const bool rtl = style.rightToLeft;

  // Room for the labels: the widest share label beside its axis, half the
  // widest lesson number past the last lesson, the legend above, the lesson
  // numbers and the axis title below.
  double shareLabelWidth = 0;
  for (const std::string& label : texts.shareLabels) {
    shareLabelWidth = std::max(shareLabelWidth, labels.Measure(label).width);
  }
  // The lesson count as text stands for the widest lesson number: for 120 lessons, "120".
  const Size lessonLabel = labels.Measure(std::to_string(table->lessons.size()));
  const double tick = gap * 0.6;
  ChartMargins margins = VerticalMargins(line, lessonLabel);
  margins.shareAxisSide = shareLabelWidth + gap;
  // Half a lesson number, because the label of the last lesson is centred on the end of the axis.
  margins.otherSide = lessonLabel.width / 2 + gap;
  // Neighbouring lesson numbers must be at least one widest number plus one line height apart.
  const ChartGeometry g =
      ComputeChartGeometry(*table, width, height, margins, rtl, lessonLabel.width + line.height);

  // Line widths scale with the font but never drop below 0.5 for the grid and 1.5 for the curves.
  const double thin = std::max(0.5, line.height / 20);
  cairo_set_line_width(cr, thin);
  // The share grid with its labels beside the axis.
  for (size_t i = 0; i < g.shareTicks.size(); ++i) {
    const ChartTick& t = g.shareTicks[i];
    cairo_set_source_rgba(cr, style.textRed, style.textGreen, style.textBlue, 0.18);
    cairo_move_to(cr, g.plotLeft, t.position);
    cairo_line_to(cr, g.plotRight, t.position);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, style.textRed, style.textGreen, style.textBlue);
    // A share tick without a matching label gets an empty string instead of reading past the
    // vector.
    const std::string label = i < texts.shareLabels.size() ? texts.shareLabels[i] : "";
    const Size size = labels.Measure(label);
    // Labels sit outside the share axis: right-aligned to the left of the plot, or to the right of
    // it when right to left.
    const double x = rtl ? g.plotRight + gap : g.plotLeft - gap - size.width;
    labels.Show(label, x, t.position - size.height / 2);
  }
  // The two axes.
  const double axisX = rtl ? g.plotRight : g.plotLeft;
  cairo_move_to(cr, axisX, g.plotTop);
  cairo_line_to(cr, axisX, g.plotBottom);
  // One path runs down the share axis and along the bottom to the far end, so both axes are drawn
  // with a single stroke.
  cairo_line_to(cr, rtl ? g.plotLeft : g.plotRight, g.plotBottom);
  cairo_stroke(cr);
  // Lesson numbers, and the axis title centred under them.
  for (const ChartTick& t : g.lessonTicks) {
    cairo_move_to(cr, t.position, g.plotBottom);
    cairo_line_to(cr, t.position, g.plotBottom + tick);
    cairo_stroke(cr);
    const std::string label = std::to_string(t.value);
    const Size size = labels.Measure(label);
    labels.Show(label, t.position - size.width / 2, g.plotBottom + tick);
  }
  const Size title = labels.Measure(texts.lessonAxis);
  // The title sits below the tallest lesson number, inside the bottom margin reserved by
  // VerticalMargins.
  labels.Show(texts.lessonAxis, (g.plotLeft + g.plotRight - title.width) / 2,
              g.plotBottom + tick + lessonLabel.height);

  // The lines: the distinct-word share dashed under the running-word curve.
  const double thick = std::max(1.5, line.height / 7);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, thick);
  // Dashes are 3 line widths on and 2 off; the dashed line is drawn first, so the running-word
  // curve lies on top of it where they cross.
  const double dash[] = {thick * 3, thick * 2};
  cairo_set_source_rgb(cr, kDistinctColour[0], kDistinctColour[1], kDistinctColour[2]);
  cairo_set_dash(cr, dash, 2, 0);
  Polyline(cr, g.distinctShare);
  cairo_stroke(cr);
  // The dash pattern has to be cleared here, or the running-word curve would be dashed too.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_source_rgb(cr, kRunningColour[0], kRunningColour[1], kRunningColour[2]);
  Polyline(cr, g.runningShare);
  cairo_stroke(cr);
  // A dot on each lesson while the lessons are far enough apart to tell.
  const double lessonWidth =
      (g.plotRight - g.plotLeft) / static_cast<double>(table->lessons.size());
  // The dots use the running colour still set, and start at index 1 so the origin gets none.
  if (lessonWidth >= thick * 4) {
    for (size_t i = 1; i < g.runningShare.size(); ++i) {
      cairo_arc(cr, g.runningShare[i].x, g.runningShare[i].y, thick * 1.2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }

  // The legend above the plot, from the share axis onwards.
  const double sample = line.height * 1.6;
  // The legend starts at the share axis and grows away from it, to the right, or to the left when
  // right to left.
  double x = rtl ? g.plotRight : g.plotLeft;
  // Because the top margin is one line plus 1.5 gaps, the legend's top edge lands at 0 when
  // plotTop equals that margin.
  const double legendY = g.plotTop - gap * 1.5 - line.height;
  const double sampleY = legendY + line.height / 2;
  for (int entry = 0; entry < 2; ++entry) {
    const bool running = entry == 0;
    const std::string& text = running ? texts.runningLegend : texts.distinctLegend;
    const double* colour = running ? kRunningColour : kDistinctColour;
    const Size size = labels.Measure(text);
    const double sampleStart = rtl ? x - sample : x;
    cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
    cairo_set_line_width(cr, thick);
    // Only the distinct sample is dashed; the dash is cleared after its stroke so the next sample
    // starts solid.
    if (!running) cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, sampleStart, sampleY);
    cairo_line_to(cr, sampleStart + sample, sampleY);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, style.textRed, style.textGreen, style.textBlue);
    const double textX = rtl ? x - sample - gap - size.width : x + sample + gap;
    labels.Show(text, textX, legendY);
    // Sample, gap and text, then one and a half lines of space before the next entry.
    const double advance = sample + gap + size.width + line.height * 1.5;
    x += rtl ? -advance : advance;
  }
  cairo_restore(cr);
}

}  // namespace tavlen
