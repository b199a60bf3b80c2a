// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/pickle_reader.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "base/unicode.h"

namespace tavlen::pickle {

// The node's a field holds its container slot plus one, and 0 means no items were ever added. An
// empty list, tuple or map therefore owns no slot and gives an empty span here.
std::span<const NodeId> Document::Items(NodeId id) const {
  uint64_t slot = nodes_[id].a;
  if (slot == 0) return {};
  return containers_[slot - 1];
}

// BUILD stores the state's node id plus one in a. A value of 0 means the object was never built,
// which gives nullopt.
std::optional<NodeId> Document::ObjectState(NodeId id) const {
  if (nodes_[id].a == 0) return std::nullopt;
  return static_cast<NodeId>(nodes_[id].a - 1);
}

namespace {

// Opcodes of the format (all protocols), named as the format names them.
enum Op : uint8_t {
  // Each value is the byte that introduces the opcode in the stream. Opcodes below PROTO are
  // printable characters, and those from PROTO upward form one unbroken range up to
  // READONLY_BUFFER.
  MARK = '(',
  STOP = '.',
  POP = '0',
  POP_MARK = '1',
  DUP = '2',
  FLOAT = 'F',
  INT = 'I',
  BININT = 'J',
  BININT1 = 'K',
  LONG = 'L',
  BININT2 = 'M',
  NONE = 'N',
  PERSID = 'P',
  BINPERSID = 'Q',
  REDUCE = 'R',
  STRING = 'S',
  BINSTRING = 'T',
  SHORT_BINSTRING = 'U',
  UNICODE = 'V',
  BINUNICODE = 'X',
  APPEND = 'a',
  BUILD = 'b',
  GLOBAL = 'c',
  DICT = 'd',
  EMPTY_DICT = '}',
  APPENDS = 'e',
  GET = 'g',
  BINGET = 'h',
  INST = 'i',
  LONG_BINGET = 'j',
  LIST = 'l',
  EMPTY_LIST = ']',
  OBJ = 'o',
  PUT = 'p',
  BINPUT = 'q',
  LONG_BINPUT = 'r',
  SETITEM = 's',
  TUPLE = 't',
  EMPTY_TUPLE = ')',
  SETITEMS = 'u',
  BINFLOAT = 'G',
  PROTO = 0x80,
  NEWOBJ = 0x81,
  EXT1 = 0x82,
  EXT2 = 0x83,
  EXT4 = 0x84,
  TUPLE1 = 0x85,
  TUPLE2 = 0x86,
  TUPLE3 = 0x87,
  NEWTRUE = 0x88,
  NEWFALSE = 0x89,
  LONG1 = 0x8a,
  LONG4 = 0x8b,
  BINBYTES = 'B',
  SHORT_BINBYTES = 'C',
  SHORT_BINUNICODE = 0x8c,
  BINUNICODE8 = 0x8d,
  BINBYTES8 = 0x8e,
  EMPTY_SET = 0x8f,
  ADDITEMS = 0x90,
  FROZENSET = 0x91,
  NEWOBJ_EX = 0x92,
  STACK_GLOBAL = 0x93,
  MEMOIZE = 0x94,
  FRAME = 0x95,
  BYTEARRAY8 = 0x96,
  NEXT_BUFFER = 0x97,
  READONLY_BUFFER = 0x98,
};

// Marks an unset memo slot. Every node is made by an opcode of at least one byte, and Run refuses
// input of kNoEntry bytes or more. So no real node id or memo index can equal this value.
constexpr NodeId kNoEntry = std::numeric_limits<NodeId>::max();

// Opcodes that belong to the format but build kinds a project file never
// holds (floats, bytes, sets, calls, persistent ids, extension codes, ...).
bool IsKnownUnsupported(uint8_t op) {
  // These opcodes belong to the format but are refused with the Unsupported flag. Bytes that are
  // not opcodes at all reach Run's "invalid load key" failure instead.
  switch (op) {
    case FLOAT:
    case INT:
    case LONG:
    case PERSID:
    case BINPERSID:
    case REDUCE:
    case STRING:
    case BINSTRING:
    case SHORT_BINSTRING:
    case UNICODE:
    case INST:
    case OBJ:
    case BINFLOAT:
    case EXT1:
    case EXT2:
    case EXT4:
    case BINBYTES:
    case SHORT_BINBYTES:
    case BINBYTES8:
    case EMPTY_SET:
    case ADDITEMS:
    case FROZENSET:
    case BYTEARRAY8:
    case NEXT_BUFFER:
    case READONLY_BUFFER:
      return true;
    default:
      return false;
  }
}

// The string lists the single-character opcodes below PROTO, and the range test covers the rest.
// Run uses this only to tell a headerless older stream from bytes that are not a stream at all.
bool IsOpcode(uint8_t op) {
  static constexpr std::string_view kOps = "(.012FIJKLMNPQRSTUVXabcd}eghijl]opqrstu)GBC";
  return (op >= PROTO && op <= READONLY_BUFFER) ||
         kOps.find(static_cast<char>(op)) != std::string_view::npos;
}

// Opcodes that build the same kind of value share one description, so the message names what the
// file holds rather than the opcode.
const char* OpName(uint8_t op) {
  switch (op) {
    case FLOAT:
    case BINFLOAT:
      return "a floating-point number";
    case INT:
    case LONG:
      return "a text-encoded integer";
    case STRING:
    case BINSTRING:
    case SHORT_BINSTRING:
      return "a byte string";
    case UNICODE:
      return "a text-encoded string";
    case BINBYTES:
    case SHORT_BINBYTES:
    case BINBYTES8:
    case BYTEARRAY8:
      return "bytes";
    case EMPTY_SET:
    case ADDITEMS:
    case FROZENSET:
      return "a set";
    case REDUCE:
    case INST:
    case OBJ:
      return "a call";
    case PERSID:
    case BINPERSID:
      return "a persistent reference";
    case EXT1:
    case EXT2:
    case EXT4:
      return "an extension reference";
    case NEXT_BUFFER:
    case READONLY_BUFFER:
      return "an out-of-band buffer";
    default:
      return "an unsupported construct";
  }
}

}  // namespace

// Reads one stream in a single pass. Values live as nodes in the Document and are handled by id:
// the stack holds node ids, marks_ holds stack heights, and the memo maps indexes to ids.
// Containers own their items through ContainerOf slots.
class Parser {
 public:
  // Resets the Document, so one Document can be reused for another parse. String and big-integer
  // nodes keep only offsets into bytes, so the Document reads them through the stored view.
  Parser(std::string_view bytes, size_t pos, Document* doc)
      : in_(bytes), start_(pos), pos_(pos), doc_(doc) {
    doc_->bytes_ = bytes;
    doc_->nodes_.clear();
    doc_->containers_.clear();
    doc_->shares_values_ = false;
    doc_->byte_count_ = 0;
  }

