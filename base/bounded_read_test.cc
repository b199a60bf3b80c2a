// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/bounded_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::FifoWriter;
using testing::TempDir;
using Failure = BoundedReadFailure;

struct Outcome {
  std::optional<Failure> failure;
  std::string bytes;
};

Outcome Read(const std::string& path, uint64_t limit, bool utf8) {
  Outcome out;
  out.failure = ReadBounded(path, BoundedReadOptions{limit, utf8}, &out.bytes);
  return out;
}

// Inputs that never end stop at the bound or at the first byte that is not
// UTF-8, whichever comes first; inputs that do end are read whole.
TEST(BoundedReadTest, StopsAtTheBoundOrTheFirstInvalidByte) {
  TempDir dir;
  const std::string text = "caf\xC3\xA9 \xE0\xA4\x95\n";
  // A character that straddles the reader's 64 KiB pieces.
  const std::string straddling = std::string(65535, 'a') + "\xE2\x82\xAC" + "b";

  struct Case {
    const char* name;
    std::string path;
    uint64_t limit;
    bool utf8;
    std::optional<Failure::Kind> kind;
    uint64_t offset;  // for kTooLarge: at least this many bytes seen; kNotUtf8: the byte
  };
  FifoWriter endlessText(dir, "endless-text", "", "lorem ipsum \xC3\xA9 ");
  FifoWriter endlessThenBad(dir, "endless-bad", std::string(100000, 'x') + "\xFF", "more");
  const std::vector<Case> cases = {
      {"text within the bound", dir.Write("t.txt", text), 100, true, std::nullopt, 0},
      {"text exactly at the bound", dir.Write("t2.txt", text), text.size(), true, std::nullopt, 0},
      {"regular file above the bound, refused unread", dir.Write("big.txt", std::string(101, 'x')),
       100, false, Failure::kTooLarge, 101},
      {"character across pieces", dir.Write("s.txt", straddling), 1 << 20, true, std::nullopt, 0},
      {"cut-off character at the end", dir.Write("cut.txt", "ab\xE2\x82"), 100, true,
       Failure::kNotUtf8, 2},
      {"invalid byte far in", dir.Write("bad.txt", std::string(70000, 'a') + "\xC0\xAF"), 1 << 20,
       true, Failure::kNotUtf8, 70000},
      {"endless pipe", endlessText.path(), 1 << 20, true, Failure::kTooLarge, (1 << 20) + 1},
      {"endless pipe with a bad byte", endlessThenBad.path(), 1 << 30, true, Failure::kNotUtf8,
       100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome out = Read(c.path, c.limit, c.utf8);
    ASSERT_EQ(out.failure.has_value(), c.kind.has_value())
        << (out.failure ? out.failure->Describe(c.limit) : "read");
    if (!c.kind) {
      EXPECT_EQ(out.bytes, testing::ReadFile(c.path));
      continue;
    }
    EXPECT_EQ(out.failure->kind, *c.kind);
    EXPECT_EQ(out.failure->offset, c.offset);
    // Nothing beyond a bounded amount was taken in.
    EXPECT_LE(out.bytes.size(), c.limit + 1);
  }
}

// A file that is open already (standard input) is read as a named one: an
// endless pipe stops at the bound, a regular file too large is refused
// unread, and the descriptor stays open.
TEST(BoundedReadTest, OpenDescriptorsHaveTheSameBound) {
  TempDir dir;
  FifoWriter endless(dir, "endless", "", "lorem ipsum ");
  const std::string sparse = dir.Write("sparse", "");
  std::filesystem::resize_file(sparse, 1000);
  for (const std::string& path : {endless.path(), sparse}) {
    SCOPED_TRACE(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string bytes;
    const std::optional<Failure> failure =
        ReadBoundedFrom(fd, BoundedReadOptions{999, /*utf8=*/true}, &bytes);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind, Failure::kTooLarge);
    EXPECT_LE(bytes.size(), 1000u);
    EXPECT_EQ(::close(fd), 0) << "left open";
  }
  const std::string small = dir.Write("small", "caf\xC3\xA9");
  const int fd = ::open(small.c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  EXPECT_FALSE(ReadBoundedFrom(fd, BoundedReadOptions{999, true}, &bytes).has_value());
  EXPECT_EQ(bytes, "caf\xC3\xA9");
  ::close(fd);
}

TEST(BoundedReadTest, DevicesFoldersAndMissingFiles) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  Outcome folder = Read((dir.path() / "folder").string(), 100, false);
  ASSERT_TRUE(folder.failure.has_value());
  EXPECT_EQ(folder.failure->error, EISDIR);
  Outcome missing = Read((dir.path() / "none").string(), 100, false);
  ASSERT_TRUE(missing.failure.has_value());
  EXPECT_EQ(missing.failure->error, ENOENT);
  EXPECT_EQ(missing.failure->Describe(100), "No such file or directory");

  const std::string zero = testing::MakeCharDevice(dir, "zero", 5);
  const std::string random = testing::MakeCharDevice(dir, "urandom", 9);
  if (zero.empty() || random.empty()) GTEST_SKIP() << "no device nodes here (needs root)";
  // NUL characters are valid UTF-8: only the bound stops them.
  Outcome zeros = Read(zero, 200000, true);
  ASSERT_TRUE(zeros.failure.has_value());
  EXPECT_EQ(zeros.failure->kind, Failure::kTooLarge);
  EXPECT_EQ(zeros.failure->Describe(200000), "larger than 200000 bytes");
  // Random bytes are not UTF-8 for long.
  Outcome noise = Read(random, uint64_t{1} << 40, true);
  ASSERT_TRUE(noise.failure.has_value());
  EXPECT_EQ(noise.failure->kind, Failure::kNotUtf8);
  EXPECT_LE(noise.bytes.size(), size_t{1} << 16);

  // The caller may decide from the first bytes that it has seen enough.
  BoundedReadOptions firstByte{uint64_t{1} << 40};
  firstByte.decided = [](std::string_view bytes) { return !bytes.empty(); };
  std::string bytes;
  EXPECT_FALSE(ReadBounded(zero, firstByte, &bytes).has_value());
  EXPECT_FALSE(bytes.empty());
  EXPECT_LE(bytes.size(), size_t{1} << 16);
}

// A project file is read into memory of the large-page allocator: a
// regular file into one block of its own size, a pipe into blocks joined at
// the end, both above the size from which blocks are mapped on their own.
TEST(BoundedReadTest, LargePageStringsHoldTheBytesRead) {
  TempDir dir;
  std::string big(3 << 20, ' ');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  FifoWriter pipe(dir, "pipe", big, "");
  for (const std::string& path : {dir.Write("big.bin", big), pipe.path()}) {
    SCOPED_TRACE(path);
    LargeString bytes;
    const std::optional<Failure> failure = ReadBounded(path, BoundedReadOptions{8 << 20}, &bytes);
    ASSERT_FALSE(failure.has_value()) << failure->Describe(8 << 20);
    EXPECT_TRUE(std::string_view(bytes) == big);
  }
}

// Texts saved as UTF-16 with a byte-order mark are handed back as UTF-8,
// checked as they arrive: a pipe of bad UTF-16 stops at its first bad unit.
TEST(BoundedReadTest, Utf16WithItsMarkIsReadAsUtf8) {
  TempDir dir;
  // "k\u00F3lo " over and over, past one piece of the reader, in either order.
  std::string little = "\xFF\xFE", big = "\xFE\xFF", utf8 = "\xEF\xBB\xBF";
  for (int i = 0; i < 10000; ++i) {
    little += std::string("k\0\xF3\0l\0o\0 \0", 10);
    big += std::string("\0k\0\xF3\0l\0o\0 ", 10);
    utf8 += "k\u00F3lo ";
  }
  FifoWriter piped(dir, "piped", big, "");
  FifoWriter endless(dir, "endless", "\xFF\xFE", std::string("a\0", 2));
  FifoWriter endlessBad(dir, "endless-bad",
                        std::string("\xFF\xFE"
                                    "a\0\x00\xDC",
                                    6),
                        "a");
  struct Case {
    const char* name;
    std::string path;
    bool utf16;
    std::optional<Failure::Kind> kind;
    uint64_t offset;
  };
  const std::vector<Case> cases = {
      {"little endian", dir.Write("le.txt", little), true, std::nullopt, 0},
      {"big endian through a pipe", piped.path(), true, std::nullopt, 0},
      {"not asked for", dir.Write("le2.txt", little), false, Failure::kNotUtf8, 0},
      {"odd length", dir.Write("odd.txt", little + "x"), true, Failure::kNotUtf16, little.size()},
      {"the mark of UTF-32", dir.Write("u32.txt", std::string("\xFF\xFE\0\0a\0\0\0", 8)), true,
       Failure::kNotUtf8, 0},
      {"endless pipe", endless.path(), true, Failure::kTooLarge, (1 << 20) + 1},
      {"endless pipe with a lone surrogate", endlessBad.path(), true, Failure::kNotUtf16, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    BoundedReadOptions options{.limit = 1 << 20, .utf8 = true, .utf16 = c.utf16};
    const std::optional<Failure> failure = ReadBounded(c.path, options, &bytes);
    ASSERT_EQ(failure.has_value(), c.kind.has_value())
        << (failure ? failure->Describe(options.limit) : "read");
    if (!c.kind) {
      EXPECT_EQ(bytes, utf8);
      continue;
    }
    EXPECT_EQ(failure->kind, *c.kind);
    EXPECT_EQ(failure->offset, c.offset);
  }
}

}  // namespace
}  // namespace tavlen
