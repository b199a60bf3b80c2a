// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/write_failure.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "analysis/ui_port.h"
#include "project/mount_test_support.h"
#include "project/safe_write.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Translates into a made-up language, so that a text that does not pass
// through the translation function shows.
class BracketUi : public UiPort {
 public:
  void SimpleMessage(const std::string&, const std::string&, const std::string&) override {}
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return false;
  }
  std::string Translate(const std::string& msgid) const override { return "[" + msgid + "]"; }
  std::string VernacularFontName() const override { return "Ubuntu 14"; }
};

// Each cause in the user's words, naming the folder or the file, with the
// advice that fits it; only an unknown cause shows the system's own text.
TEST(WriteFailureTest, EachCauseHasItsMessageAndAdvice) {
  TempDir dir;
  const std::string folder = dir.path().string();
  const std::string path = (dir.path() / "notes.tvdata").string();
  // Write-protected by its owner: refused even to the administrator.
  const std::string locked = dir.Write("old.tvdata", "old");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  struct Case {
    int systemError;
    std::string path;
    std::string cause;  // the text before the advice, each "[...]" one translated message
    const char* saveAs;
    const char* elsewhere;
  };
  constexpr const char* kFolderSaveAs = "[Choose another folder with File > Save Project As…]";
  constexpr const char* kFolder = "[Choose another folder.]";
  const Case cases[] = {
      {EROFS, path,
       "[The folder “" + folder + "” is on a read-only disk: nothing can be saved on it.]",
       kFolderSaveAs, kFolder},
      {EACCES, path,
       "[The folder “" + folder + "” is read-only for you: you may not save files in it.]",
       kFolderSaveAs, kFolder},
      {EPERM, locked,
       "[The file “" + locked + "” is write-protected: it may be read but not changed.]",
       "[Choose another name or folder with File > Save Project As…]",
       "[Choose another name or folder.]"},
      {ENOSPC, path, "[The disk of the folder “" + folder + "” is full.]",
       "[Make room on the disk, or choose another disk with File > Save Project As…]",
       "[Make room on the disk, or choose another disk.]"},
      {EDQUOT, path,
       "[You have used all the space you may use on the disk of the folder “" + folder +
           "” (your disk quota).]",
       "[Delete files you no longer need, or choose another disk with File > Save Project As…]",
       "[Delete files you no longer need, or choose another disk.]"},
      {ENAMETOOLONG, path, "[The name “notes.tvdata” is too long for a file on this disk.]",
       "[Choose a shorter name with File > Save Project As…]", "[Choose a shorter name.]"},
      {ENOENT, path,
       "[The folder “" + folder +
           "” does not exist (any more): it may have been moved or removed, or its disk taken "
           "out.]",
       kFolderSaveAs, kFolder},
      {EIO, path,
       "[The file “" + path +
           "” could not be written.]\n[The system reported: " + std::strerror(EIO) + "]",
       kFolderSaveAs, kFolder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.systemError));
    BracketUi ui;
    const WriteError error{c.systemError, "Cannot write " + c.path + ": the system's text"};
    EXPECT_EQ(WriteFailureText(error, c.path, WriteRetry::kSaveAs, ui), c.cause + "\n" + c.saveAs);
    EXPECT_EQ(WriteFailureText(error, c.path, WriteRetry::kElsewhere, ui),
              c.cause + "\n" + c.elsewhere);
  }
}

// The error numbers come from the writer itself: a folder that is not there
// and a name too long for the disk, as the system reports them.
TEST(WriteFailureTest, TheSafeWriterGivesTheSystemsErrorNumber) {
  TempDir dir;
  struct Case {
    std::string path;
    int systemError;
  };
  const Case cases[] = {
      {(dir.path() / "gone" / "p.tvdata").string(), ENOENT},
      {(dir.path() / (std::string(300, 'n') + ".tvdata")).string(), ENAMETOOLONG},
      {dir.path().string(), EISDIR},
  };
  for (const Case& c : cases) {
    WriteError error;
    EXPECT_FALSE(SafeWriteFile(c.path, "x", &error));
    EXPECT_EQ(error.systemError, c.systemError) << error.detail;
    EXPECT_NE(error.detail.find(std::strerror(c.systemError)), std::string::npos) << error.detail;
  }
  // A read-only disk, where this system lets a test make one.
  const fs::path readOnly = dir.path() / "ro";
  testing::MountedFolder mount(readOnly, "size=64k");
  if (!mount.mounted() || !mount.RemountReadOnly()) {
    GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
  }
  WriteError error;
  EXPECT_FALSE(SafeWriteFile((readOnly / "p.tvdata").string(), "x", &error));
  EXPECT_EQ(error.systemError, EROFS) << error.detail;
}

}  // namespace
}  // namespace tavlen
