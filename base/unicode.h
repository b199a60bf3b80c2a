// SPDX-License-Identifier: GPL-3.0-or-later
// Unicode text handling shared by every part of the program. All text is held
// as UTF-8 in std::string; these functions are the only place that decodes it.
#ifndef TAVLEN_BASE_UNICODE_H_
#define TAVLEN_BASE_UNICODE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::unicode {

// Strict UTF-8 check: overlong forms, surrogates, code points above U+10FFFF
// and truncated sequences are invalid. On failure `error_offset` (if given)
// receives the byte offset of the first invalid sequence.
bool IsValidUtf8(std::string_view bytes, size_t* error_offset = nullptr);

// Checks strict UTF-8 that arrives in pieces, as IsValidUtf8 checks it whole:
// a sequence may be cut anywhere between two pieces.
class Utf8Stream {
 public:
  // Takes the next piece. False as soon as the text so far can no longer be
  // valid; *error_offset (if given) is then the offset, counted from the
  // first piece, that IsValidUtf8 gives for the whole text.
  bool Feed(std::string_view piece, uint64_t* error_offset);
  // After the last piece: false when it ended inside a sequence, whose
  // offset goes to *error_offset.
  bool Finish(uint64_t* error_offset) const;

 private:
  uint64_t offset_ = 0;          // bytes taken so far
  uint64_t sequence_start_ = 0;  // where the unfinished sequence begins
  int needed_ = 0;               // continuation bytes still expected
  unsigned char low_ = 0x80;     // the range the next continuation byte must lie in
  unsigned char high_ = 0xBF;
};

// UTF-16 text with its byte-order mark, as Windows saves "Unicode" text.
enum class Utf16Order { kNone, kLittleEndian, kBigEndian };
// The byte order that `bytes` declares by beginning with FF FE (little
// endian) or FE FF (big endian); kNone otherwise, and for FF FE 00 00, the
// mark of UTF-32 little endian.
Utf16Order Utf16ByteOrderMark(std::string_view bytes);
// The length in UTF-8 of strict UTF-16 `bytes` in `order`, byte-order mark
// included; std::nullopt when a surrogate is unpaired or the length is odd,
// *error_offset (if given) then being the offset of the first code unit
// that is not part of a valid sequence.
std::optional<size_t> Utf16AsUtf8Size(std::string_view bytes, Utf16Order order,
                                      size_t* error_offset = nullptr);
// Writes valid UTF-16 `bytes` (Utf16AsUtf8Size gave a length) as UTF-8 to
// `out`, which has room for that length; the byte-order mark becomes U+FEFF.
void Utf16ToUtf8(std::string_view bytes, Utf16Order order, char* out);

// Checks UTF-16 with its byte-order mark that arrives in pieces, as
// Utf16ByteOrderMark and Utf16AsUtf8Size check it whole.
class Utf16Stream {
 public:
  // Takes the next piece. False as soon as the bytes so far can no longer be
  // such a text: order() is then kNone when they do not begin with a
  // UTF-16 byte-order mark, and otherwise *error_offset (if given) is the
  // offset of the first code unit that is not part of a valid sequence.
  bool Feed(std::string_view piece, uint64_t* error_offset);
  // After the last piece: false when the text ended inside a code unit or
  // after an unpaired high surrogate (or before its mark was complete).
  bool Finish(uint64_t* error_offset) const;
  Utf16Order order() const { return order_; }

 private:
  bool Take(char16_t unit, uint64_t unitOffset, uint64_t* error_offset);

  uint64_t offset_ = 0;  // bytes taken so far
  Utf16Order order_ = Utf16Order::kNone;
  unsigned char pending_ = 0;  // the first byte of an unfinished code unit
  bool hasPending_ = false;
  uint64_t units_ = 0;          // code units taken, the byte-order mark included
  bool highSurrogate_ = false;  // the last unit was a high surrogate
  uint64_t highOffset_ = 0;
};

