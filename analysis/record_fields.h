// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of the record as a project file names them, each with the
// member that holds it. The record's own field lists, the project file's
// writer and its reader all walk these two tables, so a field is named in
// one place only.
#ifndef TAVLEN_ANALYSIS_RECORD_FIELDS_H_
#define TAVLEN_ANALYSIS_RECORD_FIELDS_H_

#include "analysis/word_analysis.h"

namespace tavlen {

// Calls visit(name, member pointer) for every field a record has from the
// start, in the order a new record lists them.
template <class Visit>
void ForEachRecordField(Visit&& visit) {
  visit("fileNames", &WordAnalysis::fileNames);
  visit("fileLines", &WordAnalysis::fileLines);
  visit("containsNFC", &WordAnalysis::containsNFC);
  visit("containsNFD", &WordAnalysis::containsNFD);
  visit("userInformedEncodingError", &WordAnalysis::userInformedEncodingError);
  visit("chars", &WordAnalysis::chars);
  visit("wordBreakChars", &WordAnalysis::wordBreakChars);
  visit("wordFormChars", &WordAnalysis::wordFormChars);
  visit("digraphs", &WordAnalysis::digraphs);
  visit("affixes", &WordAnalysis::affixes);
  visit("specialWordSplits", &WordAnalysis::specialWordSplits);
  visit("words", &WordAnalysis::words);
  visit("lessonTexts", &WordAnalysis::lessonTexts);
  visit("selectedGrapheme", &WordAnalysis::selectedGrapheme);
  visit("separateCombDiacritics", &WordAnalysis::separateCombDiacritics);
  visit("sfmProcessSFMs", &WordAnalysis::sfmProcessSFMs);
  visit("sfmIgnoreLines", &WordAnalysis::sfmIgnoreLines);
  visit("sfmProcessLines", &WordAnalysis::sfmProcessLines);
  visit("dataChanged", &WordAnalysis::dataChanged);
  visit("teachingOrderChanged", &WordAnalysis::teachingOrderChanged);
}

// The field that arrives when the marker dialog first chooses to remove
// markers (WordAnalysis::sfmOnlyLines, absent until then).
inline constexpr const char* kSfmOnlyLinesField = "sfmOnlyLines";

// Calls visit(name, member pointer) for the eight fields of the teaching
// order (members of TeachingOrderFields), in stored order.
template <class Visit>
void ForEachTeachingOrderField(Visit&& visit) {
  visit("wordsAsGraphemes", &TeachingOrderFields::wordsAsGraphemes);
  visit("morphemesAsGraphemes", &TeachingOrderFields::morphemesAsGraphemes);
  visit("analysisWords", &TeachingOrderFields::analysisWords);
  visit("analysisMorphemes", &TeachingOrderFields::analysisMorphemes);
  visit("graphemeUse", &TeachingOrderFields::graphemeUse);
  visit("teachingOrder", &TeachingOrderFields::teachingOrder);
  visit("sightWords", &TeachingOrderFields::sightWords);
  visit("graphemeExampleWords", &TeachingOrderFields::graphemeExampleWords);
}

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_RECORD_FIELDS_H_
