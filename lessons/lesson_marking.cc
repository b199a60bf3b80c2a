// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_marking.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "base/unicode.h"
#include "base/whole_letters.h"
#include "lessons/lesson_figures.h"
#include "lessons/lesson_texts.h"
#include "lessons/lowered_text.h"

namespace tavlen {
namespace {

std::u32string Decode(std::string_view text) {
  return unicode::DecodeUtf8(text).value_or(std::u32string());
}

// Every grapheme of the teaching order with the first lesson that teaches
// it, longest first (a stable sort, so equal lengths keep the teaching
// order), found by its first code point. The first one that stands at a
// position is the match; it is taught at a lesson when its first lesson is
// that lesson or an earlier one. Built once for all the lessons.
class GraphemeMatcher {
 public:
  struct Match {
    size_t length = 0;  // 0: no grapheme stands here
    size_t lesson = 0;  // the first lesson of the grapheme
  };

  explicit GraphemeMatcher(const std::vector<Lesson>& order) : firstLesson_(order.size()) {
    std::unordered_map<std::string_view, size_t> first;
    std::vector<Entry> all;
    for (size_t i = 0; i < order.size(); ++i) {
      firstLesson_[i] = i;
      const std::string* g = std::get_if<std::string>(&order[i]);
      if (g == nullptr) continue;
      const auto [at, isFirst] = first.emplace(*g, i);
      firstLesson_[i] = at->second;
      if (!isFirst) continue;
      std::u32string cps = Decode(*g);
      // An empty grapheme would match everywhere without moving on.
      if (!cps.empty()) all.push_back({std::move(cps), i});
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
        return {entry.grapheme.size(), entry.lesson};
      }
    }
    return {};
  }

  // The lesson whose grapheme the matches of lesson `lesson`'s grapheme
  // report: the first lesson that teaches it (`lesson` itself for a
  // sight-word lesson, which no match reports).
  size_t FirstLessonOf(size_t lesson) const { return firstLesson_[lesson]; }

 private:
  struct Entry {
    std::u32string grapheme;
    size_t lesson = 0;
  };
  std::unordered_map<char32_t, std::vector<Entry>> byFirst_;
  std::vector<size_t> firstLesson_;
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
    // The break characters after it (mostly a space or a line end).
    while (pos < text.size()) {
      const auto byte = static_cast<unsigned char>(text[pos]);
      if (byte < 0x80) {
        if (!breaks.Contains(byte)) break;
        ++pos;
        continue;
      }
      size_t next = pos;
      if (!breaks.Contains(unicode::NextCodePoint(text, next))) break;
      pos = next;
    }
  }
}

// The text being marked, lower-cased, in code points: four bytes for each.
// Where lower-casing lengthens a character (a capital I with dot above
// becomes two code points) `extra` holds the place of the added code point,
// so that marks found on the lower-cased text go back on the characters the
// user typed.
struct LoweredMarkText {
  std::u32string text;
  std::vector<size_t> extra;  // ascending
  size_t originalLength = 0;  // code points of the text as typed
};

LoweredMarkText LowerForMarking(std::string_view text) {
  constexpr std::string_view kDottedCapitalI = "\u0130";
  LoweredMarkText out;
  out.originalLength = unicode::CodePointCount(text);
  size_t added = 0;
  size_t counted = 0;  // bytes of the text whose code points are in `before`
  size_t before = 0;
  for (size_t at = text.find(kDottedCapitalI); at != std::string_view::npos;
       at = text.find(kDottedCapitalI, at + kDottedCapitalI.size())) {
    before += unicode::CodePointCount(text.substr(counted, at - counted));
    counted = at;
    // Its lower-case form's second code point follows the first.
    out.extra.push_back(before + added + 1);
    ++added;
  }
  if (text.find("\u03A3") != std::string_view::npos) {
    // A capital sigma lowers to the final or the other small sigma by the
    // letters around it: ICU decides on the whole text. Every other code
    // point lowers on its own, so the lengths stay those worked out above.
    std::optional<std::u32string> whole;
    {
      const std::string lowered = unicode::ToLower(text);
      whole = unicode::DecodeUtf8(lowered);
    }
    if (whole.has_value() && whole->size() == out.originalLength + added) {
      out.text = std::move(*whole);
      return out;
    }
  }
  out.text.reserve(out.originalLength + added);
  for (size_t pos = 0; pos < text.size();) {
    AppendLowerCodePoint(unicode::NextCodePoint(text, pos), out.text);
  }
  return out;
}

