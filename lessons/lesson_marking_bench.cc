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

struct Fixture {
  WordAnalysis record;
  std::string text;
};

const Fixture& Bible() {
  static const Fixture* fixture = [] {
    auto* f = new Fixture{bench::LoadBibleWithTeachingOrder(/*sightWordLesson=*/false), ""};
    WordAnalysis& a = f->record;
    bench::AddPrimerSightWordLessons(a);
    bench::BibleLines lines(a);
    bench::WriteLessonTexts(a, kSelected, kTextLength, lines);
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
