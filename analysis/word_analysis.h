// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis record: everything one project holds. The GTK-free operations
// that change it are declared here and implemented in the .cc files named in
// each section; operations that need a dialog take the dialog's port.
#ifndef TAVLEN_ANALYSIS_WORD_ANALYSIS_H_
#define TAVLEN_ANALYSIS_WORD_ANALYSIS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/concordance.h"
#include "analysis/grapheme_list.h"
#include "base/ordered_map.h"

namespace tavlen {

class UiPort;
class DigraphsDialogPort;
class SightWordsDialogPort;
class ConcordanceDialogPort;
class ConfigureSfmDialogPort;
class WordBreaksDialogPort;
class AffixesDialogPort;
class WordEditDialogPort;
struct TeachingOrderRow;
struct WordEditOutcome;
struct DoubleClickOutcome;

// A lesson of the teaching order: a grapheme, or a sight-word lesson number
// n >= 1 standing for sightWords[n - 1].
using Lesson = std::variant<std::string, int64_t>;
// The key of a lesson's text: a grapheme lesson's display letter or a
// sight-word lesson's number.
using LessonKey = std::variant<std::string, int64_t>;

// Slot numbers of a word entry, as in the stored form.
enum WordSlot {
  kWordCnt = 0,
  kWordManual = 1,
  kWordExclude = 2,
  kWordAffixForm = 3,
  kWordMarkupForm = 4
};

// The record kept for each distinct word.
struct WordEntry {
  int64_t count = 1;       // kWordCnt
  bool manual = false;     // kWordManual: divided by hand
  bool exclude = false;    // kWordExclude: left out of the analysis
  std::string affixForm;   // kWordAffixForm, e.g. "re- work -ing"
  std::string markupForm;  // kWordMarkupForm, Pango markup

  static WordEntry FirstFound(const std::string& word) {
    return WordEntry{1, false, false, word, "<b>" + word + "</b>"};
  }
  bool operator==(const WordEntry&) const = default;
};

// The eight fields that come into being with the first teaching-order
// calculation. A record without them has no teaching order; with them it has
// one, possibly empty. The grapheme lists of words and morphs are kept
// compactly (GraphemeList): there is one per distinct word.
struct TeachingOrderFields {
  OrderedMap<std::string, GraphemeList> wordsAsGraphemes;
  OrderedMap<std::string, GraphemeList> morphemesAsGraphemes;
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

  // Loads one text (plain or marker-format) into the record: read strictly as
  // UTF-8, cut into lines, encoding check, NFD, stored, characters and words
  // found. On a read failure (unreadable, not UTF-8, larger than
  // kMaxTextBytes) reports "File error", keeps nothing of the file and
  // returns false. When memory runs out part-way it reports that, leaves the
  // record as it was before the call and returns false. May run the marker
  // dialog; what the dialog set stays in every case.
  bool AddWordsFromFile(const std::string& path, ConfigureSfmDialogPort& sfmDialog, UiPort& ui);
  // Notes composed and decomposed lines (before NFD) of the text at `path`,
  // loaded after the first `earlierTexts` texts of fileLines; warns once per
  // record when both kinds have been met, naming the texts that hold
  // composed letters (the earlier ones as far as can be told) with a word
  // from each.
  void CheckEncoding(const std::vector<std::string>& lines, const std::string& path,
                     size_t earlierTexts, UiPort& ui);
  // The four operations below change the record completely or not at all:
  // when an exception (std::bad_alloc when memory runs out) stops them
  // part-way, they put back what they changed and let it go on.
  //
  // Records the new character clusters of NFD lines as word-forming or
  // word-breaking.
  void FindChars(const std::vector<std::string>& lines);
  // Counts the words of NFD lines, then runs the affix step with the joiner
  // of `fontName`.
  void FindWords(const std::vector<std::string>& lines, const std::string& fontName);
  // Rebuilds chars and the two cluster lists from the stored lines.
  void ReprocessTextsForChars();
  // Rebuilds words from the stored lines (hand divisions and exclusions
  // lost). `progress`, when given, hears the share done (0 to 1) before each
  // text.
  void ReprocessTextsForWords(const std::string& fontName,
                              const std::function<void(double)>& progress = {});
  // Add Texts: loads each of `paths` in turn with AddWordsFromFile (a file
  // that fails is reported there and skipped) and sets dataChanged when one
  // was loaded. Returns the number of files loaded.
  size_t AddTexts(const std::vector<std::string>& paths, ConfigureSfmDialogPort& sfmDialog,
                  UiPort& ui);
  // An option of the teaching-order calculation (affixes excluded, each
  // occurrence counted) was changed by the user: sets dataChanged and
  // teachingOrderChanged.
  void CalculationOptionChanged();