// Decodes strict UTF-8 into code points; std::nullopt on any invalid sequence
// (never a replacement character).
std::optional<std::u32string> DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(char32_t cp, std::string& out);

// Decodes the code point starting at bytes[pos] of valid UTF-8 and advances pos.
char32_t NextCodePoint(std::string_view bytes, size_t& pos);

// Number of code points of valid UTF-8.
size_t CodePointCount(std::string_view text);

// The first `n` code points of valid UTF-8 (the whole text when shorter).
std::string_view PrefixCodePoints(std::string_view text, size_t n);

// Cuts text after every line boundary: LF, CR, CR LF, U+000B, U+000C, U+001C,
// U+001D, U+001E, U+0085, U+2028 and U+2029. Each line keeps its terminator;
// the last line may have none. An empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<std::string_view> SplitLineViews(std::string_view text);

// The same lines one at a time, for texts too long to hold a list of all
// their lines beside them.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  // The next line with its terminator; false after the last line.
  bool Next(std::string_view& line);
  // Bytes of the text taken so far.
  size_t offset() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The program's white space: U+0009..U+000D, U+001C..U+001F, U+0020, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool IsWhiteSpace(char32_t cp);

// Removes white space at both ends.
std::string_view Strip(std::string_view text);
// Splits at runs of white space; no empty pieces (empty input gives none).
std::vector<std::string> SplitWhiteSpace(std::string_view text);

// Normalisation forms of valid UTF-8. A text that the form changes is first
// made stream-safe (ToStreamSafe), so that normalising takes time linear in
// its length however many marks follow one base; a text already in the form
// is returned as it is.
std::string ToNFD(std::string_view text);
std::string ToNFC(std::string_view text);
bool IsNFD(std::string_view text);
bool IsNFC(std::string_view text);

// The Stream-Safe Text Format of Unicode's normalisation annex (UAX #15): no
// more than 30 non-starters (combining marks, counted in the compatibility
// decomposition) follow each other. ToStreamSafe puts U+034F COMBINING
// GRAPHEME JOINER in front of each mark that would make the run longer, as
// the annex's Stream-Safe Text Process does; it changes nothing else.
bool IsStreamSafe(std::string_view text);
std::string ToStreamSafe(std::string_view text);

// Whether valid UTF-8 holds a composed character: one with a canonical
// decomposition, such as U+00E9 (e with acute). Marks that are merely out
// of canonical order are not composed.
bool HasComposedCharacter(std::string_view text);
// Whether valid UTF-8 holds something that NFC composes (such as e followed
// by U+0301) or replaces: its NFC form differs from it by more than the
// order of its marks.
bool HasDecomposedSequence(std::string_view text);

// Full Unicode lower-casing (root locale: U+0130 becomes i + U+0307, and a
// final capital sigma becomes final small sigma).
std::string ToLower(std::string_view text);

// General category as its two-letter name ("Lu", "Mn", "Nd", "Cf", ...).
const char* GeneralCategory(char32_t cp);
bool IsLetter(char32_t cp);          // L*
bool IsMark(char32_t cp);            // M*
bool IsNonSpacingMark(char32_t cp);  // Mn
bool IsDecimalDigit(char32_t cp);    // Nd
// Letters, characters with a numeric value, and "_" (the word characters of
// marker detection).
bool IsWordChar(char32_t cp);

// The direction of a paragraph of valid UTF-8 when nothing else decides it:
// that of its first strong character (a letter of a left-to-right or a
// right-to-left script), kNeutral when it has none (digits, punctuation and
// marks alone). Isolates and embeddings are not looked into.
enum class TextDirection { kNeutral, kLeftToRight, kRightToLeft };
TextDirection FirstStrongDirection(std::string_view text);

}  // namespace tavlen::unicode

#endif  // TAVLEN_BASE_UNICODE_H_
