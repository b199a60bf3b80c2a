// SPDX-License-Identifier: GPL-3.0-or-later
// The words readable at a lesson and the phrases of a lesson at Bible size:
// the whole Bible of testdata/ with a few English affixes and digraphs, its
// teaching order calculated and four sight-word lessons among the first. The
// list beside the lesson-text editor must be filled within 0.1 s of selecting
// a lesson, the index it comes from being built once per teaching order; the
// phrases are found off the main thread, which pays only for the snapshot.
#include <benchmark/benchmark.h>

#include <atomic>
#include <iostream>

#include "analysis/phrase_search.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"
#include "lessons/readable_words.h"

namespace tavlen {
namespace {

const WordAnalysis& Bible() {
  static const WordAnalysis* bible = [] {
    auto* a = new WordAnalysis(bench::LoadBibleWithAffixes());
    a->digraphs = {"th", "sh", "ch", "ng", "ee", "oo"};
    a->CalculateTeachingOrder(true, true);
    const std::vector<std::vector<std::string>> sight = {
        {"the", "and", "of"}, {"lord", "god"}, {"unto", "shall"}, {"he", "she", "they"}};
    for (size_t i = 0; i < sight.size(); ++i) {
      a->InsertSightWordsInTeachingOrder(4 + 7 * i, sight[i]);
    }
    std::cerr << "Bible: " << a->words.size() << " distinct words, "
              << a->teaching->teachingOrder.size() << " lessons\n";
    return a;
  }();
  return *bible;
}

size_t LastLesson() { return Bible().teaching->teachingOrder.size() - 1; }

// Once per teaching order (and after every change of it).
void BM_BuildReadableWordIndex(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  for (auto _ : state) benchmark::DoNotOptimize(ReadableWordIndex::Build(a));
}
BENCHMARK(BM_BuildReadableWordIndex)->Unit(benchmark::kMillisecond);

// Selecting a lesson: its list from the index. Arguments: the lesson (the
// last one lists every readable word).
void BM_ReadableWordsFromIndex(benchmark::State& state) {
  const std::optional<ReadableWordIndex> index = ReadableWordIndex::Build(Bible());
  const size_t lesson = state.range(0) < 0 ? LastLesson() : static_cast<size_t>(state.range(0));
  size_t words = 0;
  for (auto _ : state) {
    std::vector<ReadableWord> list = index->At(lesson);
    words = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_ReadableWordsFromIndex)->Arg(10)->Arg(30)->Arg(-1)->Unit(benchmark::kMillisecond);

// The same without an index kept: built for the one lesson.
void BM_ReadableWordsAtLastLesson(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  for (auto _ : state) benchmark::DoNotOptimize(ReadableWordsAt(a, LastLesson()));
}
BENCHMARK(BM_ReadableWordsAtLastLesson)->Unit(benchmark::kMillisecond);

// The markup of every word of the last lesson's list.
void BM_ReadableWordMarkup(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  const std::vector<ReadableWord> list = *ReadableWordsAt(a, LastLesson());
  const std::string& letter = std::get<std::string>(a.teaching->teachingOrder[LastLesson()]);
  for (auto _ : state) {
    for (const ReadableWord& word : list) {
      benchmark::DoNotOptimize(ReadableWordMarkup(a, word.word, letter));
    }
  }
  state.counters["words"] = static_cast<double>(list.size());
}
BENCHMARK(BM_ReadableWordMarkup)->Unit(benchmark::kMillisecond);

// What the main thread pays to start the phrases of the last lesson: the
// snapshot of the readable words and of every line.
void BM_PhraseSearchSnapshot(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  for (auto _ : state) {
    PhraseSearch search(a, LastLesson());
    benchmark::DoNotOptimize(search.lineCount());
  }
}
BENCHMARK(BM_PhraseSearchSnapshot)->Unit(benchmark::kMillisecond);

// One step of 256 lines (a search advanced from the main loop between frames,
// or the stretch between two looks at the flag that stops Run).
void BM_PhraseSearchStep(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  std::optional<PhraseSearch> search;
  for (auto _ : state) {
    if (!search || search->done()) {
      state.PauseTiming();
      search.emplace(a, LastLesson());
      state.ResumeTiming();
    }
    search->Advance(256);
  }
}
BENCHMARK(BM_PhraseSearchStep)->Unit(benchmark::kMicrosecond);

// The whole search of the last lesson's phrases, as a worker thread runs it.
void BM_PhraseSearchRun(benchmark::State& state) {
  const WordAnalysis& a = Bible();
  const std::atomic<bool> cancel = false;
  size_t phrases = 0;
  for (auto _ : state) {
    PhraseSearch search(a, LastLesson());
    phrases = search.Run(cancel)->size();
  }
  state.counters["phrases"] = static_cast<double>(phrases);
}
BENCHMARK(BM_PhraseSearchRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
