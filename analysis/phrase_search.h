// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the phrases readable at a lesson, taken apart from the record
// so that it can run a little at a time or on another thread: at the size of
// a whole Bible it reads every line of the texts, which takes far longer than
// the window may wait between two frames.
#ifndef TAVLEN_ANALYSIS_PHRASE_SEARCH_H_
#define TAVLEN_ANALYSIS_PHRASE_SEARCH_H_

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/concordance.h"

namespace tavlen {

class WordAnalysis;

// The phrases of one lesson (WordAnalysis::GetPhrases). The constructor takes
// from the record everything the search needs: the words readable at the
// lesson, the word-breaking characters and a copy of every line of the texts
// (packed into one block, a few milliseconds at Bible size). From then on the
// search never reads the record: it may be advanced on another thread while
// the record changes, and it finds the phrases of the record as it was.
//
// One search is used by one thread at a time. To stop it, stop advancing it
// (or set the flag that Run watches) and destroy it.
class PhraseSearch {
 public:
  // The search for lesson `row` (lessons 0..row; a row past the end means
  // the last lesson). Nothing to search without a teaching order.
  PhraseSearch(const WordAnalysis& record, size_t row);

  // Reads the next `maxLines` lines (fewer at the end). True when every
  // line has been read.
  bool Advance(size_t maxLines);
  bool done() const { return nextLine_ >= lineEnds_.size(); }
  // Lines read so far and in all (0 in all when nothing is readable at the
  // lesson: the search is done at once).
  size_t linesRead() const { return nextLine_; }
  size_t lineCount() const { return lineEnds_.size(); }
  // The number of lines of each text, in loading order.
  const std::vector<size_t>& linesPerText() const { return linesPerText_; }

  // Advances to the end unless `cancel` becomes true (it is looked at every
  // few hundred lines); then the phrases, or std::nullopt when cancelled.
  std::optional<std::vector<ConcordanceLine>> Run(const std::atomic<bool>& cancel);

  // The phrases found, longest first, equal lengths by their whole line,
  // greater first. Leaves the search empty.
  // REQUIRES: done().
  std::vector<ConcordanceLine> TakePhrases();

 private:
  void ReadLine(size_t line);

  std::unordered_set<std::string> possible_;
  BreakSet breaks_;
  std::string lines_;             // every line, tabs made spaces, one after another
  std::vector<size_t> lineEnds_;  // where each line ends in lines_
  std::vector<size_t> linesPerText_;
  size_t nextLine_ = 0;

  // Each phrase with its length and its line in the text form, by which
  // phrases of equal length are ordered.
  struct Found {
    size_t length;
    std::string sortKey;
    ConcordanceLine line;
  };
  std::vector<Found> found_;
  // Scratch space of ReadLine.
  std::vector<std::string_view> tokens_;
  std::vector<char> isPossible_;
  std::string lowered_;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_PHRASE_SEARCH_H_
