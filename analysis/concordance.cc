// The concordance of a word and the phrases readable at a lesson.
#include "analysis/concordance.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <unordered_set>

#include "analysis/word_analysis.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

// Simple case folding, as u_foldCase with the default options; ASCII, most
// of many texts, without the call.
char32_t FoldCase(char32_t cp) {
  if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
}

constexpr size_t kContextLength = 40;
// Three words and three separators of context on each side of a phrase.
constexpr size_t kPhraseContextTokens = 6;

std::u32string_view TailCodePoints(std::u32string_view text, size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

std::u32string_view HeadCodePoints(std::u32string_view text, size_t n) {
  return text.size() > n ? text.substr(0, n) : text;
}

void AppendWithoutTabs(std::u32string_view piece, std::string& out) {
  for (char32_t cp : piece) unicode::AppendUtf8(cp == U'\t' ? U' ' : cp, out);
}

// Full lower-casing, with a shortcut for the common all-ASCII token.
void LowerInto(std::string_view token, std::string& out) {
  out.clear();
  for (char c : token) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out = unicode::ToLower(token);
      return;
    }
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
}

}  // namespace

BreakSet::BreakSet(const std::vector<std::string>& wordBreakChars) {
  sorted_.push_back(U' ');
  for (const auto& cluster : wordBreakChars) {
    if (auto cps = unicode::DecodeUtf8(cluster))
      sorted_.insert(sorted_.end(), cps->begin(), cps->end());
  }
  std::sort(sorted_.begin(), sorted_.end());
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
}

bool BreakSet::Contains(char32_t cp) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), cp);
}

bool BreakSet::IsBreakClass(char32_t cp) const { return unicode::IsWhiteSpace(cp) || Contains(cp); }

// "[\s...]+(.+)", first match: the leftmost break-class character starts the
// run; the greedy run is given back one character at a time until "(.+)" can
// take at least one. "." stops at a line feed, which a stored line never holds
// but which is honoured for exactness.
std::u32string TrimPreContext(std::u32string_view pre, const BreakSet& breaks) {
  for (size_t start = 0; start < pre.size(); ++start) {
    if (!breaks.IsBreakClass(pre[start])) continue;
    size_t runEnd = start;
    while (runEnd < pre.size() && breaks.IsBreakClass(pre[runEnd])) ++runEnd;
    for (size_t groupStart = runEnd; groupStart > start; --groupStart) {
      if (groupStart < pre.size() && pre[groupStart] != U'\n') {
        size_t groupEnd = groupStart;
        while (groupEnd < pre.size() && pre[groupEnd] != U'\n') ++groupEnd;
        return std::u32string(pre.substr(groupStart, groupEnd - groupStart));
      }
    }
  }
  return std::u32string(pre);
}

// "(.+[\s...]+)", first match: from the leftmost start that works, ".+"
// gives back characters until a break-class character follows it; the run
// then extends greedily.
std::u32string TrimPostContext(std::u32string_view post, const BreakSet& breaks) {
  for (size_t start = 0; start < post.size(); ++start) {
    if (post[start] == U'\n') continue;
    size_t dotEnd = start;  // one past the greedy ".+"
    while (dotEnd < post.size() && post[dotEnd] != U'\n') ++dotEnd;
    // ".+" takes post[start, j) with j > start; the run must start at j.
    for (size_t j = dotEnd; j > start; --j) {
      if (j < post.size() && breaks.IsBreakClass(post[j])) {
        size_t runEnd = j;
        while (runEnd < post.size() && breaks.IsBreakClass(post[runEnd])) ++runEnd;
        return std::u32string(post.substr(start, runEnd - start));
      }
    }
  }
  return std::u32string(post);
}

std::vector<ConcordanceLine> ParseConcordance(std::string_view text) {
  std::vector<ConcordanceLine> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ConcordanceLine parsed;
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) {
      parsed.item = std::string(line);
    } else {
      parsed.pre = std::string(line.substr(0, tab1));
      parsed.item = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
      parsed.post = std::string(line.substr(tab2 + 1));
    }
    lines.push_back(std::move(parsed));
    start = end + 1;
  }
  return lines;
}

std::string ConcordanceText(const std::vector<ConcordanceLine>& lines) {
  std::string text;
  for (const ConcordanceLine& line : lines) {
    if (&line != &lines.front()) text += '\n';
    text.append(line.pre).append(1, '\t').append(line.item).append(1, '\t').append(line.post);
  }
  return text;
}

