// SPDX-License-Identifier: GPL-3.0-or-later
// The words a learner can read at a lesson, as the writer of its text wants
// them at hand: the readable words of the readability table (the example words
// of the letter lessons up to it and the sight words of the sight-word lessons
// among them, excluded words never), each once, the words this lesson makes
// readable first.
#ifndef TAVLEN_LESSONS_READABLE_WORDS_H_
#define TAVLEN_LESSONS_READABLE_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/word_analysis.h"

namespace tavlen {

// Where a readable word stands in the list of a lesson.
enum class ReadableGroup {
  kNew,      // first readable at this letter lesson: it holds the lesson's letter
  kSight,    // first readable at this sight-word lesson: one of its sight words
  kEarlier,  // readable before this lesson
};

// "new", "sight" or "earlier": the group's name in tavlen-cli's output.
std::string_view ReadableGroupName(ReadableGroup group);

struct ReadableWord {
  std::string word;   // as in `words`: lower-cased, NFD
  int64_t count = 0;  // occurrences in the loaded texts
  ReadableGroup group = ReadableGroup::kEarlier;
  bool operator==(const ReadableWord&) const = default;
};

// The readable words of every lesson of one teaching order, prepared once so
// that the list of any lesson is one pass without sorting (the Lesson Texts
// page asks again at every selected lesson). The index holds copies of what
// it needs: it never reads the record again, so it may be used on any thread
// and describes the record as it was when built (build it anew after the
// teaching order, its sight words or the words change).
class ReadableWordIndex {
 public:
  // std::nullopt when `record` has no teaching order.
  static std::optional<ReadableWordIndex> Build(const WordAnalysis& record);

  size_t lessonCount() const { return lessonIsSightWords_.size(); }

  // The words readable at lesson `lesson` (lessons 0..lesson), each once, in
  // its first group: kNew or kSight (whichever the lesson is) before
  // kEarlier; within a group by count, most frequent first, equal counts in
  // the order of `words` (the order in which the words were first met).
  // REQUIRES: lesson < lessonCount().
  std::vector<ReadableWord> At(size_t lesson) const;

 private:
  struct Entry {
    std::string word;
    int64_t count = 0;
    uint32_t firstLesson = 0;
  };
  // Every word readable at some lesson, in the order of every list: count
  // descending, then the order of `words`.
  std::vector<Entry> words_;
  std::vector<bool> lessonIsSightWords_;
};

// ReadableWordIndex::Build(record)->At(lesson) for one lesson; std::nullopt
// without a teaching order or when there is no lesson `lesson`.
std::optional<std::vector<ReadableWord>> ReadableWordsAt(const WordAnalysis& record, size_t lesson);

// The search entry above the list: a word passes when the typed text, lower-
// cased and decomposed (NFD, as the words are kept, so that a typed composed
// letter finds its decomposed form), stands in it; every word passes an empty
// or all-white-space text.
class ReadableWordFilter {
 public:
  explicit ReadableWordFilter(std::string_view typed);
  bool Matches(std::string_view word) const;

 private:
  std::string needle_;
};

// Pango markup of a readable word for the list of the lesson whose grapheme
// is `grapheme` (empty for a sight-word lesson): the word cut into graphemes
// as the teaching order cut it (wordsAsGraphemes), every grapheme equal to
// `grapheme` in bold, so that a letter is never parted from its marks; "&",
// "<" and ">" escaped. A word the teaching order did not cut, or one holding
// characters that belong to no grapheme (U+200B, U+2060), is plain.
std::string ReadableWordMarkup(const WordAnalysis& record, const std::string& word,
                               const std::string& grapheme);

}  // namespace tavlen

#endif  // TAVLEN_LESSONS_READABLE_WORDS_H_
