// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/readable_words.h"

#include <algorithm>
#include <variant>

#include "analysis/readability.h"
#include "base/message_text.h"
#include "base/unicode.h"

namespace tavlen {
// kEarlier leaves the switch, so the return below it gives "earlier" for that group and for any
// value outside the three named ones.
std::string_view ReadableGroupName(ReadableGroup group) {
  switch (group) {
    case ReadableGroup::kNew:
      return "new";
    case ReadableGroup::kSight:
      return "sight";
    case ReadableGroup::kEarlier:
      break;
  }
  return "earlier";
}

// Records for each lesson whether it holds an int64_t (a sight-word lesson) rather than a grapheme
// string, so At never has to read the record again.
std::optional<ReadableWordIndex> ReadableWordIndex::Build(const WordAnalysis& record) {
  if (!record.HasTeachingOrder()) return std::nullopt;
  ReadableWordIndex index;
  const std::vector<Lesson>& order = record.teaching->teachingOrder;
  index.lessonIsSightWords_.reserve(order.size());
  for (const Lesson& lesson : order) {
    index.lessonIsSightWords_.push_back(std::holds_alternative<int64_t>(lesson));
  }
  // firstLesson is read in step with the iteration over record.words through `position`, pairing
  // each word with the first lesson at which it is readable.
  const std::vector<uint32_t> firstLesson = FirstReadableLessons(record);
  size_t position = 0;
  for (const auto& [word, entry] : record.words) {
    const uint32_t lesson = firstLesson[position++];
    // Excluded words and words readable at no lesson never enter the index.
    if (entry.exclude || lesson == kNeverReadable) continue;
    index.words_.push_back({word, entry.count, lesson});
  }
  // Stable: equal counts keep the order of `words`.
  std::stable_sort(index.words_.begin(), index.words_.end(),
                   [](const Entry& a, const Entry& b) { return a.count > b.count; });
  return index;
}

// words_ is already sorted by count, so one pass keeps both groups in order. Words first readable
// at later lessons are skipped. In the test's lesson 1 this gives "an:5 na:2" as new, then "a:5"
// as earlier.
std::vector<ReadableWord> ReadableWordIndex::At(size_t lesson) const {
  const ReadableGroup first =
      lessonIsSightWords_[lesson] ? ReadableGroup::kSight : ReadableGroup::kNew;
  std::vector<ReadableWord> firstGroup;
  std::vector<ReadableWord> earlier;
  for (const Entry& entry : words_) {
    if (entry.firstLesson == lesson) {
      firstGroup.push_back({entry.word, entry.count, first});
    } else if (entry.firstLesson < lesson) {
      earlier.push_back({entry.word, entry.count, ReadableGroup::kEarlier});
    }
  }
  firstGroup.reserve(firstGroup.size() + earlier.size());
  std::move(earlier.begin(), earlier.end(), std::back_inserter(firstGroup));
  return firstGroup;
}

std::optional<std::vector<ReadableWord>> ReadableWordsAt(const WordAnalysis& record,
                                                         size_t lesson) {
  if (!record.HasTeachingOrder() || lesson >= record.teaching->teachingOrder.size()) {
    return std::nullopt;
  }
  // Build cannot return std::nullopt here because the teaching order was checked above. A whole
  // index is built for this one lesson.
  return ReadableWordIndex::Build(record)->At(lesson);
}

ReadableWordFilter::ReadableWordFilter(std::string_view typed)
    : needle_(unicode::ToNFD(unicode::ToLower(unicode::Strip(typed)))) {}

// A plain substring search: "." and similar characters match only themselves.
bool ReadableWordFilter::Matches(std::string_view word) const {
  return needle_.empty() || word.find(needle_) != std::string_view::npos;
}

std::string ReadableWordMarkup(const WordAnalysis& record, const std::string& word,
                               const std::string& grapheme) {
  std::string markup;
  const GraphemeList* graphemes =
      record.HasTeachingOrder() ? record.teaching->wordsAsGraphemes.find(word) : nullptr;
  // The cut leaves out the characters that belong to no grapheme (U+200B,
  // U+2060); a word holding them is shown whole instead.
  size_t cutLength = 0;
  if (graphemes != nullptr) {
    for (std::string_view piece : *graphemes) cutLength += piece.size();
  }
  if (graphemes == nullptr || grapheme.empty() || cutLength != word.size()) {
    for (char c : word) AppendEscapedMarkup(c, markup);
    return markup;
  }
  for (std::string_view piece : *graphemes) {
    // Whole pieces are compared, so the grapheme "c" never bolds part of the piece "ch".
    const bool bold = piece == grapheme;
    if (bold) markup += "<b>";
    for (char c : piece) AppendEscapedMarkup(c, markup);
    if (bold) markup += "</b>";
  }
  return markup;
}

}  // namespace tavlen
