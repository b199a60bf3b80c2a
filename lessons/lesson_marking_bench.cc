// SPDX-License-Identifier: GPL-3.0-or-later
// One marking pass of the lesson-text editor at Bible size: the teaching order
// of the whole Bible of testdata/, a lesson text of 5,000 characters at lesson
// 30, and the 30 earlier lessons each with a text of 5,000 characters.
#include <benchmark/benchmark.h>

#include <iostream>

#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "bench/bible_fixture.h"
#include "lessons/lesson_marking.h"
#include "lessons/lesson_texts.h"

namespace tavlen {
namespace {

constexpr size_t kSelected = 30;
constexpr size_t kTextLength = 5000;

// Consecutive lines of the Bible joined by line feeds, cut to a length.
class BibleLines {
 public:
  explicit BibleLines(const WordAnalysis& bible) {
    for (const auto& lines : bible.fileLines) {
      for (const auto& line : lines) lines_.push_back(&line);
    }
  }
  std::string Next(size_t length) {
    std::string text;
    size_t count = 0;
    while (count < length) {
      const std::string& line = *lines_[next_++ % lines_.size()];
      text += line;
      text += '\n';
      count += unicode::CodePointCount(line) + 1;
    }
    return std::string(unicode::PrefixCodePoints(text, length));
  }

 private:
  std::vector<const std::string*> lines_;
  size_t next_ = 0;
};

struct Fixture {
  WordAnalysis record;
  std::string text;
};

const Fixture& Bible() {
  static const Fixture* fixture = [] {
    auto* f = new Fixture{bench::LoadBibleWithAffixes(), ""};
    WordAnalysis& a = f->record;
    a.digraphs = {"th", "sh", "ch", "ng", "ee", "oo"};
    a.CalculateTeachingOrder(true, true);
    // Sight-word lessons among the first, as a primer has them.
    const std::vector<std::vector<std::string>> sight = {
        {"the", "and", "of"}, {"lord", "god"}, {"unto", "shall"}, {"he", "she", "they"}};
    for (size_t i = 0; i < sight.size(); ++i) {
      a.InsertSightWordsInTeachingOrder(4 + 7 * i, sight[i]);
    }
    BibleLines lines(a);
    for (size_t i = 0; i < kSelected; ++i) {
      a.lessonTexts.set(LessonKeyOf(a.teaching->teachingOrder[i]), lines.Next(kTextLength));
    }
    f->text = lines.Next(kTextLength);
    std::cerr << "Bible: " << a.teaching->teachingOrder.size() << " lessons, "
              << a.lessonTexts.size() << " lesson texts, lesson text of "
              << unicode::CodePointCount(f->text) << " characters\n";
    return f;
  }();
  return *fixture;
}

void BM_MarkLessonText(benchmark::State& state) {
  const Fixture& f = Bible();
  size_t untaught = 0;
  for (auto _ : state) {
    LessonMarking marking = MarkLessonText(f.record, kSelected, f.text, "th");
    untaught = marking.untaught.size();
    benchmark::DoNotOptimize(marking.newWord.data());
  }
  state.counters["untaught_runs"] = static_cast<double>(untaught);
}
BENCHMARK(BM_MarkLessonText)->Unit(benchmark::kMillisecond);

// The part that a typed key always pays: the normalisation check.
void BM_NormalisationCheck(benchmark::State& state) {
  const Fixture& f = Bible();
  for (auto _ : state) benchmark::DoNotOptimize(NeedsRenormalisation(f.text));
}
BENCHMARK(BM_NormalisationCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlen
