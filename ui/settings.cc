// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings.h"

#include "ui/message_boxes.h"
#include "ui/translation.h"

namespace tavlen {

bool Settings::Load(const std::string& file, std::string* error) {
  file_ = file;
  // writable_ records whether the read succeeded; StoreDefaults checks it, but Set writes
  // regardless.
  writable_ = ReadIniFile(file, &document_, error);
  return writable_;
}

std::optional<std::string> Settings::Get(const std::string& key) const {
  return document_.Get(kOptionSection, key);
}

void Settings::Set(const std::string& key, const std::string& value) {
  // The whole document is written on every call, so n changes cost n full file writes.
  document_.Set(kOptionSection, key, value);
  SaveConfig();
}

void Settings::StoreDefaults() {
  // These defaults stay in memory for this run even when the write below is skipped.
  document_.AddSection(kOptionSection);
  document_.Set(kOptionSection, "lang", "en_US");
  document_.Set(kOptionSection, "digraphautosearch", "1");
  document_.Set(kOptionSection, "excludeaffixes", "1");
  document_.Set(kOptionSection, "countallwords", "1");
  document_.Set(kOptionSection, "separatecombdia", "0");
  if (writable_) SaveConfig();
}

void Settings::SaveConfig() {
  std::string error;
  if (WriteIniFile(file_, document_, &error)) return;
  LogWarning("could not write the settings file " + file_ + ": " + error);
  // Every failure is logged, but failureShown_ limits the dialog to the first failure of this
  // Settings object.
  if (failureShown_) return;
  failureShown_ = true;
  SimpleMessage(Translate("Warning"), "dialog-warning",
                Translate("The settings could not be saved to the file") + "\n" + file_ + "\n(" +
                    error + ")");
}

}  // namespace tavlen
