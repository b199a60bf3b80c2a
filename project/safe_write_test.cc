// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/unicode.h"
#include "project/mount_test_support.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::MountedFolder;
using testing::ReadFile;
using testing::TempDir;

size_t CountEntries(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(SafeWriteTest, CreatesAndReplacesWithoutLeavingTemporaries) {
  TempDir dir;
  std::string path = (dir.path() / "notes.tvdata").string();
  std::string error;
  ASSERT_TRUE(SafeWriteFile(path, "first", &error)) << error;
  EXPECT_EQ(ReadFile(path), "first");
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(SafeWriteFile(path, std::string("sec\0ond", 7), &error)) << error;
  EXPECT_EQ(ReadFile(path), std::string("sec\0ond", 7));
  EXPECT_EQ(CountEntries(dir.path()), 1u);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions are kept";
  ASSERT_TRUE(SafeWriteFile(path, "", &error)) << error;
  EXPECT_EQ(ReadFile(path), "");
}

TEST(SafeWriteTest, FollowsSymbolicLink) {
  TempDir dir;
  std::string real = dir.Write("real.txt", "old");
  fs::path link = dir.path() / "link.txt";
  fs::create_symlink(real, link);
  std::string error;
  ASSERT_TRUE(SafeWriteFile(link.string(), "new", &error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "new");
}

// A file whose permissions forbid the user to write it is refused with
// EACCES (the cause the program's messages tell apart), also through a
// link, although its folder would let the rename replace it; nothing is
// made beside it. Root may write any file: there the save runs as nobody.
TEST(SafeWriteTest, RefusesAFileTheUserMayNotWrite) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string path = dir.Write("protected.tvdata", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  const fs::path link = dir.path() / "link.tvdata";
  fs::create_symlink(path, link);
  for (const std::string& target : {path, link.string()}) {
    SCOPED_TRACE(target);
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::seteuid(65534), 0);
    }
    std::string error;
    errno = 0;
    const bool written = SafeWriteFile(target, "new", &error);
    const int err = errno;
    if (root) {
      ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(err, EACCES);
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(CountEntries(dir.path()), 2u);
  }
  // The user's own writable file is replaced as ever.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  std::string error;
  EXPECT_TRUE(SafeWriteFile(path, "new", &error)) << error;
  EXPECT_EQ(ReadFile(path), "new");
}

TEST(SafeWriteTest, MissingFolderOrDirectoryTargetFailsCleanly) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(SafeWriteFile((dir.path() / "gone" / "a.txt").string(), "x", &error));
  EXPECT_NE(error.find("gone/a.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  fs::create_directory(dir.path() / "sub");
  error.clear();
  EXPECT_FALSE(SafeWriteFile((dir.path() / "sub").string(), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
}

// A small tmpfs gives a real read-only or full file system. Without mount
// rights the read-only case falls back to folder permissions and the full
// case is skipped.
TEST(SafeWriteTest, ReadOnlyFolderLeavesOldFileUntouched) {
  TempDir dir;
  fs::path folder = dir.path() / "ro";
  MountedFolder mount(folder, "size=256k");
  std::string old = std::string(1000, 'o');
  std::string path = (folder / "p.tvdata").string();
  std::string error;
  ASSERT_TRUE(SafeWriteFile(path, old, &error)) << error;
  if (mount.mounted()) {
    ASSERT_TRUE(mount.RemountReadOnly());
  } else {
    if (::geteuid() == 0) GTEST_SKIP() << "root without mount rights ignores folder permissions";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_FALSE(SafeWriteFile(path, "new contents", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(CountEntries(folder), 1u);
  if (!mount.mounted()) fs::permissions(folder, fs::perms::owner_all);
}

TEST(SafeWriteTest, FullFileSystemLeavesOldFileUntouched) {
  TempDir dir;
  fs::path folder = dir.path() / "full";
  MountedFolder mount(folder, "size=64k");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  std::string path = (folder / "p.tvdata").string();
  std::string old(16 * 1024, 'o');
  std::string error;
  ASSERT_TRUE(SafeWriteFile(path, old, &error)) << error;
  std::string big(200 * 1024, 'n');
  EXPECT_FALSE(SafeWriteFile(path, big, &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(CountEntries(folder), 1u) << "the temporary file is removed";
}

// Names of 234 to 255 bytes (the most ext4 and most file systems take): the
// temporary file is named within the limit too, and stays the target's own.
TEST(SafeWriteTest, LongestNamesSave) {
  TempDir dir;
  const long nameMax = ::pathconf(dir.path().c_str(), _PC_NAME_MAX);
  ASSERT_GE(nameMax, 255);
  std::string twoByte;  // "é" is two bytes in UTF-8
  while (twoByte.size() + 2 <= 254) twoByte += "\u00E9";
  const std::vector<std::string> names = {
      std::string(233, 'a'), std::string(234, 'b'), std::string(248, 'c') + ".tvdata",  // 255
      twoByte + "x",  // 255, cut inside the two-byte letters
      twoByte + "y",  // the same but for the last letter
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(std::to_string(name.size()) + " bytes: " + name.substr(0, 8));
    std::string path = (dir.path() / name).string();
    std::string error;
    ASSERT_TRUE(SafeWriteFile(path, "first", &error)) << error;
    ASSERT_TRUE(SafeWriteFile(path, "second", &error)) << error;
    EXPECT_EQ(ReadFile(path), "second");
    std::string prefix = TemporaryNamePrefix(name, static_cast<size_t>(nameMax));
    EXPECT_LE(prefix.size() + 16, static_cast<size_t>(nameMax));
    EXPECT_TRUE(unicode::IsValidUtf8(prefix)) << "cut at a character boundary";
  }
  EXPECT_EQ(CountEntries(dir.path()), names.size()) << "no temporary file is left";
  // Two long names that differ only at their end keep temporary names of their own.
  EXPECT_NE(TemporaryNamePrefix(names[3], 255), TemporaryNamePrefix(names[4], 255));
  EXPECT_EQ(TemporaryNamePrefix("p.tvdata", 255), ".p.tvdata.tmp-");
}

// A save that was killed outright leaves its temporary file; the next save
// of the same file removes it, and only it.
TEST(SafeWriteTest, NextSaveRemovesOnlyItsOwnLeftovers) {
  TempDir dir;
  const std::string target = dir.Write("p.tvdata", "old");
  const std::string longName = std::string(240, 'L') + ".tvdata";
  const std::string longTarget = dir.Write(longName, "old");
  const std::string longLeftover = TemporaryNamePrefix(longName, 255) + "00000000deadbeef";
  const std::vector<std::string> leftovers = {".p.tvdata.tmp-0123456789abcdef",
                                              ".p.tvdata.tmp-ffffffffffffffff", longLeftover};
  for (const std::string& name : leftovers) dir.Write(name, "partial project");
  // Files that only look alike, and things that are not regular files.
  const std::vector<std::string> userFiles = {
      ".p.tvdata.tmp-0123456789ABCDEF",   // capitals
      ".p.tvdata.tmp-0123456789abcde",    // 15 digits
      ".p.tvdata.tmp-0123456789abcdef0",  // 17 digits
      ".p.tvdata.tmp-0123456789abcdeg",   // not hexadecimal
      "p.tvdata.tmp-0123456789abcdef",    // no leading dot
      ".p.tvdata.tmp-0123456789abcdef~",  // a backup of one
      ".q.tvdata.tmp-0123456789abcdef",   // another project's
      ".p.tvdata.bak-0123456789abcdef",   // another scheme
      ".p.tvdata.tmp-aaaaaaaaaaaaaaaa",   // held by a save still running (locked below)
  };
  for (const std::string& name : userFiles) dir.Write(name, "keep me");
  fs::create_directory(dir.path() / ".p.tvdata.tmp-1111111111111111");
  const std::string linked = dir.Write("linked.txt", "keep me");
  fs::create_symlink(linked, dir.path() / ".p.tvdata.tmp-2222222222222222");
  int locked = ::open((dir.path() / userFiles.back()).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(locked, 0);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);

  std::string error;
  ASSERT_TRUE(SafeWriteFile(target, "new", &error)) << error;
  ASSERT_TRUE(SafeWriteFile(longTarget, "new", &error)) << error;
  ::close(locked);

  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
  for (const std::string& name : userFiles) {
    EXPECT_EQ(ReadFile(dir.path() / name), "keep me") << name;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / ".p.tvdata.tmp-1111111111111111"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / ".p.tvdata.tmp-2222222222222222"));
  EXPECT_EQ(ReadFile(linked), "keep me");
  EXPECT_EQ(ReadFile(target), "new");
}

// SIGINT or SIGTERM in the middle of a save: the program still ends by that
// signal, the temporary file is gone and the old file is whole. The save runs
// in a child process; the test stops it the moment its temporary file
// appears, while a large payload is still being written and synced.
TEST(SafeWriteTest, StopSignalDuringSaveLeavesNoTemporaryFile) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir dir;
    const std::string target = dir.Write("p.tvdata", "old project");
    bool stopped_during_save = false;
    for (size_t megabytes = 64; megabytes <= 1024 && !stopped_during_save; megabytes *= 4) {
      const std::string payload(megabytes << 20, 'n');
      int watch = ::inotify_init1(IN_CLOEXEC);
      ASSERT_GE(watch, 0);
      ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE), 0);
      pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(watch);
        std::string error;
        ::_exit(SafeWriteFile(target, payload, &error) ? 0 : 1);
      }
      // The first file created in the folder is the temporary one.
      alignas(struct inotify_event) char events[4096];
      ssize_t got = ::read(watch, events, sizeof events);
      ::kill(child, signal_number);
      ::close(watch);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_GT(got, 0);
      if (WIFEXITED(status)) continue;  // the save won the race: try a larger one
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), signal_number) << "ended as the signal ends a program";
      stopped_during_save = true;
      EXPECT_EQ(ReadFile(target), "old project");
      EXPECT_EQ(CountEntries(dir.path()), 1u) << "the temporary file is removed";
    }
    EXPECT_TRUE(stopped_during_save);
  }
}

}  // namespace
}  // namespace tavlen