  std::optional<ReadError> Run(size_t* end);

 private:
  using Node = Document::Node;

  // The first field of ReadError separates malformed data (false) from well-formed data that
  // builds something refused (true, from Unsupported).
  std::optional<ReadError> Fail(std::string text) { return ReadError{false, std::move(text)}; }
  std::optional<ReadError> Unsupported(std::string text) {
    return ReadError{true, std::move(text)};
  }
  std::optional<ReadError> Truncated() { return Fail("pickle data was truncated"); }
  std::optional<ReadError> Underflow() { return Fail("unpickling stack underflow"); }

  // The test is written as a subtraction so that a huge length taken from the input cannot
  // overflow pos_ + n. It relies on pos_ never passing in_.size().
  bool Have(uint64_t n) const { return n <= in_.size() - pos_; }
  // Reads n bytes as a little-endian value, so the bytes 0x34 0x12 give 0x1234. Callers check Have
  // first, because this does no bounds check.
  uint64_t ReadLE(size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
      v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += n;
    return v;
  }

  // Ids are indexes into nodes_ in the order the nodes were made. The a and b fields mean
  // different things for each kind.
  NodeId NewNode(Kind kind, uint64_t a = 0, uint32_t b = 0) {
    doc_->nodes_.push_back(Node{a, b, kind});
    return static_cast<NodeId>(doc_->nodes_.size() - 1);
  }
  void Push(NodeId id) { stack_.push_back(id); }
  // Values above the last mark: an opcode never takes a value from below it.
  size_t Avail() const { return stack_.size() - (marks_.empty() ? 0 : marks_.back()); }
  // Makes the slot on first use and stores its index plus one in a. That is why a node that never
  // receives items keeps a at 0.
  std::vector<NodeId>& ContainerOf(NodeId id) {
    Node& n = doc_->nodes_[id];
    if (n.a == 0) {
      doc_->containers_.emplace_back();
      n.a = doc_->containers_.size();
    }
    return doc_->containers_[n.a - 1];
  }
  // Pops the items above the last mark and the mark itself.
  bool PopMark(size_t* first) {
    // Returns only the stack height recorded at the mark. Each caller slices and shrinks stack_
    // itself.
    if (marks_.empty()) return false;
    *first = marks_.back();
    marks_.pop_back();
    return true;
  }

