// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/sample_project.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "analysis/file_reading.h"
#include "project/project_names.h"

namespace tavlen {
namespace {

// Beyond this many copies in one folder something else is wrong.
constexpr int kMaxCopies = 1000;

// Writes all of `bytes` to `fd` and flushes them to disk; errno on failure.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

std::string SampleCopyName(const std::string& baseName, int n) {
  std::string name = baseName;
  if (n > 1) name += " (" + std::to_string(n) + ")";
  return name + std::string(kProjectExtension);
}

std::optional<std::string> CopySampleProject(const std::string& sample, const std::string& folder,
                                             const std::string& baseName, SampleCopyError* error) {
  auto fail = [error](SampleCopyError::Kind kind, const std::string& detail) {
    if (error != nullptr) *error = SampleCopyError{kind, detail};
    return std::nullopt;
  };
  std::string bytes;
  FileReadFailure failure;
  if (!ReadWholeFile(sample, bytes, &failure)) {
    return fail(SampleCopyError::kSampleMissing,
                sample + ": " + std::strerror(failure.systemError));
  }
  for (int n = 1; n <= kMaxCopies; ++n) {
    const std::string path = (std::filesystem::path(folder) / SampleCopyName(baseName, n)).string();
    // O_EXCL claims the name only if no file has it, even one made a moment ago.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(SampleCopyError::kCannotWrite, path + ": " + std::strerror(errno));
    }
    int written = WriteAll(fd, bytes);
    if (::close(fd) != 0 && written == 0) written = errno;
    if (written != 0) {
      ::unlink(path.c_str());
      return fail(SampleCopyError::kCannotWrite, path + ": " + std::strerror(written));
    }
    return path;
  }
  return fail(SampleCopyError::kCannotWrite,
              folder + ": already holds " + std::to_string(kMaxCopies) + " copies");
}

}  // namespace tavlen
