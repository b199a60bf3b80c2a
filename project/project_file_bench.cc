// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading a project that holds the whole Bible of testdata/ (marker
// format, markers removed as proposed, about a million running words, with a
// teaching order), side by side with CPython's C-accelerated pickle module
// dumping and loading the same record in the same run.
//
// The CPython figures are measured by one python3 process (best of several
// rounds each) and reported as manual times, so that the table shows both
// sides together; the "ratio_to_cpython" counter of our benchmarks divides our
// time by CPython's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis/sfm.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"
#include "project/project_file.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using bench::QuietUi;

const DisplayOptions kOptions{"Sans 12", true, true};

struct Fixture {
  WordAnalysis record;
  std::string bytes;
  fs::path folder;
  double cpythonDump = 0, cpythonLoad = 0;  // seconds
};

const Fixture& Bible() {
  static const Fixture* fixture = [] {
    auto* f = new Fixture;
    f->record = bench::LoadBibleWithAffixes();
    WordAnalysis& a = f->record;
    a.CalculateTeachingOrder(true, true);
    std::string error;
    if (!EncodeProjectFile(a, kOptions, &f->bytes, &error)) {
      std::cerr << "cannot encode: " << error << "\n";
      std::exit(1);
    }
    int64_t running = 0;
    for (const auto& [word, entry] : a.words) running += entry.count;
    std::cerr << "Bible project: " << a.fileNames.size() << " texts, " << running
              << " running words, " << a.words.size() << " distinct, "
              << a.teaching->teachingOrder.size() << " lessons, file of " << f->bytes.size()
              << " bytes\n";

    f->folder = fs::temp_directory_path() / ("tavlen_bench_" + std::to_string(::getpid()));
    fs::create_directories(f->folder);
    static const fs::path folder = f->folder;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(folder, ec);
    });
    fs::path file = f->folder / "bible.tvdata";
    std::ofstream(file, std::ios::binary) << f->bytes;
    fs::path script = f->folder / "peer.py";
    std::ofstream(script) << R"PY(
import sys, io, pickle, time, _pickle
assert pickle.Pickler is _pickle.Pickler  # the C-accelerated module
class WordAnalysis:
    pass
data = open(sys.argv[1], 'rb').read()
def load():
    f = io.BytesIO(data)
    return pickle.load(f), pickle.load(f), pickle.load(f)
values = load()
def dump():
    return b''.join(pickle.dumps(v, 4) for v in values)
def best(fn, rounds=7):
    times = []
    for _ in range(rounds):
        t = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t)
    return min(times)
print(best(dump), best(load))
)PY";
    std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
    FILE* p = ::popen(command.c_str(), "r");
    if (p != nullptr) {
      char line[256] = {};
      if (std::fgets(line, sizeof line, p) != nullptr) {
        std::istringstream(line) >> f->cpythonDump >> f->cpythonLoad;
      }
      ::pclose(p);
    }
    if (f->cpythonDump <= 0) std::cerr << "python3 did not report its times\n";
    return f;
  }();
  return *fixture;
}

void Ratio(benchmark::State& state, double cpythonSeconds, double ourSeconds) {
  if (cpythonSeconds > 0) state.counters["ratio_to_cpython"] = ourSeconds / cpythonSeconds;
}

void BM_SaveProject(benchmark::State& state) {
  const Fixture& f = Bible();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      std::string bytes, error;
      EncodeProjectFile(f.record, kOptions, &bytes, &error);
      benchmark::DoNotOptimize(bytes.data());
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
  Ratio(state, f.cpythonDump, total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_CPythonDump(benchmark::State& state) {
  const Fixture& f = Bible();
  for (auto _ : state) state.SetIterationTime(f.cpythonDump);
}
BENCHMARK(BM_CPythonDump)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
  const Fixture& f = Bible();
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      // Freeing the record is counted, as it is on CPython's side.
      auto loaded = DecodeProjectFile(f.bytes);
      benchmark::DoNotOptimize(&loaded);
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
  Ratio(state, f.cpythonLoad, total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

void BM_CPythonLoad(benchmark::State& state) {
  const Fixture& f = Bible();
  for (auto _ : state) state.SetIterationTime(f.cpythonLoad);
}
BENCHMARK(BM_CPythonLoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole commands: Save with its safe write (flushed to disk) and Open
// with its file read and checks.
void BM_SaveProjectFileToDisk(benchmark::State& state) {
  const Fixture& f = Bible();
  WordAnalysis record = f.record;
  QuietUi ui;
  std::string path = (f.folder / "saved.tvdata").string();
  for (auto _ : state) WriteProjectFile(path, record, kOptions, ui);
}
BENCHMARK(BM_SaveProjectFileToDisk)->Unit(benchmark::kMillisecond);

void BM_ReadProjectFileFromDisk(benchmark::State& state) {
  const Fixture& f = Bible();
  QuietUi ui;
  std::string path = (f.folder / "bible.tvdata").string();
  for (auto _ : state) benchmark::DoNotOptimize(ReadProjectFile(path, ui));
}
BENCHMARK(BM_ReadProjectFileFromDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlen
