// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_analysis.h"

#include <algorithm>

#include "analysis/record_fields.h"

namespace tavlen {

// Collects the names once, in the order ForEachRecordField visits them; every later call returns
// that same vector.
const std::vector<std::string>& WordAnalysis::ConstructorFieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    ForEachRecordField([&out](const char* name, auto) { out.emplace_back(name); });
    return out;
  }();
  return names;
}

// Same as ConstructorFieldNames, for the teaching-order fields that EnsureTeachingOrder appends to
// fieldOrder.
const std::vector<std::string>& WordAnalysis::TeachingOrderFieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    ForEachTeachingOrderField([&out](const char* name, auto) { out.emplace_back(name); });
    return out;
  }();
  return names;
}

// A new record already holds space and no-break space in chars and as its word-breaking
// characters, so both split words before any text is loaded.
WordAnalysis::WordAnalysis() : fieldOrder(ConstructorFieldNames()) {
  chars.set(" ", 1);
  chars.set("\u00A0", 1);
  wordBreakChars = {" ", "\u00A0"};
}

void WordAnalysis::SetSeparateDiacriticsOfEmptyRecord(bool separate) {
  separateCombDiacritics = separate;
}

void WordAnalysis::CalculationOptionChanged() {
  dataChanged = true;
  teachingOrderChanged = true;
}

void WordAnalysis::AffixFormsChangedByFont() { teachingOrderChanged = true; }

void WordAnalysis::LessonTextEdited() { dataChanged = true; }

void WordAnalysis::MarkSaved() { dataChanged = false; }

// The field name is appended only the first time a value is set, and only if fieldOrder lacks it,
// so it keeps a single place.
void WordAnalysis::SetSfmOnlyLines(std::string value) {
  if (!sfmOnlyLines.has_value() &&
      std::find(fieldOrder.begin(), fieldOrder.end(), kSfmOnlyLinesField) == fieldOrder.end()) {
    fieldOrder.push_back(kSfmOnlyLinesField);
  }
  sfmOnlyLines = std::move(value);
}

TeachingOrderFields& WordAnalysis::EnsureTeachingOrder() {
  // Only the first call creates the fields and appends the missing teaching-order names; later
  // calls return the existing fields.
  if (!teaching.has_value()) {
    teaching.emplace();
    for (const auto& name : TeachingOrderFieldNames()) {
      if (std::find(fieldOrder.begin(), fieldOrder.end(), name) == fieldOrder.end()) {
        fieldOrder.push_back(name);
      }
    }
  }
  return *teaching;
}

}  // namespace tavlen
