// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file "Tavlen.ini": a small INI document, read at start-up and
// written back whole after every change.
//
// Reading: "[name]" starts a section (names match exactly); a key line is
// key "=" value or key ":" value, spaces around both ignored; keys match
// without regard to case and are kept in lower case; lines starting with "#"
// or ";" are comments and are dropped. Writing: each section's header, one
// "key = value" line per key in the order the keys were first stored, then an
// empty line, with the platform's line ends.
#ifndef TAVLEN_PROJECT_SETTINGS_FILE_H_
#define TAVLEN_PROJECT_SETTINGS_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlen {

class IniDocument {
 public:
  // Parses `text`. On failure returns false, sets `error` (with the line
  // number) and leaves the document empty. Text outside any section, a line
  // that is neither a section, a key line nor a comment, and a section or key
  // given twice make the text invalid.
  bool Parse(std::string_view text, std::string* error);
  std::string Serialize() const;

  bool HasSection(const std::string& section) const;
  void AddSection(const std::string& section);
  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  // Stores the value, adding the section and key at the end when missing.
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Keys of a section in stored order (empty when the section is missing).
  std::vector<std::string> Keys(const std::string& section) const;

  bool operator==(const IniDocument&) const = default;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
    bool operator==(const Section&) const = default;
  };
  Section* Find(const std::string& name);
  const Section* Find(const std::string& name) const;

  std::vector<Section> sections_;
};

inline constexpr char kOptionSection[] = "Option";

// The platform's line end for text files.
const char* PlatformLineEnd();

// Reads a settings file. A missing file gives an empty document and true.
// A file that cannot be read or parsed gives false and `error`.
bool ReadIniFile(const std::string& path, IniDocument* doc, std::string* error);
// Replaces the file by the document with SafeWriteFile, so a failed write
// leaves the old file intact. False and `error` on failure.
bool WriteIniFile(const std::string& path, const IniDocument& doc, std::string* error);

// The per-user settings folder: <home>/.config/Tavlen, on Windows
// %APPDATA%/Keldra/Tavlen.
std::string SettingsFolder();

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_SETTINGS_FILE_H_
