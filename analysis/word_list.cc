// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_list.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "analysis/word_analysis.h"
#include "base/message_text.h"
#include "base/unicode.h"

namespace tavlen {

namespace {

// The four tags a word-list cell may carry. DisplayedWord and WordFilterText strip them, so a row
// is compared and searched by its letters alone.
constexpr std::array<std::string_view, 4> kWordListTags = {"<b>", "</b>",
                                                           "<span foreground=\"gray\">", "</span>"};
constexpr std::string_view kGrayOpen = "<span foreground=\"gray\">";
// The tags that SafeMarkup passes through and ExamplesPrefix does not count as characters. Any
// other '<' is treated as text.
constexpr std::array<std::string_view, 6> kAllowedTags = {"<b>",  "</b>",    "<i>",
                                                          "</i>", kGrayOpen, "</span>"};
// Grey text is drawn in the row's own text colour, half transparent: grey on
// a white row as before, and light on the dark background of a selected
// row, where grey itself could hardly be read.
constexpr std::string_view kDimmedOpen = "<span fgalpha=\"60%\">";

// Searching resumes at the erase position and never looks back. So a tag that only forms when the
// text on both sides of an erased one joins up is left in place.
void RemoveAll(std::string& text, std::string_view what) {
  size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) text.erase(pos, what.size());
}

// A word-list row's markup is U+200B followed by the word's markup form.
constexpr std::string_view kRowMarkupStart = "\u200B";

// The length check comes first, so the match is exact: the row must be U+200B (three bytes in
// UTF-8) plus markupForm and nothing more.
bool IsRowMarkupOf(std::string_view rowMarkup, std::string_view markupForm) {
  return rowMarkup.size() == kRowMarkupStart.size() + markupForm.size() &&
         rowMarkup.starts_with(kRowMarkupStart) &&
         rowMarkup.substr(kRowMarkupStart.size()) == markupForm;
}

// The length of the program's own tag that starts at `pos`, or 0.
size_t AllowedTagAt(std::string_view text, size_t pos) {
  // Callers only pass pos < text.size(), so text[pos] is in range.
  if (text[pos] != '<') return 0;
  for (auto allowed : kAllowedTags) {
    if (text.substr(pos, allowed.size()) == allowed) return allowed.size();
  }
  return 0;
}

}  // namespace

std::string DisplayedWord(std::string_view markup) {
  std::string text(markup);
  for (auto tag : kWordListTags) RemoveAll(text, tag);
  return text;
}

// Lower-casing comes before tag removal, which is harmless because the tags are already lower-case
// ASCII and stay intact.
std::string WordFilterText(std::string_view markup) {
  std::string hay = unicode::ToLower(markup);
  for (auto tag : kWordListTags) RemoveAll(hay, tag);
  return hay;
}

std::string WordFilterNeedle(std::string_view filter) {
  return unicode::ToNFD(unicode::ToLower(filter));
}

bool WordFilterMatches(std::string_view filter, std::string_view markup) {
  const std::string needle = WordFilterNeedle(filter);
  // An empty needle lets every row through without building the filter text.
  if (needle.empty()) return true;
  return WordFilterText(markup).find(needle) != std::string::npos;
}

// Equal displayed words answer 1 in both directions, so the result is never zero.
int CompareWordColumn(std::string_view markup_a, std::string_view markup_b) {
  // UTF-8 byte order is code-point order.
  return DisplayedWord(markup_a) < DisplayedWord(markup_b) ? -1 : 1;
}

int CompareFreqColumn(int64_t count_a, std::string_view markup_a, int64_t count_b,
                      std::string_view markup_b) {
  if (count_a < count_b) return -1;
  if (count_a > count_b) return 1;
  // Equal counts are reversed on purpose. The smaller word answers positive, so a descending sort
  // places it first.
  return DisplayedWord(markup_a) < DisplayedWord(markup_b) ? 1 : -1;
}

WordListIndex::WordListIndex(std::vector<WordListRow> rows) : rows_(std::move(rows)) { Prepare(); }

// Only the store order is built eagerly. Clearing the three caches makes FilterTexts and
// SortOrders rebuild them from the new rows on their next call.
void WordListIndex::Prepare() {
  storeOrder_.resize(rows_.size());
  std::iota(storeOrder_.begin(), storeOrder_.end(), size_t{0});
  // Stable: rows of equal counts keep the order of `words`.
  std::stable_sort(storeOrder_.begin(), storeOrder_.end(),
                   [this](size_t a, size_t b) { return rows_[a].count > rows_[b].count; });
  filterText_.clear();
  byWord_.clear();
  byCount_.clear();
}

const std::vector<std::string>& WordListIndex::FilterTexts() const {
  // A size differing from rows_ means "not built yet". With zero rows both sizes are zero and
  // there is nothing to build.
  if (filterText_.size() != rows_.size()) {
    filterText_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) filterText_[i] = WordFilterText(rows_[i].markup);
  }
  return filterText_;
}

void WordListIndex::SortOrders() const {
  // As in FilterTexts, matching sizes mean both orders are already built.
  if (byWord_.size() == rows_.size()) return;
  const size_t n = rows_.size();
  std::vector<std::string> displayed(n);
  for (size_t i = 0; i < n; ++i) displayed[i] = DisplayedWord(rows_[i].markup);
  byWord_.resize(n);
  std::iota(byWord_.begin(), byWord_.end(), size_t{0});
  // Stable sorts: rows that compare equal keep the order of `words`. UTF-8
  // byte order is code-point order.
  std::stable_sort(byWord_.begin(), byWord_.end(),
                   [&displayed](size_t a, size_t b) { return displayed[a] < displayed[b]; });
  // Starting from the word order and stable-sorting by count leaves equal counts in ascending word
  // order. This is the descending order CompareFreqColumn describes.
  byCount_ = byWord_;
  std::stable_sort(byCount_.begin(), byCount_.end(),
                   [this](size_t a, size_t b) { return rows_[a].count > rows_[b].count; });
}

