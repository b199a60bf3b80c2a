// SPDX-License-Identifier: GPL-3.0-or-later
// The whole word-discovery pipeline on a Bible-sized set of marker-format
// books: read, decode, lines, markers, NFD, characters, words, affixes and the
// word-list export, as Add Texts followed by Save Word List does it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/affixes.h"
#include "analysis/sfm.h"
#include "analysis/text_loading.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "bench/bible_fixture.h"
#include "project/word_list_export.h"

namespace {

namespace fs = std::filesystem;
using tavlen::bench::AcceptingSfmDialog;
using tavlen::bench::QuietUi;

// The books of the Bible of testdata/, repeated in order until about 5 MB, copied
// into a temporary folder. Returns the paths and their total size.
struct BookSet {
  std::vector<std::string> paths;
  int64_t bytes = 0;
  fs::path folder;
  ~BookSet() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

const BookSet& Books() {
  static const BookSet* set = [] {
    auto* s = new BookSet;
    s->folder = fs::temp_directory_path() / ("tavlen-bench-" + std::to_string(::getpid()));
    fs::create_directories(s->folder);
    std::vector<fs::path> books;
    for (const auto& entry :
         fs::directory_iterator(std::string(TAVLEN_CORPUS_DIR) + "/bible-usfm")) {
      if (entry.path().extension() == ".usfm") books.push_back(entry.path());
    }
    std::sort(books.begin(), books.end());
    constexpr int64_t kTarget = 5 * 1000 * 1000;
    for (int round = 0; s->bytes < kTarget; ++round) {
      for (const fs::path& book : books) {
        if (s->bytes >= kTarget) break;
        fs::path copy = s->folder / (std::to_string(round) + "-" + book.filename().string());
        fs::copy_file(book, copy, fs::copy_options::overwrite_existing);
        s->paths.push_back(copy.string());
        s->bytes += static_cast<int64_t>(fs::file_size(copy));
      }
    }
    return s;
  }();
  return *set;
}

void BM_LoadBibleAndExportWordList(benchmark::State& state) {
  const BookSet& books = Books();
  QuietUi ui;
  size_t words = 0;
  for (auto _ : state) {
    tavlen::WordAnalysis analysis;
    AcceptingSfmDialog dialog;
    for (const std::string& path : books.paths) AddText(analysis, path, dialog, ui);
    tavlen::EncodedExport out = tavlen::EncodeExport(tavlen::WordListText(analysis),
                                                     analysis.containsNFC, analysis.containsNFD);
    benchmark::DoNotOptimize(out.bytes.data());
    words = analysis.words.size();
  }
  state.SetBytesProcessed(state.iterations() * books.bytes);
  state.counters["files"] = static_cast<double>(books.paths.size());
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_LoadBibleAndExportWordList)->Unit(benchmark::kMillisecond);

// The same with affixes declared: the affix step runs after every book.
void BM_LoadBibleWithAffixes(benchmark::State& state) {
  const BookSet& books = Books();
  QuietUi ui;
  for (auto _ : state) {
    tavlen::WordAnalysis analysis;
    analysis.affixes = *tavlen::ParseAffixInput("un- re- dis- -ing -ed -s -es -ly -ness -eth");
    AcceptingSfmDialog dialog;
    for (const std::string& path : books.paths) AddText(analysis, path, dialog, ui);
    benchmark::DoNotOptimize(tavlen::WordListText(analysis));
  }
  state.SetBytesProcessed(state.iterations() * books.bytes);
}
BENCHMARK(BM_LoadBibleWithAffixes)->Unit(benchmark::kMillisecond);

}  // namespace
