#include "project/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace tavlen
