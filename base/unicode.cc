// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/unicode.h"

#include <unicode/normalizer2.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tavlen::unicode {
namespace {

// Validates, converts and splits UTF-8 and UTF-16 text, normalises it and answers
// character-property questions, mostly over std::string_view bytes. Many functions take an ASCII
// fast path before calling ICU. Normalize and IsNormalized try ICU's quick check first; when a
// text is not stream-safe they rely on ForEachStreamSafeJoiner to place combining grapheme
// joiners, so ICU's mark sorting stays linear. Utf8Stream and Utf16Stream check input that arrives
// in pieces, keeping a sequence cut between pieces in their members, and Finish must follow the
// last Feed. NextCodePoint decodes without any checks, so it and its callers need valid UTF-8.
bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Length of the strictly valid UTF-8 sequence at bytes[pos], or 0 when invalid.
size_t ValidSequenceLength(std::string_view bytes, size_t pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  unsigned char c = s[pos];
  if (c < 0x80) return 1;
  auto cont = [&](size_t i) { return i < n && (s[i] & 0xC0) == 0x80; };
  // Two-byte sequences start at C2, because C0 and C1 could only encode values below 0x80.
  if (c >= 0xC2 && c <= 0xDF) return cont(pos + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // The second byte is read directly below, so its presence is checked first; cont() checks the
    // bounds of the bytes after it.
    if (pos + 1 >= n) return 0;
    unsigned char c1 = s[pos + 1];
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogates
    return cont(pos + 1) && cont(pos + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (pos + 1 >= n) return 0;
    unsigned char c1 = s[pos + 1];
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // above U+10FFFF
    return cont(pos + 1) && cont(pos + 2) && cont(pos + 3) ? 4 : 0;
  }
  // Lead bytes 80–C1 and F5–FF start no valid sequence.
  return 0;
}

// The instance is fetched from ICU on the first call and the same reference is returned on every
// later call; ICU owns it.
const icu::Normalizer2& Nfd() {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  return *nfd;
}

const icu::Normalizer2& Nfc() {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  return *nfc;
}

const icu::Normalizer2& Nfkd() {
  UErrorCode status = U_ZERO_ERROR;
  static const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
  return *nfkd;
}

// The Stream-Safe Text Process of Unicode's normalisation annex (UAX #15):
// a U+034F COMBINING GRAPHEME JOINER goes in front of every code point that
// would make more than 30 non-starters follow each other, counted in the
// compatibility decomposition. Normalising a longer run sorts its marks by
// their combining classes, which takes time quadratic in the run's length
// (a base with 200,000 alternating marks would hold the program for
// minutes); runs of at most 30 keep every normalisation linear.
constexpr int kMaxNonStarters = 30;
constexpr char32_t kCombiningGraphemeJoiner = 0x034F;

// Calls insert(byteOffset) for every place of valid UTF-8 `text` where the
// process puts a joiner, in order; stops early when insert returns false.
template <class Insert>
void ForEachStreamSafeJoiner(std::string_view text, Insert insert) {
  const icu::Normalizer2& nfkd = Nfkd();
  // The number of non-starters at the end of the text so far, counted in the compatibility
  // decomposition; a joiner resets it to 0.
  int nonStarters = 0;
  icu::UnicodeString decomposition;
  for (size_t pos = 0; pos < text.size();) {
    const size_t at = pos;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      // A starter of its own decomposition.
      ++pos;
      nonStarters = 0;
      continue;
    }
    const char32_t cp = NextCodePoint(text, pos);
    // An inert code point takes no part in decomposition, composition or reordering with its
    // neighbours, so it ends a run as a starter does.
    if (nfkd.isInert(static_cast<UChar32>(cp))) {
      nonStarters = 0;
      continue;
    }
    // For the decomposition of cp: length counts its code points, leading the non-starters at its
    // start and trailing those at its end. For example, a base followed by two marks gives length
    // 3, leading 0 and trailing 2.
    int length = 0;
    int leading = 0;
    int trailing = 0;
    auto count = [&](UChar32 c) {
      const bool nonStarter = u_getCombiningClass(c) != 0;
      // leading grows only while every code point so far has been a non-starter.
      if (leading == length && nonStarter) ++leading;
      trailing = nonStarter ? trailing + 1 : 0;
      ++length;
    };
    // getDecomposition returns false when cp has no decomposition, and cp is then counted alone.
    if (nfkd.getDecomposition(static_cast<UChar32>(cp), decomposition)) {
      for (int32_t i = 0; i < decomposition.length();) {
        const UChar32 c = decomposition.char32At(i);
        count(c);
        i += U16_LENGTH(c);
      }
    } else {
      count(static_cast<UChar32>(cp));
    }
    // The run carried over plus this code point's leading non-starters would pass 30, so a joiner,
    // which is a starter, goes in front of it and the run starts again. For example, 25 carried
    // and 6 leading gives 31.
    if (nonStarters + leading > kMaxNonStarters) {
      if (!insert(at)) return;
      nonStarters = 0;
    }
    // A decomposition made only of non-starters lengthens the run by all of them; otherwise only
    // its trailing non-starters carry on. For example, with 5 carried, two marks give 7, and a
    // base with one mark gives 1.
    nonStarters = leading == length ? nonStarters + length : trailing;
  }
}

std::string Normalize(const icu::Normalizer2& form, std::string_view text) {
  // ASCII text is unchanged by the normalisation forms used here, so it skips the conversion to
  // UTF-16.
  if (IsAscii(text)) return std::string(text);
  icu::UnicodeString source = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  // spanQuickCheckYes gives the length of the prefix known to be normalised; when that covers the
  // whole text, the input is returned as it is.
  int32_t done = form.spanQuickCheckYes(source, status);
  if (U_SUCCESS(status) && done == source.length()) return std::string(text);
  // Only text that is not stream-safe gets joiners. The result then holds U+034F characters that
  // the input did not.
  if (!IsStreamSafe(text)) {
    source = icu::UnicodeString::fromUTF8(icu::StringPiece(ToStreamSafe(text)));
  }
  icu::UnicodeString result = form.normalize(source, status);
  std::string out;
  result.toUTF8String(out);
  return out;
}

// Whether Normalize(form, text) would return the text as it is. ICU's own
// check sorts the marks of a run as normalising does, in time quadratic in
// the run's length; its quick check does not, and a text it cannot decide
// that is not stream-safe is changed by Normalize anyway.
bool IsNormalized(const icu::Normalizer2& form, std::string_view text) {
  if (IsAscii(text)) return true;
  icu::UnicodeString source = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  const int32_t done = form.spanQuickCheckYes(source, status);
  // A quick check that fails counts as not normalised.
  if (U_FAILURE(status)) return false;
  if (done == source.length()) return true;
  if (!IsStreamSafe(text)) return false;
  // Both the answer and the status must be good; a failed check counts as not normalised.
  return form.isNormalized(source, status) && U_SUCCESS(status);
}

// Length in bytes of the line terminator at text[pos], 0 when there is none.
size_t TerminatorLength(std::string_view text, size_t pos) {
  unsigned char c = static_cast<unsigned char>(text[pos]);
  // Terminators are LF, VT, FF, the bytes 1C–1E, CR (CR LF counts as one), U+0085, and U+2028 and
  // U+2029 in UTF-8.
  switch (c) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x1C:
    case 0x1D:
    case 0x1E:
      return 1;
    case 0x0D:
      // CR followed by LF is one 2-byte terminator, so "a\r\nb" splits into "a\r\n" and "b" with
      // no empty line between them.
      return (pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    case 0xC2:  // U+0085
      // C2 85 is U+0085; any other C2 sequence is ordinary text.
      return (pos + 1 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0x85) ? 2 : 0;
    case 0xE2:  // U+2028, U+2029
      // pos + 2 < size makes sure both following bytes exist before they are read.
      if (pos + 2 < text.size() && static_cast<unsigned char>(text[pos + 1]) == 0x80) {
        unsigned char c2 = static_cast<unsigned char>(text[pos + 2]);
        if (c2 == 0xA8 || c2 == 0xA9) return 3;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes, size_t* error_offset) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    // Skip ASCII runs quickly, eight bytes at a time where none has its
    // high bit set.
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      // memcpy loads eight bytes with no alignment needed. A word with a high bit set ends the
      // fast loop, and the next pass looks at its bytes one by one, so error offsets stay exact.
      ++pos;
      uint64_t eight = 0;
      // pos is at most size here, so the subtraction cannot wrap; the last fewer-than-8 bytes go
      // one at a time.
      while (bytes.size() - pos >= sizeof eight) {
        std::memcpy(&eight, bytes.data() + pos, sizeof eight);
        if ((eight & 0x8080808080808080ull) != 0) break;
        pos += sizeof eight;
      }
      continue;
    }
    size_t len = ValidSequenceLength(bytes, pos);
    if (len == 0) {
      // The offset is where the invalid sequence starts: for "a\xC0\xAF" it is 1.
      if (error_offset != nullptr) *error_offset = pos;
      return false;
    }
    pos += len;
  }
  return true;
}

