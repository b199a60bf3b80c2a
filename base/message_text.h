// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for the texts the program builds from translated patterns
// and shows as Pango markup.
#ifndef TAVLEN_BASE_MESSAGE_TEXT_H_
#define TAVLEN_BASE_MESSAGE_TEXT_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavlen {

// Replaces the "{}" of `pattern` by `values`, in order; a "{}" inside a value
// stays as it is, and a pattern with fewer "{}" than values drops the rest
// (a translation may leave a value out).
std::string FillBraces(std::string_view pattern, std::initializer_list<std::string_view> values);

// Appends `c` to `out` as Pango markup text: "&", "<" and ">" as entities.
void AppendEscapedMarkup(char c, std::string& out);
// `text` as Pango markup text.
std::string EscapeMarkup(std::string_view text);

}  // namespace tavlen

#endif  // TAVLEN_BASE_MESSAGE_TEXT_H_