std::vector<ConcordanceLine> WordAnalysis::GetConcordance(const std::string& word) const {
  std::vector<ConcordanceLine> result;
  auto wordCps = unicode::DecodeUtf8(word);
  if (!wordCps.has_value() || wordCps->empty()) return result;
  std::u32string foldedWord = *wordCps;
  for (char32_t& cp : foldedWord) cp = FoldCase(cp);
  const BreakSet breaks(wordBreakChars);

  std::u32string folded;
  for (const auto& lines : fileLines) {
    for (const auto& line : lines) {
      auto cps = unicode::DecodeUtf8(line);
      if (!cps.has_value()) continue;
      const std::u32string_view text = *cps;
      folded = text;
      for (char32_t& cp : folded) cp = FoldCase(cp);
      // Occurrences are found left to right without overlapping.
      for (size_t at = folded.find(foldedWord); at != std::u32string::npos;
           at = folded.find(foldedWord, at + foldedWord.size())) {
        const std::u32string_view pre = text.substr(0, at);
        const std::u32string_view item = text.substr(at, foldedWord.size());
        const std::u32string_view post = text.substr(at + foldedWord.size());
        if (!pre.empty() && !breaks.Contains(pre.back())) continue;
        if (!post.empty() && !breaks.Contains(post.front())) continue;
        const std::u32string trimmedPre =
            TrimPreContext(TailCodePoints(pre, kContextLength), breaks);
        const std::u32string trimmedPost =
            TrimPostContext(HeadCodePoints(post, kContextLength), breaks);
        ConcordanceLine& found = result.emplace_back();
        AppendWithoutTabs(trimmedPre, found.pre);
        AppendWithoutTabs(item, found.item);
        AppendWithoutTabs(trimmedPost, found.post);
      }
    }
  }
  return result;
}

std::vector<ConcordanceLine> WordAnalysis::GetPhrases(size_t row) const {
  if (!teaching.has_value() || teaching->teachingOrder.empty()) return {};
  const TeachingOrderFields& t = *teaching;
  std::unordered_set<std::string> possible;
  const size_t last = std::min(row, t.teachingOrder.size() - 1);
  for (size_t i = 0; i <= last; ++i) {
    const Lesson& lesson = t.teachingOrder[i];
    if (const int64_t* n = std::get_if<int64_t>(&lesson)) {
      if (*n >= 1 && static_cast<size_t>(*n) <= t.sightWords.size()) {
        possible.insert(t.sightWords[*n - 1].begin(), t.sightWords[*n - 1].end());
      }
    } else if (const auto* examples = t.graphemeExampleWords.find(std::get<std::string>(lesson))) {
      possible.insert(examples->begin(), examples->end());
    }
  }
  if (possible.empty()) return {};

  const BreakSet breaks(wordBreakChars);
  // Each phrase with its length and its line in the text form, by which
  // phrases of equal length are ordered.
  struct Found {
    size_t length;
    std::string sortKey;
    ConcordanceLine line;
  };
  std::vector<Found> found;
  std::vector<std::string_view> tokens;
  std::vector<char> isPossible;
  std::string lineCopy;
  std::string lowered;
  auto join = [&](size_t from, size_t to, std::string& out) {
    for (size_t k = from; k < to && k < tokens.size(); ++k) out.append(tokens[k]);
  };
  for (const auto& lines : fileLines) {
    for (const auto& original : lines) {
      std::string_view line = original;
      if (line.find('\t') != std::string_view::npos) {
        lineCopy = original;
        std::replace(lineCopy.begin(), lineCopy.end(), '\t', ' ');
        line = lineCopy;
      }
      // Words and runs of break-class characters alternate, a word first.
      tokens.clear();
      size_t tokenStart = 0;
      bool inRun = false;
      for (size_t pos = 0; pos < line.size();) {
        const size_t here = pos;
        const bool isBreak = breaks.IsBreakClass(unicode::NextCodePoint(line, pos));
        if (isBreak != inRun) {
          tokens.push_back(line.substr(tokenStart, here - tokenStart));
          tokenStart = here;
          inRun = isBreak;
        }
      }
      tokens.push_back(line.substr(tokenStart));
      if (inRun) tokens.push_back(line.substr(line.size()));

      const size_t n = tokens.size();
      isPossible.assign(n, 0);
      for (size_t k = 0; k < n; ++k) {
        LowerInto(tokens[k], lowered);
        isPossible[k] = possible.count(lowered) != 0;
      }
      size_t i = 0;
      while (i < n) {
        if (!isPossible[i]) {
          ++i;
          continue;
        }
        size_t j = i + 2;
        while (j < n && isPossible[j]) j += 2;
        if (j <= i + 2) {
          ++i;
          continue;
        }
        const size_t start = i >= kPhraseContextTokens ? i - kPhraseContextTokens : 0;
        const size_t end = std::min(j + kPhraseContextTokens, n);
        Found& phrase = found.emplace_back();
        join(start, i, phrase.line.pre);
        join(i, j - 1, phrase.line.item);
        join(j - 1, end, phrase.line.post);
        phrase.length = unicode::CodePointCount(phrase.line.item);
        // The line break ends the key: it takes part in the ordering of
        // equal-length phrases.
        phrase.sortKey = phrase.line.pre + '\t' + phrase.line.item + '\t' + phrase.line.post + '\n';
        i = j + 1;
      }
    }
  }
  // Longest phrase first; equal lengths by the whole line, greater first
  // (byte order of UTF-8 is code-point order).
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.length != b.length) return a.length > b.length;
    return a.sortKey > b.sortKey;
  });
  std::vector<ConcordanceLine> result;
  result.reserve(found.size());
  for (Found& item : found) result.push_back(std::move(item.line));
  return result;
}

}  // namespace tavlen
