// SPDX-License-Identifier: GPL-3.0-or-later
// Throughput of the Unicode primitives on a real text: the Genesis book of the
// testdata/ Bible, in its composed form and decomposed.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/unicode.h"

namespace {

const std::string& Text() {
  static const std::string text = [] {
    std::ifstream in(std::string(TAVLEN_CORPUS_DIR) + "/bible-usfm/02-GENeng-web.usfm",
                     std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Add some non-ASCII lines so the slow paths are measured as well.
    std::string s = ss.str();
    for (int i = 0; i < 200; ++i) s += "Ça été l'œuvre déjà connue — ΣΟΦΙΑ İstanbul\n";
    return s;
  }();
  return text;
}

void BM_ValidateUtf8(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tavlen::unicode::IsValidUtf8(Text()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_ValidateUtf8);

void BM_SplitLines(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tavlen::unicode::SplitLineViews(Text()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_SplitLines);

void BM_StripAndNfdPerLine(benchmark::State& state) {
  auto lines = tavlen::unicode::SplitLineViews(Text());
  for (auto _ : state) {
    for (auto line : lines)
      benchmark::DoNotOptimize(tavlen::unicode::ToNFD(tavlen::unicode::Strip(line)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_StripAndNfdPerLine);

void BM_LowerPerWord(benchmark::State& state) {
  auto words = tavlen::unicode::SplitWhiteSpace(Text());
  for (auto _ : state) {
    for (const auto& w : words) benchmark::DoNotOptimize(tavlen::unicode::ToLower(w));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Text().size()));
}
BENCHMARK(BM_LowerPerWord);

}  // namespace