bool Utf8Stream::Feed(std::string_view piece, uint64_t* error_offset) {
  const auto* s = reinterpret_cast<const unsigned char*>(piece.data());
  const size_t n = piece.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = s[i];
    // Inside a sequence, each byte must lie in [low_, high_]; after the first continuation byte
    // the range widens back to 80–BF. An error reports the sequence's lead byte, even when that
    // byte came in an earlier piece.
    if (needed_ > 0) {
      if (c < low_ || c > high_) {
        if (error_offset != nullptr) *error_offset = sequence_start_;
        return false;
      }
      --needed_;
      low_ = 0x80;
      high_ = 0xBF;
      continue;
    }
    if (c < 0x80) continue;
    // A lead byte: how many continuation bytes follow, and the narrower
    // range of the first of them that rules out overlong forms, surrogates
    // and code points above U+10FFFF.
    sequence_start_ = offset_ + i;
    if (c >= 0xC2 && c <= 0xDF) {
      needed_ = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      needed_ = 2;
      if (c == 0xE0) low_ = 0xA0;
      if (c == 0xED) high_ = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      needed_ = 3;
      if (c == 0xF0) low_ = 0x90;
      if (c == 0xF4) high_ = 0x8F;
    } else {
      // A continuation byte with no lead, C0, C1 or F5–FF fails here.
      if (error_offset != nullptr) *error_offset = sequence_start_;
      return false;
    }
  }
  // offset_ moves only after a whole piece passes, so a failed Feed leaves it at the start of that
  // piece.
  offset_ += n;
  return true;
}

