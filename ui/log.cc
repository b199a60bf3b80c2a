// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/log.h"

#include <iostream>

#include "ui/app_info.h"

namespace tavlen {

namespace {

// Writes level, program name and message as one colon-separated line; std::endl flushes it at
// once.
void Log(const char* level, std::string_view message) {
  std::cerr << level << ':' << APP_NAME << ':' << message << std::endl;
}

}  // namespace

void LogDebug(std::string_view message) {
  // Debug lines are dropped unless DEBUG is true.
  if (DEBUG) Log("DEBUG", message);
}
void LogWarning(std::string_view message) { Log("WARNING", message); }
void LogError(std::string_view message) { Log("ERROR", message); }

}  // namespace tavlen
