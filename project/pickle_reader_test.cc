// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/pickle_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "project/python_peer.h"
#include "tests/test_support.h"

namespace tavlen::pickle {
namespace {

// Lower-case hex of the bytes, two digits per byte with the high nibble first; Canon prints
// strings this way so they compare byte for byte with the expected text.
std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Turns Hex output back into bytes, two digits at a time; an odd trailing digit is dropped because
// the loop needs i + 1 < size, so "4a5" gives one byte. std::stoi throws on a pair that is not
// hex.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The canonical text form of the Python peer's canon().
std::string Canon(const Document& d, NodeId id, int depth = 0) {
  // The cap ends the recursion on a document that refers to itself, such as the list holding
  // itself; "<too deep>" can never equal an expected canon, so the test fails instead of hanging.
  if (depth > 50) return "<too deep>";
  // With pairs set, items alternate key and value: an odd index is preceded by ":" and an even one
  // by ",", so k1,v1,k2,v2 gives "{k1:v1,k2:v2}".
  auto join = [&](char open, char close, bool pairs) {
    std::string out(1, open);
    auto items = d.Items(id);
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) out += (pairs && i % 2 == 1) ? ":" : ",";
      out += Canon(d, items[i], depth + 1);
    }
    return out + close;
  };
  switch (d.kind(id)) {
    case Kind::kNone:
      return "N";
    case Kind::kBool:
      return d.AsBool(id) ? "T" : "F";
    case Kind::kInt:
      return "I" + std::to_string(d.AsInt(id));
    case Kind::kBigInt:
      // Only the kind of a big integer is compared, not its value.
      return "Z";
    case Kind::kString:
      return "S" + Hex(d.AsString(id));
    case Kind::kList:
      return join('[', ']', false);
    case Kind::kTuple:
      return join('(', ')', false);
    case Kind::kDict:
      return join('{', '}', true);
    case Kind::kClass:
      return "C";
    case Kind::kObject: {
      auto state = d.ObjectState(id);
      // "?" stands for an object that has no build state.
      return "O" + (state ? Canon(d, *state, depth + 1) : std::string("?"));
    }
  }
  // Reached only by a kind value outside the enumerators.
  return "?";
}

// Every value kind, at every protocol CPython writes from 2 on, with the memo
// (as pickle.dumps writes) and without it, parses to the value CPython holds.
TEST(PickleReaderTest, ReadsWhatCPythonWrites) {
  testing::TempDir dir;
  // The values sit on the edges of each integer width, include composed and decomposed accents,
  // strings longer than 255 bytes and than 64 KiB, lists and maps of more than 1000 entries, and
  // values that are shared or repeated.
  std::string script = std::string(testing::kPythonPrelude) + R"PY(
shared = 'shared text'
lst = ['a', 'b']
values = [0, 1, 255, 256, 65535, 65536, -1, -2**31, 2**31 - 1, 2**31, 2**63 - 1, -2**63,
          2**64, -2**63 - 1, True, False, None, '', '\u00e9', 'e\u0301', '\U0001F600', 'a' * 300,
          'x' * 70000, [], [1, [2, [3]]], (), (1,), (1, 2), (1, 2, 3), (1, 2, 3, 4),
          {}, {'a': 1, 2: 'b', '\u25cc\u0303': 3}, list(range(2500)),
          {str(i): [i] for i in range(2100)}, [shared, shared, lst, lst, (lst, shared)],
          [' '] * 5]
for proto in (2, 3, 4, 5):
    for v in values:
        print(proto, canon(v), pickle.dumps(v, proto).hex(), dumps_plain(v, proto).hex())
)PY";
  bool ok = false;
  std::string out = testing::RunPython(dir, script, "", &ok);
  ASSERT_TRUE(ok) << out;
  std::istringstream lines(out);
  std::string proto, canon, shared_hex, plain_hex;
  int cases = 0;
  // Each line holds the protocol, the expected canon text, and the hex of the stream written with
  // the memo and without it. The loop stops at the first line that does not read as four words.
  while (lines >> proto >> canon >> shared_hex >> plain_hex) {
    for (const std::string& hex : {shared_hex, plain_hex}) {
      std::string bytes = Unhex(hex);
      Document doc;
      size_t end = 0;
      auto error = Parse(bytes, 0, &doc, &end);
      ASSERT_FALSE(error) << "protocol " << proto << " " << canon << ": " << error->text;
      // The stop mark must be the last byte, so end has to equal the size.
      EXPECT_EQ(end, bytes.size());
      EXPECT_EQ(Canon(doc, doc.root()), canon) << "protocol " << proto;
    }
    ++cases;
  }
  // A script that printed nothing would leave the loop with zero cases and pass; 36 values at 4
  // protocols give 144 lines.
  EXPECT_GT(cases, 100) << out;
}

struct BadStream {
  const char* name;
  std::string bytes;
  // Matches ReadError::unsupported: true for a well-formed stream that uses a kind or class
  // outside the accepted ones.
  bool unsupported;
  std::string text;  // expected to be contained in the error text
};

