// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's geometry, worked out by hand for small tables, and the drawing
// checked where it matters to a reader: the curve rises towards the end of
// the lessons, which is the right in a left-to-right interface and the left
// in a right-to-left one.
#include "plan/readability_chart.h"

#include <gtest/gtest.h>

#include "analysis/teaching_order_test_support.h"
#include "plan/pango_handles.h"

namespace tavlen {
namespace {

// Three lessons whose running shares are 20, 60 and 100 % and distinct
// shares 10, 40 and 90 %.
ReadabilityTable ThreeLessons() {
  ReadabilityTable table;
  const double running[] = {0.2, 0.6, 1.0};
  const double distinct[] = {0.1, 0.4, 0.9};
  for (size_t i = 0; i < 3; ++i) {
    LessonReadability row;
    row.index = i;
    row.runningWordShare = running[i];
    row.readableWordShare = distinct[i];
    table.lessons.push_back(row);
  }
  return table;
}

ReadabilityTable Lessons(size_t n) {
  ReadabilityTable table;
  for (size_t i = 0; i < n; ++i) {
    LessonReadability row;
    row.index = i;
    table.lessons.push_back(row);
  }
  return table;
}

// A 400 x 200 chart with 40 units beside the share axis, 10 on the other
// side, 20 above and 30 below: the plot is 350 wide and 150 high.
constexpr ChartMargins kMargins{40, 10, 20, 30};

TEST(ReadabilityChartGeometryTest, PointsFollowTheSharesAndTheDirection) {
  struct Case {
    bool rtl;
    ChartGeometry expected;
  };
  const double third = 350.0 / 3;
  const Case cases[] = {
      {false,
       {40,
        20,
        390,
        170,
        {{40, 170}, {40 + third, 140}, {40 + 2 * third, 80}, {390, 20}},
        {{40, 170}, {40 + third, 155}, {40 + 2 * third, 110}, {390, 35}},
        {{40 + third, 1}, {40 + 2 * third, 2}, {390, 3}},
        {{170, 0}, {132.5, 25}, {95, 50}, {57.5, 75}, {20, 100}}}},
      // Right to left the share axis is on the right and the lessons run
      // leftwards from it.
      {true,
       {10,
        20,
        360,
        170,
        {{360, 170}, {360 - third, 140}, {360 - 2 * third, 80}, {10, 20}},
        {{360, 170}, {360 - third, 155}, {360 - 2 * third, 110}, {10, 35}},
        {{360 - third, 1}, {360 - 2 * third, 2}, {10, 3}},
        {{170, 0}, {132.5, 25}, {95, 50}, {57.5, 75}, {20, 100}}}},
  };
  for (const Case& c : cases) {
    const ChartGeometry g = ComputeChartGeometry(ThreeLessons(), 400, 200, kMargins, c.rtl, 10);
    EXPECT_EQ(g.plotLeft, c.expected.plotLeft) << c.rtl;
    EXPECT_EQ(g.plotRight, c.expected.plotRight) << c.rtl;
    EXPECT_EQ(g.shareTicks, c.expected.shareTicks) << c.rtl;
    ASSERT_EQ(g.runningShare.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(g.runningShare[i].x, c.expected.runningShare[i].x, 1e-9) << c.rtl << i;
      EXPECT_NEAR(g.runningShare[i].y, c.expected.runningShare[i].y, 1e-9) << c.rtl << i;
      EXPECT_NEAR(g.distinctShare[i].x, c.expected.distinctShare[i].x, 1e-9) << c.rtl << i;
      EXPECT_NEAR(g.distinctShare[i].y, c.expected.distinctShare[i].y, 1e-9) << c.rtl << i;
    }
    ASSERT_EQ(g.lessonTicks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(g.lessonTicks[i].position, c.expected.lessonTicks[i].position, 1e-9);
      EXPECT_EQ(g.lessonTicks[i].value, c.expected.lessonTicks[i].value);
    }
  }
}

// Lesson numbers are thinned to every 1, 2, 5, 10, 20, 50 ... lessons so
// that labels `spacing` apart fit the 350-unit plot, and the last lesson is
// labelled even when no step fits.
TEST(ReadabilityChartGeometryTest, LessonNumbersThinOutToFit) {
  struct Case {
    size_t lessons;
    double spacing;
    std::vector<int> labelled;
  };
  const Case cases[] = {
      {5, 10, {1, 2, 3, 4, 5}},
      {10, 50, {2, 4, 6, 8, 10}},                      // 35 a lesson: every 2nd is 70 apart
      {90, 20, {10, 20, 30, 40, 50, 60, 70, 80, 90}},  // 3.9 a lesson: 5 are 19.4
      {3, 1000, {3}},                                  // nothing fits: only the last lesson
      {1, 10, {1}},
  };
  for (const Case& c : cases) {
    std::vector<int> labelled;
    for (const ChartTick& tick :
         ComputeChartGeometry(Lessons(c.lessons), 400, 200, kMargins, false, c.spacing)
             .lessonTicks) {
      labelled.push_back(tick.value);
    }
    EXPECT_EQ(labelled, c.labelled) << c.lessons << " lessons, " << c.spacing;
  }
}

TEST(ReadabilityChartGeometryTest, NoLessonsAndNoRoomDrawNothingOutside) {
  const ChartGeometry empty = ComputeChartGeometry(Lessons(0), 400, 200, kMargins, false, 10);
  EXPECT_TRUE(empty.runningShare.empty());
  EXPECT_TRUE(empty.distinctShare.empty());
  EXPECT_TRUE(empty.lessonTicks.empty());
  EXPECT_EQ(empty.shareTicks.size(), 5u);

  // Smaller than its margins: the plot shrinks to a point at its corner
  // instead of turning inside out.
  const ChartGeometry tiny = ComputeChartGeometry(ThreeLessons(), 30, 20, kMargins, false, 10);
  EXPECT_EQ(tiny.plotLeft, tiny.plotRight);
  EXPECT_EQ(tiny.plotTop, tiny.plotBottom);
  for (const ChartPoint& p : tiny.runningShare) {
    EXPECT_EQ(p.x, tiny.plotLeft);
    EXPECT_EQ(p.y, tiny.plotTop);
  }
}

// Counts the pixels of the curve's blue in the left and right halves of a
// band of rows.
struct BlueCount {
  int left = 0;
  int right = 0;
};
BlueCount BluePixels(cairo_surface_t* surface, int fromRow, int toRow) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  BlueCount count;
  for (int y = fromRow; y < toRow; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t pixel = row[x];
      const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      if (b > 150 && r < 90 && g < 140 && b > r + 80) (x < width / 2 ? count.left : count.right)++;
    }
  }
  return count;
}

