// SPDX-License-Identifier: GPL-3.0-or-later
// Sight-word lessons and reordering of the teaching order: the sight-word
// dialog's port and the concordance dialog's port with the operations that
// run them (adding a sight-word lesson, opening a lesson), and the row edits
// that the teaching-order list makes when a sight-word lesson is added or
// removed. The record's own operations are methods of WordAnalysis
// (sight_words.cc).
#ifndef TAVLEN_ANALYSIS_SIGHT_WORDS_H_
#define TAVLEN_ANALYSIS_SIGHT_WORDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"

namespace tavlen {

class UiPort;

// The words typed into the sight-word dialog, or std::nullopt when a word
// stands twice. Empty text gives no words.
std::optional<std::vector<std::string>> ParseSightWordInput(std::string_view text);
// The message (an English message id) for an invalid sight-word list.
inline constexpr const char* kInvalidSightWordsMessage =
    "All sight words must be separated by spaces, and must be unique.\n\nPlease try again.";

// The sight-word dialog: filled from data, run modally, read back.
class SightWordsDialogPort {
 public:
  virtual ~SightWordsDialogPort() = default;
  // Shows the words joined by single spaces.
  virtual void SetSightWords(const std::vector<std::string>& words) = 0;
  // Runs the dialog modally; true when the user accepted (response 1).
  virtual bool Run() = 0;
  // The whole text as the user left it.
  virtual std::string GetSightWords() = 0;
  virtual void Hide() = 0;
};

// The concordance dialog that lists the phrases of a lesson.
class ConcordanceDialogPort {
 public:
  virtual ~ConcordanceDialogPort() = default;
  // Shows `lines` (a non-empty concordance) for the lesson whose display
  // letter is `letter`, and returns when the dialog is closed.
  virtual void Run(const std::string& letter, const std::vector<ConcordanceLine>& lines) = 0;
};

// What opening a lesson did; the list of rows follows it.
struct OpenLessonOutcome {
  enum class Kind {
    kNothing,            // cancelled, or the row does not exist
    kSightWordsChanged,  // row's examples column becomes `examples`
    kLessonRemoved,      // the row was removed: see RemoveSightWordRow
    kPhrasesShown,       // the concordance dialog was run
    kNoPhrases,          // the "no phrases" message was shown
  };
  Kind kind = Kind::kNothing;
  std::string examples;
  int64_t removedNumber = 0;
};

// Runs the sight-word dialog pre-filled with `sightWordList` until the text
// is valid (no word twice) or it is cancelled. Returns the words (possibly
// none) or std::nullopt when cancelled.
std::optional<std::vector<std::string>> AskForSightWords(
    const std::vector<std::string>& sightWordList, SightWordsDialogPort& dialog, UiPort& ui);

// Asks for the words of a new sight-word lesson (the dialog with no words)
// and, for a non-empty answer, adds the lesson in front of lesson `row`
// (WordAnalysis::AddSightWordLesson). Returns the new lesson's row, to be
// inserted at `row`; std::nullopt when nothing was added (cancelled, no
// words, or no lesson `row`).
std::optional<TeachingOrderRow> AskForSightWordLesson(WordAnalysis& analysis, size_t row,
                                                      SightWordsDialogPort& dialog, UiPort& ui);

// Opens lesson `row`: a sight-word lesson's words in the sight-word dialog
// (changed, or the lesson removed when the user leaves none), a letter
// lesson's phrases in the concordance dialog (or a message that there are
// none).
OpenLessonOutcome OpenLesson(WordAnalysis& analysis, size_t row, SightWordsDialogPort& sightWords,
                             ConcordanceDialogPort& concordance, UiPort& ui);

// Column 2 of a sight-word row: the words joined by two spaces.
std::string SightWordsColumnText(const std::vector<std::string>& words);
// The row of sight-word lesson `number` with `words`.
TeachingOrderRow SightWordRow(int64_t number, const std::vector<std::string>& words);
// Removes row `index` (sight-word lesson `number`) and renumbers the
// sight-word rows whose number was greater, as the list does after a removal.
void RemoveSightWordRow(std::vector<TeachingOrderRow>& rows, size_t index, int64_t number);
// The lesson sequence the rows stand for, as read back after a reordering.
std::vector<Lesson> LessonsOfRows(const std::vector<TeachingOrderRow>& rows);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_SIGHT_WORDS_H_