TEST(PickleReaderTest, RefusesDamagedAndForeignStreams) {
  using std::string;
  const string p4 = "\x80\x04";
  // Cases in the first group are malformed and expect unsupported false; the later ones are
  // readable but foreign and expect true.
  const std::vector<BadStream> cases = {
      {"empty", "", false, "Ran out of input"},
      {"header only", p4, false, "truncated"},
      {"no stop", p4 + "K\x02", false, "truncated"},
      {"not a stream", "\\id GEN", false, "invalid load key, '\\'."},
      {"unknown opcode", p4 + "\xff", false, "invalid load key, '\\xff'."},
      {"protocol 6", "\x80\x06K\x01.", false, "unsupported pickle protocol: 6"},
      {"protocol 0", "I1\n.", false, "unsupported pickle protocol"},
      {"stop on empty stack", p4 + ".", false, "underflow"},
      {"append without list",
       p4 + "K\x01K\x02"
            "a.",
       false, "not a list"},
      {"appends without mark",
       p4 + "]K\x01"
            "e.",
       false, "MARK"},
      {"take below mark", p4 + "K\x01(\x85.", false, "underflow"},
      {"setitems odd", p4 + "}(K\x01u.", false, "odd"},
      {"memo get missing", p4 + "h\x05.", false, "Memo value not found"},
      {"memo put huge", p4 + "N" + string("r\xff\xff\xff\x7f", 5) + ".", false, "memo index"},
      {"string past end", p4 + string("X\xff\xff\xff\x7f", 5) + "ab", false, "truncated"},
      {"string8 past end", p4 + string("\x8d\xff\xff\xff\xff\xff\xff\xff\xff", 9), false,
       "truncated"},
      {"long4 past end", p4 + string("\x8b\xff\xff\xff\x00", 5), false, "truncated"},
      {"long4 negative", p4 + string("\x8b\xff\xff\xff\xff", 5), false, "negative"},
      {"frame past end", p4 + string("\x95\x00\x00\x00\x00\x01\x00\x00\x00", 9) + "N.", false,
       "truncated"},
      {"invalid utf-8", p4 + "\x8c\x02\xc3\x28.", false, "UTF-8"},
      {"surrogate", p4 + "\x8c\x03\xed\xa0\x80.", false, "UTF-8"},
      {"other class",
       "\x80\x02"
       "cos\nsystem\n)\x81.",
       true, "os.system"},
      {"other class, stack",
       p4 + "\x8c\x08__main__\x8c\x04"
            "Evil\x93)\x81.",
       true, "__main__.Evil"},
      {"builtins eval",
       p4 + "\x8c\x08"
            "builtins\x8c\x04"
            "eval\x93.",
       true, "builtins.eval"},
      {"reduce", p4 + "NNR.", true, "call"},
      {"float", p4 + "G@\x09!\xfbTD-\x18.", true, "floating"},
      {"bytes", p4 + "C\x01x.", true, "bytes"},
      {"set", p4 + "\x8f.", true, "set"},
      {"record with arguments", p4 + "\x8c\x08__main__\x8c\x0cWordAnalysis\x93K\x01\x85\x81.", true,
       "arguments"},
      {"build twice", p4 + "\x8c\x08__main__\x8c\x0cWordAnalysis\x93)\x81}b}b.", true, "twice"},
      {"build a list", p4 + "]}b.", true, "not the record"},
  };
  for (const auto& c : cases) {
    Document doc;
    size_t end = 0;
    auto error = Parse(c.bytes, 0, &doc, &end);
    // ASSERT stops here, because the lines below dereference error.
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->unsupported, c.unsupported) << c.name << ": " << error->text;
    // Only a fragment is checked, through find, so the rest of the wording may change.
    EXPECT_NE(error->text.find(c.text), std::string::npos) << c.name << ": " << error->text;
  }
}

TEST(PickleReaderTest, SharedAndCyclicValuesStayLinear) {
  // A list that holds itself: one node, no endless structure.
  std::string bytes = std::string(
      "\x80\x04]\x94h\x00"
      "a.",
      8);
  Document doc;
  size_t end = 0;
  // Parse returns nullopt on success.
  ASSERT_FALSE(Parse(bytes, 0, &doc, &end));
  NodeId root = doc.root();
  ASSERT_EQ(doc.kind(root), Kind::kList);
  ASSERT_EQ(doc.Items(root).size(), 1u);
  EXPECT_EQ(doc.Items(root)[0], root);

  // Many references to one string make one node each, not a copy each.
  std::string many = "\x80\x04\x8c\x05hello\x94(";
  for (int i = 0; i < 10000; ++i) many += std::string("h\0", 2);
  many += "l.";
  // The same doc is reused; Parse fills it anew.
  ASSERT_FALSE(Parse(many, 0, &doc, &end));
  EXPECT_EQ(doc.Items(doc.root()).size(), 10000u);
  // Ten thousand items in at most three nodes shows that each reference reuses the memo's node and
  // copies nothing.
  EXPECT_LE(doc.node_count(), 3u);
}

TEST(PickleReaderTest, StreamsFollowOneAnother) {
  // Two complete streams back to back, then bytes that are no stream. Each Parse starts where the
  // previous end left off.
  std::string bytes = std::string("\x80\x04K\x02.") + "\x80\x04\x8c\x01x." + "trailing";
  Document doc;
  size_t end = 0;
  ASSERT_FALSE(Parse(bytes, 0, &doc, &end));
  // The first stream is five bytes long, so end points at the start of the second.
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(doc.AsInt(doc.root()), 2);
  ASSERT_FALSE(Parse(bytes, end, &doc, &end));
  EXPECT_EQ(doc.AsString(doc.root()), "x");
  // Bytes after the second stop mark are left unread.
  EXPECT_EQ(bytes.substr(end), "trailing");
}

}  // namespace
}  // namespace tavlen::pickle
