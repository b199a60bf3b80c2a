// SPDX-License-Identifier: GPL-3.0-or-later
// The marking pass with the figures of a lesson text, as the editor runs it on
// every keystroke, on a text of 10,000 words at Bible size: the teaching
// order of the whole Bible of testdata/, the text at lesson 30, and the 30
// earlier lessons each with a text of 5,000 characters. The window's budget
// for a key is 30 ms in all, drawing included. Also the all-lessons check.
#include <benchmark/benchmark.h>

#include <iostream>

#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "bench/bible_fixture.h"
#include "lessons/lesson_figures.h"
#include "lessons/lesson_marking.h"
#include "lessons/lesson_texts.h"

namespace tavlen {
namespace {

constexpr size_t kSelected = 30;
constexpr size_t kEarlierTextLength = 5000;
constexpr size_t kTextWords = 10000;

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
    const std::vector<std::vector<std::string>> sight = {
        {"the", "and", "of"}, {"lord", "god"}, {"unto", "shall"}, {"he", "she", "they"}};
    for (size_t i = 0; i < sight.size(); ++i) {
      a.InsertSightWordsInTeachingOrder(4 + 7 * i, sight[i]);
    }
    // Consecutive lines of the Bible.
    std::vector<const std::string*> lines;
    for (const auto& text : a.fileLines) {
      for (const auto& line : text) lines.push_back(&line);
    }
    size_t next = 0;
    for (size_t i = 0; i < kSelected; ++i) {
      std::string text;
      while (unicode::CodePointCount(text) < kEarlierTextLength) text += *lines[next++] + "\n";
      a.lessonTexts.set(LessonKeyOf(a.teaching->teachingOrder[i]), text);
    }
    while (LessonTextFiguresAt(a, kSelected, f->text)->runningWords < kTextWords) {
      for (int i = 0; i < 20; ++i) f->text += *lines[next++] + "\n";
    }
    std::cerr << "Bible: " << a.teaching->teachingOrder.size() << " lessons, lesson text of "
              << LessonTextFiguresAt(a, kSelected, f->text)->runningWords << " words, "
              << unicode::CodePointCount(f->text) << " characters\n";
    return f;
  }();
  return *fixture;
}

// The marking alone, as before the figures.
void BM_MarkTenThousandWords(benchmark::State& state) {
  const Fixture& f = Bible();
  for (auto _ : state) {
    LessonMarking marking = MarkLessonText(f.record, kSelected, f.text, "th");
    benchmark::DoNotOptimize(marking.untaught.data());
  }
}
BENCHMARK(BM_MarkTenThousandWords)->Unit(benchmark::kMillisecond);

// The marking and the figures in one pass.
void BM_MarkAndCountTenThousandWords(benchmark::State& state) {
  const Fixture& f = Bible();
  LessonTextFigures figures;
  for (auto _ : state) {
    LessonMarking marking = MarkLessonText(f.record, kSelected, f.text, "th", nullptr, &figures);
    benchmark::DoNotOptimize(marking.untaught.data());
  }
  state.counters["untaught_words"] = static_cast<double>(figures.untaughtWords.size());
}
BENCHMARK(BM_MarkAndCountTenThousandWords)->Unit(benchmark::kMillisecond);

// The same with the earlier lessons' words kept from the lesson's selection.
void BM_MarkAndCountWithKeptEarlierWords(benchmark::State& state) {
  const Fixture& f = Bible();
  const EarlierWords earlier = EarlierWords::Before(f.record, kSelected);
  LessonTextFigures figures;
  for (auto _ : state) {
    LessonMarking marking = MarkLessonText(f.record, kSelected, f.text, "th", &earlier, &figures);
    benchmark::DoNotOptimize(marking.untaught.data());
  }
}
BENCHMARK(BM_MarkAndCountWithKeptEarlierWords)->Unit(benchmark::kMillisecond);

// Every lesson's stored text, the 10,000 words at lesson 30 among them.
void BM_CheckAllLessons(benchmark::State& state) {
  WordAnalysis a = Bible().record;
  a.lessonTexts.set(LessonKeyOf(a.teaching->teachingOrder[kSelected]), Bible().text);
  for (auto _ : state) benchmark::DoNotOptimize(CheckAllLessons(a));
  state.counters["lessons"] = static_cast<double>(a.teaching->teachingOrder.size());
}
BENCHMARK(BM_CheckAllLessons)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
