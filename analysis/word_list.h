// SPDX-License-Identifier: GPL-3.0-or-later
// The rules behind the word list and the status bar summary, kept apart from
// the widgets so they can be checked directly.
#ifndef TAVLEN_ANALYSIS_WORD_LIST_H_
#define TAVLEN_ANALYSIS_WORD_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/text_loading.h"

namespace tavlen {

// A word-list markup cell without the four tags "<b>", "</b>",
// "<span foreground=\"gray\">" and "</span>" (removed in that order); the
// leading U+200B and any joiners stay.
std::string DisplayedWord(std::string_view markup);

// The filter text as it is looked for: lower-cased, then decomposed (NFD) as
// the words are, so that a letter typed composed finds them.
std::string WordFilterNeedle(std::string_view filter);
// The word-list filter: true when `filter` is empty or its needle
// (WordFilterNeedle) occurs in the lower-cased markup with its tags removed.
bool WordFilterMatches(std::string_view filter, std::string_view markup);
// The text the filter searches in a row: the markup lower-cased, then the
// four tags removed (the leading U+200B and any joiners stay).
std::string WordFilterText(std::string_view markup);

// Sort functions of the word list; neither ever answers zero.
// Word column: negative when the first displayed word is smaller.
int CompareWordColumn(std::string_view markup_a, std::string_view markup_b);
// Count column: by count; equal counts answer positive when the first
// displayed word is smaller, so the descending order lists them ascending.
int CompareFreqColumn(int64_t count_a, std::string_view markup_a, int64_t count_b,
                      std::string_view markup_b);

// The orders the word list shows: the store's own order (counts descending,
// equal counts in the order of `words`) until a column header is clicked,
// then the word column or the count column in either direction.
enum class WordListSort { kStoreOrder, kWord, kCount };

// The rows of the word list, prepared once per refill so that any filter
// text in any sort order is one pass over the rows: the filter text of
// every row and the two sort orders are worked out once, the first time a
// filter or that order is asked for (a refill of the whole Bible does not
// pay for orders nobody has chosen yet).
class WordListIndex {
 public:
  WordListIndex() = default;
  // `rows` in the order of `words`.
  explicit WordListIndex(std::vector<WordListRow> rows);

  const std::vector<WordListRow>& rows() const { return rows_; }

  // The rows `filter` lets through (WordFilterMatches; all rows when it is
  // empty), as indices into rows(), in the order of `sort`:
  // - kStoreOrder: counts descending, equal counts in the order of `words`
  //   (`ascending` is not used);
  // - kWord: by displayed word, ascending or descending (CompareWordColumn);
  // - kCount: descending lists larger counts first and equal counts by
  //   ascending displayed word; ascending is exactly the reverse
  //   (CompareFreqColumn).
  std::vector<size_t> Shown(std::string_view filter, WordListSort sort, bool ascending) const;

  // Brings the rows up to date with `analysis` and tells whether anything
  // changed. A word whose markup alone changed (divided or excluded by hand)
  // is updated in place; any other difference prepares the rows anew.
  bool Refresh(const WordAnalysis& analysis);

 private:
  // Sorts the store order and forgets the filter texts and sort orders.
  void Prepare();
  const std::vector<std::string>& FilterTexts() const;
  // The word and count orders, sorted together on first use.
  void SortOrders() const;

  std::vector<WordListRow> rows_;
  std::vector<size_t> storeOrder_;
  // Worked out on first use; empty until then (or when there are no rows).
  mutable std::vector<std::string> filterText_;
  mutable std::vector<size_t> byWord_;   // ascending displayed word
  mutable std::vector<size_t> byCount_;  // counts descending, then ascending displayed word
};

// At most about `maxCharacters` characters of a lesson's example words (a
// text of words separated by two spaces, possibly with markup tags): the
// whole text when it is short enough, otherwise the words up to the first
// separator past that length followed by two spaces and "…". Never cuts a
// word or a tag.
std::string ExamplesPrefix(std::string_view examples, size_t maxCharacters);

// Stored markup made safe for Pango: the program's own tags ("<b>", "<i>",
// "<span foreground=\"gray\">" and their ends) stay, every other "&", "<",
// ">" is escaped, so a word holding them is drawn as written. The grey span
// becomes "<span fgalpha=\"60%\">", text in the colour of its row made
// lighter, which stays readable on a selected row.
std::string SafeMarkup(std::string_view stored_markup);

// The status bar summary, e.g. "Texts: 2  Unique words: 250  (17 filtered)",
// from the three translated patterns "Texts: {}", "Unique words: {}" and
// "({} filtered)" (whole messages, so that a translation places the number
// and the colon as its language does), separated by two spaces; the last
// only while fewer words are visible than there are.
std::string SummaryText(const std::string& textsPattern, int64_t texts,
                        const std::string& wordsPattern, int64_t words, int64_t visible,
                        const std::string& filteredPattern);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_LIST_H_