  std::optional<ReadError> String(uint64_t len);
  std::optional<ReadError> Long(uint64_t len);
  std::optional<ReadError> Memo(uint64_t index, bool put);
  std::optional<ReadError> Global(std::string_view module, std::string_view name);
  std::optional<ReadError> ReadLine(std::string_view* line);

  std::string_view in_;
  // The position where this stream starts, kept so STOP can record how many bytes the stream used.
  size_t start_;
  size_t pos_;
  Document* doc_;
  std::vector<NodeId> stack_;
  // The stack height at each open MARK. Avail counts only the values above the last one.
  std::vector<size_t> marks_;
  // Maps a memo index to a node id. A PUT to a high index leaves kNoEntry gaps below it.
  std::vector<NodeId> memo_;
  uint64_t memo_len_ = 0;  // entries set, the index MEMOIZE uses next
};

// The string node stores the offset and length of the text in the input rather than a copy, after
// checking that it is valid UTF-8.
std::optional<ReadError> Parser::String(uint64_t len) {
  if (!Have(len)) return Truncated();
  std::string_view text = in_.substr(pos_, len);
  size_t bad = 0;
  if (!unicode::IsValidUtf8(text, &bad)) {
    // The byte reported is counted from the start of the whole input, not from the start of the
    // string.
    return Fail("invalid UTF-8 in a string at byte " + std::to_string(pos_ + bad));
  }
  Push(NewNode(Kind::kString, pos_, static_cast<uint32_t>(len)));
  pos_ += len;
  return std::nullopt;
}

// Decodes a little-endian two's-complement integer of len bytes. It becomes kInt when the trimmed
// form fits in eight bytes, and otherwise a kBigInt that refers to the raw bytes.
std::optional<ReadError> Parser::Long(uint64_t len) {
  if (!Have(len)) return Truncated();
  const auto* p = reinterpret_cast<const uint8_t*>(in_.data() + pos_);
  // Drop redundant sign bytes so that any encoding of a value that fits in
  // 64 bits becomes a plain integer.
  uint64_t n = len;
  // Trims redundant sign bytes. With the bytes ff 00, p[0] has its top bit set, so the 00 is not
  // redundant: n stays 2 and the value is 255. With 80 ff, the ff is redundant, so n becomes 1 and
  // sign extension gives -128.
  while (n > 1 &&
         ((p[n - 1] == 0x00 && !(p[n - 2] & 0x80)) || (p[n - 1] == 0xff && (p[n - 2] & 0x80))))
    --n;
  if (n <= 8) {
    uint64_t v = 0;
    for (uint64_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    // Sign-extends when the top byte that is kept is negative. A length of 0 leaves v at 0, and n
    // equal to 8 already fills all 64 bits.
    if (n > 0 && n < 8 && (p[n - 1] & 0x80)) v |= ~uint64_t{0} << (8 * n);
    Push(NewNode(Kind::kInt, v));
  } else {
    // The untrimmed length is stored, so the node covers all the original bytes.
    Push(NewNode(Kind::kBigInt, pos_, static_cast<uint32_t>(len)));
  }
  pos_ += len;
  return std::nullopt;
}

// A put records the top of the stack without popping it. A get pushes the same node id again
// rather than a copy.
std::optional<ReadError> Parser::Memo(uint64_t index, bool put) {
  if (put) {
    if (Avail() == 0) return Underflow();
    // Every memo entry costs at least one byte of input, so an index beyond
    // the input's size can only come from a crafted stream; refusing it keeps
    // the memo table linear in the input.
    if (index > in_.size()) return Fail("memo index out of range: " + std::to_string(index));
    if (index >= memo_.size()) memo_.resize(index + 1, kNoEntry);
    // memo_len_ counts distinct indexes that have been set, not the highest one. After BINPUT 5
    // alone it is 1, so a following MEMOIZE writes index 1.
    if (memo_[index] == kNoEntry) ++memo_len_;
    memo_[index] = stack_.back();
    return std::nullopt;
  }
  if (index >= memo_.size() || memo_[index] == kNoEntry) {
    return Fail("Memo value not found at index " + std::to_string(index));
  }
  Push(memo_[index]);
  // The flag tells users of the Document that a node id may now appear in more than one place in
  // the tree.
  doc_->shares_values_ = true;
  return std::nullopt;
}

std::optional<ReadError> Parser::Global(std::string_view module, std::string_view name) {
  // Only the one record class is accepted. Each part of a refused name is cut to 80 bytes for the
  // message.
  if (module != kClassModule || name != kClassName) {
    std::string shown = std::string(module.substr(0, 80)) + "." + std::string(name.substr(0, 80));
    return Unsupported("refused reference to " + shown);
  }
  Push(NewNode(Kind::kClass));
  return std::nullopt;
}

std::optional<ReadError> Parser::ReadLine(std::string_view* line) {
  size_t nl = in_.find('\n', pos_);
  if (nl == std::string_view::npos) return Truncated();
  *line = in_.substr(pos_, nl - pos_);
  pos_ = nl + 1;
  return std::nullopt;
}

std::optional<ReadError> Parser::Run(size_t* end) {
  if (pos_ >= in_.size()) return Fail("Ran out of input");
  std::string_view line;
  size_t first = 0;
  // This keeps every node id and memo index below kNoEntry.
  if (in_.size() >= kNoEntry) return Fail("the data is too large");
  // About one node per eight bytes of a project file's stream; reserving
  // spares the copies of a growing vector and, more, the first writes into
  // each fresh copy, which are what the parsing of a large file waits for.
  doc_->nodes_.reserve((in_.size() - pos_) / 8);
  // Streams of protocols 0 and 1 have no header; they are older than any
  // project file.
  uint8_t first_op = static_cast<uint8_t>(in_[pos_]);
  // A first byte that is some other opcode marks a protocol 0 or 1 stream. A byte that is not an
  // opcode goes on to the loop and fails there as an invalid load key.
  if (first_op != PROTO && IsOpcode(first_op)) {
    return Fail("unsupported pickle protocol: a stream of protocol 2 or later is expected");
  }
  while (true) {
    if (pos_ >= in_.size()) return Truncated();
    uint8_t op = static_cast<uint8_t>(in_[pos_++]);
    switch (op) {
      case PROTO: {
        if (!Have(1)) return Truncated();
        uint64_t proto = ReadLE(1);
        // Only protocols 2 to 5 are accepted.
        if (proto < 2 || proto > 5)
          return Fail("unsupported pickle protocol: " + std::to_string(proto));
        break;
      }
      // Only the frame's length is checked against the input. The frame's contents are then read
      // as ordinary opcodes.
      case FRAME: {
        if (!Have(8)) return Truncated();
        uint64_t len = ReadLE(8);
        if (!Have(len)) return Truncated();
        break;
      }
      // The root is the value on top of the stack. Anything left below it, and any open marks, are
      // ignored. end tells the caller where the bytes after the stream begin.
      case STOP:
        if (Avail() == 0) return Underflow();
        doc_->root_ = stack_.back();
        *end = pos_;
        doc_->byte_count_ = pos_ - start_;
        return std::nullopt;
      case MARK:
        marks_.push_back(stack_.size());
        break;
      case POP:
        if (Avail() > 0) {
          stack_.pop_back();
        } else if (!marks_.empty()) {
          // This keeps the stack the same as if the mark had been a pushed value that was then
          // popped.
          marks_.pop_back();  // a POP right after a mark discards the mark
        } else {
          return Underflow();
        }
        break;
      case POP_MARK:
        if (!PopMark(&first)) return Fail("could not find MARK");
        // Drops every value above the mark along with the mark.
        stack_.resize(first);
        break;
      case DUP:
        if (Avail() == 0) return Underflow();
        Push(stack_.back());
        doc_->shares_values_ = true;
        break;
      case NONE:
        Push(NewNode(Kind::kNone));
        break;
      case NEWTRUE:
        Push(NewNode(Kind::kBool, 1));
        break;
      case NEWFALSE:
        Push(NewNode(Kind::kBool, 0));
        break;
      case BININT1:
        if (!Have(1)) return Truncated();
        Push(NewNode(Kind::kInt, ReadLE(1)));
        break;
      case BININT2:
        if (!Have(2)) return Truncated();
        Push(NewNode(Kind::kInt, ReadLE(2)));
        break;
      case BININT: {
        if (!Have(4)) return Truncated();
        // BININT is signed, so the four bytes ff ff ff ff give -1. BININT1 and BININT2 are read
        // unsigned.
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(ReadLE(4)));
        Push(NewNode(Kind::kInt, static_cast<uint64_t>(static_cast<int64_t>(v))));
        break;
      }
      case LONG1:
        if (!Have(1)) return Truncated();
        if (auto e = Long(ReadLE(1))) return e;
        break;
      case LONG4: {
        if (!Have(4)) return Truncated();
        int32_t len = static_cast<int32_t>(static_cast<uint32_t>(ReadLE(4)));
        if (len < 0) return Fail("LONG pickle has negative byte count");
        if (auto e = Long(static_cast<uint64_t>(len))) return e;
        break;
      }
      case SHORT_BINUNICODE:
        if (!Have(1)) return Truncated();
        if (auto e = String(ReadLE(1))) return e;
        break;
      case BINUNICODE:
        if (!Have(4)) return Truncated();
        if (auto e = String(ReadLE(4))) return e;
        break;
      case BINUNICODE8:
        if (!Have(8)) return Truncated();
        if (auto e = String(ReadLE(8))) return e;
        break;
      case EMPTY_LIST:
        Push(NewNode(Kind::kList));
        break;
      case EMPTY_TUPLE:
        Push(NewNode(Kind::kTuple));
        break;
      case EMPTY_DICT:
        Push(NewNode(Kind::kDict));
        break;
      case LIST:
      case TUPLE:
      case DICT: {
        if (!PopMark(&first)) return Fail("could not find MARK");
        size_t count = stack_.size() - first;
        Kind kind = op == LIST ? Kind::kList : op == TUPLE ? Kind::kTuple : Kind::kDict;
        // A map's items are kept in one flat list that alternates key and value, so an odd count
        // cannot be paired.
        if (kind == Kind::kDict && count % 2 != 0) return Fail("odd number of items for DICT");
        NodeId id = NewNode(kind);
        // With no items, no slot is made and a stays 0.
        if (count > 0) ContainerOf(id).assign(stack_.begin() + first, stack_.end());
        stack_.resize(first);
        Push(id);
        break;
      }
      case TUPLE1:
      case TUPLE2:
      case TUPLE3: {
        // The three opcodes are consecutive, so TUPLE3 gives 0x87 - 0x85 + 1 = 3 items.
        size_t count = op - TUPLE1 + 1;
        if (Avail() < count) return Underflow();
        NodeId id = NewNode(Kind::kTuple);
        ContainerOf(id).assign(stack_.end() - count, stack_.end());
        stack_.resize(stack_.size() - count);
        Push(id);
        break;
      }
      case APPEND: {
        if (Avail() < 2) return Underflow();
        // The list sits directly below the value being appended.
        NodeId target = stack_[stack_.size() - 2];
        if (doc_->kind(target) != Kind::kList) return Fail("APPEND to a value that is not a list");
        ContainerOf(target).push_back(stack_.back());
        stack_.pop_back();
        break;
      }
      case APPENDS: {
        if (!PopMark(&first)) return Fail("could not find MARK");
        // A first of 0 means there is nothing below the mark that could be the target list.
        if (first == 0) return Underflow();
        NodeId target = stack_[first - 1];
        if (doc_->kind(target) != Kind::kList) return Fail("APPENDS to a value that is not a list");
        auto& items = ContainerOf(target);
        items.insert(items.end(), stack_.begin() + first, stack_.end());
        stack_.resize(first);
        break;
      }
      case SETITEM: {
        if (Avail() < 3) return Underflow();
        NodeId target = stack_[stack_.size() - 3];
        if (doc_->kind(target) != Kind::kDict) return Fail("SETITEM on a value that is not a map");
        auto& items = ContainerOf(target);
        // The key goes in before the value, which keeps the flat key/value layout.
        items.push_back(stack_[stack_.size() - 2]);
        items.push_back(stack_.back());
        stack_.resize(stack_.size() - 2);
        break;
      }
      case SETITEMS: {
        if (!PopMark(&first)) return Fail("could not find MARK");
        if (first == 0) return Underflow();
        if ((stack_.size() - first) % 2 != 0) return Fail("odd number of items for SETITEMS");
        NodeId target = stack_[first - 1];
        if (doc_->kind(target) != Kind::kDict) return Fail("SETITEMS on a value that is not a map");
        auto& items = ContainerOf(target);
        items.insert(items.end(), stack_.begin() + first, stack_.end());
        stack_.resize(first);
        break;
      }
      case BINPUT:
        if (!Have(1)) return Truncated();
        if (auto e = Memo(ReadLE(1), true)) return e;
        break;
      case LONG_BINPUT:
        if (!Have(4)) return Truncated();
        if (auto e = Memo(ReadLE(4), true)) return e;
        break;
      case MEMOIZE:
        // Stores at the next unused count index, taken from memo_len_.
        if (auto e = Memo(memo_len_, true)) return e;
        break;
      case BINGET:
        if (!Have(1)) return Truncated();
        if (auto e = Memo(ReadLE(1), false)) return e;
        break;
      case LONG_BINGET:
        if (!Have(4)) return Truncated();
        if (auto e = Memo(ReadLE(4), false)) return e;
        break;
      case PUT:
      case GET: {
        if (auto e = ReadLine(&line)) return e;
        uint64_t index = 0;
        // At most ten digits, so the largest possible value, 9999999999, cannot overflow. Memo
        // then compares it against the input size.
        if (line.empty() || line.size() > 10) return Fail("invalid memo index");
        for (char c : line) {
          if (c < '0' || c > '9') return Fail("invalid memo index");
          index = index * 10 + static_cast<uint64_t>(c - '0');
        }
        if (auto e = Memo(index, op == PUT)) return e;
        break;
      }
      case GLOBAL: {
        std::string_view module;
        if (auto e = ReadLine(&module)) return e;
        if (auto e = ReadLine(&line)) return e;
        if (auto e = Global(module, line)) return e;
        break;
      }
      case STACK_GLOBAL: {
        if (Avail() < 2) return Underflow();
        NodeId module = stack_[stack_.size() - 2];
        NodeId name = stack_.back();
        if (doc_->kind(module) != Kind::kString || doc_->kind(name) != Kind::kString) {
          return Fail("STACK_GLOBAL requires str");
        }
        // The two strings are popped before Global pushes the class node in their place.
        stack_.resize(stack_.size() - 2);
        if (auto e = Global(doc_->AsString(module), doc_->AsString(name))) return e;
        break;
      }
      case NEWOBJ:
      case NEWOBJ_EX: {
        size_t need = op == NEWOBJ ? 2 : 3;
        if (Avail() < need) return Underflow();
        // The stack holds class, arguments and, for NEWOBJ_EX, keyword arguments, in that order
        // from the bottom. All of them are replaced by one object node, and their own nodes stay
        // in nodes_ with nothing referring to them.
        NodeId cls = stack_[stack_.size() - need];
        NodeId args = stack_[stack_.size() - need + 1];
        if (doc_->kind(cls) != Kind::kClass)
          return Unsupported("new object of a value that is not the record class");
        if (doc_->kind(args) != Kind::kTuple || !doc_->Items(args).empty()) {
          return Unsupported("the record class is built with arguments");
        }
        if (op == NEWOBJ_EX) {
          NodeId kwargs = stack_.back();
          if (doc_->kind(kwargs) != Kind::kDict || !doc_->Items(kwargs).empty()) {
            return Unsupported("the record class is built with keyword arguments");
          }
        }
        stack_.resize(stack_.size() - need);
        Push(NewNode(Kind::kObject));
        break;
      }
      case BUILD: {
        if (Avail() < 2) return Underflow();
        NodeId state = stack_.back();
        NodeId target = stack_[stack_.size() - 2];
        if (doc_->kind(target) != Kind::kObject)
          return Unsupported("BUILD of a value that is not the record");
        // A second BUILD would overwrite the state link, so it is refused.
        if (doc_->nodes_[target].a != 0) return Unsupported("the record is built twice");
        // The state's id is stored plus one, so 0 can keep meaning "not built". ObjectState undoes
        // this.
        doc_->nodes_[target].a = uint64_t{state} + 1;
        stack_.pop_back();
        break;
      }
      default:
        if (IsKnownUnsupported(op)) {
          return Unsupported(std::string("unsupported value kind: ") + OpName(op));
        }
        {
          char shown[8];
          // A printable byte is shown as itself, and any other byte as a hex escape such as \x9f.
          if (op >= 0x20 && op < 0x7f) {
            std::snprintf(shown, sizeof shown, "%c", op);
          } else {
            std::snprintf(shown, sizeof shown, "\\x%02x", op);
          }
          return Fail(std::string("invalid load key, '") + shown + "'.");
        }
    }
  }
}

// Each call uses a new Parser, so the stack, marks and memo start empty. The constructor also
// clears doc before reading begins at start.
std::optional<ReadError> Parse(std::string_view bytes, size_t start, Document* doc, size_t* end) {
  Parser parser(bytes, start, doc);
  return parser.Run(end);
}

}  // namespace tavlen::pickle
