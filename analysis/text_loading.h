// Loading texts and discovering their characters and words: the helpers and
// list rows around WordAnalysis::AddWordsFromFile, FindChars, FindWords and
// the reprocessing operations (text_loading.cc).
#ifndef TAVLEN_ANALYSIS_TEXT_LOADING_H_
#define TAVLEN_ANALYSIS_TEXT_LOADING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

class WordAnalysis;

// Reads a whole file as bytes. False when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// The lines kept from a plain text: the file's lines (with terminators, as
// unicode::SplitLineViews gives them), one U+FEFF removed from the start of
// the first, each stripped, empty ones left out.
std::vector<std::string> PlainKeptLines(const std::vector<std::string_view>& lines);

// The name of a loaded file as the file list shows it: the whole path, or
// only what follows its last slash or backslash.
std::string ShownFileName(const std::string& path, bool showFullPath);

// The rows of the file list: one shown name per loaded text, in load order.
std::vector<std::string> FileListRows(const WordAnalysis& analysis, bool showFullPath);

// One row of the word list.
struct WordListRow {
  std::string markup;  // U+200B followed by the word's markup form
  int64_t count = 0;
  std::string word;
  bool operator==(const WordListRow&) const = default;
};
// The rows of the word list in the order of `words`. The list shows them by
// count, highest first, rows of equal count in this order.
std::vector<WordListRow> WordListRows(const WordAnalysis& analysis);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_TEXT_LOADING_H_
