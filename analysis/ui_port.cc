// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ui_port.h"

#include <cstdio>

namespace tavlen {

// Passes the view's size as precision because a string_view need not end in a null byte.
void UiPort::LogDetail(std::string_view detail) {
  std::fprintf(stderr, "WARNING:Tavlen:%.*s\n", static_cast<int>(detail.size()), detail.data());
}

}  // namespace tavlen
