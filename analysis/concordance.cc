// SPDX-License-Identifier: GPL-3.0-or-later
// The concordance of a word and the phrases readable at a lesson.
#include "analysis/concordance.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "analysis/phrase_search.h"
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

std::u32string_view TailCodePoints(std::u32string_view text, size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

std::u32string_view HeadCodePoints(std::u32string_view text, size_t n) {
  return text.size() > n ? text.substr(0, n) : text;
}

void AppendWithoutTabs(std::u32string_view piece, std::string& out) {
  out.reserve(out.size() + piece.size());
  for (char32_t cp : piece) {
    if (cp < 0x80)
      out += cp == U'\t' ? ' ' : static_cast<char>(cp);
    else
      unicode::AppendUtf8(cp, out);
  }
}

// Folds the case of valid UTF-8 `text` into `out` and says true, unless the
// folding changes the encoded length of a character (as the long s and the
// Kelvin sign do); then it says false and `out` is unspecified.
bool FoldUtf8KeepingLengths(std::string_view text, std::string& out) {
  out.resize(text.size());
  std::string encoded;
  for (size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
      out[pos++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      continue;
    }
    const size_t start = pos;
    encoded.clear();
    unicode::AppendUtf8(FoldCase(unicode::NextCodePoint(text, pos)), encoded);
    if (encoded.size() != pos - start) return false;
    std::copy(encoded.begin(), encoded.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return true;
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The character that ends before byte `at` (> 0) of valid UTF-8 `text`.
char32_t PreviousCodePoint(std::string_view text, size_t at) {
  size_t start = at - 1;
  while (start > 0 && IsContinuationByte(text[start])) --start;
  return unicode::NextCodePoint(text, start);
}

// The byte offset `n` characters before byte `at` of valid UTF-8 `text`
// (at most its start).
size_t CodePointsBack(std::string_view text, size_t at, size_t n) {
  for (; n > 0 && at > 0; --n) {
    --at;
    while (at > 0 && IsContinuationByte(text[at])) --at;
  }
  return at;
}

// Characters of a stretch of a UTF-8 text with where each starts in it.
struct DecodedWindow {
  std::u32string text;
  std::vector<size_t> offsets;  // one per character, and the stretch's end

  void Decode(std::string_view utf8, size_t from, size_t to) {
    // At most one character per byte; the sizes are cut to the count after.
    text.resize(to - from);
    offsets.resize(to - from + 1);
    size_t n = 0;
    for (size_t pos = from; pos < to; ++n) {
      offsets[n] = pos;
      const auto byte = static_cast<unsigned char>(utf8[pos]);
      text[n] = byte < 0x80 ? (++pos, byte) : unicode::NextCodePoint(utf8, pos);
    }
    offsets[n] = to;
    text.resize(n);
    offsets.resize(n + 1);
  }
  // The bytes of `utf8` that `part`, a part of `text`, was decoded from.
  std::string_view Bytes(std::string_view utf8, std::u32string_view part) const {
    const auto first = static_cast<size_t>(part.data() - text.data());
    return utf8.substr(offsets[first], offsets[first + part.size()] - offsets[first]);
  }
};

void AppendBytesWithoutTabs(std::string_view bytes, std::string& out) {
  const size_t start = out.size();
  out.append(bytes);
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\t', ' ');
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
  for (char32_t cp = 0; cp < 128; ++cp) {
    asciiMember_[cp] = std::binary_search(sorted_.begin(), sorted_.end(), cp);
    asciiBreakClass_[cp] = asciiMember_[cp] || unicode::IsWhiteSpace(cp);
  }
}

bool BreakSet::Contains(char32_t cp) const {
  if (cp < 128) return asciiMember_[cp];
  return std::binary_search(sorted_.begin(), sorted_.end(), cp);
}

bool BreakSet::IsBreakClass(char32_t cp) const {
  if (cp < 128) return asciiBreakClass_[cp];
  return unicode::IsWhiteSpace(cp) || Contains(cp);
}

// "[\s...]+(.+)", first match: the leftmost break-class character starts the
// run; the greedy run is given back one character at a time until "(.+)" can
// take at least one. "." stops at a line feed, which a stored line never holds
// but which is honoured for exactness.
std::u32string_view TrimPreContext(std::u32string_view pre, const BreakSet& breaks) {
  for (size_t start = 0; start < pre.size(); ++start) {
    if (!breaks.IsBreakClass(pre[start])) continue;
    size_t runEnd = start;
    while (runEnd < pre.size() && breaks.IsBreakClass(pre[runEnd])) ++runEnd;
    for (size_t groupStart = runEnd; groupStart > start; --groupStart) {
      if (groupStart < pre.size() && pre[groupStart] != U'\n') {
        size_t groupEnd = groupStart;
        while (groupEnd < pre.size() && pre[groupEnd] != U'\n') ++groupEnd;
        return pre.substr(groupStart, groupEnd - groupStart);
      }
    }
  }
  return pre;
}

// "(.+[\s...]+)", first match: from the leftmost start that works, ".+"
// gives back characters until a break-class character follows it; the run
// then extends greedily.
std::u32string_view TrimPostContext(std::u32string_view post, const BreakSet& breaks) {
  for (size_t start = 0; start < post.size(); ++start) {
    if (post[start] == U'\n') continue;
    size_t dotEnd = start;  // one past the greedy ".+"
    while (dotEnd < post.size() && post[dotEnd] != U'\n') ++dotEnd;
    // ".+" takes post[start, j) with j > start; the run must start at j.
    for (size_t j = dotEnd; j > start; --j) {
      if (j < post.size() && breaks.IsBreakClass(post[j])) {
        size_t runEnd = j;
        while (runEnd < post.size() && breaks.IsBreakClass(post[runEnd])) ++runEnd;
        return post.substr(start, runEnd - start);
      }
    }
  }
  return post;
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
  const std::string foldedWordUtf8 = unicode::EncodeUtf8(foldedWord);
  const BreakSet breaks(wordBreakChars);
  // The word's count is about its number of lines; growing a vector of tens
  // of thousands of lines step by step costs more than the search.
  if (const WordEntry* entry = words.find(word); entry != nullptr && entry->count > 0)
    result.reserve(static_cast<size_t>(entry->count));

  // In both searches below, occurrences are found left to right without
  // overlapping.
  std::string foldedBytes;
  std::u32string folded;
  DecodedWindow preWindow, postWindow;
  for (const auto& lines : fileLines) {
    for (const auto& line : lines) {
      if (!unicode::IsValidUtf8(line)) continue;
      // Most lines fold without a change of any character's length: then the
      // search runs on the folded bytes, whose offsets are the line's own, and
      // only the context around a match is decoded. UTF-8 synchronises itself,
      // so a match of the folded word always starts and ends at a character.
      if (FoldUtf8KeepingLengths(line, foldedBytes)) {
        const std::string_view text = line;
        for (size_t at = foldedBytes.find(foldedWordUtf8); at != std::string::npos;
             at = foldedBytes.find(foldedWordUtf8, at + foldedWordUtf8.size())) {
          const size_t after = at + foldedWordUtf8.size();
          if (at > 0 && !breaks.Contains(PreviousCodePoint(text, at))) continue;
          size_t next = after;
          if (after < text.size() && !breaks.Contains(unicode::NextCodePoint(text, next))) continue;
          ConcordanceLine& found = result.emplace_back();
          const size_t preStart = CodePointsBack(text, at, kContextLength);
          preWindow.Decode(text, preStart, at);
          const std::u32string_view pre = TrimPreContext(preWindow.text, breaks);
          AppendBytesWithoutTabs(preWindow.Bytes(text, pre), found.pre);
          AppendBytesWithoutTabs(text.substr(at, after - at), found.item);
          postWindow.Decode(
              text, after,
              after + unicode::PrefixCodePoints(text.substr(after), kContextLength).size());
          const std::u32string_view post = TrimPostContext(postWindow.text, breaks);
          AppendBytesWithoutTabs(postWindow.Bytes(text, post), found.post);
        }
        continue;
      }
      const std::u32string decoded = *unicode::DecodeUtf8(line);
      const std::u32string_view text = decoded;
      folded = text;
      for (char32_t& cp : folded) cp = FoldCase(cp);
      for (size_t at = folded.find(foldedWord); at != std::u32string::npos;
           at = folded.find(foldedWord, at + foldedWord.size())) {
        const std::u32string_view pre = text.substr(0, at);
        const std::u32string_view item = text.substr(at, foldedWord.size());
        const std::u32string_view post = text.substr(at + foldedWord.size());
        if (!pre.empty() && !breaks.Contains(pre.back())) continue;
        if (!post.empty() && !breaks.Contains(post.front())) continue;
        ConcordanceLine& found = result.emplace_back();
        AppendWithoutTabs(TrimPreContext(TailCodePoints(pre, kContextLength), breaks), found.pre);
        AppendWithoutTabs(item, found.item);
        AppendWithoutTabs(TrimPostContext(HeadCodePoints(post, kContextLength), breaks),
                          found.post);
      }
    }
  }
  return result;
}

std::vector<ConcordanceLine> WordAnalysis::GetPhrases(
    size_t row, const std::function<void(double)>& progress) const {
  PhraseSearch search(*this, row);
  if (search.done()) return {};
  const std::vector<size_t>& linesPerText = search.linesPerText();
  for (size_t text = 0; text < linesPerText.size(); ++text) {
    if (progress) progress(static_cast<double>(text) / static_cast<double>(linesPerText.size()));
    search.Advance(linesPerText[text]);
  }
  return search.TakePhrases();
}

}  // namespace tavlen
