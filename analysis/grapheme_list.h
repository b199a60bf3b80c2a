// SPDX-License-Identifier: GPL-3.0-or-later
// The graphemes of one word or morph, in order, as the teaching order keeps
// them for every word (wordsAsGraphemes, morphemesAsGraphemes).
//
// A list lives in one allocation: each grapheme's length in bytes (one byte
// for graphemes shorter than 128 bytes) followed by its text. A word of seven
// letters takes about 40 bytes this way, where a std::vector of seven
// std::string takes about 260; with a million distinct words that is the
// larger part of the record. The list reads like a constant
// std::vector<std::string_view>: size(), iteration, indexing (linear), and
// comparison with a std::vector<std::string>.
#ifndef TAVLEN_ANALYSIS_GRAPHEME_LIST_H_
#define TAVLEN_ANALYSIS_GRAPHEME_LIST_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

class GraphemeList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    const_iterator() = default;
    std::string_view operator*() const { return current_; }
    const std::string_view* operator->() const { return &current_; }
    const_iterator& operator++() {
      Load(current_.data() + current_.size());
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    friend class GraphemeList;
    const_iterator(const char* at, const char* end) : end_(end) { Load(at); }
    void Load(const char* at);

    const char* at_ = nullptr;  // where the current grapheme's length begins; end_ at the end
    const char* end_ = nullptr;
    std::string_view current_;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = size_t;

  // Collects graphemes and makes a list of exactly the needed size. One
  // builder can make many lists; Take() leaves it empty.
  class Builder {
   public:
    void Add(std::string_view grapheme);
    GraphemeList Take();

   private:
    std::string encoded_;
    uint32_t count_ = 0;
  };

  GraphemeList() = default;
  GraphemeList(std::initializer_list<std::string_view> graphemes);
  explicit GraphemeList(const std::vector<std::string>& graphemes);
  GraphemeList(const GraphemeList& other);
  GraphemeList& operator=(const GraphemeList& other);
  GraphemeList(GraphemeList&&) noexcept = default;
  GraphemeList& operator=(GraphemeList&&) noexcept = default;

  size_t size() const { return block_ ? Header().count : 0; }
  bool empty() const { return size() == 0; }
  const_iterator begin() const;
  const_iterator end() const;
  // The grapheme at `index`; linear in `index`.
  std::string_view operator[](size_t index) const;
  std::vector<std::string> ToStrings() const;

  friend bool operator==(const GraphemeList& a, const GraphemeList& b);
  friend bool operator==(const GraphemeList& a, const std::vector<std::string>& b);

 private:
  struct BlockHeader {
    uint32_t count;
    uint32_t bytes;  // of the encoded graphemes after the header
  };
  BlockHeader Header() const;
  std::string_view Encoded() const;
  static GraphemeList FromEncoded(std::string_view encoded, uint32_t count);

  std::unique_ptr<char[]> block_;  // header, then the encoded graphemes; null when empty
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_GRAPHEME_LIST_H_
