// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of the analysis record per word: one million random distinct words
// (the worst case for the per-word structures), and the Bible of testdata/
// (a real text: memory per running word). Each is loaded through the
// program's own loading code and given a teaching order, as `tavlen-cli
// analyse` does by default.
//
// Every C++ allocation of this program passes through the counting operator
// new below, which adds the allocator's real block size (usable size plus its
// header). The counters:
//   kept_per_word   bytes the finished record holds, per distinct word
//                   (random words) or per running word (Bible)
//   peak_per_word   the most that was live at any moment while loading and
//                   calculating, over the same divisor
// Time is reported too but is not the point here.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <unordered_set>

#include "analysis/sfm.h"
#include "analysis/text_loading.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"

namespace {

std::atomic<int64_t> live_bytes{0};
std::atomic<int64_t> peak_bytes{0};

// The allocator's block for `p`: what the program may use plus the block
// header glibc keeps in front of it.
int64_t BlockSize(void* p) { return static_cast<int64_t>(malloc_usable_size(p) + sizeof(size_t)); }

void* Allocate(size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  int64_t now = live_bytes.fetch_add(BlockSize(p)) + BlockSize(p);
  int64_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  live_bytes.fetch_sub(BlockSize(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace tavlen {
namespace {

namespace fs = std::filesystem;

// A text of `count` distinct random words of 4 to 10 letters a-z, ten to a
// line, written once into a temporary file.
const std::string& RandomWordsFile(size_t count) {
  static const std::string path = [count] {
    fs::path file =
        fs::temp_directory_path() / ("tavlen-memory-bench-" + std::to_string(::getpid()) + ".txt");
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<int> length(4, 10), letter('a', 'z');
    std::unordered_set<std::string> seen;
    std::ofstream out(file, std::ios::binary);
    std::string word;
    size_t written = 0;
    while (written < count) {
      word.clear();
      for (int n = length(rng); n > 0; --n) word += static_cast<char>(letter(rng));
      if (!seen.insert(word).second) continue;
      out << word << (++written % 10 == 0 ? '\n' : ' ');
    }
    return file.string();
  }();
  return path;
}

struct Measured {
  int64_t kept = 0;
  int64_t peak = 0;
};

template <class Build>
Measured Measure(Build build) {
  const int64_t before = live_bytes.load();
  peak_bytes.store(before);
  auto* record = new WordAnalysis(build());
  Measured m{live_bytes.load() - before, peak_bytes.load() - before};
  delete record;
  return m;
}

void Report(benchmark::State& state, const Measured& m, double divisor) {
  state.counters["kept_per_word"] = static_cast<double>(m.kept) / divisor;
  state.counters["peak_per_word"] = static_cast<double>(m.peak) / divisor;
  state.counters["kept_MB"] = static_cast<double>(m.kept) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(m.peak) / 1e6;
}

void BM_MemoryPerDistinctWord(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string& path = RandomWordsFile(count);
  Measured m;
  size_t words = 0;
  for (auto _ : state) {
    m = Measure([&] {
      WordAnalysis a;
      bench::QuietUi ui;
      bench::AcceptingSfmDialog sfm;
      AddText(a, path, sfm, ui);
      a.CalculateTeachingOrder(true, true);
      words = a.words.size();
      return a;
    });
  }
  if (words != count) state.SkipWithError("the random words did not all load");
  Report(state, m, static_cast<double>(count));
  std::error_code ec;
  fs::remove(path, ec);
}
BENCHMARK(BM_MemoryPerDistinctWord)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryPerRunningWordBible(benchmark::State& state) {
  Measured m;
  int64_t running = 0;
  size_t distinct = 0;
  for (auto _ : state) {
    m = Measure([&] {
      WordAnalysis a = bench::LoadBibleWithAffixes();
      a.CalculateTeachingOrder(true, true);
      running = 0;
      for (const auto& item : a.words) running += item.second.count;
      distinct = a.words.size();
      return a;
    });
  }
  Report(state, m, static_cast<double>(running));
  state.counters["running_words"] = static_cast<double>(running);
  state.counters["distinct_words"] = static_cast<double>(distinct);
}
BENCHMARK(BM_MemoryPerRunningWordBible)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tavlen