// Turns ranges of the lower-cased text into ranges of the original. A range
// that starts or ends inside the lower-case form of one character covers
// that character.
class PositionMap {
 public:
  explicit PositionMap(const LoweredMarkText& lowered) : lowered_(lowered) {}
  TextRange operator()(size_t start, size_t end) const {
    const size_t n = lowered_.text.size();
    TextRange range;
    range.start = start < n ? Source(start) : lowered_.originalLength;
    if (end >= n) {
      range.end = lowered_.originalLength;
    } else {
      range.end = Source(end);
      if (std::binary_search(lowered_.extra.begin(), lowered_.extra.end(), end)) ++range.end;
    }
    return range;
  }

 private:
  // The original code point that lowered code point `i` comes from.
  size_t Source(size_t i) const {
    const auto before = std::upper_bound(lowered_.extra.begin(), lowered_.extra.end(), i);
    return i - static_cast<size_t>(before - lowered_.extra.begin());
  }
  const LoweredMarkText& lowered_;
};

// Collects the marks of a pass into a LessonMarking.
class CollectingSink : public MarkingSink {
 public:
  explicit CollectingSink(LessonMarking& marking) : marking_(marking) {}
  void Untaught(TextRange range) override { marking_.untaught.push_back(range); }
  void Filter(TextRange range) override { marking_.filter.push_back(range); }
  void NewWord(TextRange range) override { marking_.newWord.push_back(range); }

 private:
  LessonMarking& marking_;
};

// The lower-cased form of each sight word of the lesson `number`
// (1-based, as the teaching order names sight-word lessons), bare of the
// hyphens that mark affixes; nothing for a number without a lesson.
template <typename Add>
void ForEachSightWord(const TeachingOrderFields& order, int64_t number, Add add) {
  if (number < 1 || static_cast<size_t>(number) > order.sightWords.size()) return;
  std::u32string lowered32;
  std::string lowered;
  for (const std::string& word : order.sightWords[static_cast<size_t>(number) - 1]) {
    std::string_view bare = word;
    if (bare.starts_with('-')) bare.remove_prefix(1);
    if (bare.ends_with('-')) bare.remove_suffix(1);
    if (bare.empty()) continue;
    LowerWord(Decode(bare), lowered32, lowered);
    add(std::string_view(lowered));
  }
}

// The stored text of lesson `i`, if any. (Stored texts are valid UTF-8: the
// editor, the project-file reader and the text loader make sure of it.)
const std::string* StoredText(const WordAnalysis& record, size_t i) {
  return record.lessonTexts.find(LessonKeyOf(record.teaching->teachingOrder[i]));
}

}  // namespace

struct LessonTextMarker::State {
  explicit State(const WordAnalysis& r)
      : record(r),
        order(*r.teaching),
        matcher(order.teachingOrder),
        breaks(r.wordBreakChars),
        usedBefore(r.wordBreakChars) {}

  // Gathers the sight words of the lessons up to `lesson` and, when `words`,
  // the words of the texts of the lessons before it.
  void AdvanceTo(size_t lesson, bool words) {
    for (; sightWordsThrough <= lesson; ++sightWordsThrough) {
      if (const int64_t* number = std::get_if<int64_t>(&order.teachingOrder[sightWordsThrough])) {
        ForEachSightWord(order, *number, [&](std::string_view word) { sightWords.Insert(word); });
      }
    }
    if (!words) return;
    for (; textsBefore < lesson; ++textsBefore) {
      if (const std::string* earlier = StoredText(record, textsBefore)) {
        usedBefore.AddText(*earlier);
      }
    }
  }

