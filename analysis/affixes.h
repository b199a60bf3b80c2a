// SPDX-License-Identifier: GPL-3.0-or-later
// Affixes: the affixes dialog's port, the validation of typed affixes, what
// the Edit Affixes button does to the record, and the affix label's text.
// The record operations are WordAnalysis::RunAffixesDialog and
// WordAnalysis::ProcessAffixes (affixes.cc).
#ifndef TAVLEN_ANALYSIS_AFFIXES_H_
#define TAVLEN_ANALYSIS_AFFIXES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

class UiPort;
class WordAnalysis;

// The affixes dialog. It is created once and keeps the text it last held
// until SetAffixes replaces it.
class AffixesDialogPort {
 public:
  virtual ~AffixesDialogPort() = default;
  // Sets the text to the affixes joined by single spaces.
  virtual void SetAffixes(const std::vector<std::string>& affixes) = 0;
  // Shows the dialog (if hidden) and runs it modally; true exactly when it was
  // accepted (response id 1). Does not hide the dialog.
  virtual bool Run() = 0;
  // The whole text as the user left it.
  virtual std::string GetAffixes() = 0;
  virtual void Hide() = 0;
};

// The affixes typed into the dialog: stripped, lower-cased, NFD, split at
// white space. std::nullopt when the input is invalid: an affix shorter than
// two characters, without exactly one "-" standing first or last, or typed
// twice. Empty input gives the empty list.
std::optional<std::vector<std::string>> ParseAffixInput(std::string_view text);
// The first item of `text` that ParseAffixInput refuses, as it was typed
// (one that repeats an earlier one counts as refused); "" when there is none.
std::string RefusedAffix(std::string_view text);
// The message (an English message id) for an invalid affix list.
inline constexpr const char* kInvalidAffixesMessage =
    "All affixes must start or end with '-',\nmust be separated by spaces, and must be "
    "unique.\n\nPlease try again.";

// What the affixes dialog says when it refuses `text`: the first refused
// affix named, then kInvalidAffixesMessage, translated through `ui`.
std::string InvalidAffixesMessage(std::string_view text, const UiPort& ui);

// The joiner placed at affix boundaries of markup: U+200D for the fonts whose
// names contain "Ismara" or "Dunvel", empty otherwise.
std::string_view AffixJoiner(std::string_view fontName);

// What the Edit Affixes button runs: the dialog, and when the affixes changed
// the "Reprocessing texts" message, the affix step and dataChanged set.
// Returns true in that case: the caller then refreshes the affix label and
// refills the word list.
bool EditAffixes(WordAnalysis& analysis, AffixesDialogPort& dialog, UiPort& ui);

// The text of the affix label on the Word Discovery page.
struct AffixLabel {
  std::string markup;       // set as the label's markup
  bool vernacular = false;  // whether the label carries the CSS class "vernacular"
};
// The affixes joined by spaces and broken at spaces into lines of 30 to 40
// characters, or the translated "<i>empty</i>" when there are none.
AffixLabel AffixLabelText(const std::vector<std::string>& affixes, const UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_AFFIXES_H_
