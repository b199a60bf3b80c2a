// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/plan_texts.h"

#include <ctime>

#include "analysis/readability.h"
#include "analysis/ui_port.h"

namespace tavlen {

std::string PercentText(int64_t part, int64_t whole, const UiPort& ui) {
  // FormatPercent's stable form "33.3" is cut at its dot, so that the
  // language chooses its own decimal mark and the place of the sign.
  const std::string stable = FormatPercent(part, whole);
  const size_t dot = stable.find('.');
  const std::string units = stable.substr(0, dot);
  const std::string tenths = dot == std::string::npos ? "0" : stable.substr(dot + 1);
  // TRANSLATORS: a percentage with one decimal: the whole part, the decimal
  // mark, the tenths, the percent sign.
  return FillBraces(ui.Translate("{}.{}%"), {units, tenths});
}

std::string WholePercentText(int percent, const UiPort& ui) {
  // TRANSLATORS: a whole percentage, such as a label of the chart's axis.
  return FillBraces(ui.Translate("{}%"), {std::to_string(percent)});
}

std::string TodayForPlan() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace tavlen