std::vector<size_t> WordListIndex::Shown(std::string_view filter, WordListSort sort,
                                         bool ascending) const {
  // The store order is built in Prepare, so it never needs the lazy sort.
  if (sort != WordListSort::kStoreOrder) SortOrders();
  const std::vector<size_t>& order = sort == WordListSort::kWord    ? byWord_
                                     : sort == WordListSort::kCount ? byCount_
                                                                    : storeOrder_;
  // The word order is kept ascending and the count order descending; the
  // other direction is the same list backwards.
  const bool backwards =
      (sort == WordListSort::kWord && !ascending) || (sort == WordListSort::kCount && ascending);
  if (filter.empty()) {
    return backwards ? std::vector<size_t>(order.rbegin(), order.rend()) : order;
  }
  const std::string needle = WordFilterNeedle(filter);
  const std::vector<std::string>& texts = FilterTexts();
  std::vector<size_t> shown;
  // This is only a capacity guess; the vector grows if more rows match.
  shown.reserve(order.size() / 4);
  auto take = [&](size_t row) {
    if (texts[row].find(needle) != std::string::npos) shown.push_back(row);
  };
  // Walking the cached order from the end gives the exact reverse. For example, kCount ascending
  // lists equal counts by descending word.
  if (backwards) {
    std::for_each(order.rbegin(), order.rend(), take);
  } else {
    std::for_each(order.begin(), order.end(), take);
  }
  return shown;
}

bool WordListIndex::Refresh(const WordAnalysis& analysis) {
  // The rows are checked word by word against the store's iteration order. The first word or count
  // that differs sets off a full rebuild; markup differences alone are only collected.
  bool sameWords = analysis.words.size() == rows_.size();
  std::vector<size_t> changed;
  if (sameWords) {
    size_t i = 0;
    for (const auto& [word, entry] : analysis.words) {
      const WordListRow& row = rows_[i];
      if (row.word != word || row.count != entry.count) {
        sameWords = false;
        break;
      }
      if (!IsRowMarkupOf(row.markup, entry.markupForm)) changed.push_back(i);
      ++i;
    }
  }
  if (!sameWords) {
    rows_ = WordListRows(analysis);
    Prepare();
    return true;
  }
  if (changed.empty()) return false;
  for (size_t i : changed) {
    // Each changed row gets the same form IsRowMarkupOf checks for, so a second Refresh finds
    // nothing to do.
    rows_[i].markup = std::string(kRowMarkupStart) + analysis.words.at(rows_[i].word).markupForm;
  }
  // A new markup may change a displayed word, and so the word order.
  Prepare();
  return true;
}

// Characters are code points counted outside allowed tags. A cut is made only at a two-space
// separator reached once the count is at least maxCharacters. For "walk  talk  run" with
// maxCharacters 4, the count is 4 at index 4, which starts "  ", so the result is "walk  …".
std::string ExamplesPrefix(std::string_view examples, size_t maxCharacters) {
  size_t characters = 0;
  size_t i = 0;
  while (i < examples.size()) {
    // The check runs before the separator is counted, so the cut falls just before it and the
    // ellipsis replaces the rest.
    if (characters >= maxCharacters && examples.substr(i, 2) == "  ") {
      return std::string(examples.substr(0, i)) + "  \u2026";
    }
    const size_t tag = AllowedTagAt(examples, i);
    if (tag > 0) {
      i += tag;
      continue;
    }
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so each code point is counted once, at
    // its lead byte.
    if ((static_cast<unsigned char>(examples[i]) & 0xC0) != 0x80) ++characters;
    ++i;
  }
  // No separator was reached past the limit, so the text is returned whole, even if it is longer
  // than maxCharacters.
  return std::string(examples);
}

std::string SafeMarkup(std::string_view stored) {
  std::string out;
  out.reserve(stored.size() + 16);
  size_t i = 0;
  while (i < stored.size()) {
    bool tag = false;
    if (stored[i] == '<') {
      for (auto allowed : kAllowedTags) {
        if (stored.substr(i, allowed.size()) == allowed) {
          // Only the grey opening tag is swapped; its "</span>" still closes the dimmed span.
          out += allowed == kGrayOpen ? kDimmedOpen : allowed;
          i += allowed.size();
          tag = true;
          break;
        }
      }
    }
    // Any byte that does not start an allowed tag, including a lone '<', goes through
    // AppendEscapedMarkup one byte at a time.
    if (!tag) AppendEscapedMarkup(stored[i++], out);
  }
  return out;
}

std::string SummaryText(const std::string& textsPattern, int64_t texts,
                        const std::string& wordsPattern, int64_t words, int64_t visible,
                        const std::string& filteredPattern) {
  std::string text = FillBraces(textsPattern, {std::to_string(texts)}) + "  " +
                     FillBraces(wordsPattern, {std::to_string(words)});
  // When every word is visible (visible == words), the filtered part is left out altogether.
  if (visible < words) text += "  " + FillBraces(filteredPattern, {std::to_string(visible)});
  return text;
}

}  // namespace tavlen
