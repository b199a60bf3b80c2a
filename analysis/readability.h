// SPDX-License-Identifier: GPL-3.0-or-later
// How much of the loaded texts a learner can read after each lesson of the
// teaching order. Computed from the record alone (teachingOrder,
// graphemeExampleWords, sightWords, words), cheaply enough to run again after
// every drag and drop.
//
// The words readable after lesson i are the example words of the letter
// lessons 0..i and the sight words of the sight-word lessons among them: the
// same "possible words" as the phrases of lesson i. A word is readable from
// the lesson whose example it is, which is the latest lesson of its letters;
// the table follows the example words exactly, as the Teaching Order page
// shows them, and never re-derives readability from the letters.
#ifndef TAVLEN_ANALYSIS_READABILITY_H_
#define TAVLEN_ANALYSIS_READABILITY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlen {

class WordAnalysis;

// One lesson's line of the table. Words are the distinct words of `words`
// (the loaded texts); excluded words are never readable, and sight words
// that do not occur in the texts add nothing.
struct LessonReadability {
  enum class Kind { kLetter, kSightWords };

  size_t index = 0;  // position in teachingOrder, 0 for the first lesson
  Kind kind = Kind::kLetter;
  std::string letter;                // a letter lesson's display letter ("◌" before a mark)
  int64_t sightWordNumber = 0;       // a sight-word lesson's number n >= 1; 0 for a letter
  int64_t newWords = 0;              // distinct words first readable at this lesson
  int64_t readableWords = 0;         // distinct words readable after this lesson
  int64_t readableRunningWords = 0;  // occurrences in the texts of those words
  // readableWords over ReadabilityTable::distinctWords, from 0 to 1.
  double readableWordShare = 0;
  // readableRunningWords over ReadabilityTable::runningWords, from 0 to 1.
  double runningWordShare = 0;

  bool operator==(const LessonReadability&) const = default;
};

struct ReadabilityTable {
  std::vector<LessonReadability> lessons;  // one per lesson, in teaching order

  // The denominators: distinct words without the excluded ones, and every
  // running word of the texts, excluded words included, so that the last
  // lesson's running share falls short of 100 % exactly by the two kinds of
  // word below.
  int64_t distinctWords = 0;
  int64_t runningWords = 0;

  // Words left out of the analysis by the user.
  int64_t excludedWords = 0;
  int64_t excludedRunningWords = 0;
  // Words not excluded that are the example of no lesson and no sight word:
  // words met after the teaching order was calculated, and words taken out
  // with a letter that has no lesson (a letter met only in excluded words).
  // In the order of `words`.
  std::vector<std::string> unreachedWords;
  int64_t unreachedRunningWords = 0;

  bool operator==(const ReadabilityTable&) const = default;
};

// For each word of `words`, by its position there, the index of the first
// lesson that makes it readable (the first lesson, in teaching order, whose
// example words or sight words name it), or kNeverReadable. Excluded words
// get theirs too: the caller leaves them out. Empty without a teaching order;
// a sight-word number outside sightWords (a damaged record) names no words.
inline constexpr uint32_t kNeverReadable = 0xFFFFFFFFu;
std::vector<uint32_t> FirstReadableLessons(const WordAnalysis& record);

// The table of `record`, or std::nullopt when it has no teaching order. A
// sight-word number outside sightWords (a damaged record) is a lesson without
// words. Linear in the number of words and example words.
std::optional<ReadabilityTable> ComputeReadability(const WordAnalysis& record);

// `part` of `whole` as a percentage with one decimal, rounded half up and
// written with a dot whatever the locale ("33.3", "100.0"); "0.0" when
// `whole` is not positive. The stable form that scripts parse.
std::string FormatPercent(int64_t part, int64_t whole);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_READABILITY_H_