  // ---- Marker-format texts (sfm.cc) ----

  // Detects a marker-format file from its first ten lines and, if it is one,
  // runs the marker dialog with a proposal and takes the marker fields from
  // it. Sets sfmProcessSFMs. False for a plain or unreadable file.
  bool CheckIfSFM(const std::string& path, ConfigureSfmDialogPort& dialog);
  // The same on the file's decoded text.
  bool CheckIfSFMText(std::string_view text, ConfigureSfmDialogPort& dialog);

  // ---- Word-breaking characters (word_breaks.cc) ----

  // Runs the word-breaks dialog; when accepted, the two lists become the
  // dialog's (" " and U+00A0 first). True when the set of word-breaking
  // clusters changed.
  bool RunWordBreaksDialog(WordBreaksDialogPort& dialog);

  // ---- Affixes (affixes.cc) ----

  // Runs the affixes dialog until its input is valid (an error message after
  // each invalid try) or it is cancelled. True when affixes changed, a mere
  // change of order included.
  bool RunAffixesDialog(AffixesDialogPort& dialog, UiPort& ui);
  // The affix step: affix and markup forms of every word not divided by hand
  // and not excluded; sets teachingOrderChanged. `fontName` decides the joiner.
  // Unless separateCombDiacritics is set, an affix never cuts a letter from
  // its combining marks: a prefix matches only where the word does not go on
  // with a combining mark, U+200D or U+2060, a suffix only when it does not
  // begin with a combining mark; otherwise the next shorter affix is tried.
  void ProcessAffixes(const std::string& fontName);
  // The affix step for a font applied to the record (the font of a project
  // being opened, or one the user chose), leaving teachingOrderChanged as it
  // is. Only the markup depends on the font; the affix forms are worked out
  // again too, since a stored project may hold forms that do not follow the
  // rule (saved by an older version or another program). True when some
  // affix form changed: only then can the lessons differ.
  bool ReapplyAffixes(const std::string& fontName);

  // ---- Teaching order, sight words, reordering (teaching_order.cc, sight_words.cc) ----

  // Rebuilds the eight teaching-order fields from words, digraphs and
  // separateCombDiacritics by elimination (the least frequent grapheme
  // becomes the last lesson). Sorts `digraphs` in place, longest first. Drops
  // sight-word lessons and their texts. Clears teachingOrderChanged unless
  // there are no words. `countWords`: every occurrence counts (else each word
  // once); `excludeAffixes`: affix morphs are not counted.
  void CalculateTeachingOrder(bool excludeAffixes, bool countWords);
  // The rows of the teaching-order list, one per lesson; none without a
  // teaching order. (The GTK layer fills teachingOrderListStore from them.)
  std::vector<TeachingOrderRow> TeachingOrderListRows() const;
  // Runs the digraph dialog until its text is valid or it is cancelled; an
  // invalid text is reported through `ui` and the dialog runs again. Sets
  // dataChanged and teachingOrderChanged when the list changed.
  void RunDigraphsDialog(DigraphsDialogPort& dialog, UiPort& ui);
  // The teaching-order export text, one line per lesson.
  // REQUIRES: HasTeachingOrder().
  std::string GetTeachingOrderText(const UiPort& ui) const;