bool Utf8Stream::Finish(uint64_t* error_offset) const {
  // A sequence still waiting for continuation bytes at the end is cut off. For "ab\xE2\x82" the
  // offset of E2, which is 2, is reported.
  if (needed_ == 0) return true;
  if (error_offset != nullptr) *error_offset = sequence_start_;
  return false;
}

Utf16Order Utf16ByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) {
    // FF FE 00 00 is the little-endian UTF-32 mark, so it gives kNone. The explicit length 4 keeps
    // the NUL bytes inside the view.
    return bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ? Utf16Order::kNone
                                                                  : Utf16Order::kLittleEndian;
  }
  if (bytes.starts_with("\xFE\xFF")) return Utf16Order::kBigEndian;
  return Utf16Order::kNone;
}

namespace {

// The code unit at bytes[pos] (two bytes are there).
char16_t CodeUnitAt(std::string_view bytes, size_t pos, Utf16Order order) {
  const auto first = static_cast<unsigned char>(bytes[pos]);
  const auto second = static_cast<unsigned char>(bytes[pos + 1]);
  // Little endian puts the low byte first, so FF FE read this way is 0xFEFF.
  return order == Utf16Order::kLittleEndian ? static_cast<char16_t>(first | (second << 8))
                                            : static_cast<char16_t>((first << 8) | second);
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls `take` with each code point of `bytes`; false at the first code unit
// that is not part of a valid sequence, whose offset goes to *error_offset.
template <class Take>
bool ForEachUtf16CodePoint(std::string_view bytes, Utf16Order order, size_t* error_offset,
                           Take&& take) {
  // whole is the size rounded down to an even number, so a trailing odd byte is never read as half
  // a unit; it is reported after the loop.
  const size_t whole = bytes.size() & ~size_t{1};
  for (size_t pos = 0; pos < whole; pos += 2) {
    char32_t cp = CodeUnitAt(bytes, pos, order);
    // A high surrogate followed by a low one forms a supplementary code point. For example, D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (IsHighSurrogate(cp) && pos + 2 < whole &&
        IsLowSurrogate(CodeUnitAt(bytes, pos + 2, order))) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (CodeUnitAt(bytes, pos + 2, order) - 0xDC00);
      pos += 2;
    } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
      // A lone surrogate, high with no low after it or low with no high before it, stops the walk
      // at its own offset.
      if (error_offset != nullptr) *error_offset = pos;
      return false;
    }
    take(cp);
  }
  // An odd last byte is reported at its own offset: 4 for a 5-byte text.
  if (whole != bytes.size()) {
    if (error_offset != nullptr) *error_offset = whole;
    return false;
  }
  return true;
}

}  // namespace

