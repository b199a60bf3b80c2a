// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/phrase_search.h"

#include <algorithm>
#include <variant>

#include "analysis/word_analysis.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

// Three words and three separators of context on each side of a phrase.
constexpr size_t kPhraseContextTokens = 6;
// How many lines Run reads between two looks at its flag.
constexpr size_t kLinesPerStep = 256;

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

PhraseSearch::PhraseSearch(const WordAnalysis& record, size_t row)
    : breaks_(record.wordBreakChars) {
  if (!record.HasTeachingOrder() || record.teaching->teachingOrder.empty()) return;
  // The possible words: the sight words and example words of lessons 0..row.
  // Every one is readable with the letters taught by then: a word is the
  // example of the latest of its lessons.
  const TeachingOrderFields& t = *record.teaching;
  const size_t last = std::min(row, t.teachingOrder.size() - 1);
  for (size_t i = 0; i <= last; ++i) {
    const Lesson& lesson = t.teachingOrder[i];
    if (const int64_t* n = std::get_if<int64_t>(&lesson)) {
      if (*n >= 1 && static_cast<size_t>(*n) <= t.sightWords.size()) {
        possible_.insert(t.sightWords[*n - 1].begin(), t.sightWords[*n - 1].end());
      }
    } else if (const auto* examples = t.graphemeExampleWords.find(std::get<std::string>(lesson))) {
      possible_.insert(examples->begin(), examples->end());
    }
  }
  if (possible_.empty()) return;

  size_t bytes = 0;
  size_t lines = 0;
  for (const auto& text : record.fileLines) {
    lines += text.size();
    for (const auto& line : text) bytes += line.size();
  }
  lines_.reserve(bytes);
  lineEnds_.reserve(lines);
  linesPerText_.reserve(record.fileLines.size());
  for (const auto& text : record.fileLines) {
    linesPerText_.push_back(text.size());
    for (const auto& line : text) {
      lines_ += line;
      lineEnds_.push_back(lines_.size());
    }
  }
  // A phrase line never holds a tab: the tabs of the texts read as spaces.
  std::replace(lines_.begin(), lines_.end(), '\t', ' ');
}

bool PhraseSearch::Advance(size_t maxLines) {
  const size_t end = std::min(lineEnds_.size(), nextLine_ + maxLines);
  for (; nextLine_ < end; ++nextLine_) ReadLine(nextLine_);
  return done();
}

std::optional<std::vector<ConcordanceLine>> PhraseSearch::Run(const std::atomic<bool>& cancel) {
  while (!done()) {
    if (cancel.load(std::memory_order_relaxed)) return std::nullopt;
    Advance(kLinesPerStep);
  }
  if (cancel.load(std::memory_order_relaxed)) return std::nullopt;
  return TakePhrases();
}

void PhraseSearch::ReadLine(size_t index) {
  const size_t lineStart = index == 0 ? 0 : lineEnds_[index - 1];
  const std::string_view line =
      std::string_view(lines_).substr(lineStart, lineEnds_[index] - lineStart);
  // Words and runs of break-class characters alternate, a word first.
  std::vector<std::string_view>& tokens = tokens_;
  tokens.clear();
  size_t tokenStart = 0;
  bool inRun = false;
  for (size_t pos = 0; pos < line.size();) {
    const size_t here = pos;
    const bool isBreak = breaks_.IsBreakClass(unicode::NextCodePoint(line, pos));
    if (isBreak != inRun) {
      tokens.push_back(line.substr(tokenStart, here - tokenStart));
      tokenStart = here;
      inRun = isBreak;
    }
  }
  tokens.push_back(line.substr(tokenStart));
  if (inRun) tokens.push_back(line.substr(line.size()));

  const size_t n = tokens.size();
  isPossible_.assign(n, 0);
  for (size_t k = 0; k < n; ++k) {
    LowerInto(tokens[k], lowered_);
    isPossible_[k] = possible_.count(lowered_) != 0;
  }
  auto join = [&](size_t from, size_t to, std::string& out) {
    for (size_t k = from; k < to && k < n; ++k) out.append(tokens[k]);
  };
  size_t i = 0;
  while (i < n) {
    if (!isPossible_[i]) {
      ++i;
      continue;
    }
    size_t j = i + 2;
    while (j < n && isPossible_[j]) j += 2;
    if (j <= i + 2) {
      ++i;
      continue;
    }
    const size_t start = i >= kPhraseContextTokens ? i - kPhraseContextTokens : 0;
    const size_t end = std::min(j + kPhraseContextTokens, n);
    Found& phrase = found_.emplace_back();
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

std::vector<ConcordanceLine> PhraseSearch::TakePhrases() {
  // Longest phrase first; equal lengths by the whole line, greater first
  // (byte order of UTF-8 is code-point order).
  std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
    if (a.length != b.length) return a.length > b.length;
    return a.sortKey > b.sortKey;
  });
  std::vector<ConcordanceLine> result;
  result.reserve(found_.size());
  for (Found& item : found_) result.push_back(std::move(item.line));
  found_.clear();
  return result;
}

}  // namespace tavlen
