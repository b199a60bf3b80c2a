// A map that keeps its entries in insertion order and finds a key in constant
// time. Iteration visits entries in the order they were first inserted; giving
// an existing key a new value keeps its place. Many results of the program
// (ties in the word list, the teaching order, the exports, project files)
// depend on that order.
#ifndef TAVLEN_BASE_ORDERED_MAP_H_
#define TAVLEN_BASE_ORDERED_MAP_H_

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <unordered_map>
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
    index_.clear();
  }
  void reserve(size_t n) {
    items_.reserve(n);
    index_.reserve(n);
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  bool contains(const Key& key) const { return index_.count(key) != 0; }

  // Returns the value of `key`, or nullptr when it is absent.
  Value* find(const Key& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }
  const Value* find(const Key& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &items_[it->second].second;
  }

  Value& at(const Key& key) {
    Value* v = find(key);
    if (v == nullptr) throw std::out_of_range("OrderedMap::at");
    return *v;
  }
  const Value& at(const Key& key) const {
    const Value* v = find(key);
    if (v == nullptr) throw std::out_of_range("OrderedMap::at");
    return *v;
  }

  // Position of `key` in insertion order, or size() when absent.
  size_t position(const Key& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? items_.size() : it->second;
  }

  // The value of `key`; a default value is appended at the end when absent.
  Value& operator[](const Key& key) {
    auto [it, inserted] = index_.try_emplace(key, items_.size());
    if (inserted) items_.emplace_back(key, Value());
    return items_[it->second].second;
  }

  // Inserts at the end when absent; otherwise leaves the map as it is.
  // Returns the stored value and whether it was inserted.
  std::pair<Value*, bool> insert(const Key& key, Value value) {
    auto [it, inserted] = index_.try_emplace(key, items_.size());
    if (inserted) items_.emplace_back(key, std::move(value));
    return {&items_[it->second].second, inserted};
  }

  // Sets the value of `key`, appending it when absent, keeping its place when present.
  Value& set(const Key& key, Value value) {
    auto [v, inserted] = insert(key, Value());
    *v = std::move(value);
    return *v;
  }

  // Removes `key`; later entries move up one place. Linear in size().
  bool erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    size_t pos = it->second;
    index_.erase(it);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
    for (size_t i = pos; i < items_.size(); ++i) index_[items_[i].first] = i;
    return true;
  }

  // Removes every entry for which pred(key, value) holds, keeping the order of the rest.
  template <class Pred>
  size_t erase_if(Pred pred) {
    size_t before = items_.size();
    std::vector<value_type> kept;
    kept.reserve(items_.size());
    for (auto& item : items_) {
      if (!pred(item.first, item.second)) kept.push_back(std::move(item));
    }
    items_ = std::move(kept);
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].first, i);
    return before - items_.size();
  }

  bool operator==(const OrderedMap& other) const { return items_ == other.items_; }

 private:
  std::vector<value_type> items_;
  std::unordered_map<Key, size_t, Hash> index_;
};

}  // namespace tavlen

#endif  // TAVLEN_BASE_ORDERED_MAP_H_
