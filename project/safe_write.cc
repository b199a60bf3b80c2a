#include "project/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace tavlen {
namespace {

std::string Reason(int err) { return std::strerror(err); }

// The file that will actually be replaced: a symbolic link is followed so
// that saving through a link updates its target instead of replacing the link
// with a plain file.
std::filesystem::path ResolveTarget(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
    if (!ec) return resolved;
  }
  return p;
}

bool WriteAll(int fd, std::string_view bytes, int* err) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // Chunks keep each call well inside what write() accepts in one go.
    size_t chunk = left < (size_t{1} << 30) ? left : (size_t{1} << 30);
    ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) {
      *err = EIO;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Creates a new, empty file beside the target with a name nobody else uses.
// The mode 0666 lets the umask decide the permissions as for any new file.
int CreateTemporary(const std::filesystem::path& target, std::string* temp_path, int* err) {
  std::random_device rd;
  std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                      static_cast<uint64_t>(::getpid()));
  std::filesystem::path folder = target.parent_path();
  std::string base = "." + target.filename().string() + ".tmp-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    std::filesystem::path candidate = folder / (base + suffix);
    int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      *temp_path = candidate.string();
      return fd;
    }
    if (errno == EINTR || errno == EEXIST) continue;
    *err = errno;
    return -1;
  }
  *err = EEXIST;
  return -1;
}

void SyncFolder(const std::filesystem::path& folder) {
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  // The rename has already happened; a file system that cannot sync folders
  // (some network mounts) still holds the new file, so this is best effort.
  ::fsync(dfd);
  ::close(dfd);
}

}  // namespace

bool SafeWriteFile(const std::string& path, std::string_view bytes, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  if (path.empty()) return fail("Cannot write a file without a name");

  std::filesystem::path target = ResolveTarget(path);
  struct stat existing;
  bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) {
    return fail("Cannot write " + path + ": " + Reason(EISDIR));
  }

  int err = 0;
  std::string temp;
  int fd = CreateTemporary(target, &temp, &err);
  if (fd < 0) return fail("Cannot write " + path + ": " + Reason(err));

  bool ok = WriteAll(fd, bytes, &err);
  if (ok && exists) {
    // Keep the permissions the user gave the old file.
    if (::fchmod(fd, existing.st_mode & 07777) != 0) {
      // Not worth losing the save over; the file keeps default permissions.
    }
  }
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail("Cannot write " + path + ": " + Reason(err));
  }
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace tavlen
