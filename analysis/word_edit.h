// SPDX-License-Identifier: GPL-3.0-or-later
// Word editing: the word-edit dialog's port and EditWord, which runs it, the
// check and markup of a hand division, and the headings the dialog shows
// (word_edit.cc).
#ifndef TAVLEN_ANALYSIS_WORD_EDIT_H_
#define TAVLEN_ANALYSIS_WORD_EDIT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/concordance.h"

namespace tavlen {

class UiPort;
class WordAnalysis;

// What the user left in the word-edit dialog when it closed.
struct WordEditAnswer {
  bool ok = false;       // response 1 (OK); anything else is a cancel
  bool exclude = false;  // the exclude check box
  std::string division;  // the division view's whole text
};

// The word-edit dialog. It is created once and reused; it stays filled with
// the last word's data while hidden.
class WordEditDialogPort {
 public:
  virtual ~WordEditDialogPort() = default;
  // Fills the dialog for `word` (the heading, the check box set to
  // `excluded`, the division view holding `affixForm`, the concordance list
  // and its heading when `concordance` has lines, the list scrolled to the
  // top), runs it modally and reports the answer. Does not hide the dialog.
  // `concordance` stays alive and unchanged until Hide(), so the dialog may
  // show it in place.
  virtual WordEditAnswer Run(const std::string& word, const std::string& affixForm, bool excluded,
                             const std::vector<ConcordanceLine>& concordance) = 0;
  virtual void Hide() = 0;
};

// What EditWord did to the word's entry.
struct WordEditOutcome {
  enum class Kind {
    kUnknownWord,  // the word is not in `words`; the dialog was not shown
    kCancelled,    // nothing changed
    kExcluded,     // the word is excluded now
    kDivided,      // the word has a valid hand division now
  };
  Kind kind = Kind::kCancelled;
  // For kExcluded and kDivided: the new text of the word-list row's markup
  // column, U+200B followed by the entry's markup form.
  std::string rowMarkup;
};

// Runs the word-edit dialog for `word` (a key of the record's words) until
// the user cancels, excludes the word or confirms a valid division: an empty
// division, a refused "Significant Change" question and an invalid division
// run the dialog again from the stored entry. Excluding or dividing sets
// dataChanged and teachingOrderChanged; the outcome carries the row's new
// markup. The concordance is computed once; the dialog is hidden at the end.
WordEditOutcome EditWord(WordAnalysis& analysis, const std::string& word,
                         WordEditDialogPort& dialog, UiPort& ui);

// The similarity of two texts in [0, 1]: 2 * L / (|s| + |t|) with L the
// longest common subsequence, counted in code points (the weighted edit
// distance with substitution cost 2). 0 when one of them is empty.
double LevenshteinRatio(std::string_view s, std::string_view t);

// The morphemes of a division as typed: stripped, lower-cased, NFD, split at
// runs of white space.
std::vector<std::string> ParseDivision(std::string_view typed);

// The prefix-root-suffix check: prefixes (ending with "-", at least two
// characters, one "-") first, then at least one root (no leading or trailing
// "-", at most one inner "-"), then suffixes (leading "-", no other "-"; a
// lone "-" after a root is an empty suffix).
bool IsValidDivision(const std::vector<std::string>& morphemes);

// The markup form of a valid division: affixes grey without their "-",
// adjacent roots one bold run; `joiner` (see AffixJoiner) on both sides of
// every boundary between two runs.
std::string DivisionMarkup(const std::vector<std::string>& morphemes, std::string_view joiner);

// The dialog's heading: "<b>" + the translated "Indicate how you want to
// analyze the word: '{}'" with the word (escaped for markup) + "</b>".
std::string WordEditHeading(const std::string& word, const UiPort& ui);
// The concordance heading: the translated "Concordance of the word: <b>{}</b>"
// with the word (escaped), U+200F when `rtl`, and the translated
// " ({} occurrences)" with `lines`.
std::string WordConcordanceHeading(const std::string& word, size_t lines, bool rtl,
                                   const UiPort& ui);

// The messages of the dialog loop (English message ids).
inline constexpr const char* kEmptyDivisionMessage =
    "An empty division of the word is not allowed.\n\nPlease try again.";
inline constexpr const char* kSignificantChangeMessage =
    "Your word division '{}' reflects a very different word form\nthan the original word "
    "'{}'. Are you sure it is correct?";
inline constexpr const char* kInvalidDivisionMessage =
    "All prefixes must end with '-', all suffixes must begin with '-',\nthere must be at least "
    "one root without '-', all must be separated by spaces.\n\nPlease try again.";

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_EDIT_H_
