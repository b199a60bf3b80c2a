// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/grapheme_list.h"

#include <cstring>
#include <new>

namespace tavlen {
namespace {

// Lengths are written 7 bits a byte, low bits first; the top bit says that
// another byte follows.
void PutLength(std::string& out, size_t n) {
  // Writes seven bits per byte, low bits first, with the top bit set on all but the last byte; for
  // example, 300 becomes 0xAC then 0x02, while any length below 128 takes a single byte.
  while (n >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (n & 0x7F)));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

// Reverses PutLength and leaves `p` just past the length bytes, at the grapheme's text; for
// example, 0xAC, 0x02 gives 44 | (2 << 7) = 300.
size_t GetLength(const char*& p) {
  size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= static_cast<size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return n;
  }
}

}  // namespace

// At `end_`, current_ is emptied and only at_ matters, so the iterator compares equal to end();
// otherwise current_ points just past the length bytes, and operator++ resumes from its end.
void GraphemeList::const_iterator::Load(const char* at) {
  at_ = at;
  if (at == end_) {
    current_ = {};
    return;
  }
  const char* p = at;
  size_t n = GetLength(p);
  current_ = std::string_view(p, n);
}

void GraphemeList::Builder::Add(std::string_view grapheme) {
  PutLength(encoded_, grapheme.size());
  encoded_.append(grapheme);
  ++count_;
}

// Copies the collected bytes into an exactly sized block, then clears the builder so the next list
// starts from nothing.
GraphemeList GraphemeList::Builder::Take() {
  GraphemeList list = FromEncoded(encoded_, count_);
  encoded_.clear();
  count_ = 0;
  return list;
}

GraphemeList::GraphemeList(std::initializer_list<std::string_view> graphemes) {
  Builder builder;
  for (std::string_view g : graphemes) builder.Add(g);
  *this = builder.Take();
}

GraphemeList::GraphemeList(const std::vector<std::string>& graphemes) {
  Builder builder;
  for (const std::string& g : graphemes) builder.Add(g);
  *this = builder.Take();
}

// A copy of an empty list leaves block_ null, as in a default list.
GraphemeList::GraphemeList(const GraphemeList& other) {
  if (other.block_) *this = FromEncoded(other.Encoded(), other.Header().count);
}

// Building the copy first means that if the allocation throws, this list keeps its old block.
GraphemeList& GraphemeList::operator=(const GraphemeList& other) {
  if (this != &other) {
    GraphemeList copy(other);
    block_ = std::move(copy.block_);
  }
  return *this;
}

// Read through memcpy because block_ is a char array with no alignment for the struct; callers
// check block_ first.
GraphemeList::BlockHeader GraphemeList::Header() const {
  BlockHeader header;
  std::memcpy(&header, block_.get(), sizeof header);
  return header;
}

std::string_view GraphemeList::Encoded() const {
  if (!block_) return {};
  return std::string_view(block_.get() + sizeof(BlockHeader), Header().bytes);
}

GraphemeList GraphemeList::FromEncoded(std::string_view encoded, uint32_t count) {
  GraphemeList list;
  // A list with no graphemes keeps block_ null, which size() and Encoded() read as empty.
  if (count == 0) return list;
  // A list of 4 GiB would be a word of at least 2 GiB, beyond any text the
  // program loads; it is treated as the allocation it could not be.
  if (encoded.size() > UINT32_MAX) throw std::bad_alloc();
  const BlockHeader header{count, static_cast<uint32_t>(encoded.size())};
  // The bytes are left uninitialized; the two copies below fill every one of them.
  list.block_ = std::make_unique_for_overwrite<char[]>(sizeof header + encoded.size());
  std::memcpy(list.block_.get(), &header, sizeof header);
  std::memcpy(list.block_.get() + sizeof header, encoded.data(), encoded.size());
  return list;
}

GraphemeList::const_iterator GraphemeList::begin() const {
  std::string_view encoded = Encoded();
  return const_iterator(encoded.data(), encoded.data() + encoded.size());
}

GraphemeList::const_iterator GraphemeList::end() const {
  std::string_view encoded = Encoded();
  return const_iterator(encoded.data() + encoded.size(), encoded.data() + encoded.size());
}

// `index` must be below size(); each step decodes one length prefix.
std::string_view GraphemeList::operator[](size_t index) const {
  const_iterator it = begin();
  for (size_t i = 0; i < index; ++i) ++it;
  return *it;
}

std::vector<std::string> GraphemeList::ToStrings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::string_view g : *this) out.emplace_back(g);
  return out;
}

bool operator==(const GraphemeList& a, const GraphemeList& b) {
  // The encoding follows from the graphemes alone, so equal bytes with equal counts mean the same
  // graphemes in the same order.
  return a.size() == b.size() && a.Encoded() == b.Encoded();
}

bool operator==(const GraphemeList& a, const std::vector<std::string>& b) {
  // Matching sizes keep b[i++] in range for the whole loop.
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (std::string_view g : a) {
    if (g != b[i++]) return false;
  }
  return true;
}

}  // namespace tavlen