std::optional<size_t> Utf16AsUtf8Size(std::string_view bytes, Utf16Order order,
                                      size_t* error_offset) {
  size_t size = 0;
  // Counts the UTF-8 bytes of each code point (1 below 0x80, 2 below 0x800, 3 below 0x10000,
  // otherwise 4) without building the text.
  const bool valid = ForEachUtf16CodePoint(bytes, order, error_offset, [&](char32_t cp) {
    size += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  });
  if (!valid) return std::nullopt;
  return size;
}

void Utf16ToUtf8(std::string_view bytes, Utf16Order order, char* out) {
  // encoded is reused for every code point, so AppendUtf8 can encode into it before the bytes are
  // copied to out.
  std::string encoded;
  // out is written without bounds and errors are not reported, so out needs room for at least the
  // count from Utf16AsUtf8Size.
  ForEachUtf16CodePoint(bytes, order, nullptr, [&](char32_t cp) {
    encoded.clear();
    AppendUtf8(cp, encoded);
    for (char c : encoded) *out++ = c;
  });
}

bool Utf16Stream::Take(char16_t unit, uint64_t unitOffset, uint64_t* error_offset) {
  const uint64_t index = units_++;
  // The first unit is checked only as a mark: bytes FE FF arrive as 0xFFFE and mean big endian,
  // and any other value fails the stream.
  if (index == 0) {
    // The byte-order mark, read as little-endian.
    order_ = unit == 0xFEFF   ? Utf16Order::kLittleEndian
             : unit == 0xFFFE ? Utf16Order::kBigEndian
                              : Utf16Order::kNone;
    return order_ != Utf16Order::kNone;
  }
  // From the second unit on, big-endian units are swapped, so the checks below see the true value.
  if (order_ == Utf16Order::kBigEndian) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
  if (index == 1 && unit == 0 && order_ == Utf16Order::kLittleEndian) {
    // FF FE 00 00: the mark of UTF-32.
    order_ = Utf16Order::kNone;
    // order_ set back to kNone also makes a later Finish fail.
    return false;
  }
  bool valid = true;
  // A high surrogate is held until the next unit. When that unit is not a low surrogate, the error
  // is reported at the high surrogate's offset.
  if (highSurrogate_) {
    valid = IsLowSurrogate(unit);
    highSurrogate_ = false;
    if (!valid) unitOffset = highOffset_;
  } else if (IsHighSurrogate(unit)) {
    highSurrogate_ = true;
    highOffset_ = unitOffset;
  } else {
    // A low surrogate with no high one before it is invalid: FF FE 61 00 00 DC fails at offset 4.
    valid = !IsLowSurrogate(unit);
  }
  if (!valid && error_offset != nullptr) *error_offset = unitOffset;
  return valid;
}

bool Utf16Stream::Feed(std::string_view piece, uint64_t* error_offset) {
  for (size_t i = 0; i < piece.size(); ++i) {
    const auto byte = static_cast<unsigned char>(piece[i]);
    // Units may straddle pieces. An odd byte at the end of a piece waits in pending_ and is joined
    // with the first byte of the next piece.
    if (!hasPending_) {
      pending_ = byte;
      hasPending_ = true;
      continue;
    }
    hasPending_ = false;
    // Little-endian order first; Take swaps for big endian.
    const auto unit = static_cast<char16_t>(pending_ | (byte << 8));
    // This is the stream offset of the unit's first byte; when that byte came from the previous
    // piece, i is 0 and the offset is offset_ - 1.
    if (!Take(unit, offset_ + i - 1, error_offset)) return false;
  }
  offset_ += piece.size();
  return true;
}