TEST(ReadabilityChartDrawingTest, TheCurveRisesTowardsTheLastLessonInEitherDirection) {
  const ReadabilityTable table = ThreeLessons();
  testing::FakeUi ui;
  const ChartTexts texts = TranslatedChartTexts(ui);
  for (bool rtl : {false, true}) {
    plan::SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 600, 600));
    plan::CairoHandle cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    ChartStyle style;
    style.rightToLeft = rtl;
    DrawReadabilityChart(cr.get(), 600, 600, &table, texts, style);
    ASSERT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    // Rows 60 to 200 are above the 60 % share of lesson 2 and below the
    // legend: only the last segment of the curve passes there.
    const BlueCount blue = BluePixels(surface.get(), 60, 200);
    if (rtl) {
      EXPECT_GT(blue.left, 20);
      EXPECT_EQ(blue.right, 0);
    } else {
      EXPECT_GT(blue.right, 20);
      EXPECT_EQ(blue.left, 0);
    }
  }
}

TEST(ReadabilityChartTextsTest, PercentLabelsAndTextsGoThroughTranslation) {
  testing::FakeUi ui;
  ui.prefix = "~";
  const ChartTexts texts = TranslatedChartTexts(ui);
  EXPECT_EQ(texts.lessonAxis, "~Lesson");
  EXPECT_EQ(texts.shareLabels, (std::vector<std::string>{"~0%", "~25%", "~50%", "~75%", "~100%"}));
}

}  // namespace
}  // namespace tavlen
