// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/message_text.h"

namespace tavlen {

// Fills "{}" placeholders in order and escapes markup. FillBraces scans the pattern once, resuming
// each search after the last "{}" it replaced, and EscapeMarkup runs AppendEscapedMarkup over
// every character.
std::string FillBraces(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  size_t from = 0;
  for (std::string_view value : values) {
    const size_t at = pattern.find("{}", from);
    if (at == std::string_view::npos) break;
    out.append(pattern.substr(from, at - from)).append(value);
    // The search goes on in the pattern, never in `out`, so a "{}" inside an inserted value is
    // never replaced.
    from = at + 2;
  }
  out.append(pattern.substr(from));
  return out;
}

void AppendEscapedMarkup(char c, std::string& out) {
  switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += c;
  }
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendEscapedMarkup(c, out);
  return out;
}

}  // namespace tavlen
