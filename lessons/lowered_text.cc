// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lowered_text.h"

#include <unicode/uchar.h>

#include "base/unicode.h"

namespace tavlen {

// In the root locale the full lower-case mapping of a code point is its simple
// mapping, except for U+0130 (two code points) and a capital sigma, whose form
// depends on the letters around it (lowered_text_test checks this against ICU
// for every code point).
void AppendLowerCodePoint(char32_t cp, std::u32string& out) {
  if (cp < 0x80) {
    out.push_back(cp >= U'A' && cp <= U'Z' ? cp + (U'a' - U'A') : cp);
  } else if (cp == U'\u0130') {
    out.push_back(U'i');
    out.push_back(U'\u0307');
  } else {
    out.push_back(static_cast<char32_t>(u_tolower(static_cast<UChar32>(cp))));
  }
}

LoweredText LowerCodePoints(std::u32string_view text, bool withSources) {
  LoweredText lowered;
  lowered.text.reserve(text.size() + 2);
  if (withSources) lowered.source.reserve(text.size() + 2);
  bool sigma = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = text[i];
    sigma = sigma || cp == U'\u03A3';
    AppendLowerCodePoint(cp, lowered.text);
    if (withSources) lowered.source.resize(lowered.text.size(), static_cast<uint32_t>(i));
  }
  if (sigma) {
    // Final or not: ICU decides on the whole text. Every other code point
    // lowers as above, so the positions stay those of the source map.
    auto whole = unicode::DecodeUtf8(unicode::ToLower(unicode::EncodeUtf8(text)));
    if (whole.has_value() && whole->size() == lowered.text.size()) lowered.text = std::move(*whole);
  }
  return lowered;
}

}  // namespace tavlen
