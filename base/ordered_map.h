// SPDX-License-Identifier: GPL-3.0-or-later
// A map that keeps its entries in insertion order and finds a key in constant
// time. Iteration visits entries in the order they were first inserted; giving
// an existing key a new value keeps its place. Many results of the program
// (ties in the word list, the teaching order, the exports, project files)
// depend on that order.
//
// Each key is stored once, in the entry itself. The index beside the entries
// is an open-addressing table of entry numbers with a part of each key's hash,
// 8 bytes a slot, so a map of a million words spends about 11 to 21 bytes per
// entry on finding them (a node-based hash map spends 70 or more, with a
// second copy of the key). Maps with std::string keys can be searched with any
// text (std::string_view, a literal) without building a string.
#ifndef TAVLEN_BASE_ORDERED_MAP_H_
#define TAVLEN_BASE_ORDERED_MAP_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavlen {

template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
 public:
  using value_type = std::pair<Key, Value>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    slots_.clear();
  }
  // Room for `n` entries: inserting up to `n` entries in all, keys and values
  // moved in, then allocates nothing.
  void reserve(size_t n) {
    items_.reserve(n);
    if (SlotsFor(n) > slots_.size()) Rehash(SlotsFor(n));
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  template <class K>
  bool contains(const K& key) const {
    return Find(Lookup(key)) != kAbsent;
  }

  // Returns the value of `key`, or nullptr when it is absent.
  template <class K>
  Value* find(const K& key) {
    size_t i = Find(Lookup(key));
    return i == kAbsent ? nullptr : &items_[i].second;
  }
  template <class K>
  const Value* find(const K& key) const {
    size_t i = Find(Lookup(key));
    return i == kAbsent ? nullptr : &items_[i].second;
  }

  template <class K>
  Value& at(const K& key) {
    Value* v = find(key);
    if (v == nullptr) throw std::out_of_range("OrderedMap::at");
    return *v;
  }
  template <class K>
  const Value& at(const K& key) const {
    const Value* v = find(key);
    if (v == nullptr) throw std::out_of_range("OrderedMap::at");
    return *v;
  }

  // Position of `key` in insertion order, or size() when absent.
  template <class K>
  size_t position(const K& key) const {
    size_t i = Find(Lookup(key));
    return i == kAbsent ? items_.size() : i;
  }

  // The value of `key`; a default value is appended at the end when absent.
  template <class K>
  Value& operator[](const K& key) {
    return *insert(key, Value()).first;
  }

  // Inserts at the end when absent; otherwise leaves the map as it is.
  // Returns the stored value and whether it was inserted.
  template <class K>
  std::pair<Value*, bool> insert(const K& key, Value value) {
    const auto& k = Lookup(key);
    const uint32_t hash = HashOf(k);
    if (size_t i = Find(k, hash); i != kAbsent) return {&items_[i].second, false};
    return {&Append(Key(k), std::move(value), hash), true};
  }
  std::pair<Value*, bool> insert(Key&& key, Value value) {
    const uint32_t hash = HashOf(key);
    if (size_t i = Find(key, hash); i != kAbsent) return {&items_[i].second, false};
    return {&Append(std::move(key), std::move(value), hash), true};
  }

  // Sets the value of `key`, appending it when absent, keeping its place when present.
  template <class K>
  Value& set(const K& key, Value value) {
    auto [v, inserted] = insert(key, Value());
    *v = std::move(value);
    return *v;
  }

  // Removes `key`; later entries move up one place. Linear in size().
  template <class K>
  bool erase(const K& key) {
    size_t i = Find(Lookup(key));
    if (i == kAbsent) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    Reindex();
    return true;
  }

  // Removes every entry for which pred(key, value) holds, keeping the order of the rest.
  template <class Pred>
  size_t erase_if(Pred pred) {
    size_t before = items_.size();
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (pred(items_[i].first, items_[i].second)) continue;
      if (kept != i) items_[kept] = std::move(items_[i]);
      ++kept;
    }
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    Reindex();
    return before - items_.size();
  }

  // Removes the entries after the first `n` (the latest inserted). Allocates
  // nothing and never throws, so that a failed operation can take back what
  // it appended.
  void truncate(size_t n) noexcept {
    while (items_.size() > n) {
      RemoveSlotOf(items_.size() - 1);
      items_.pop_back();
    }
  }

  bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

 private:
  static constexpr size_t kAbsent = static_cast<size_t>(-1);
  static constexpr bool kTextKeys = std::is_same_v<Key, std::string>;

  // One slot of the index: the entry's number plus one (0: empty) and the
  // upper half of its key's mixed hash, which settles most mismatches
  // without looking at the entry.
  struct Slot {
    uint32_t entry = 0;
    uint32_t hash = 0;
  };

  // Text keys are searched as string views; other keys as the key itself.
  template <class K>
  static decltype(auto) Lookup(const K& key) {
    if constexpr (kTextKeys && std::is_convertible_v<const K&, std::string_view>) {
      return std::string_view(key);
    } else if constexpr (std::is_same_v<K, Key>) {
      return (key);
    } else {
      return Key(key);
    }
  }

  template <class K>
  static uint32_t HashOf(const K& key) {
    size_t h;
    if constexpr (kTextKeys) {
      h = std::hash<std::string_view>{}(std::string_view(key));
    } else {
      h = Hash{}(key);
    }
    // Spread the bits, so that keys with regular hashes (small integers) use
    // the whole table.
    return static_cast<uint32_t>((static_cast<uint64_t>(h) * 0x9E3779B97F4A7C15ull) >> 32);
  }

  // At most three quarters of the slots in use; a power of two.
  static size_t SlotsFor(size_t n) {
    size_t slots = 8;
    while (slots * 3 < n * 4) slots *= 2;
    return slots;
  }

  template <class K>
  size_t Find(const K& key) const {
    return Find(key, HashOf(key));
  }
  template <class K>
  size_t Find(const K& key, uint32_t hash) const {
    if (slots_.empty()) return kAbsent;
    const size_t mask = slots_.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
      const Slot& slot = slots_[s];
      if (slot.entry == 0) return kAbsent;
      if (slot.hash == hash && items_[slot.entry - 1].first == key) return slot.entry - 1;
    }
  }

  Value& Append(Key&& key, Value&& value, uint32_t hash) {
    if (SlotsFor(items_.size() + 1) > slots_.size()) Rehash(SlotsFor(items_.size() + 1));
    items_.emplace_back(std::move(key), std::move(value));
    Place(static_cast<uint32_t>(items_.size()), hash);
    return items_.back().second;
  }

  void Place(uint32_t entry, uint32_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    while (slots_[s].entry != 0) s = (s + 1) & mask;
    slots_[s] = Slot{entry, hash};
  }

  void Rehash(size_t count) {
    std::vector<Slot> fresh(count);
    slots_.swap(fresh);
    for (const Slot& slot : fresh) {
      if (slot.entry != 0) Place(slot.entry, slot.hash);
    }
  }

  void Reindex() {
    std::vector<Slot> fresh(SlotsFor(items_.size()));
    slots_.swap(fresh);
    for (size_t i = 0; i < items_.size(); ++i) {
      Place(static_cast<uint32_t>(i + 1), HashOf(items_[i].first));
    }
  }

  // Takes entry `i` out of the index, moving later slots of its probe run
  // back so that every key stays reachable (no tombstones).
  void RemoveSlotOf(size_t i) noexcept {
    const size_t mask = slots_.size() - 1;
    size_t s = HashOf(items_[i].first) & mask;
    while (slots_[s].entry != i + 1) s = (s + 1) & mask;
    size_t hole = s;
    for (size_t next = (hole + 1) & mask; slots_[next].entry != 0; next = (next + 1) & mask) {
      const size_t home = slots_[next].hash & mask;
      // The slot may move into the hole unless its home lies after the hole
      // (cyclically) and no later than its own place.
      const bool homeInRun =
          hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (!homeInRun) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
  }

  std::vector<value_type> items_;
  std::vector<Slot> slots_;
};

}  // namespace tavlen

#endif  // TAVLEN_BASE_ORDERED_MAP_H_
