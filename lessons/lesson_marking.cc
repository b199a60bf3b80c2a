// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_marking.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/unicode.h"
#include "lessons/lesson_figures.h"
#include "lessons/lesson_texts.h"
#include "lessons/lowered_text.h"

namespace tavlen {
namespace {

std::u32string Decode(std::string_view text) {
  return unicode::DecodeUtf8(text).value_or(std::u32string());
}

// Every grapheme of the teaching order, longest first (a stable sort, so
// equal lengths keep the taught-then-untaught order), found by its first code
// point. The first one that stands at a position is the match.
class GraphemeMatcher {
 public:
  struct Match {
    size_t length = 0;  // 0: no grapheme stands here
    bool taught = false;
    bool lesson = false;  // the grapheme of the selected lesson
  };

  // `lesson`: the selected lesson's grapheme, empty for a sight-word lesson.
  GraphemeMatcher(const std::vector<std::string>& taught, const std::vector<std::string>& untaught,
                  std::string_view lesson) {
    std::unordered_set<std::string> taughtSet(taught.begin(), taught.end());
    std::vector<Entry> all;
    for (const auto* list : {&taught, &untaught}) {
      for (const std::string& g : *list) {
        std::u32string cps = Decode(g);
        // An empty grapheme would match everywhere without moving on.
        if (!cps.empty()) all.push_back({std::move(cps), taughtSet.count(g) != 0, g == lesson});
      }
    }
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
      return a.grapheme.size() > b.grapheme.size();
    });
    for (Entry& entry : all) {
      const char32_t first = entry.grapheme[0];
      byFirst_[first].push_back(std::move(entry));
    }
  }

  Match At(std::u32string_view text, size_t pos) const {
    auto it = byFirst_.find(text[pos]);
    if (it == byFirst_.end()) return {};
    for (const Entry& entry : it->second) {
      if (text.substr(pos, entry.grapheme.size()) == entry.grapheme) {
        return {entry.grapheme.size(), entry.taught, entry.lesson};
      }
    }
    return {};
  }

 private:
  struct Entry {
    std::u32string grapheme;
    bool taught = false;
    bool lesson = false;
  };
  std::unordered_map<char32_t, std::vector<Entry>> byFirst_;
};

// The lower-cased form of one word, in UTF-8.
void LowerWord(std::u32string_view word, std::u32string& lowered, std::string& out) {
  lowered.clear();
  if (word.find(U'\u03A3') != std::u32string_view::npos) {
    lowered = LowerCodePoints(word, /*withSources=*/false).text;
  } else {
    for (char32_t cp : word) AppendLowerCodePoint(cp, lowered);
  }
  out.clear();
  for (char32_t cp : lowered) unicode::AppendUtf8(cp, out);
}

// Adds the words of `text` (runs outside the break characters), lower-cased.
void AddWords(std::string_view text, const BreakChars& breaks, WordSet& words) {
  std::string word;
  std::u32string cps;
  std::u32string lowered;
  size_t pos = 0;
  while (pos < text.size()) {
    // One word, and whether it is all ASCII and has capitals.
    const size_t start = pos;
    bool ascii = true;
    bool upper = false;
    while (pos < text.size()) {
      const auto byte = static_cast<unsigned char>(text[pos]);
      if (byte < 0x80) {
        if (breaks.Contains(byte)) break;
        upper = upper || (byte >= 'A' && byte <= 'Z');
        ++pos;
        continue;
      }
      size_t next = pos;
      if (breaks.Contains(unicode::NextCodePoint(text, next))) break;
      ascii = false;
      pos = next;
    }
    if (pos > start) {
      std::string_view found = text.substr(start, pos - start);
      if (!ascii) {
        cps.clear();
        for (size_t at = 0; at < found.size();) cps.push_back(unicode::NextCodePoint(found, at));
        LowerWord(cps, lowered, word);
        found = word;
      } else if (upper) {
        word.assign(found);
        for (char& c : word) {
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        found = word;
      }
      words.Insert(found);
    }
    // The break characters after it.
    while (pos < text.size()) {
      size_t next = pos;
      if (!breaks.Contains(unicode::NextCodePoint(text, next))) break;
      pos = next;
    }
  }
}

// Turns ranges of the lower-cased text into ranges of the original. A range
// that starts or ends inside the lower-case form of one character covers
// that character.
class PositionMap {
 public:
  PositionMap(const std::vector<uint32_t>& source, size_t originalLength)
      : source_(source), originalLength_(originalLength) {}
  TextRange operator()(size_t start, size_t end) const {
    TextRange range;
    range.start = start < source_.size() ? source_[start] : originalLength_;
    if (end >= source_.size()) {
      range.end = originalLength_;
    } else {
      range.end = source_[end];
      if (end > 0 && source_[end - 1] == source_[end]) ++range.end;
    }
    return range;
  }

 private:
  const std::vector<uint32_t>& source_;
  size_t originalLength_;
};

}  // namespace

