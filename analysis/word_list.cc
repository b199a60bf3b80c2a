#include "analysis/word_list.h"

#include <array>

#include "base/unicode.h"

namespace tavlen {

namespace {

constexpr std::array<std::string_view, 4> kWordListTags = {"<b>", "</b>",
                                                           "<span foreground=\"gray\">", "</span>"};
constexpr std::array<std::string_view, 6> kAllowedTags = {
    "<b>", "</b>", "<i>", "</i>", "<span foreground=\"gray\">", "</span>"};

void RemoveAll(std::string& text, std::string_view what) {
  size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) text.erase(pos, what.size());
}

void AppendEscaped(char c, std::string& out) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += c;
  }
}

}  // namespace

std::string DisplayedWord(std::string_view markup) {
  std::string text(markup);
  for (auto tag : kWordListTags) RemoveAll(text, tag);
  return text;
}

bool WordFilterMatches(std::string_view filter, std::string_view markup) {
  const std::string needle = unicode::ToLower(filter);
  if (needle.empty()) return true;
  std::string hay = unicode::ToLower(markup);
  for (auto tag : kWordListTags) RemoveAll(hay, tag);
  return hay.find(needle) != std::string::npos;
}

int CompareWordColumn(std::string_view markup_a, std::string_view markup_b) {
  // UTF-8 byte order is code-point order.
  return DisplayedWord(markup_a) < DisplayedWord(markup_b) ? -1 : 1;
}

int CompareFreqColumn(int64_t count_a, std::string_view markup_a, int64_t count_b,
                      std::string_view markup_b) {
  if (count_a < count_b) return -1;
  if (count_a > count_b) return 1;
  return DisplayedWord(markup_a) < DisplayedWord(markup_b) ? 1 : -1;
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

std::string SummaryText(const std::string& texts_label, int64_t texts,
                        const std::string& words_label, int64_t words, int64_t visible,
                        const std::string& filtered_label) {
  std::string text = texts_label + ": " + std::to_string(texts) + "  " + words_label + ": " +
                     std::to_string(words);
  if (visible < words) {
    text += "  (" + std::to_string(visible) + " " + filtered_label + ")";
  }
  return text;
}

}  // namespace tavlen