  // The marks of `kinds` of the lower-cased text with `lesson` selected, the
  // words of `earlier` standing for those of the earlier lessons' texts, and
  // its figures into `counter` when given.
  void Scan(size_t lesson, const LoweredMarkText& lowered, std::string_view filterText,
            unsigned kinds, const EarlierWords& earlier, MarkingSink& sink,
            LessonFigureCounter* counter) const;

  const WordAnalysis& record;
  const TeachingOrderFields& order;
  const GraphemeMatcher matcher;
  const BreakChars breaks;
  WordSet sightWords;
  EarlierWords usedBefore;
  size_t sightWordsThrough = 0;  // the sight words of lessons [0, this) are gathered
  size_t textsBefore = 0;        // the words of the texts of lessons [0, this) are gathered
};

void LessonTextMarker::State::Scan(size_t lesson, const LoweredMarkText& lowered,
                                   std::string_view filterText, unsigned kinds,
                                   const EarlierWords& earlier, MarkingSink& sink,
                                   LessonFigureCounter* counter) const {
  const std::u32string_view t = lowered.text;
  const size_t n = t.size();
  const PositionMap toOriginal(lowered);

  // Filter matches, left to right, not overlapping. The text is decomposed,
  // so the filter is too: a letter typed composed finds its decomposed form.
  if ((kinds & kFilterMarks) != 0) {
    const std::u32string filter =
        Decode(unicode::ToNFD(unicode::Strip(unicode::ToLower(filterText))));
    if (!filter.empty()) {
      for (size_t at = t.find(filter); at != std::u32string_view::npos;
           at = t.find(filter, at + filter.size())) {
        sink.Filter(toOriginal(at, at + filter.size()));
      }
    }
  }
  const bool markUntaught = (kinds & kUntaughtMarks) != 0;
  const bool markNewWords = (kinds & kNewWordMarks) != 0;
  // The figures need both, whatever is marked.
  const bool untaught = markUntaught || counter != nullptr;
  const bool newWords = markNewWords || counter != nullptr;
  if (!untaught && !newWords) return;

  // What the lesson practises: its grapheme, as the matches report it, or
  // its own sight words.
  const size_t lessonGrapheme = matcher.FirstLessonOf(lesson);
  WordSet ownSightWords;
  if (const int64_t* number = std::get_if<int64_t>(&order.teachingOrder[lesson]);
      number != nullptr && counter != nullptr) {
    ForEachSightWord(order, *number, [&](std::string_view word) { ownSightWords.Insert(word); });
  }

  // The section scan: runs of taught and untaught characters follow each
  // other without gaps from the start to the end.
  size_t p = 0;
  size_t runStart = 0;
  bool inUntaughtRun = false;
  auto closeRun = [&](size_t at, bool nowUntaught) {
    if (at > runStart) {
      if (inUntaughtRun && markUntaught) sink.Untaught(toOriginal(runStart, at));
      runStart = at;
    }
    inUntaughtRun = nowUntaught;
  };
  std::string scratch;
  while (p < n) {
    size_t chunkEnd = p;
    while (chunkEnd < n && !breaks.Contains(t[chunkEnd])) ++chunkEnd;
    size_t breakEnd = chunkEnd;
    while (breakEnd < n && breaks.Contains(t[breakEnd])) ++breakEnd;
    scratch.clear();
    for (size_t i = p; i < chunkEnd; ++i) unicode::AppendUtf8(t[i], scratch);
    const std::string_view chunk = scratch;
    const size_t chunkStart = p;

    const bool isNew = newWords && !chunk.empty() && !earlier.Contains(chunk);
    if (isNew && markNewWords) sink.NewWord(toOriginal(p, chunkEnd));
    if (!untaught) {
      p = breakEnd;
      continue;
    }
    if (!chunk.empty() && sightWords.Contains(chunk)) {
      // Taught whole; the break run after it starts the next (empty) chunk.
      if (counter != nullptr) {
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
      } else if (match.lesson <= lesson) {
        if (inUntaughtRun) closeRun(p, false);
        if (match.lesson == lessonGrapheme) ++lessonLetters;
        p += match.length;
      } else {
        if (!inUntaughtRun) closeRun(p, true);
        chunkUntaught = true;
        p += match.length;
      }
    }
    if (counter != nullptr) {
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
  if (counter != nullptr) counter->Finish();
}

LessonTextMarker::LessonTextMarker(const WordAnalysis& record)
    : state_(std::make_unique<State>(record)) {}

LessonTextMarker::~LessonTextMarker() = default;

LessonMarking::Kind LessonTextMarker::Mark(size_t lesson, std::string_view text,
                                           std::string_view filterText, unsigned kinds,
                                           MarkingSink& sink, LessonTextFigures* figures) {
  if (figures != nullptr) *figures = LessonTextFigures();
  if (NeedsRenormalisation(text)) return LessonMarking::Kind::kRenormalise;
  state_->AdvanceTo(lesson, (kinds & kNewWordMarks) != 0 || figures != nullptr);
  std::optional<LessonFigureCounter> counter;
  if (figures != nullptr) counter.emplace(state_->record, *figures);
  state_->Scan(lesson, LowerForMarking(text), filterText, kinds, state_->usedBefore, sink,
               counter ? &*counter : nullptr);
  return LessonMarking::Kind::kMarked;
}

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
  for (size_t i = 0; i < row && i < record.teaching->teachingOrder.size(); ++i) {
    if (const std::string* text = StoredText(record, i)) words.AddText(*text);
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
  if (!record.HasTeachingOrder() || !selectedRow.has_value() ||
      *selectedRow >= record.teaching->teachingOrder.size()) {
    marking.kind = LessonMarking::Kind::kAllUntaught;
    const size_t length = unicode::CodePointCount(text);
    if (length > 0) marking.untaught.push_back({0, length});
    return marking;
  }
  marking.kind = LessonMarking::Kind::kMarked;
  LessonTextMarker::State state(record);
  state.AdvanceTo(*selectedRow, /*words=*/earlier == nullptr);
  std::optional<LessonFigureCounter> counter;
  if (figures != nullptr) counter.emplace(record, *figures);
  CollectingSink sink(marking);
  state.Scan(*selectedRow, LowerForMarking(text), filterText, kAllMarks,
             earlier != nullptr ? *earlier : state.usedBefore, sink, counter ? &*counter : nullptr);
  marking.untaught = MaximalRanges(std::move(marking.untaught));
  return marking;
}

void WidenToWholeLetters(LessonMarking& marking, std::string_view text) {
  if (marking.kind != LessonMarking::Kind::kMarked) return;
  // Below U+0300 (lead bytes below 0xCC) no letter has parts.
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return static_cast<unsigned char>(c) >= 0xCC; })) {
    return;
  }
  // Byte offset of every code point, and of the end.
  std::vector<size_t> bytes;
  bytes.reserve(text.size() + 1);
  for (size_t at = 0; at < text.size(); unicode::NextCodePoint(text, at)) bytes.push_back(at);
  bytes.push_back(text.size());
  const auto codePoint = [&bytes](size_t byte) {
    return static_cast<size_t>(std::lower_bound(bytes.begin(), bytes.end(), byte) - bytes.begin());
  };
  unicode::WholeLetters letters(text);
  for (std::vector<TextRange>* ranges : {&marking.untaught, &marking.filter, &marking.newWord}) {
    bool widened = false;
    for (TextRange& range : *ranges) {
      if (range.end >= bytes.size() || range.start >= range.end) continue;
      const unicode::ByteRange wide = letters.Widen({bytes[range.start], bytes[range.end]});
      if (wide.start == bytes[range.start] && wide.end == bytes[range.end]) continue;
      range = {codePoint(wide.start), codePoint(wide.end)};
      widened = true;
    }
    if (widened) *ranges = MaximalRanges(std::move(*ranges));
  }
}

}  // namespace tavlen