bool Utf16Stream::Finish(uint64_t* error_offset) const {
  // With no accepted mark, the stream fails without setting error_offset.
  if (order_ == Utf16Order::kNone) return false;
  if (!hasPending_ && !highSurrogate_) return true;
  // A dangling high surrogate is reported where it stands; otherwise the odd last byte, at offset_
  // - 1, is reported.
  if (error_offset != nullptr) *error_offset = highSurrogate_ ? highOffset_ : offset_ - 1;
  return false;
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  // The text is validated first, because NextCodePoint below does no checking.
  if (!IsValidUtf8(bytes)) return std::nullopt;
  std::u32string out;
  // bytes.size() is an upper bound on the number of code points.
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) out.push_back(NextCodePoint(bytes, pos));
  return out;
}

// Encodes by ranges. For example, U+00E9 gives 0xC0 | 0x03 and 0x80 | 0x29, that is C3 A9.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  // text.size() bytes is a lower bound, and exact for ASCII.
  out.reserve(text.size());
  for (char32_t cp : text) AppendUtf8(cp, out);
  return out;
}

char32_t NextCodePoint(std::string_view bytes, size_t& pos) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  unsigned char c = s[pos];
  if (c < 0x80) {
    ++pos;
    return c;
  }
  // A lead byte below E0 is taken as two-byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
  if (c < 0xE0) {
    char32_t cp = ((c & 0x1F) << 6) | (s[pos + 1] & 0x3F);
    pos += 2;
    return cp;
  }
  if (c < 0xF0) {
    char32_t cp = ((c & 0x0F) << 12) | ((s[pos + 1] & 0x3F) << 6) | (s[pos + 2] & 0x3F);
    pos += 3;
    return cp;
  }
  // The lead byte's low three bits are the top of the 21-bit value.
  char32_t cp = ((c & 0x07) << 18) | ((s[pos + 1] & 0x3F) << 12) | ((s[pos + 2] & 0x3F) << 6) |
                (s[pos + 3] & 0x3F);
  pos += 4;
  return cp;
}

size_t CodePointCount(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) {
    // Counts every byte that is not a continuation byte (10xxxxxx), so each valid sequence counts
    // once: "café" is 5 bytes and 4 code points.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string_view PrefixCodePoints(std::string_view text, size_t n) {
  size_t pos = 0;
  // When text has fewer than n code points, the whole text is returned.
  for (size_t i = 0; i < n && pos < text.size(); ++i) NextCodePoint(text, pos);
  return text.substr(0, pos);
}

bool LineCursor::Next(std::string_view& line) {
  // There is no line for empty text, and a text ending in a terminator gets no empty last line:
  // "a\n" gives just "a\n".
  if (pos_ >= text_.size()) return false;
  const size_t start = pos_;
  while (pos_ < text_.size()) {
    size_t term = TerminatorLength(text_, pos_);
    if (term != 0) {
      pos_ += term;
      break;
    }
    ++pos_;
  }
  // The line keeps its terminator, so joining all the lines gives back the text.
  line = text_.substr(start, pos_ - start);
  return true;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  // The views point into text and last only as long as it does.
  LineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // Each view is copied, so the lines outlive text.
  for (std::string_view line : SplitLineViews(text)) lines.emplace_back(line);
  return lines;
}

