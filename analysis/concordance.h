// SPDX-License-Identifier: GPL-3.0-or-later
// Concordances: one line per occurrence, each a pre-context, the item and a
// post-context. The two builders are WordAnalysis::GetConcordance and
// WordAnalysis::GetPhrases (concordance.cc); the text form (pre, tab, item,
// tab, post, the lines joined by "\n" with none after the last) is what
// tavlen-cli prints. The helpers here are shared with their tests.
#ifndef TAVLEN_ANALYSIS_CONCORDANCE_H_
#define TAVLEN_ANALYSIS_CONCORDANCE_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

// The characters that end a word in a concordance: the space and every
// character of every word-breaking cluster, plus (for IsBreakClass) the
// program's white space.
class BreakSet {
 public:
  explicit BreakSet(const std::vector<std::string>& wordBreakChars);
  bool Contains(char32_t cp) const;
  // White space or a member of the set.
  bool IsBreakClass(char32_t cp) const;

 private:
  std::vector<char32_t> sorted_;
  // The two answers for ASCII characters, which most texts are mostly made of.
  std::array<bool, 128> asciiMember_{};
  std::array<bool, 128> asciiBreakClass_{};
};

// Trims a pre-context to whole words: what follows the first run of break-class
// characters (regular-expression semantics of "[\s...]+(.+)": a run that ends
// the text gives its last character when it is two or more long, and no
// change when it is one character). The result is a part of `pre`.
std::u32string_view TrimPreContext(std::u32string_view pre, const BreakSet& breaks);
// Trims a post-context to whole words: everything up to and including the last
// break-class character after the first character ("(.+[\s...]+)"). The
// result is a part of `post`.
std::u32string_view TrimPostContext(std::u32string_view post, const BreakSet& breaks);

// One line of a concordance. No piece holds a tab or a line break.
struct ConcordanceLine {
  std::string pre;
  std::string item;
  std::string post;
  bool operator==(const ConcordanceLine&) const = default;
};
// The text form of `lines`: "pre\titem\tpost" each, joined by "\n".
std::string ConcordanceText(const std::vector<ConcordanceLine>& lines);
// Splits a concordance text into its lines and their three pieces (a line
// without two tabs is all item).
std::vector<ConcordanceLine> ParseConcordance(std::string_view text);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_CONCORDANCE_H_
