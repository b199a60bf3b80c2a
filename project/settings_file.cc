// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/settings_file.h"

#include <cstdlib>
#include <filesystem>

#include "analysis/text_loading.h"
#include "base/unicode.h"
#include "project/safe_write.h"

namespace tavlen {

namespace {

// Only A–Z are folded, so bytes of multi-byte UTF-8 characters pass unchanged: "ÉTAT" becomes
// "État". Key matching is therefore case-blind in ASCII only.
std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string LineError(size_t line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Linear search by exact, case-sensitive name. The returned pointer points into sections_, so a
// later push_back can invalidate it.
IniDocument::Section* IniDocument::Find(const std::string& name) {
  for (auto& s : sections_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const IniDocument::Section* IniDocument::Find(const std::string& name) const {
  for (const auto& s : sections_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Clears sections_ first, so a failed parse leaves the document empty. Sections are built in
// `parsed` and moved in only on success. `error` must be non-null, since every failing path writes
// it.
bool IniDocument::Parse(std::string_view text, std::string* error) {
  sections_.clear();
  if (!unicode::IsValidUtf8(text)) {
    *error = "the file is not UTF-8 text";
    return false;
  }
  std::vector<Section> parsed;
  Section* current = nullptr;
  size_t line_number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    // A last line without '\n' is still read, because pos then jumps to the end.
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++line_number;
    std::string_view line = unicode::Strip(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[') {
      // The size check rejects "[]", an empty name. Section names are kept verbatim and compared
      // case-sensitively, unlike keys.
      if (line.back() != ']' || line.size() < 3) {
        *error = LineError(line_number, "malformed section header");
        return false;
      }
      std::string name(line.substr(1, line.size() - 2));
      for (const auto& s : parsed) {
        if (s.name == name) {
          *error = LineError(line_number, "section [" + name + "] appears twice");
          return false;
        }
      }
      parsed.push_back(Section{name, {}});
      // Pointing into `parsed` is sound: the next push_back that could move its elements is always
      // followed at once by a new assignment here.
      current = &parsed.back();
      continue;
    }
    // The first '=' or ':' splits the line, so "a:b = c" gives key "a" and value "b = c". A
    // separator at position 0 means there is no key.
    size_t sep = line.find_first_of("=:");
    if (sep == std::string_view::npos || sep == 0) {
      *error = LineError(line_number, "expected a section header or key = value");
      return false;
    }
    if (current == nullptr) {
      *error = LineError(line_number, "key outside of any section");
      return false;
    }
    // "Colour = Red" is stored as key "colour" with value "Red". The value's case is kept.
    std::string key = AsciiLower(unicode::Strip(line.substr(0, sep)));
    std::string value(unicode::Strip(line.substr(sep + 1)));
    if (key.empty()) {
      *error = LineError(line_number, "empty key");
      return false;
    }
    for (const auto& [k, v] : current->entries) {
      if (k == key) {
        *error = LineError(line_number, "key '" + key + "' appears twice");
        return false;
      }
    }
    current->entries.emplace_back(std::move(key), std::move(value));
  }
  sections_ = std::move(parsed);
  return true;
}

// Writes only sections and entries: comments and the original spacing are not kept, because Parse
// dropped them. A blank line follows each section.
std::string IniDocument::Serialize() const {
  const std::string eol = PlatformLineEnd();
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]" + eol;
    for (const auto& [k, v] : s.entries) out += k + " = " + v + eol;
    out += eol;
  }
  return out;
}

bool IniDocument::HasSection(const std::string& section) const { return Find(section) != nullptr; }

// Does nothing when a section of that name already exists, so no duplicate headers are written.
void IniDocument::AddSection(const std::string& section) {
  if (!Find(section)) sections_.push_back(Section{section, {}});
}

std::optional<std::string> IniDocument::Get(const std::string& section,
                                            const std::string& key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  const std::string lower = AsciiLower(key);
  for (const auto& [k, v] : s->entries) {
    if (k == lower) return v;
  }
  return std::nullopt;
}

// AddSection guarantees that Find below succeeds. An existing key keeps its place; a new key is
// appended.
void IniDocument::Set(const std::string& section, const std::string& key,
                      const std::string& value) {
  AddSection(section);
  Section* s = Find(section);
  const std::string lower = AsciiLower(key);
  for (auto& [k, v] : s->entries) {
    if (k == lower) {
      v = value;
      return;
    }
  }
  s->entries.emplace_back(lower, value);
}

std::vector<std::string> IniDocument::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  if (const Section* s = Find(section)) {
    for (const auto& entry : s->entries) keys.push_back(entry.first);
  }
  return keys;
}

const char* PlatformLineEnd() {
#ifdef _WIN32
  return "\r\n";
#else
  return "\n";
#endif
}

// A missing file yields an empty document and true, so a first run simply has no settings. An
// error while checking also counts as missing.
bool ReadIniFile(const std::string& path, IniDocument* doc, std::string* error) {
  *doc = IniDocument();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::string text;
  if (!ReadFileBytes(path, text)) {
    *error = "the file cannot be read";
    return false;
  }
  // A byte-order mark written by some editors is not part of the first line.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return doc->Parse(text, error);
}

// Goes through SafeWriteFile, so a failed save leaves the old settings file as it was.
bool WriteIniFile(const std::string& path, const IniDocument& doc, std::string* error) {
  return SafeWriteFile(path, doc.Serialize(), error);
}

std::string SettingsFolder() {
  namespace fs = std::filesystem;
#ifdef _WIN32
  const char* appdata = std::getenv("APPDATA");
  fs::path base = appdata ? fs::path(appdata)
                          : fs::path(std::getenv("USERPROFILE") ? std::getenv("USERPROFILE") : ".");
  return (base / "Keldra" / "Tavlen").string();
#else
  // An unset or empty HOME falls back to the current folder. The folder is only named here, never
  // created.
  const char* home = std::getenv("HOME");
  fs::path base = home && *home ? fs::path(home) : fs::path(".");
  return (base / ".config" / "Tavlen").string();
#endif
}

}  // namespace tavlen
