/*
 * Turns the markup stored in word-list rows into what the list shows, filters and sorts by it, and
 * builds the affix label and status-bar text. Stored markup may carry only the tags listed below.
 * DisplayedWord strips the list's own tags. WordFilterMatches and the comparators work on that
 * stripped form. SafeMarkup lets the allowed tags through and escapes every other markup
 * character.
 */
#include "app/word_list.h"

#include <array>

#include "base/unicode.h"

namespace tavlen {

namespace {

constexpr std::array<std::string_view, 4> kWordListTags = {"<b>", "</b>",
                                                           "<span foreground=\"gray\">", "</span>"};
constexpr std::array<std::string_view, 6> kAllowedTags = {
    "<b>", "</b>", "<i>", "</i>", "<span foreground=\"gray\">", "</span>"};

// The search resumes at the erase point, so each occurrence is removed once, left to right.
void RemoveAll(std::string& text, std::string_view what) {
  size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) text.erase(pos, what.size());
}

void AppendEscaped(char c, std::string& out) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c;
  }
}

}  // namespace

std::string DisplayedWord(std::string_view markup) {
  std::string text(markup);
  for (auto tag : kWordListTags) RemoveAll(text, tag);
  return text;
}

// An empty filter keeps every row. The match is case-insensitive and ignores bold and gray markup,
// so "ab" finds "<b>a</b>b".
bool WordFilterMatches(std::string_view filter, std::string_view markup) {
  const std::string needle = unicode::ToLower(filter);
  if (needle.empty()) return true;
  std::string hay = unicode::ToLower(markup);
  for (auto tag : kWordListTags) RemoveAll(hay, tag);
  return hay.find(needle) != std::string::npos;
}

// Never returns 0: equal words give 1.
int CompareWordColumn(std::string_view markup_a, std::string_view markup_b) {
  // UTF-8 byte order is code-point order.
  return DisplayedWord(markup_a) < DisplayedWord(markup_b) ? -1 : 1;
}

int CompareFreqColumn(int64_t count_a, std::string_view markup_a, int64_t count_b,
                      std::string_view markup_b) {
  if (count_a < count_b) return -1;
  if (count_a > count_b) return 1;
  // Equal counts compare opposite to the word column. For example, "ab" against "b" gives 1 here
  // but -1 in CompareWordColumn.
  return DisplayedWord(markup_a) < DisplayedWord(markup_b) ? 1 : -1;
}

// For example, "<b>a&b</b>" becomes "<b>a&amp;b</b>". A "<" that begins no allowed tag, as in
// "a<c", becomes "a&lt;c".
std::string SafeMarkup(std::string_view stored) {
  std::string out;
  out.reserve(stored.size() + 16);
  size_t i = 0;
  while (i < stored.size()) {
    bool tag = false;
    if (stored[i] == '<') {
      for (auto allowed : kAllowedTags) {
        if (stored.substr(i, allowed.size()) == allowed) {
          out += allowed;
          i += allowed.size();
          tag = true;
          break;
        }
      }
    }
    if (!tag) AppendEscaped(stored[i++], out);
  }
  return out;
}

std::string AffixListMarkup(const std::vector<std::string>& affixes,
                            const std::string& empty_text) {
  if (affixes.empty()) return empty_text;
  std::string joined;
  for (const auto& a : affixes) {
    if (!joined.empty()) joined += ' ';
    joined += a;
  }
  // Break at spaces into lines of 30 to 40 characters: at each position take
  // the longest run of 30..40 characters (no line break inside) that a
  // space follows, replace that space by a line break, go on after it.
  std::u32string text = unicode::DecodeUtf8(joined).value_or(U"");
  std::u32string broken;
  size_t i = 0;
  while (i < text.size()) {
    size_t found = 0;
    for (size_t len = 40; len >= 30; --len) {
      if (i + len < text.size() && text[i + len] == U' ' &&
          text.substr(i, len).find(U'\n') == std::u32string::npos) {
        found = len;
        break;
      }
    }
    // With no space 30 to 40 characters ahead, one character is copied and the search retries from
    // the next. So a 45-character text whose only space is at index 35 gets its break there. The 9
    // characters after it are copied one by one.
    if (found == 0) {
      broken += text[i++];
      continue;
    }
    broken += text.substr(i, found);
    broken += U'\n';
    i += found + 1;
  }
  std::string result;
  for (char c : unicode::EncodeUtf8(broken)) AppendEscaped(c, result);
  return result;
}

std::string SummaryText(const std::string& texts_label, int64_t texts,
                        const std::string& words_label, int64_t words, int64_t visible,
                        const std::string& filtered_label) {
  // For example, 3 texts and 120 words with 40 visible give "Texts: 3  Unique words: 120  (40
  // filtered)". The part in brackets appears only when fewer rows are visible than there are
  // words.
  std::string text = texts_label + ": " + std::to_string(texts) + "  " + words_label + ": " +
                     std::to_string(words);
  if (visible < words) {
    text += "  (" + std::to_string(visible) + " " + filtered_label + ")";
  }
  return text;
}

}  // namespace tavlen
