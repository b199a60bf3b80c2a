// SPDX-License-Identifier: GPL-3.0-or-later
// Where a style may begin and end without tearing a written letter apart.
// A text drawn with a style on part of a letter is shaped in pieces: a tone
// mark styled apart from its vowel, or a hamza apart from its alif, is drawn
// beside the letter instead of on it, and a Devanagari vowel sign or
// conjunct styled apart from its consonant stands on a dotted circle. The
// window and the printed plan therefore widen every styled range to whole
// letters before they draw it; what is stored and exported keeps its ranges.
#ifndef TAVLEN_BASE_WHOLE_LETTERS_H_
#define TAVLEN_BASE_WHOLE_LETTERS_H_

#include <cstddef>
#include <memory>
#include <string_view>

namespace tavlen::unicode {

// Byte offsets [start, end) into UTF-8 text.
struct ByteRange {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

// Widens ranges of one text of valid UTF-8 (which must outlive it) to whole
// letters: a range that starts or ends inside an extended grapheme cluster
// (a base with its combining marks, a consonant with its vowel signs) takes
// in the whole cluster, and one that starts or ends where a virama or a
// zero-width joiner joins a cluster to the letter after it takes in that
// letter as well (a conjunct is shaped as one). An end between two
// zero-width joiners stays: a joiner on each side is the way to ask for two
// pieces shaped apart but joined, as the affix markup does for scripts that
// join their letters.
class WholeLetters {
 public:
  explicit WholeLetters(std::string_view text);
  ~WholeLetters();
  WholeLetters(const WholeLetters&) = delete;
  WholeLetters& operator=(const WholeLetters&) = delete;

  // `range` widened; an empty range, or one that does not lie in the text,
  // is given back as it is.
  ByteRange Widen(ByteRange range);

 private:
  struct Clusters;
  enum class Toward { kStart, kEnd };
  // The edge of the letter (a cluster, and the letters a virama or joiner
  // joins to it) that `offset` lies in, looked for toward its start or end;
  // `offset` itself where it is already between letters.
  size_t LetterEdge(size_t offset, Toward toward);
  Clusters& clusters();

  std::string_view text_;
  std::unique_ptr<Clusters> clusters_;  // made when first needed
};

}  // namespace tavlen::unicode

#endif  // TAVLEN_BASE_WHOLE_LETTERS_H_