bool IsWhiteSpace(char32_t cp) {
  // Below 0x21, white space is tab to carriage return (09–0D), 1C–1F and the space.
  if (cp <= 0x20) return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20);
  if (cp < 0x85) return false;
  switch (cp) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      // The spaces U+2000–U+200A; U+200B is not included.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string_view Strip(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    // begin moves past a code point only when it is white space, so it stops at the first one that
    // is not.
    if (!IsWhiteSpace(NextCodePoint(text, next))) break;
    begin = next;
  }
  size_t end = text.size();
  // The backward scan stops at begin, so an all-white text gives an empty view and the scan never
  // reaches bytes stripped from the front.
  while (end > begin) {
    // Step back to the start of the last code point.
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    size_t probe = start;
    if (!IsWhiteSpace(NextCodePoint(text, probe))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string> SplitWhiteSpace(std::string_view text) {
  std::vector<std::string> pieces;
  size_t pos = 0;
  // npos means no piece is open. A piece opens at a code point that is not white space and closes
  // at the next white one, so runs of white space give no empty pieces.
  size_t piece_start = std::string_view::npos;
  while (pos < text.size()) {
    size_t here = pos;
    char32_t cp = NextCodePoint(text, pos);
    if (IsWhiteSpace(cp)) {
      if (piece_start != std::string_view::npos) {
        pieces.emplace_back(text.substr(piece_start, here - piece_start));
        piece_start = std::string_view::npos;
      }
    } else if (piece_start == std::string_view::npos) {
      piece_start = here;
    }
  }
  // A piece that runs to the end of text is closed here.
  if (piece_start != std::string_view::npos) pieces.emplace_back(text.substr(piece_start));
  return pieces;
}

bool IsStreamSafe(std::string_view text) {
  bool safe = true;
  // The callback returns false, so the walk stops at the first place a joiner would go.
  ForEachStreamSafeJoiner(text, [&safe](size_t) { return safe = false; });
  return safe;
}

std::string ToStreamSafe(std::string_view text) {
  std::string out;
  size_t copied = 0;
  ForEachStreamSafeJoiner(text, [&](size_t at) {
    // Room for one 2-byte joiner per 32 bytes is reserved at the first joiner only, so out stays
    // unallocated for text that needs none.
    if (out.empty()) out.reserve(text.size() + text.size() / 16);
    out.append(text.substr(copied, at - copied));
    AppendUtf8(kCombiningGraphemeJoiner, out);
    copied = at;
    return true;
  });
  // A joiner at offset 0 still fills out, so an empty out means no joiner went in and the text is
  // returned unchanged.
  if (copied == 0 && out.empty()) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

bool HasComposedCharacter(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const char32_t cp = NextCodePoint(text, pos);
    // A canonical decomposition marks a precomposed character such as U+00E9, which decomposes to
    // e and U+0301; compatibility decompositions do not count.
    if (u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_DECOMPOSITION_TYPE) ==
        U_DT_CANONICAL) {
      return true;
    }
  }
  return false;
}

bool HasDecomposedSequence(std::string_view text) {
  // Text already in NFC has nothing that NFC would compose.
  if (IsNFC(text)) return false;
  // What NFC does besides composing: putting the marks of each run in the
  // order of their combining classes. Done here alone, the two forms differ
  // only where NFC composes (or replaces) something.
  const std::string safe = ToStreamSafe(text);
  // Joiners go in first, so the runs sorted here are split where NFC's input is split.
  std::u32string ordered = DecodeUtf8(safe).value_or(std::u32string());
  for (size_t start = 0; start < ordered.size();) {
    if (u_getCombiningClass(static_cast<UChar32>(ordered[start])) == 0) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < ordered.size() && u_getCombiningClass(static_cast<UChar32>(ordered[end])) != 0) {
      ++end;
    }
    // stable_sort keeps marks of equal combining class in their order, as canonical ordering does.
    std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(start),
                     ordered.begin() + static_cast<std::ptrdiff_t>(end),
                     [](char32_t a, char32_t b) {
                       return u_getCombiningClass(static_cast<UChar32>(a)) <
                              u_getCombiningClass(static_cast<UChar32>(b));
                     });
    start = end;
  }
  // For example, "e" followed by U+0301 stays as it is after ordering, but NFC gives U+00E9, so
  // the two forms differ.
  return EncodeUtf8(ordered) != ToNFC(safe);
}

// These go through Normalize and IsNormalized, so text that is not stream-safe is handled with
// joiners.
std::string ToNFD(std::string_view text) { return Normalize(Nfd(), text); }
std::string ToNFC(std::string_view text) { return Normalize(Nfc(), text); }
bool IsNFD(std::string_view text) { return IsNormalized(Nfd(), text); }
bool IsNFC(std::string_view text) { return IsNormalized(Nfc(), text); }

std::string ToLower(std::string_view text) {
  bool has_upper = false;
  bool ascii = true;
  // One pass decides whether the text is ASCII and whether it has capitals; ASCII is lowercased in
  // place, and ASCII without capitals is only copied.
  for (unsigned char c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    if (c >= 'A' && c <= 'Z') has_upper = true;
  }
  if (ascii) {
    std::string out(text);
    if (has_upper) {
      for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
    }
    return out;
  }
  // One case map per thread: ucasemap objects are not thread-safe.
  thread_local std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(
      [] {
        UErrorCode status = U_ZERO_ERROR;
        return ucasemap_open("", 0, &status);
      }(),
      &ucasemap_close);
  // 16 spare bytes cover most growth; a longer result is retried with the length ICU reports.
  std::string out(text.size() + 16, '\0');
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = ucasemap_utf8ToLower(map.get(), out.data(), static_cast<int32_t>(out.size()),
                                       text.data(), static_cast<int32_t>(text.size()), &status);
    // On overflow, ICU returns the length it needs, so the next call fits.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(static_cast<size_t>(len));
      continue;
    }
    // Any other failure gives an empty string.
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(len) : 0);
    return out;
  }
}

