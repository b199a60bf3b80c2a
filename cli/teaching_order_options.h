// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching-order options of tavlen-cli analyse: digraphs, the two counting
// options, sight-word lessons and a new lesson order, applied to the record
// after loading as the Teaching Order page would.
#ifndef TAVLEN_CLI_TEACHING_ORDER_OPTIONS_H_
#define TAVLEN_CLI_TEACHING_ORDER_OPTIONS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/word_analysis.h"

namespace tavlen::cli {

struct SightWordLessonOption {
  size_t index = 0;                // lesson index the new lesson goes in front of
  std::vector<std::string> words;  // as the sight-word dialog returns them
};

struct TeachingOrderOptions {
  std::optional<std::vector<std::string>> digraphs;  // as the digraph dialog accepts them
  bool countOnce = false;
  bool countAffixes = false;
  bool noTeachingOrder = false;
  std::vector<SightWordLessonOption> sightWords;
  std::optional<std::vector<std::string>> order;  // letter-column texts or "#N"
};

// Option parsers: each stores the value and returns an error text, or an
// empty string when the value is accepted. Texts beginning "Error: " are the
// dialogs' own messages.
std::string ParseDigraphsOption(const std::string& value, TeachingOrderOptions& options);
std::string ParseSightWordsOption(const std::string& value, TeachingOrderOptions& options);
std::string ParseOrderOption(const std::string& value, TeachingOrderOptions& options);
// Options that contradict each other; empty when none do.
std::string CheckTeachingOrderOptions(const TeachingOrderOptions& options);

// Sets the digraphs (before the calculation), calculates the teaching order
// unless it is not wanted, inserts the sight-word lessons in order and applies
// the new order. False with *error set when an index or the order does not
// fit the calculated lessons.
bool ApplyTeachingOrderOptions(const TeachingOrderOptions& options, WordAnalysis& analysis,
                               std::string* error);

// The rows of the teaching-order list: display letter, count, examples and
// sight-word number separated by tabs, one "\n"-terminated line per row.
std::string TeachingOrderRowsTable(const WordAnalysis& analysis);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_TEACHING_ORDER_OPTIONS_H_
