// SPDX-License-Identifier: GPL-3.0-or-later
// The two sets of the marking pass of the lesson-text editor: the characters
// at which it cuts a text into words, and words (lower-cased, UTF-8) of the
// earlier lessons' texts, of sight-word lessons, of the text itself.
#ifndef TAVLEN_LESSONS_MARKING_SETS_H_
#define TAVLEN_LESSONS_MARKING_SETS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode.h"

namespace tavlen {

// Words of a marking pass, lower-cased, in UTF-8. A keystroke may build the
// set again from the earlier lessons' texts, tens of thousands of short
// words, so the set is flat: open addressing over slots that hold a word's
// hash and its place in one byte arena, so that a lookup mostly touches one
// slot.
class WordSet {
 public:
  WordSet() : slots_(64) {}

  bool Contains(std::string_view word) const {
    const uint64_t hash = Hash(word);
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.length == kEmpty) return false;
      if (slot.hash == hash && Matches(slot, word)) return true;
    }
  }

  // Adds `word`; true when it was not in the set yet.
  bool Insert(std::string_view word) {
    const uint64_t hash = Hash(word);
    size_t i = hash & (slots_.size() - 1);
    for (;; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.length == kEmpty) break;
      if (slot.hash == hash && Matches(slot, word)) return false;
    }
    slots_[i] = Slot{hash, arena_.size(), word.size()};
    arena_.append(word);
    if (++size_ * 2 > slots_.size()) Grow();
    return true;
  }

  size_t size() const { return size_; }

 private:
  static constexpr size_t kEmpty = static_cast<size_t>(-1);
  struct Slot {
    uint64_t hash = 0;
    size_t offset = 0;
    size_t length = kEmpty;
  };

  // FNV-1a, its high bits folded into the low ones that pick the slot.
  static uint64_t Hash(std::string_view word) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : word) {
      hash ^= c;
      hash *= 0x100000001b3u;
    }
    return hash ^ (hash >> 29);
  }

  bool Matches(const Slot& slot, std::string_view word) const {
    return slot.length == word.size() &&
           (word.empty() ||
            std::memcmp(arena_.data() + slot.offset, word.data(), word.size()) == 0);
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.length == kEmpty) continue;
      size_t i = slot.hash & (slots_.size() - 1);
      while (slots_[i].length != kEmpty) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::string arena_;
  size_t size_ = 0;
};

// The word-breaking characters of the marking: every code point of every
// word-breaking cluster, line feed and carriage return.
class BreakChars {
 public:
  explicit BreakChars(const std::vector<std::string>& wordBreakChars) {
    ascii_[U'\n'] = ascii_[U'\r'] = true;
    for (const std::string& cluster : wordBreakChars) {
      for (char32_t cp : unicode::DecodeUtf8(cluster).value_or(std::u32string())) {
        if (cp < 0x80) {
          ascii_[cp] = true;
        } else {
          other_.push_back(cp);
        }
      }
    }
    std::sort(other_.begin(), other_.end());
  }
  bool Contains(char32_t cp) const {
    if (cp < 0x80) return ascii_[cp];
    return std::binary_search(other_.begin(), other_.end(), cp);
  }

 private:
  bool ascii_[0x80] = {};
  std::vector<char32_t> other_;
};

}  // namespace tavlen

#endif  // TAVLEN_LESSONS_MARKING_SETS_H_
