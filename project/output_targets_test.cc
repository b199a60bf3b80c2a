// SPDX-License-Identifier: GPL-3.0-or-later
// Save and the two exports onto every kind of thing a path can name: a
// regular file is replaced whole, a device or a pipe is written into and
// stays what it was, a folder is refused. The program's Save (WriteProjectFile)
// and Save Word List (WriteExportFile) are run as the program runs them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "project/project_file.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::FifoReader;
using testing::ReadFile;
using testing::TempDir;

class RecordingUi : public UiPort {
 public:
  void SimpleMessage(const std::string&, const std::string&, const std::string& text) override {
    messages.push_back(text);
  }
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  std::string VernacularFontName() const override { return "Ubuntu 14"; }
  void LogDetail(std::string_view detail) override { details.emplace_back(detail); }
  std::vector<std::string> messages, details;
};

// What a path names, by the file's own type (a link is not followed).
char KindOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return '-';
  if (S_ISLNK(st.st_mode)) return 'l';
  if (S_ISREG(st.st_mode)) return 'f';
  if (S_ISDIR(st.st_mode)) return 'd';
  if (S_ISCHR(st.st_mode)) return 'c';
  if (S_ISFIFO(st.st_mode)) return 'p';
  if (S_ISSOCK(st.st_mode)) return 's';
  return '?';
}

// A listening Unix socket bound at `path`, closed with the object.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

struct Writer {
  const char* name;
  std::string bytes;  // what arrives at the target
  std::function<bool(const std::string& path, RecordingUi& ui)> write;
};

struct Target {
  const char* name;
  // Makes the target in `dir` and returns the path to write to; empty when
  // this system cannot make it (the row is skipped).
  std::function<std::string(const TempDir& dir)> make;
  std::optional<std::string> failure;  // the system's reason, when writing must fail
  char kind;                           // what the path names afterwards
};

TEST(OutputTargetsTest, SaveAndExportOntoEveryKindOfTarget) {
  WordAnalysis record;
  record.fileNames = {"t.txt"};
  record.fileLines = {{"caf\u00E9 zebra"}};
  record.words.set("zebra", WordEntry::FirstFound("zebra"));
  const DisplayOptions options{"Ubuntu 14", true, true};
  std::string projectBytes, error;
  ASSERT_TRUE(EncodeProjectFile(record, options, &projectBytes, &error)) << error;
  const std::string text = "zebra\t1\n";

  const std::vector<Writer> writers = {
      {"Save", projectBytes,
       [&](const std::string& path, RecordingUi& ui) {
         WordAnalysis saved = record;
         bool ok = WriteProjectFile(path, saved, options, ui);
         EXPECT_EQ(saved.dataChanged, !ok);
         return ok;
       }},
      {"Save Word List", "\xEF\xBB\xBF" + text,
       [&](const std::string& path, RecordingUi& ui) {
         return WriteExportFile(path, text, false, false, ui);
       }},
  };

  std::optional<FifoReader> reader;  // the program at the other end of a pipe
  const std::vector<Target> targets = {
      {"new file", [](const TempDir& d) { return (d.path() / "new.out").string(); }, std::nullopt,
       'f'},
      {"regular file",
       [](const TempDir& d) { return d.Write("old.out", std::string(100000, 'o')); }, std::nullopt,
       'f'},
      {"null device", [](const TempDir& d) { return testing::MakeCharDevice(d, "null", 3); },
       std::nullopt, 'c'},
      {"full device", [](const TempDir& d) { return testing::MakeCharDevice(d, "full", 7); },
       "No space left on device", 'c'},
      {"pipe with a reader",
       [&](const TempDir& d) {
         reader.emplace(d, "fifo");
         return reader->path();
       },
       std::nullopt, 'p'},
      {"link to a pipe with a reader",
       [&](const TempDir& d) {
         reader.emplace(d, "fifo");
         fs::create_symlink(reader->path(), d.path() / "link");
         return (d.path() / "link").string();
       },
       std::nullopt, 'l'},
      {"link to a regular file",
       [](const TempDir& d) {
         fs::create_symlink(d.Write("real.out", "old"), d.path() / "link");
         return (d.path() / "link").string();
       },
       std::nullopt, 'l'},
      {"folder",
       [](const TempDir& d) {
         fs::create_directory(d.path() / "folder");
         return (d.path() / "folder").string();
       },
       "Is a directory", 'd'},
  };

  for (const Writer& writer : writers) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(writer.name) + " onto a " + target.name);
      TempDir dir;
      reader.reset();
      const std::string path = target.make(dir);
      if (path.empty()) {
        std::cout << "[ SKIPPED  ] " << target.name << ": cannot be made here (needs root)\n";
        continue;
      }
      RecordingUi ui;
      const bool ok = writer.write(path, ui);
      EXPECT_EQ(ok, !target.failure.has_value());
      EXPECT_EQ(KindOf(path), target.kind);
      if (target.failure) {
        ASSERT_EQ(ui.messages.size(), 1u);
        // Save says why in its message; the exports keep the reason for the log.
        std::string said = ui.messages[0];
        for (const std::string& d : ui.details) said += "\n" + d;
        EXPECT_NE(said.find(*target.failure), std::string::npos) << said;
        continue;
      }
      EXPECT_TRUE(ui.messages.empty());
      if (reader) {
        EXPECT_EQ(reader->Take(), writer.bytes);
      } else if (target.kind != 'c') {
        EXPECT_EQ(ReadFile(path), writer.bytes);
      }
      size_t entries = 0;
      for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
      EXPECT_LE(entries, 2u) << "no temporary file is left";
    }
  }
}

// The things nothing can be written into: a socket, and a pipe whose reader
// has gone (which would otherwise end the program with SIGPIPE).
TEST(OutputTargetsTest, SocketsAndDeadPipesAreReportedNotFatal) {
  TempDir dir;
  const std::string socketPath = (dir.path() / "socket").string();
  BoundSocket socket(socketPath);
  ASSERT_TRUE(socket.bound());
  std::string error;
  EXPECT_FALSE(SafeWriteFile(socketPath, "x", &error));
  EXPECT_NE(error.find("No such device or address"), std::string::npos) << error;
  EXPECT_EQ(KindOf(socketPath), 's');

  // The reader goes away without reading; more than the pipe holds is
  // written, so the writer is bound to meet the closed end.
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::thread quitter([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  });
  EXPECT_FALSE(SafeWriteFile(fifo, std::string(1 << 20, 'x'), &error));
  quitter.join();
  EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
  EXPECT_EQ(KindOf(fifo), 'p');
}

}  // namespace
}  // namespace tavlen
