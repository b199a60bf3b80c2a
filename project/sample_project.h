// SPDX-License-Identifier: GPL-3.0-or-later
// The sample project that ships with the program ("Sample/" in the program
// folder) and the copy of it that a user opens: the shipped file is never
// opened itself, so that it stays as shipped whatever the user does.
#ifndef TAVLEN_PROJECT_SAMPLE_PROJECT_H_
#define TAVLEN_PROJECT_SAMPLE_PROJECT_H_

#include <optional>
#include <string>

namespace tavlen {

// The shipped sample, relative to the program folder.
inline constexpr char kSampleProjectPath[] = "Sample/sample-lingala.tvdata";

// The name of the n-th copy of the sample in a folder: "<baseName>.tvdata"
// for n = 1, "<baseName> (n).tvdata" after that.
std::string SampleCopyName(const std::string& baseName, int n);

// Why a copy could not be made.
struct SampleCopyError {
  enum Kind {
    kSampleMissing,  // the shipped sample cannot be read
    kCannotWrite,    // no copy could be written into the folder
  };
  Kind kind = kSampleMissing;
  std::string detail;  // the system's reason, for the log
};

// Copies the file `sample` into `folder` under the first name of
// SampleCopyName(baseName, 1, 2, ...) that no file there has: an existing
// file, such as an earlier copy the user has worked in, is never replaced.
// Returns the copy's path; on failure nothing is left behind in `folder`.
std::optional<std::string> CopySampleProject(const std::string& sample, const std::string& folder,
                                             const std::string& baseName, SampleCopyError* error);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_SAMPLE_PROJECT_H_
