// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ordered_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavlen {
namespace {

// The map's index is its own open-addressing table: every operation is run
// at random against a plain list of pairs, which is what the map must look
// like from outside (order, values, lookups). Keys are chosen so that many of
// them share probe runs: integers that are multiples of large powers of two
// and short texts from a small alphabet.
template <class Key, class MakeKey>
void CompareWithList(MakeKey makeKey, uint64_t seed) {
  std::mt19937_64 rng(seed);
  OrderedMap<Key, int> map;
  std::vector<std::pair<Key, int>> list;
  auto where = [&list](const Key& key) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == key; });
  };
  for (int step = 0; step < 20000; ++step) {
    const Key key = makeKey(rng);
    const int value = static_cast<int>(rng() % 1000);
    switch (rng() % 8) {
      case 0:
      case 1: {
        bool inserted = map.insert(key, value).second;
        EXPECT_EQ(inserted, where(key) == list.end());
        if (inserted) list.emplace_back(key, value);
        break;
      }
      case 2:
        map.set(key, value);
        if (auto it = where(key); it != list.end()) {
          it->second = value;
        } else {
          list.emplace_back(key, value);
        }
        break;
      case 3: {
        bool erased = map.erase(key);
        auto it = where(key);
        EXPECT_EQ(erased, it != list.end());
        if (it != list.end()) list.erase(it);
        break;
      }
      case 4:
        if (rng() % 50 == 0) {
          map.erase_if([](const Key&, int v) { return v % 3 == 0; });
          std::erase_if(list, [](const auto& e) { return e.second % 3 == 0; });
        }
        break;
      case 5:
        if (rng() % 20 == 0 && !list.empty()) {
          size_t keep = rng() % list.size();
          map.truncate(keep);
          list.resize(keep);
        }
        break;
      default: {
        auto it = where(key);
        const int* found = map.find(key);
        ASSERT_EQ(found != nullptr, it != list.end());
        if (found != nullptr) {
          EXPECT_EQ(*found, it->second);
        }
        EXPECT_EQ(map.position(key), static_cast<size_t>(it - list.begin()));
        break;
      }
    }
  }
  ASSERT_EQ(map.size(), list.size());
  EXPECT_TRUE(std::equal(map.begin(), map.end(), list.begin(), list.end()));
  for (const auto& [key, value] : list) ASSERT_EQ(map.at(key), value);
}

TEST(OrderedMapTest, BehavesLikeAListOfPairsUnderRandomOperations) {
  CompareWithList<std::string>(
      [](std::mt19937_64& rng) {
        std::string key;
        for (size_t n = 1 + rng() % 3; n > 0; --n) key += static_cast<char>('a' + rng() % 6);
        return key;
      },
      1);
  CompareWithList<int64_t>(
      [](std::mt19937_64& rng) { return static_cast<int64_t>(rng() % 300) << 32; }, 2);
  using LessonKey = std::variant<std::string, int64_t>;
  CompareWithList<LessonKey>(
      [](std::mt19937_64& rng) {
        if (rng() % 2 == 0) return LessonKey(static_cast<int64_t>(rng() % 100));
        return LessonKey(std::string(1, static_cast<char>('a' + rng() % 26)));
      },
      3);
}

TEST(OrderedMapTest, TextKeysAreFoundByAnyText) {
  OrderedMap<std::string, int> map;
  map.set("zebra", 1);
  map["apple"] += 2;
  const std::string_view view = "zebra, with more";
  EXPECT_EQ(*map.find(view.substr(0, 5)), 1);
  EXPECT_EQ(map.at("apple"), 2);
  EXPECT_EQ(map.position(std::string("apple")), 1u);
  EXPECT_FALSE(map.contains(view));
  // A key made from a view is a copy: the view's text may go away.
  {
    std::string temporary = "kiwi";
    map.insert(std::string_view(temporary), 3);
  }
  EXPECT_EQ(map.at("kiwi"), 3);

  // Room reserved up front: inserting moves keys in without reallocating
  // the entries (pointers into them stay valid).
  OrderedMap<std::string, int> reserved;
  reserved.reserve(1000);
  const int* first = &reserved.set("first", 0);
  for (int i = 0; i < 999; ++i) reserved.insert(std::to_string(i), i);
  EXPECT_EQ(first, reserved.find("first"));
}

}  // namespace
}  // namespace tavlen
