// SPDX-License-Identifier: GPL-3.0-or-later
// What the word-edit dialog needs before it shows, for the most frequent word
// of the whole Bible of testdata/: the concordance as lines (tens of thousands
// of them) and the headings. The dialog port here cancels at once, so the loop
// of EditWord runs exactly up to the dialog.
#include <benchmark/benchmark.h>

#include <iostream>

#include "analysis/word_analysis.h"
#include "analysis/word_edit.h"
#include "bench/bible_fixture.h"

namespace tavlen {
namespace {

class CancellingDialog : public WordEditDialogPort {
 public:
  WordEditAnswer Run(const std::string& word, const std::string&, bool,
                     const std::vector<ConcordanceLine>& concordance) override {
    lines = concordance.size();
    heading = WordConcordanceHeading(word, lines, false, ui);
    return WordEditAnswer{};
  }
  void Hide() override {}
  bench::QuietUi ui;
  size_t lines = 0;
  std::string heading;
};

struct Fixture {
  WordAnalysis record;
  std::string word;
};

const Fixture& Bible() {
  static const Fixture* fixture = [] {
    auto* f = new Fixture{bench::LoadBibleWithAffixes(), ""};
    int64_t most = 0;
    for (const auto& [word, entry] : f->record.words) {
      if (entry.count > most) {
        most = entry.count;
        f->word = word;
      }
    }
    std::cerr << "Most frequent word: " << f->word << " (" << most << " occurrences)\n";
    return f;
  }();
  return *fixture;
}

void BM_WordEditDialogData(benchmark::State& state) {
  Fixture f = Bible();
  CancellingDialog dialog;
  for (auto _ : state) {
    EditWord(f.record, f.word, dialog, dialog.ui);
    benchmark::DoNotOptimize(dialog.heading.data());
  }
  state.counters["concordance_lines"] = static_cast<double>(dialog.lines);
}
BENCHMARK(BM_WordEditDialogData)->Unit(benchmark::kMillisecond);

// Most of it: the concordance lines of the word.
void BM_ConcordanceLines(benchmark::State& state) {
  const Fixture& f = Bible();
  for (auto _ : state) benchmark::DoNotOptimize(f.record.GetConcordance(f.word));
}
BENCHMARK(BM_ConcordanceLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
