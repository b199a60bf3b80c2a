// SPDX-License-Identifier: GPL-3.0-or-later
// Texts that the chart, the readability column and the printed plan share:
// percentages written in the interface language, and the placeholders of
// translated messages.
#ifndef TAVLEN_PLAN_PLAN_TEXTS_H_
#define TAVLEN_PLAN_PLAN_TEXTS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/message_text.h"

namespace tavlen {

class UiPort;

// `part` of `whole` as a percentage with one decimal, rounded as
// FormatPercent rounds it, in the form of the interface language ("33.3%";
// "33,3 %" in French).
std::string PercentText(int64_t part, int64_t whole, const UiPort& ui);

// A whole percentage, such as an axis label ("50%").
std::string WholePercentText(int percent, const UiPort& ui);

// Today's date as the plan shows it: "2024-05-17", the same in every
// language.
std::string TodayForPlan();

}  // namespace tavlen

#endif  // TAVLEN_PLAN_PLAN_TEXTS_H_
