// SPDX-License-Identifier: GPL-3.0-or-later
// Word-breaking and word-forming character clusters: the word-breaks dialog's
// port, the display rule of its lists, and what the Word-Breaking Characters
// button and the separate-diacritics check button do to the record.
#ifndef TAVLEN_ANALYSIS_WORD_BREAKS_H_
#define TAVLEN_ANALYSIS_WORD_BREAKS_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

class UiPort;
class WordAnalysis;

// The word-breaks dialog with its two lists. Rows are clusters as shown (see
// ShowCluster); " " and U+00A0 are never among them.
class WordBreaksDialogPort {
 public:
  virtual ~WordBreaksDialogPort() = default;

  // Fills the word-breaking and the word-forming list with these rows and runs
  // the dialog, in which a double-click moves a row to the other list. Each
  // list keeps its rows sorted. True exactly when the dialog was accepted
  // (response id 1). The dialog is hidden again before this returns.
  virtual bool Run(const std::vector<std::string>& wordBreakRows,
                   const std::vector<std::string>& wordFormRows) = 0;
  // The rows of each list as shown, in the list's order, after Run.
  virtual std::vector<std::string> GetWordBreakRows() const = 0;
  virtual std::vector<std::string> GetWordFormRows() const = 0;
};

// The dotted circle shown in front of a cluster that begins with a combining
// mark.
inline constexpr std::string_view kClusterPrefix = "\u25CC";

// How a cluster is shown in the dialog: with "◌" in front when its first
// character is a non-spacing mark (Mn). A cluster that itself begins with
// "◌" also gets the prefix, so that every shown row reads back unchanged.
std::string ShowCluster(std::string_view cluster);
// The cluster behind a shown row: one leading "◌" removed.
std::string ReadBackCluster(std::string_view row);

// The dialog's rows for the record's lists: " " and U+00A0 left out, every
// cluster shown by ShowCluster.
std::vector<std::string> WordBreakRowsOf(const std::vector<std::string>& wordBreakChars);
std::vector<std::string> WordFormRowsOf(const std::vector<std::string>& wordFormChars);

// Runs the word-breaks dialog; when accepted, the record's two lists become
// the dialog's (" " and U+00A0 first). True when the set of word-breaking
// clusters changed.
bool ChooseWordBreaks(WordAnalysis& analysis, WordBreaksDialogPort& dialog);

// What the Word-Breaking Characters button runs: the dialog, and when the set
// of word-breaking clusters changed the "Reprocessing texts" message, the
// words rebuilt from the texts and dataChanged set. Returns true in that case:
// the caller then refills the word list and the status bar.
bool EditWordBreaks(WordAnalysis& analysis, WordBreaksDialogPort& dialog, UiPort& ui);

// What toggling the separate-diacritics check button does to the record: the
// setting, both change flags, and the character lists rebuilt from the texts
// by category (moves made in the dialog are lost). The words stay as they are.
// Writing the setting to the settings file is the caller's part.
void SetSeparateDiacritics(WordAnalysis& analysis, bool separate);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_BREAKS_H_