const char* GeneralCategory(char32_t cp) {
  // Maps ICU's type to the two-letter category name; any type not listed gives "Cn".
  switch (u_charType(static_cast<UChar32>(cp))) {
    case U_UPPERCASE_LETTER:
      return "Lu";
    case U_LOWERCASE_LETTER:
      return "Ll";
    case U_TITLECASE_LETTER:
      return "Lt";
    case U_MODIFIER_LETTER:
      return "Lm";
    case U_OTHER_LETTER:
      return "Lo";
    case U_NON_SPACING_MARK:
      return "Mn";
    case U_COMBINING_SPACING_MARK:
      return "Mc";
    case U_ENCLOSING_MARK:
      return "Me";
    case U_DECIMAL_DIGIT_NUMBER:
      return "Nd";
    case U_LETTER_NUMBER:
      return "Nl";
    case U_OTHER_NUMBER:
      return "No";
    case U_CONNECTOR_PUNCTUATION:
      return "Pc";
    case U_DASH_PUNCTUATION:
      return "Pd";
    case U_START_PUNCTUATION:
      return "Ps";
    case U_END_PUNCTUATION:
      return "Pe";
    case U_INITIAL_PUNCTUATION:
      return "Pi";
    case U_FINAL_PUNCTUATION:
      return "Pf";
    case U_OTHER_PUNCTUATION:
      return "Po";
    case U_MATH_SYMBOL:
      return "Sm";
    case U_CURRENCY_SYMBOL:
      return "Sc";
    case U_MODIFIER_SYMBOL:
      return "Sk";
    case U_OTHER_SYMBOL:
      return "So";
    case U_SPACE_SEPARATOR:
      return "Zs";
    case U_LINE_SEPARATOR:
      return "Zl";
    case U_PARAGRAPH_SEPARATOR:
      return "Zp";
    case U_CONTROL_CHAR:
      return "Cc";
    case U_FORMAT_CHAR:
      return "Cf";
    case U_PRIVATE_USE_CHAR:
      return "Co";
    case U_SURROGATE:
      return "Cs";
    default:
      return "Cn";
  }
}

bool IsLetter(char32_t cp) {
  // OR 0x20 folds ASCII capitals onto lowercase: 'A' (0x41) becomes 'a' (0x61) before the range
  // test.
  if (cp < 0x80) return (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
  return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_L_MASK) != 0;
}

bool IsMark(char32_t cp) {
  // No ASCII character is a mark.
  if (cp < 0x80) return false;
  return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_M_MASK) != 0;
}

bool IsNonSpacingMark(char32_t cp) {
  if (cp < 0x80) return false;
  // Only Mn counts here; spacing (Mc) and enclosing (Me) marks do not, unlike in IsMark.
  return u_charType(static_cast<UChar32>(cp)) == U_NON_SPACING_MARK;
}

TextDirection FirstStrongDirection(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // The first L, R or AL character decides; other characters, such as digits and spaces, are
    // skipped, and a text with no strong character is neutral.
    switch (u_charDirection(static_cast<UChar32>(NextCodePoint(text, pos)))) {
      case U_LEFT_TO_RIGHT:
        return TextDirection::kLeftToRight;
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC:
        return TextDirection::kRightToLeft;
      default:
        break;
    }
  }
  return TextDirection::kNeutral;
}

bool IsDecimalDigit(char32_t cp) {
  if (cp < 0x80) return cp >= '0' && cp <= '9';
  // Only Nd counts, so digits of other scripts qualify but superscripts (No) do not.
  return u_charType(static_cast<UChar32>(cp)) == U_DECIMAL_DIGIT_NUMBER;
}

bool IsWordChar(char32_t cp) {
  if (cp < 0x80) {
    return ((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z') || (cp >= '0' && cp <= '9') || cp == '_';
  }
  // Outside ASCII, a letter counts, and so does any character ICU gives a numeric value, including
  // fractions and Roman numerals.
  return IsLetter(cp) || u_getNumericValue(static_cast<UChar32>(cp)) != U_NO_NUMERIC_VALUE;
}

}  // namespace tavlen::unicode
