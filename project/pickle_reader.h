// SPDX-License-Identifier: GPL-3.0-or-later
// A reader of the pickle serialisation format, limited to the value kinds a
// project file uses: integers, booleans, none, strings, lists, tuples, maps,
// the one class reference "__main__"."WordAnalysis" with its new-object and
// build constructs, and memo references. Streams of protocols 2 to 5 are
// accepted, with frames or without.
//
// The reader runs nothing the stream names and builds nothing but these
// kinds. It trusts no length, count or index in the input: each is checked
// against the bytes that remain, so that damaged or crafted input gives an
// error, never a crash, a hang, or memory out of proportion to its size.
// Parsing is iterative (no recursion), and at most one node is made per
// opcode, so memory stays linear in the input.
#ifndef TAVLEN_PROJECT_PICKLE_READER_H_
#define TAVLEN_PROJECT_PICKLE_READER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_page_allocator.h"

namespace tavlen::pickle {

// The class the reader accepts; every other class reference is refused.
inline constexpr std::string_view kClassModule = "__main__";
inline constexpr std::string_view kClassName = "WordAnalysis";

enum class Kind : uint8_t {
  kNone,
  kBool,
  kInt,     // fits in int64_t
  kBigInt,  // an integer outside int64_t; kept as its encoded bytes
  kString,  // valid UTF-8
  kList,
  kTuple,
  kDict,
  kClass,   // the one accepted class
  kObject,  // an instance of that class, made by new-object, with its build state
};

struct ReadError {
  // True when the bytes are a well-formed stream that uses a value kind or
  // class outside the accepted ones (the file is not project data); false when
  // they are not a stream of the format at all or end early.
  bool unsupported = false;
  std::string text;
};

using NodeId = uint32_t;

// The values of one parsed stream. Strings are views into the parsed bytes,
// which must outlive the document. A value that the stream shares through
// its memo is one node referred to from several places.
class Document {
 public:
  NodeId root() const { return root_; }
  Kind kind(NodeId id) const { return nodes_[id].kind; }
  bool AsBool(NodeId id) const { return nodes_[id].a != 0; }
  int64_t AsInt(NodeId id) const { return static_cast<int64_t>(nodes_[id].a); }
  // The string's UTF-8 bytes (kString), or the little-endian two's-complement
  // bytes of a kBigInt.
  std::string_view AsString(NodeId id) const { return bytes_.substr(nodes_[id].a, nodes_[id].b); }
  // Items of a list or tuple; for a map its keys and values alternating, in
  // the order the stream set them (a key set twice appears twice, as in the
  // stream; the later value wins, the first place counts).
  std::span<const NodeId> Items(NodeId id) const;
  // The build state of an object, or nullopt when it was never built.
  std::optional<NodeId> ObjectState(NodeId id) const;
  size_t node_count() const { return nodes_.size(); }
  // True when the stream refers to a value again (a memo reference or a
  // duplicate): without that its values form a tree, each in one place.
  bool shares_values() const { return shares_values_; }
  // The bytes of the stream, from its protocol header to its stop mark.
  size_t byte_count() const { return byte_count_; }

 private:
  friend class Parser;
  // Sixteen bytes: a Bible-size project has half a million of them.
  struct Node {
    uint64_t a = 0;  // bool, int, string/bigint offset, container slot + 1, object state + 1
    uint32_t b = 0;  // string/bigint length; the parser takes no input of 4 GiB or more
    Kind kind = Kind::kNone;
  };
  std::string_view bytes_;
  std::vector<Node, LargePageAllocator<Node>> nodes_;
  std::vector<std::vector<NodeId>> containers_;
  NodeId root_ = 0;
  bool shares_values_ = false;
  size_t byte_count_ = 0;
};

// Parses one complete stream that starts at bytes[start]. On success fills
// *doc and sets *end to the offset just after the stream's stop mark.
std::optional<ReadError> Parse(std::string_view bytes, size_t start, Document* doc, size_t* end);

}  // namespace tavlen::pickle

#endif  // TAVLEN_PROJECT_PICKLE_READER_H_
