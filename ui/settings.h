// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings: the section "Option" of "Tavlen.ini", held in memory
// and written back whole after every change.
#ifndef TAVLEN_UI_SETTINGS_H_
#define TAVLEN_UI_SETTINGS_H_

#include <optional>
#include <string>

#include "project/settings_file.h"

namespace tavlen {

class Settings {
 public:
  Settings() = default;
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Reads `file` (a missing file reads as empty). On a file that cannot be
  // read or is not INI, the settings stay empty, StoreDefaults leaves the
  // file alone for the user to mend, and false is returned with `error`.
  bool Load(const std::string& file, std::string* error);

  bool HasOptions() const { return document_.HasSection(kOptionSection); }
  // A key of the section "Option".
  std::optional<std::string> Get(const std::string& key) const;
  // Stores a key of the section "Option" and writes the settings file.
  void Set(const std::string& key, const std::string& value);
  // Stores "1" or "0".
  void SetFlag(const std::string& key, bool on) { Set(key, on ? "1" : "0"); }
  // The section "Option" of a new settings file, written at once.
  void StoreDefaults();

  // Writes the whole document to the file (SaveConfig). A failure is logged,
  // and the first failure is also shown to the user; the program goes on.
  void SaveConfig();

  const std::string& file() const { return file_; }
  const IniDocument& document() const { return document_; }

 private:
  std::string file_;
  IniDocument document_;
  bool writable_ = true;
  bool failureShown_ = false;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_SETTINGS_H_
