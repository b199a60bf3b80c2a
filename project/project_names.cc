// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_names.h"

namespace tavlen {

bool IsValidProjectName(std::string_view name) {
  // Reject a name that is only the extension, such as ".tvdata", since its size equals the
  // extension's; otherwise strip ".tvdata" and accept the rest unless it holds a line break.
  if (!HasProjectExtension(name) || name.size() == kProjectExtension.size()) return false;
  // "." in the pattern matches no line break.
  return name.substr(0, name.size() - kProjectExtension.size()).find('\n') ==
         std::string_view::npos;
}

bool HasProjectExtension(std::string_view fileName) {
  return fileName.ends_with(kProjectExtension);
}

std::string ProjectWindowTitle(const std::string& projectName) {
  return projectName + " \u2014 Tavlen";
}

std::string ProjectWindowTitle(const std::string& projectName, bool unsavedChanges) {
  // An empty name means no file yet, so ("", true) gives "*Tavlen"; otherwise the "*" goes before
  // the full one-argument title.
  return (unsavedChanges ? "*" : "") +
         (projectName.empty() ? std::string("Tavlen") : ProjectWindowTitle(projectName));
}

}  // namespace tavlen
