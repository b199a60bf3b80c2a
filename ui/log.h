// SPDX-License-Identifier: GPL-3.0-or-later
// The logger "Tavlen": one line "LEVEL:Tavlen:message" on standard error.
// Only WARNING and above are written unless DEBUG is true.
#ifndef TAVLEN_UI_LOG_H_
#define TAVLEN_UI_LOG_H_

#include <string_view>

namespace tavlen {

void LogDebug(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace tavlen

#endif  // TAVLEN_UI_LOG_H_
