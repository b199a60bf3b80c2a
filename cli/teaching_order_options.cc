// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/teaching_order_options.h"

#include <charconv>

#include "analysis/sight_words.h"
#include "analysis/teaching_order.h"
#include "base/unicode.h"

namespace tavlen::cli {
namespace {

// A non-negative decimal number, nothing else.
std::optional<int64_t> ParseCount(std::string_view text) {
  int64_t value = 0;
  if (text.empty()) return std::nullopt;
  // std::from_chars accepts a leading minus for int64_t, so "-3" parses and is then refused by
  // value < 0. "3a" stops early and fails the end check, and a number beyond int64_t fails with
  // result_out_of_range.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The row a token of --order names, or rows.size() when none (or a used one).
size_t FindRow(const std::string& token, const std::vector<TeachingOrderRow>& rows,
               const std::vector<char>& used) {
  // The token matches a letter row as typed or in its decomposed display form, so a composed
  // letter also finds a row stored decomposed. Only letter rows (sightWordNumber 0) are compared
  // here, and the first unused one wins. A letter given twice therefore finds nothing the second
  // time unless it has another row.
  const std::string letter = DisplayLetter(unicode::ToNFD(token));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!used[i] && rows[i].sightWordNumber == 0 &&
        (rows[i].letter == token || rows[i].letter == letter)) {
      return i;
    }
  }
  // "#N" names the unused sight-word row numbered N. "#0" never matches because *n > 0, and "#"
  // alone is not tried at all.
  if (token.size() > 1 && token[0] == '#') {
    if (auto n = ParseCount(std::string_view(token).substr(1))) {
      for (size_t i = 0; i < rows.size(); ++i) {
        if (!used[i] && rows[i].sightWordNumber == *n && *n > 0) return i;
      }
    }
  }
  // rows.size() is the not-found value that ApplyTeachingOrderOptions tests for.
  return rows.size();
}

}  // namespace

std::string ParseDigraphsOption(const std::string& value, TeachingOrderOptions& options) {
  auto digraphs = ParseDigraphInput(value);
  if (!digraphs) return std::string("Error: ") + kInvalidDigraphsMessage;
  options.digraphs = std::move(*digraphs);
  return {};
}

std::string ParseSightWordsOption(const std::string& value, TeachingOrderOptions& options) {
  // The split is at the first colon, so the words part may hold colons. For "2:the a", the index
  // is 2 and the words are "the a".
  const size_t colon = value.find(':');
  if (colon == std::string::npos) return "--sight-words needs INDEX:WORDS";
  auto index = ParseCount(std::string_view(value).substr(0, colon));
  if (!index) return "the lesson index of --sight-words must be a number of 0 or more";
  auto words = ParseSightWordInput(std::string_view(value).substr(colon + 1));
  if (!words) return std::string("Error: ") + kInvalidSightWordsMessage;
  if (words->empty()) return "--sight-words needs at least one word";
  // Lessons are kept in command-line order and inserted in that order later, so each index counts
  // the lessons inserted before it.
  options.sightWords.push_back({static_cast<size_t>(*index), std::move(*words)});
  return {};
}

std::string ParseOrderOption(const std::string& value, TeachingOrderOptions& options) {
  // A later --order replaces an earlier one. An empty value still sets order, so Apply then
  // expects no lessons at all.
  options.order = unicode::SplitWhiteSpace(value);
  return {};
}

std::string CheckTeachingOrderOptions(const TeachingOrderOptions& options) {
  if (options.noTeachingOrder && (!options.sightWords.empty() || options.order.has_value())) {
    return "--sight-words and --order need the teaching order; leave out --no-teaching-order";
  }
  return {};
}

bool ApplyTeachingOrderOptions(const TeachingOrderOptions& options, WordAnalysis& analysis,
                               std::string* error) {
  // The digraphs are set before the calculation so that it uses them. They apply even with
  // --no-teaching-order.
  if (options.digraphs) analysis.SetDigraphs(*options.digraphs);
  if (options.noTeachingOrder) return true;
  analysis.CalculateTeachingOrder(/*excludeAffixes=*/!options.countAffixes,
                                  /*countWords=*/!options.countOnce);

  for (const SightWordLessonOption& lesson : options.sightWords) {
    // The count is read again for each lesson because every insertion adds one. With 10 lessons,
    // index 10 appends at the end and index 11 is refused.
    const size_t lessons = analysis.teaching->teachingOrder.size();
    if (lesson.index > lessons) {
      *error = "--sight-words: lesson index " + std::to_string(lesson.index) +
               " is past the end (there are " + std::to_string(lessons) + " lessons)";
      return false;
    }
    analysis.AddSightWordLesson(lesson.index, lesson.words);
  }

  if (options.order) {
    // The rows are read after the sight-word lessons are inserted, so --order can name those
    // lessons as "#N".
    const std::vector<TeachingOrderRow> rows = analysis.TeachingOrderListRows();
    std::vector<char> used(rows.size(), 0);
    std::vector<TeachingOrderRow> reordered;
    for (const std::string& token : *options.order) {
      const size_t row = FindRow(token, rows, used);
      if (row == rows.size()) {
        *error = "--order: \"" + token + "\" is not a lesson, or is given twice";
        return false;
      }
      used[row] = 1;
      reordered.push_back(rows[row]);
    }
    // Each token either takes an unused row or fails, so reordered can never exceed rows. A
    // shortfall means some lessons were left out: with 5 rows and 4 tokens, the message says
    // "names 4 of the 5".
    if (reordered.size() != rows.size()) {
      *error = "--order names " + std::to_string(reordered.size()) + " of the " +
               std::to_string(rows.size()) + " lessons; every lesson must be given once";
      return false;
    }
    analysis.TeachingOrderModified(reordered);
  }
  return true;
}

std::string TeachingOrderRowsTable(const WordAnalysis& analysis) {
  std::string table;
  for (const TeachingOrderRow& row : analysis.TeachingOrderListRows()) {
    table += row.letter;
    table += '\t';
    table += row.count;
    table += '\t';
    table += row.examples;
    table += '\t';
    // sightWordNumber is 0 for letter rows, which FindRow also relies on.
    table += std::to_string(row.sightWordNumber);
    table += '\n';
  }
  return table;
}

}  // namespace tavlen::cli