  // Runs the sight-word dialog pre-filled with `sightWordList` until the text
  // is valid (no word twice) or it is cancelled. Returns the words (possibly
  // none) or std::nullopt when cancelled.
  std::optional<std::vector<std::string>> RunSightWordsDialog(
      const std::vector<std::string>& sightWordList, SightWordsDialogPort& dialog, UiPort& ui);
  // Adds a sight-word lesson in front of lesson `posn` (at the end when
  // `posn` is past it) and returns its number. Example words stay as they are.
  // REQUIRES: HasTeachingOrder().
  int64_t InsertSightWordsInTeachingOrder(size_t posn, std::vector<std::string> wordList);
  // Removes the sight-word lesson at `posn`, renumbers the later-numbered
  // lessons and their texts, and returns the number it had (0, changing
  // nothing, when lesson `posn` is not a sight-word lesson).
  int64_t RemoveSightWordsFromTeachingOrder(size_t posn);
  // The Add Sight Words button: runs the dialog with no words; for a
  // non-empty answer inserts the lesson in front of `selectedRow`, sets
  // dataChanged and returns the row to insert at `selectedRow`.
  std::optional<TeachingOrderRow> AddSightWordLesson(size_t selectedRow,
                                                     SightWordsDialogPort& dialog, UiPort& ui);
  // The Remove button on the sight-word row `row` whose number column holds
  // `rowNumber`: removes the lesson, clears selectedGrapheme, sets
  // dataChanged. Returns false (logging the reason) when the row is not a
  // sight-word lesson; the caller then leaves the list alone. A number that
  // disagrees with the lesson is logged and the removal goes on.
  bool RemoveSightWordLesson(size_t row, int64_t rowNumber);
  // Reads the lesson sequence back from the rows after a drag and drop,
  // stores it with StoreTeachingOrderBuildExampleWordsLists and sets
  // dataChanged.
  void TeachingOrderModified(const std::vector<TeachingOrderRow>& rows);
  // Makes `lessons` the teaching order and hands out the example words again
  // from the last lesson backwards.
  void StoreTeachingOrderBuildExampleWordsLists(const std::vector<Lesson>& lessons);
  // A double-click on row `row`: edits or removes a sight-word lesson, or
  // shows the phrases readable at a letter lesson (or says there are none).
  DoubleClickOutcome TeachingOrderDoubleClick(size_t row, SightWordsDialogPort& sightWords,
                                              ConcordanceDialogPort& concordance, UiPort& ui);

  // ---- Concordances (concordance.cc) ----

  // The occurrences of `word` (lower-case, as in `words`) as a whole word in
  // the loaded texts, matched literally and regardless of case, with up to
  // forty characters of context cut to whole words. ConcordanceText gives
  // the text form.
  std::vector<ConcordanceLine> GetConcordance(const std::string& word) const;
  // The runs of two or more words readable at lesson `row` (lessons 0..row),
  // longest first, with three words of context on each side. `progress`,
  // when given, hears the share done (0 to 1) before each text.
  std::vector<ConcordanceLine> GetPhrases(size_t row,
                                          const std::function<void(double)>& progress = {}) const;

  // ---- Word editing (word_edit.cc) ----

  // Runs the word-edit dialog for `word` (a key of `words`) until the user
  // cancels, excludes the word or confirms a valid division: an empty
  // division, a refused "Significant Change" question and an invalid division
  // run the dialog again from the stored entry. Excluding or dividing sets
  // dataChanged and teachingOrderChanged; the outcome carries the row's new
  // markup. The concordance is computed once; the dialog is hidden at the end.
  WordEditOutcome RunWordEditDialog(const std::string& word, WordEditDialogPort& dialog,
                                    UiPort& ui);
  // The similarity of two texts in [0, 1]: 2 * L / (|s| + |t|) with L the
  // longest common subsequence, counted in code points (the weighted edit
  // distance with substitution cost 2). 0 when one of them is empty.
  static double LevenshteinRatio(std::string_view s, std::string_view t);
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_ANALYSIS_H_
