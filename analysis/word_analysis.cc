#include "analysis/word_analysis.h"

#include <algorithm>

namespace tavlen {

const std::vector<std::string>& WordAnalysis::ConstructorFieldNames() {
  static const std::vector<std::string> names = {"fileNames",
                                                 "fileLines",
                                                 "containsNFC",
                                                 "containsNFD",
                                                 "userInformedEncodingError",
                                                 "chars",
                                                 "wordBreakChars",
                                                 "wordFormChars",
                                                 "digraphs",
                                                 "affixes",
                                                 "specialWordSplits",
                                                 "words",
                                                 "lessonTexts",
                                                 "selectedGrapheme",
                                                 "separateCombDiacritics",
                                                 "sfmProcessSFMs",
                                                 "sfmIgnoreLines",
                                                 "sfmProcessLines",
                                                 "dataChanged",
                                                 "teachingOrderChanged"};
  return names;
}

const std::vector<std::string>& WordAnalysis::TeachingOrderFieldNames() {
  static const std::vector<std::string> names = {
      "wordsAsGraphemes", "morphemesAsGraphemes", "analysisWords", "analysisMorphemes",
      "graphemeUse",      "teachingOrder",        "sightWords",    "graphemeExampleWords"};
  return names;
}

WordAnalysis::WordAnalysis() : fieldOrder(ConstructorFieldNames()) {
  chars.set(" ", 1);
  chars.set("\u00A0", 1);
  wordBreakChars = {" ", "\u00A0"};
}

size_t WordAnalysis::AddTexts(const std::vector<std::string>& paths,
                              ConfigureSfmDialogPort& sfmDialog, UiPort& ui) {
  size_t loaded = 0;
  for (const std::string& path : paths) {
    if (AddWordsFromFile(path, sfmDialog, ui)) ++loaded;
  }
  if (loaded > 0) dataChanged = true;
  return loaded;
}

void WordAnalysis::CalculationOptionChanged() {
  dataChanged = true;
  teachingOrderChanged = true;
}

void WordAnalysis::SetSfmOnlyLines(std::string value) {
  if (!sfmOnlyLines.has_value() &&
      std::find(fieldOrder.begin(), fieldOrder.end(), "sfmOnlyLines") == fieldOrder.end()) {
    fieldOrder.push_back("sfmOnlyLines");
  }
  sfmOnlyLines = std::move(value);
}

TeachingOrderFields& WordAnalysis::EnsureTeachingOrder() {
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
