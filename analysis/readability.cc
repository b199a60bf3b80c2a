// SPDX-License-Identifier: GPL-3.0-or-later
// The readability table: each word is given the first lesson that makes it
// readable, then the lessons are summed up in order.
#include "analysis/readability.h"

#include <variant>

#include "analysis/teaching_order.h"
#include "analysis/word_analysis.h"

namespace tavlen {
namespace {

double Share(int64_t part, int64_t whole) {
  return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

}  // namespace

std::vector<uint32_t> FirstReadableLessons(const WordAnalysis& record) {
  if (!record.HasTeachingOrder()) return {};
  const TeachingOrderFields& t = *record.teaching;
  const size_t numWords = record.words.size();
  // Lessons are visited in order, so the first one to name a word keeps it: a
  // sight word that is also the example of a later lesson is new at the
  // sight-word lesson, not again at the letter.
  std::vector<uint32_t> firstLesson(numWords, kNeverReadable);
  auto reach = [&](const std::vector<std::string>& lessonWords, uint32_t lesson) {
    for (const std::string& word : lessonWords) {
      const size_t position = record.words.position(word);
      if (position < numWords && firstLesson[position] == kNeverReadable) {
        firstLesson[position] = lesson;
      }
    }
  };
  for (size_t i = 0; i < t.teachingOrder.size(); ++i) {
    const auto lesson = static_cast<uint32_t>(i);
    if (const int64_t* number = std::get_if<int64_t>(&t.teachingOrder[i])) {
      if (*number >= 1 && static_cast<size_t>(*number) <= t.sightWords.size()) {
        reach(t.sightWords[*number - 1], lesson);
      }
    } else if (const auto* examples =
                   t.graphemeExampleWords.find(std::get<std::string>(t.teachingOrder[i]))) {
      reach(*examples, lesson);
    }
  }
  return firstLesson;
}

std::optional<ReadabilityTable> ComputeReadability(const WordAnalysis& record) {
  if (!record.HasTeachingOrder()) return std::nullopt;
  const TeachingOrderFields& t = *record.teaching;
  const size_t numLessons = t.teachingOrder.size();

  ReadabilityTable table;
  table.lessons.resize(numLessons);
  for (size_t i = 0; i < numLessons; ++i) {
    LessonReadability& row = table.lessons[i];
    row.index = i;
    if (const int64_t* number = std::get_if<int64_t>(&t.teachingOrder[i])) {
      row.kind = LessonReadability::Kind::kSightWords;
      row.sightWordNumber = *number;
    } else {
      row.letter = DisplayLetter(std::get<std::string>(t.teachingOrder[i]));
    }
  }

  // The first lesson at which each word (by its place in `words`) can be read.
  const std::vector<uint32_t> firstLesson = FirstReadableLessons(record);
  size_t position = 0;
  for (const auto& [word, entry] : record.words) {
    const uint32_t lesson = firstLesson[position++];
    table.runningWords += entry.count;
    if (entry.exclude) {
      ++table.excludedWords;
      table.excludedRunningWords += entry.count;
      continue;
    }
    ++table.distinctWords;
    if (lesson == kNeverReadable) {
      table.unreachedWords.push_back(word);
      table.unreachedRunningWords += entry.count;
      continue;
    }
    ++table.lessons[lesson].newWords;
    table.lessons[lesson].readableRunningWords += entry.count;
  }

  // So far each lesson holds only its new running words; make both sums cumulative.
  int64_t readable = 0;
  int64_t running = 0;
  for (LessonReadability& row : table.lessons) {
    readable += row.newWords;
    running += row.readableRunningWords;
    row.readableWords = readable;
    row.readableRunningWords = running;
    row.readableWordShare = Share(readable, table.distinctWords);
    row.runningWordShare = Share(running, table.runningWords);
  }
  return table;
}

std::string FormatPercent(int64_t part, int64_t whole) {
  if (whole <= 0 || part <= 0) return "0.0";
  // Tenths of a percent, rounded half up, in integers so that the text never
  // depends on floating-point rounding or on the locale's decimal mark.
  const int64_t tenths = (part * 1000 + whole / 2) / whole;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace tavlen
