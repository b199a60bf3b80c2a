// SPDX-License-Identifier: GPL-3.0-or-later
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

// The largest text that is loaded: 1 GiB, stated to the user as "1 GB". A
// Bible is about 5 MB; the bound is there so that a device or a pipe that
// never ends (or a huge file chosen by mistake) gives a message instead of
// filling the memory.
inline constexpr uint64_t kMaxTextBytes = uint64_t{1} << 30;

// What the user is told when a text is larger than kMaxTextBytes (title
// "File error"), and when memory runs out while a text is loaded (title
// "Error"); both through translation.
inline constexpr const char* kTextTooLargeMessage =
    "Error. File could not be read: it is larger than 1 GB.\n"
    "Tavlen loads texts of up to 1 GB (a whole Bible is about 5 MB).";
inline constexpr const char* kTextOutOfMemoryMessage =
    "There is not enough memory to load this text. Nothing of it was kept.\n"
    "Close other programs and try again.";

// Reads a whole file as bytes, at most kMaxTextBytes. False when it cannot
// be opened or read, or is larger.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Reads a text as Add Texts does: strict UTF-8, or strict UTF-16 with a
// byte-order mark, handed back as UTF-8 (the mark as U+FEFF), at most
// kMaxTextBytes of the file. False when it cannot be read or is neither.
bool ReadTextBytes(const std::string& path, std::string& bytes);

// The lines kept from a plain text: the text's lines (cut as
// unicode::SplitLineViews cuts them, but taken one at a time: a text of
// millions of empty lines needs no list of them), one U+FEFF removed from
// the start of the first, each stripped, empty ones left out.
std::vector<std::string> PlainKeptLines(std::string_view text);

// The beginning of `text` up to the end of its `lines`th line (the whole
// text when it has fewer lines): all that marker detection looks at.
std::string_view FirstLines(std::string_view text, size_t lines);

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

// How many words one loaded text holds, cut and lower-cased as word discovery
// does with the record's word-breaking characters now.
struct TextWordCount {
  int64_t runningWords = 0;   // every occurrence
  int64_t distinctWords = 0;  // each word once
  bool operator==(const TextWordCount&) const = default;
};
// One count per loaded text, in load order. Words divided or excluded by
// hand are counted as the text holds them.
std::vector<TextWordCount> WordCountsPerText(const WordAnalysis& analysis);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_TEXT_LOADING_H_
