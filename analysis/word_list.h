// The rules behind the word list and the status bar summary, kept apart from
// the widgets so they can be checked directly.
#ifndef TAVLEN_ANALYSIS_WORD_LIST_H_
#define TAVLEN_ANALYSIS_WORD_LIST_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

// A word-list markup cell without the four tags "<b>", "</b>",
// "<span foreground=\"gray\">" and "</span>" (removed in that order); the
// leading U+200B and any joiners stay.
std::string DisplayedWord(std::string_view markup);

// The word-list filter: true when `filter` is empty or, both lower-cased,
// occurs in the markup with its tags removed.
bool WordFilterMatches(std::string_view filter, std::string_view markup);

// Sort functions of the word list; neither ever answers zero.
// Word column: negative when the first displayed word is smaller.
int CompareWordColumn(std::string_view markup_a, std::string_view markup_b);
// Count column: by count; equal counts answer positive when the first
// displayed word is smaller, so the descending order lists them ascending.
int CompareFreqColumn(int64_t count_a, std::string_view markup_a, int64_t count_b,
                      std::string_view markup_b);

// Stored markup made safe for Pango: the program's own tags ("<b>", "<i>",
// "<span foreground=\"gray\">" and their ends) stay, every other "&", "<",
// ">" is escaped, so a word holding them is drawn as written.
std::string SafeMarkup(std::string_view stored_markup);

// The status bar summary, e.g. "Texts: 2  Unique words: 250  (17 filtered)".
std::string SummaryText(const std::string& texts_label, int64_t texts,
                        const std::string& words_label, int64_t words, int64_t visible,
                        const std::string& filtered_label);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_WORD_LIST_H_
