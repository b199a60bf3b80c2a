// SPDX-License-Identifier: GPL-3.0-or-later
// The rules for project file names that Save and Save As apply.
#ifndef TAVLEN_PROJECT_PROJECT_NAMES_H_
#define TAVLEN_PROJECT_PROJECT_NAMES_H_

#include <string>
#include <string_view>

namespace tavlen {

inline constexpr std::string_view kProjectExtension = ".tvdata";

// Save's test: at least one character before ".tvdata", which ends the name
// (letter case counts; as the pattern ".+\.tvdata$", no line break before it).
bool IsValidProjectName(std::string_view name);

// Save As's test: the chosen file name ends with ".tvdata" (letter case counts).
bool HasProjectExtension(std::string_view fileName);

// The window title for a project: "NAME — Tavlen" (not translated).
std::string ProjectWindowTitle(const std::string& projectName);
// The window's title as it stands: "Tavlen" while the project has no file,
// else the title above; with unsaved changes marked by a "*" in front, as
// desktop programs mark them ("*notes.tvdata — Tavlen", "*Tavlen").
std::string ProjectWindowTitle(const std::string& projectName, bool unsavedChanges);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_PROJECT_NAMES_H_
