// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: a small tmpfs mounted for one test, to give a real read-only
// or full file system. Mounting needs root (or the right capability); tests
// check mounted() and fall back or skip otherwise.
#ifndef TAVLEN_PROJECT_MOUNT_TEST_SUPPORT_H_
#define TAVLEN_PROJECT_MOUNT_TEST_SUPPORT_H_

#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace tavlen::testing {

class MountedFolder {
 public:
  // Mounts a tmpfs with `options` (e.g. "size=64k") on `where`, creating it.
  MountedFolder(const std::filesystem::path& where, const std::string& options) : where_(where) {
    std::filesystem::create_directories(where_);
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~MountedFolder() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  MountedFolder(const MountedFolder&) = delete;
  MountedFolder& operator=(const MountedFolder&) = delete;

  bool mounted() const { return mounted_; }
  bool RemountReadOnly() {
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

}  // namespace tavlen::testing

#endif  // TAVLEN_PROJECT_MOUNT_TEST_SUPPORT_H_