bool NeedsRenormalisation(std::string_view text) {
  return !unicode::IsNFD(unicode::ToLower(text)) && !unicode::IsNFD(text);
}

std::vector<TextRange> MaximalRanges(std::vector<TextRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), [](const TextRange& a, const TextRange& b) {
    return a.start != b.start ? a.start < b.start : a.end < b.end;
  });
  std::vector<TextRange> merged;
  for (const TextRange& r : ranges) {
    if (r.end <= r.start) continue;
    if (!merged.empty() && r.start <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, r.end);
    } else {
      merged.push_back(r);
    }
  }
  return merged;
}

namespace {

// The parts of the runs `from` outside every run of `cut` (both maximal and
// sorted).
std::vector<TextRange> Subtract(const std::vector<TextRange>& from,
                                const std::vector<TextRange>& cut) {
  std::vector<TextRange> rest;
  size_t c = 0;
  for (const TextRange& range : from) {
    size_t start = range.start;
    while (c < cut.size() && cut[c].end <= start) ++c;
    for (size_t k = c; k < cut.size() && cut[k].start < range.end; ++k) {
      if (cut[k].start > start) rest.push_back({start, cut[k].start});
      start = std::max(start, cut[k].end);
    }
    if (start < range.end) rest.push_back({start, range.end});
  }
  return rest;
}

}  // namespace

TagChanges TagChangesBetween(const std::vector<TextRange>& current,
                             const std::vector<TextRange>& wanted) {
  return {Subtract(current, wanted), Subtract(wanted, current)};
}

EarlierWords EarlierWords::Before(const WordAnalysis& record, size_t row) {
  EarlierWords words(record.wordBreakChars);
  if (!record.HasTeachingOrder()) return words;
  const std::vector<Lesson>& order = record.teaching->teachingOrder;
  for (size_t i = 0; i < row && i < order.size(); ++i) {
    if (const std::string* text = record.lessonTexts.find(LessonKeyOf(order[i]))) {
      words.AddText(*text);
    }
  }
  return words;
}

void EarlierWords::AddText(std::string_view text) { AddWords(text, breaks_, words_); }

