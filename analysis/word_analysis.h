// The analysis record: everything one project holds. The GTK-free operations
// that change it are declared here and implemented in the .cc files named in
// each section; operations that need a dialog take the dialog's port.
#ifndef TAVLEN_ANALYSIS_WORD_ANALYSIS_H_
#define TAVLEN_ANALYSIS_WORD_ANALYSIS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/ordered_map.h"

namespace tavlen {

class UiPort;

// A lesson of the teaching order: a grapheme, or a sight-word lesson number
// n >= 1 standing for sightWords[n - 1].
using Lesson = std::variant<std::string, int64_t>;
// The key of a lesson's text: a grapheme lesson's display letter or a
// sight-word lesson's number.
using LessonKey = std::variant<std::string, int64_t>;

// Slot numbers of a word entry, as in the stored form.
enum WordSlot { kWordCnt = 0, kWordManual = 1, kWordExclude = 2, kWordAffixForm = 3, kWordMarkupForm = 4 };

// The record kept for each distinct word.
struct WordEntry {
  int64_t count = 1;           // kWordCnt
  bool manual = false;         // kWordManual: divided by hand
  bool exclude = false;        // kWordExclude: left out of the analysis
  std::string affixForm;       // kWordAffixForm, e.g. "re- work -ing"
  std::string markupForm;      // kWordMarkupForm, Pango markup

  static WordEntry FirstFound(const std::string& word) {
    return WordEntry{1, false, false, word, "<b>" + word + "</b>"};
  }
  bool operator==(const WordEntry&) const = default;
};

// The eight fields that come into being with the first teaching-order
// calculation. A record without them has no teaching order; with them it has
// one, possibly empty.
struct TeachingOrderFields {
  OrderedMap<std::string, std::vector<std::string>> wordsAsGraphemes;
  OrderedMap<std::string, std::vector<std::string>> morphemesAsGraphemes;
  OrderedMap<std::string, int64_t> analysisWords;
  OrderedMap<std::string, int64_t> analysisMorphemes;
  OrderedMap<std::string, int64_t> graphemeUse;
  std::vector<Lesson> teachingOrder;
  std::vector<std::vector<std::string>> sightWords;
  OrderedMap<std::string, std::vector<std::string>> graphemeExampleWords;

  bool operator==(const TeachingOrderFields&) const = default;
};

inline constexpr const char* kDefaultSfmIgnoreLines = "id|rem|restore|h|toc1|toc2|toc3";

class WordAnalysis {
 public:
  // The fields every record has, in constructor order.
  static const std::vector<std::string>& ConstructorFieldNames();
  // The eight teaching-order field names, in stored order.
  static const std::vector<std::string>& TeachingOrderFieldNames();

  WordAnalysis();

  std::vector<std::string> fileNames;
  std::vector<std::vector<std::string>> fileLines;
  bool containsNFC = false;
  bool containsNFD = false;
  bool userInformedEncodingError = false;
  OrderedMap<std::string, int64_t> chars;
  std::vector<std::string> wordBreakChars;
  std::vector<std::string> wordFormChars;
  std::vector<std::string> digraphs;
  std::vector<std::string> affixes;
  OrderedMap<std::string, std::string> specialWordSplits;
  OrderedMap<std::string, WordEntry> words;
  OrderedMap<LessonKey, std::string> lessonTexts;
  std::optional<LessonKey> selectedGrapheme;
  bool separateCombDiacritics = false;
  bool sfmProcessSFMs = false;
  std::string sfmIgnoreLines = kDefaultSfmIgnoreLines;
  std::string sfmProcessLines;
  bool dataChanged = false;
  bool teachingOrderChanged = false;

  // Absent until the marker dialog first chooses to remove markers.
  std::optional<std::string> sfmOnlyLines;
  // Absent until the first teaching-order calculation.
  std::optional<TeachingOrderFields> teaching;

  // Field names in the order the record received them: the constructor's
  // fields, then sfmOnlyLines and the teaching-order fields as they arrive
  // (a record read from a project file keeps the file's order). The project
  // file writes the fields in this order.
  std::vector<std::string> fieldOrder;

  // Sets sfmOnlyLines, recording the field's arrival when it was absent.
  void SetSfmOnlyLines(std::string value);
  // Creates the eight teaching-order fields (empty) when absent and returns them.
  TeachingOrderFields& EnsureTeachingOrder();
  bool HasTeachingOrder() const { return teaching.has_value(); }

  int64_t GetNumFiles() const { return static_cast<int64_t>(fileNames.size()); }
  int64_t GetNumWords() const { return static_cast<int64_t>(words.size()); }

  // ---- Text loading and word discovery (text_loading.cc) ----

  // ---- Marker-format texts (sfm.cc) ----

  // ---- Word-breaking characters (word_breaks.cc) ----

  // ---- Affixes (affixes.cc) ----

  // ---- Teaching order, sight words, reordering (teaching_order.cc, sight_words.cc) ----

  // ---- Concordances (concordance.cc) ----

  // ---- Word editing (word_edit.cc) ----
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_ANALYSIS_H_
