// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching order: splitting words into graphemes, the rows that the
// teaching-order list shows, and the digraph dialog's port with what the
// Digraphs button runs. The calculation itself is
// WordAnalysis::CalculateTeachingOrder (teaching_order.cc).
#ifndef TAVLEN_ANALYSIS_TEACHING_ORDER_H_
#define TAVLEN_ANALYSIS_TEACHING_ORDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/word_analysis.h"

namespace tavlen {

class UiPort;

// Letter column of a sight-word lesson row: two U+2686.
inline constexpr std::string_view kSightWordLetter = "\u2686\u2686";
// Shown in front of a grapheme that begins with a non-spacing mark.
inline constexpr std::string_view kDottedCircle = "\u25CC";

// One row of the teaching-order list: display letter, count, examples (Pango
// markup) and sight-word number (0 for a grapheme lesson).
struct TeachingOrderRow {
  std::string letter;
  std::string count;
  std::string examples;
  int64_t sightWordNumber = 0;
  bool operator==(const TeachingOrderRow&) const = default;
};

// Cuts text into graphemes: at each position the first declared digraph that
// fits (the list is tried in its order, so longest first once sorted), else
// any one character other than U+200B and U+2060; then, unless diacritics are
// separated, the combining diacritics U+0300..U+036F that follow; with one
// optional U+200D in front and one behind. U+200B and U+2060 are skipped.
// Digraphs are matched literally and case-sensitively.
class GraphemeSplitter {
 public:
  GraphemeSplitter(const std::vector<std::string>& digraphs, bool separateCombDiacritics);
  // REQUIRES: `text` is valid UTF-8.
  std::vector<std::string> Split(std::string_view text) const;
  void SplitInto(std::string_view text, std::vector<std::string>& out) const;
  // The same as a compact list; `builder` is scratch space that a caller
  // splitting many words can reuse.
  GraphemeList SplitCompact(std::string_view text, GraphemeList::Builder& builder) const;

 private:
  // Calls add(grapheme) for each grapheme of `text` in order.
  template <class Add>
  void ForEachGrapheme(std::string_view text, Add add) const;
  // Length in bytes of the grapheme body (digraph or character) at `pos`,
  // 0 when none can start there.
  size_t BodyAt(std::string_view text, size_t pos) const;

  std::vector<std::string> digraphs_;
  // For each first byte, the indexes into digraphs_ that start with it, in order.
  std::vector<std::vector<uint32_t>> byFirstByte_;
  bool separate_;
};

// The display letter of a grapheme: "◌" in front when its first character is
// a non-spacing mark (general category Mn).
std::string DisplayLetter(std::string_view grapheme);
// The grapheme behind a display letter (the "◌" prefix removed).
std::string GraphemeOfDisplayLetter(std::string_view letter);

// A list as the user types it into the digraph, sight-word and similar
// dialogs: stripped, lower-cased, normalised to NFD and split at runs of
// white space. Empty text gives the empty list.
std::vector<std::string> ParseTypedList(std::string_view text);

// The digraphs typed into the digraph dialog, or std::nullopt when some piece
// has fewer than two code points or stands twice. Empty text is no digraphs.
std::optional<std::vector<std::string>> ParseDigraphInput(std::string_view text);
// The message (an English message id) for an invalid digraph list.
inline constexpr const char* kInvalidDigraphsMessage =
    "All digraphs must have at least two characters,\nmust be separated by spaces, and must "
    "be unique.\n\nPlease try again.";

// The digraph dialog: filled from data, run modally, read back.
class DigraphsDialogPort {
 public:
  virtual ~DigraphsDialogPort() = default;
  // Shows the digraphs joined by single spaces.
  virtual void SetDigraphs(const std::vector<std::string>& digraphs) = 0;
  // Runs the dialog modally; true when the user accepted (response 1).
  // Does not hide the dialog.
  virtual bool Run() = 0;
  // The whole text as the user left it.
  virtual std::string GetDigraphs() = 0;
  virtual void Hide() = 0;
};

// What the Digraphs button runs: the digraph dialog until its text is valid
// or it is cancelled (an invalid text is reported through `ui` and the
// dialog runs again); a valid text becomes the record's digraphs
// (WordAnalysis::SetDigraphs).
void EditDigraphs(WordAnalysis& analysis, DigraphsDialogPort& dialog, UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_TEACHING_ORDER_H_