LessonMarking MarkLessonText(const WordAnalysis& record, std::optional<size_t> selectedRow,
                             std::string_view text, std::string_view filterText,
                             const EarlierWords* earlier, LessonTextFigures* figures) {
  LessonMarking marking;
  if (figures != nullptr) *figures = LessonTextFigures();
  if (NeedsRenormalisation(text)) {
    marking.kind = LessonMarking::Kind::kRenormalise;
    marking.normalisedText = unicode::ToNFD(text);
    return marking;
  }
  const std::u32string original = Decode(text);
  if (!record.HasTeachingOrder() || !selectedRow.has_value() ||
      *selectedRow >= record.teaching->teachingOrder.size()) {
    marking.kind = LessonMarking::Kind::kAllUntaught;
    if (!original.empty()) marking.untaught.push_back({0, original.size()});
    return marking;
  }
  marking.kind = LessonMarking::Kind::kMarked;
  const TeachingOrderFields& order = *record.teaching;
  const size_t selected = *selectedRow;

  // Letters taught up to the selected lesson and after it; sight words of the
  // sight-word lessons up to it.
  std::vector<std::string> taught;
  std::vector<std::string> untaught;
  WordSet sightWords;
  // The selected lesson's own sight words, whose use the figures count.
  WordSet ownSightWords;
  std::u32string lowered32;
  std::string scratch;
  for (size_t i = 0; i < order.teachingOrder.size(); ++i) {
    const Lesson& lesson = order.teachingOrder[i];
    if (const std::string* grapheme = std::get_if<std::string>(&lesson)) {
      (i <= selected ? taught : untaught).push_back(*grapheme);
      continue;
    }
    const int64_t number = std::get<int64_t>(lesson);
    if (i > selected || number < 1 || static_cast<size_t>(number) > order.sightWords.size()) {
      continue;
    }
    for (const std::string& word : order.sightWords[static_cast<size_t>(number) - 1]) {
      std::string_view bare = word;
      if (bare.starts_with('-')) bare.remove_prefix(1);
      if (bare.ends_with('-')) bare.remove_suffix(1);
      if (bare.empty()) continue;
      LowerWord(Decode(bare), lowered32, scratch);
      sightWords.Insert(scratch);
      if (i == selected) ownSightWords.Insert(scratch);
    }
  }
  const std::string* lessonGrapheme = std::get_if<std::string>(&order.teachingOrder[selected]);
  const GraphemeMatcher matcher(taught, untaught,
                                lessonGrapheme != nullptr ? *lessonGrapheme : std::string_view());
  const BreakChars breaks(record.wordBreakChars);

  std::optional<EarlierWords> ownEarlier;
  if (earlier == nullptr) earlier = &ownEarlier.emplace(EarlierWords::Before(record, selected));
  std::optional<LessonFigureCounter> counter;
  if (figures != nullptr) counter.emplace(record, *figures);

  const LoweredText lowered = LowerCodePoints(original, /*withSources=*/true);
  const std::u32string_view t = lowered.text;
  const size_t n = t.size();
  const PositionMap toOriginal(lowered.source, original.size());

  // Filter matches, left to right, not overlapping. The text is decomposed,
  // so the filter is too: a letter typed composed finds its decomposed form.
  const std::u32string filter =
      Decode(unicode::ToNFD(unicode::Strip(unicode::ToLower(filterText))));
  if (!filter.empty()) {
    for (size_t at = t.find(filter); at != std::u32string_view::npos;
         at = t.find(filter, at + filter.size())) {
      marking.filter.push_back(toOriginal(at, at + filter.size()));
    }
  }

  // The section scan: runs of taught and untaught characters follow each
  // other without gaps from the start to the end.
  std::vector<TextRange> untaughtRuns;
  size_t p = 0;
  size_t runStart = 0;
  bool inUntaughtRun = false;
  auto closeRun = [&](size_t at, bool nowUntaught) {
    if (at > runStart) {
      if (inUntaughtRun) untaughtRuns.push_back({runStart, at});
      runStart = at;
    }
    inUntaughtRun = nowUntaught;
  };
  while (p < n) {
    size_t chunkEnd = p;
    while (chunkEnd < n && !breaks.Contains(t[chunkEnd])) ++chunkEnd;
    size_t breakEnd = chunkEnd;
    while (breakEnd < n && breaks.Contains(t[breakEnd])) ++breakEnd;
    scratch.clear();
    for (size_t i = p; i < chunkEnd; ++i) unicode::AppendUtf8(t[i], scratch);
    const std::string_view chunk = scratch;
    const size_t chunkStart = p;

    const bool isNew = !chunk.empty() && !earlier->Contains(chunk);
    if (isNew) marking.newWord.push_back(toOriginal(p, chunkEnd));
    if (!chunk.empty() && sightWords.Contains(chunk)) {
      // Taught whole; the break run after it starts the next (empty) chunk.
      if (counter) {
        counter->Word(chunk, t.substr(p, chunkEnd - p), toOriginal(p, chunkEnd), isNew, false,
                      ownSightWords.Contains(chunk) ? 1 : 0);
      }
      p = chunkEnd;
      continue;
    }
    bool chunkUntaught = false;
    size_t lessonLetters = 0;
    while (p < chunkEnd) {
      const GraphemeMatcher::Match match = matcher.At(t, p);
      if (match.length == 0) {
        if (!inUntaughtRun) closeRun(p, true);
        chunkUntaught = true;
        ++p;
      } else if (match.taught) {
        if (inUntaughtRun) closeRun(p, false);
        if (match.lesson) ++lessonLetters;
        p += match.length;
      } else {
        if (!inUntaughtRun) closeRun(p, true);
        chunkUntaught = true;
        p += match.length;
      }
    }
    if (counter) {
      if (chunkEnd > chunkStart) {
        counter->Word(chunk, t.substr(chunkStart, chunkEnd - chunkStart),
                      toOriginal(chunkStart, chunkEnd), isNew, chunkUntaught, lessonLetters);
      }
      counter->Between(t.substr(chunkEnd, breakEnd - chunkEnd));
    }
    if (breakEnd > chunkEnd) {
      if (inUntaughtRun) closeRun(p, false);
      p += breakEnd - chunkEnd;
    }
  }
  closeRun(std::min(p, n), false);
  if (counter) counter->Finish();

  std::vector<TextRange> mapped;
  mapped.reserve(untaughtRuns.size());
  for (const TextRange& run : untaughtRuns) mapped.push_back(toOriginal(run.start, run.end));
  marking.untaught = MaximalRanges(std::move(mapped));
  return marking;
}

}  // namespace tavlen
