// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/text_loading.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <unordered_set>

#include "analysis/file_reading.h"
#include "analysis/sfm.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/bounded_read.h"
#include "base/message_text.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kWordJoiner = 0x2060;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Texts are strict UTF-8, or strict UTF-16 with a byte-order mark (what
// Windows saves as "Unicode"), which is read as UTF-8.
constexpr BoundedReadOptions kTextReadOptions{.limit = kMaxTextBytes, .utf8 = true, .utf16 = true};

bool IsCombiningDiacritic(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

bool IsLetterOrMark(char32_t cp) { return unicode::IsLetter(cp) || unicode::IsMark(cp); }

// The code point at text[pos] without advancing; 0 at the end.
char32_t PeekCodePoint(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  return unicode::NextCodePoint(text, pos);
}

std::string_view WithoutLeadingBom(std::string_view line) {
  if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    line.remove_prefix(kByteOrderMark.size());
  return line;
}

// The split set of word discovery: white space and every code point of every
// word-breaking cluster. Code points of the Basic Multilingual Plane are looked
// up in a table; the rest, which are rare, in a short list.
class SplitSet {
 public:
  explicit SplitSet(const std::vector<std::string>& wordBreakChars) : bmp_(0x10000, false) {
    for (const std::string& cluster : wordBreakChars) {
      size_t pos = 0;
      while (pos < cluster.size()) Add(unicode::NextCodePoint(cluster, pos));
    }
  }
  bool Contains(char32_t cp) const {
    if (cp < 0x10000) return bmp_[cp] || unicode::IsWhiteSpace(cp);
    for (char32_t other : astral_) {
      if (other == cp) return true;
    }
    return false;
  }

 private:
  void Add(char32_t cp) {
    if (cp < 0x10000) {
      bmp_[cp] = true;
    } else {
      astral_.push_back(cp);
    }
  }
  std::vector<bool> bmp_;
  std::vector<char32_t> astral_;
};

// True when the piece consists only of hyphen-minus characters and decimal
// digits: such pieces (numbers, verse ranges) are not words.
bool IsNumberPiece(std::string_view piece) {
  size_t pos = 0;
  while (pos < piece.size()) {
    char32_t cp = unicode::NextCodePoint(piece, pos);
    if (cp != '-' && !unicode::IsDecimalDigit(cp)) return false;
  }
  return true;
}

// Full lower-casing into `out`, without allocating for ASCII pieces.
void LowerInto(std::string_view piece, std::string& out) {
  for (unsigned char c : piece) {
    if (c >= 0x80) {
      out = unicode::ToLower(piece);
      return;
    }
  }
  out.assign(piece);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

// Calls `take` with every word of `line` as word discovery cuts it: the
// pieces between characters of the split set, less the number pieces (not
// yet lower-cased).
template <class Take>
void ForEachWordPiece(std::string_view line, const SplitSet& splitSet, Take&& take) {
  size_t pos = 0;
  size_t pieceStart = 0;
  auto takePiece = [&](size_t end) {
    if (end == pieceStart) return;
    std::string_view piece = line.substr(pieceStart, end - pieceStart);
    if (!IsNumberPiece(piece)) take(piece);
  };
  while (pos < line.size()) {
    size_t here = pos;
    unsigned char c = static_cast<unsigned char>(line[pos]);
    char32_t cp;
    if (c < 0x80) {
      cp = c;
      ++pos;
    } else {
      cp = unicode::NextCodePoint(line, pos);
    }
    if (splitSet.Contains(cp)) {
      takePiece(here);
      pieceStart = pos;
    }
  }
  takePiece(line.size());
}

// Character discovery proper; FindChars puts back what it added when this
// stops part-way.
void FindNewClusters(WordAnalysis& a, const std::vector<std::string>& lines) {
  // Single code points already settled in this call: most clusters of a text
  // are one of a few dozen letters, so this spares the map lookup.
  std::vector<bool> settled(0x10000, false);
  std::string cluster;
  for (const std::string& lineText : lines) {
    std::string_view line = lineText;
    size_t pos = 0;
    while (pos < line.size()) {
      // A known ASCII character followed by another ASCII character (so by no
      // diacritic or joiner) is a settled one-character cluster.
      unsigned char c = static_cast<unsigned char>(line[pos]);
      if (c < 0x80 && settled[c] &&
          (pos + 1 == line.size() || static_cast<unsigned char>(line[pos + 1]) < 0x80)) {
        ++pos;
        continue;
      }
      size_t start = pos;
      char32_t cp = unicode::NextCodePoint(line, pos);
      if (cp == kWordJoiner) continue;  // never part of a cluster
      const size_t firstEnd = pos;

      // The base character: the one after a leading joiner, unless nothing
      // (or only a word joiner) follows it, in which case the joiner stands
      // alone.
      char32_t base = cp;
      if (cp == kZeroWidthJoiner && pos < line.size()) {
        size_t next = pos;
        char32_t following = unicode::NextCodePoint(line, next);
        if (following != kWordJoiner) {
          base = following;
          pos = next;
        }
      }
      char32_t last = base;
      if (!a.separateCombDiacritics) {
        while (pos < line.size()) {
          size_t next = pos;
          char32_t mark = unicode::NextCodePoint(line, next);
          if (!IsCombiningDiacritic(mark)) break;
          last = mark;
          pos = next;
        }
      }
      if (PeekCodePoint(line, pos) == kZeroWidthJoiner) {
        pos += 3;
        last = kZeroWidthJoiner;
      }
      // A cluster of one code point of the Basic Multilingual Plane.
      const bool single = pos == firstEnd && cp < 0x10000;
      if (single && settled[base]) continue;

      // A digit, punctuation mark or symbol carrying diacritics leaves no trace.
      if (IsCombiningDiacritic(last) && !IsLetterOrMark(base)) {
        continue;  // it would become " ", which is always known
      }
      cluster.assign(line.substr(start, pos - start));
      if (a.chars.find(cluster) == nullptr) {
        a.chars.set(cluster, 1);
        // A joiner standing alone has no base character. It is taken as
        // word-forming: as a word break it would cut every word that carries
        // a joiner.
        bool lonelyJoiner = single && cp == kZeroWidthJoiner;
        if (lonelyJoiner || IsLetterOrMark(base)) {
          a.wordFormChars.push_back(cluster);
        } else {
          a.wordBreakChars.push_back(cluster);
        }
      }
      if (single) settled[base] = true;
    }
  }
}

// One word of `line` that holds a composed letter, as the text writes it:
// the first piece between white space that `composed` finds composed,
// without the punctuation at its ends, cut to 40 characters. `asWritten`
// gives the piece as the text wrote it.
template <class Composed, class AsWritten>
std::optional<std::string> ComposedWordOf(std::string_view line, Composed&& composed,
                                          AsWritten&& asWritten) {
  constexpr size_t kLongestExample = 40;
  for (const std::string& piece : unicode::SplitWhiteSpace(line)) {
    if (!composed(piece)) continue;
    // Punctuation at either end goes (a combining mark stays with its letter).
    auto keeps = [](char32_t cp) { return IsLetterOrMark(cp) || unicode::IsWordChar(cp); };
    std::u32string cps = *unicode::DecodeUtf8(piece);
    size_t begin = 0, end = cps.size();
    while (begin < end && !keeps(cps[begin])) ++begin;
    while (end > begin && !keeps(cps[end - 1])) --end;
    std::string word = unicode::EncodeUtf8(std::u32string_view(cps).substr(begin, end - begin));
    if (!composed(word)) word = piece;
    word = asWritten(word);
    if (unicode::CodePointCount(word) > kLongestExample) {
      word = std::string(unicode::PrefixCodePoints(word, kLongestExample)) + "\u2026";
    }
    return word;
  }
  return std::nullopt;
}

// A text that holds composed letters, with one of its words.
struct ComposedText {
  std::string name;
  std::string example;
};

// The texts that hold composed letters when the encoding reminder comes up
// while `lines` (not yet NFD) of the text at `path` are loaded after the
// first `earlierTexts` texts of the record (stored in NFD). An earlier text
// can be told only while all the input before was composed (only
// `composedBefore`): its original lines are then the NFC of the stored ones.
std::vector<ComposedText> ComposedTexts(const WordAnalysis& a, size_t earlierTexts,
                                        bool composedBefore, bool decomposedBefore,
                                        const std::vector<std::string>& lines,
                                        const std::string& path) {
  std::vector<ComposedText> found;
  auto name = [](const std::string& p) { return ShownFileName(p, /*showFullPath=*/false); };
  if (composedBefore && !decomposedBefore) {
    for (size_t i = 0; i < earlierTexts && i < a.fileLines.size(); ++i) {
      for (const std::string& line : a.fileLines[i]) {
        if (unicode::IsNFC(line)) continue;
        std::optional<std::string> word = ComposedWordOf(
            line, [](std::string_view w) { return !unicode::IsNFC(w); },
            [](std::string_view w) { return unicode::ToNFC(w); });
        if (word) {
          found.push_back({name(a.fileNames[i]), std::move(*word)});
          break;
        }
      }
    }
  }
  // Marks merely out of canonical order make a line not NFD, but compose
  // nothing: such a word is no example.
  for (const std::string& line : lines) {
    if (!unicode::HasComposedCharacter(line)) continue;
    std::optional<std::string> word = ComposedWordOf(
        line, [](std::string_view w) { return unicode::HasComposedCharacter(w); },
        [](std::string_view w) { return std::string(w); });
    if (word) {
      found.push_back({name(path), std::move(*word)});
      break;
    }
  }
  return found;
}

// What the encoding reminder adds: the texts with composed letters, at most
// five named, each with one word.
std::string ComposedTextsNote(const std::vector<ComposedText>& texts, const UiPort& ui) {
  constexpr size_t kNamed = 5;
  if (texts.empty()) return {};
  std::string note = "\n\n" + ui.Translate("Composed letters are in these texts, for example:");
  for (size_t i = 0; i < texts.size() && i < kNamed; ++i) {
    note += "\n    " +
            FillBraces(ui.Translate("{}: \u201C{}\u201D"), {texts[i].name, texts[i].example});
  }
  if (texts.size() > kNamed) {
    note += "\n" + FillBraces(ui.Translate("Other texts with composed letters: {}"),
                              {std::to_string(texts.size() - kNamed)});
  }
  return note;
}

}  // namespace

bool ReadTextBytes(const std::string& path, std::string& bytes) {
  return !ReadBounded(path, kTextReadOptions, &bytes).has_value();
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  return !ReadBounded(path, BoundedReadOptions{kMaxTextBytes}, &bytes).has_value();
}

std::vector<std::string> PlainKeptLines(std::string_view text) {
  std::vector<std::string> kept;
  unicode::LineCursor cursor(text);
  std::string_view line;
  for (bool first = true; cursor.Next(line); first = false) {
    if (first) line = WithoutLeadingBom(line);
    line = unicode::Strip(line);
    if (!line.empty()) kept.emplace_back(line);
  }
  // The list stays as long as the record keeps the text: no spare room.
  kept.shrink_to_fit();
  return kept;
}

std::string_view FirstLines(std::string_view text, size_t lines) {
  unicode::LineCursor cursor(text);
  std::string_view line;
  for (size_t i = 0; i < lines && cursor.Next(line); ++i) {
  }
  return text.substr(0, cursor.offset());
}

std::string ShownFileName(const std::string& path, bool showFullPath) {
  if (showFullPath) return path;
  // Both slashes separate folders: the forward one here and on Windows, the
  // backslash in a path stored by Windows.
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> FileListRows(const WordAnalysis& analysis, bool showFullPath) {
  std::vector<std::string> rows;
  rows.reserve(analysis.fileNames.size());
  for (const std::string& path : analysis.fileNames)
    rows.push_back(ShownFileName(path, showFullPath));
  return rows;
}

std::vector<WordListRow> WordListRows(const WordAnalysis& analysis) {
  std::vector<WordListRow> rows;
  rows.reserve(analysis.words.size());
  for (const auto& [word, entry] : analysis.words) {
    rows.push_back(WordListRow{"\u200B" + entry.markupForm, entry.count, word});
  }
  return rows;
}

std::vector<TextWordCount> WordCountsPerText(const WordAnalysis& analysis) {
  SplitSet splitSet(analysis.wordBreakChars);
  std::vector<TextWordCount> counts;
  counts.reserve(analysis.fileLines.size());
  std::string word;
  std::unordered_set<std::string> distinct;
  for (const auto& lines : analysis.fileLines) {
    TextWordCount count;
    distinct.clear();
    for (const std::string& line : lines) {
      ForEachWordPiece(line, splitSet, [&](std::string_view piece) {
        ++count.runningWords;
        LowerInto(piece, word);
        distinct.insert(word);
      });
    }
    count.distinctWords = static_cast<int64_t>(distinct.size());
    counts.push_back(count);
  }
  return counts;
}

bool AddText(WordAnalysis& analysis, const std::string& path, ConfigureSfmDialogPort& sfmDialog,
             UiPort& ui) {
  auto outOfMemory = [&] {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error", ui.Translate(kTextOutOfMemoryMessage));
    ui.LogDetail("out of memory while loading " + path);
    return false;
  };

  // The file is read once, checked as it arrives: marker detection and
  // loading both work on these bytes.
  std::string bytes;
  std::optional<BoundedReadFailure> failure;
  try {
    failure = ReadBounded(path, kTextReadOptions, &bytes);
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    return outOfMemory();
  }
  if (failure) {
    std::string().swap(bytes);
    analysis.sfmProcessSFMs = false;
    ui.SimpleMessage(ui.Translate("File error"), "dialog-error",
                     failure->kind == BoundedReadFailure::kTooLarge
                         ? ui.Translate(kTextTooLargeMessage)
                         : TextReadFailureMessage(path, FileReadFailureOf(*failure), ui));
    ui.LogDetail("cannot load " + path + ": " + failure->Describe(kMaxTextBytes));
    return false;
  }

  // Running out of memory abandons the whole load, the marker dialog's
  // answers included.
  struct MarkerFields {
    bool process;
    std::string ignore, processLines;
    std::optional<std::string> only;
    std::vector<std::string> fieldOrder;
  };
  std::optional<MarkerFields> markers;
  auto restoreMarkers = [&] {
    if (!markers) return;
    analysis.sfmProcessSFMs = markers->process;
    analysis.sfmIgnoreLines = std::move(markers->ignore);
    analysis.sfmProcessLines = std::move(markers->processLines);
    analysis.sfmOnlyLines = std::move(markers->only);
    analysis.fieldOrder = std::move(markers->fieldOrder);
  };

  std::vector<std::string> lines;
  try {
    markers = MarkerFields{analysis.sfmProcessSFMs, analysis.sfmIgnoreLines,
                           analysis.sfmProcessLines, analysis.sfmOnlyLines, analysis.fieldOrder};
    // Detection looks at the first ten lines only.
    const bool markerFormat = ChooseMarkerHandling(analysis, FirstLines(bytes, 10), sfmDialog);
    if (markerFormat) {
      lines = SfmKeptLines(
          unicode::SplitLineViews(bytes), analysis.sfmProcessSFMs, analysis.sfmIgnoreLines,
          analysis.sfmOnlyLines.has_value() ? std::string_view(*analysis.sfmOnlyLines)
                                            : std::string_view(),
          sfmDialog.KeepNotesActive());
    } else {
      lines = PlainKeptLines(bytes);
    }
    std::string().swap(bytes);
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    restoreMarkers();
    return outOfMemory();
  }

  // From here the record changes; a failure puts back what was changed.
  const size_t files = analysis.fileNames.size();
  const size_t charCount = analysis.chars.size();
  const size_t breaking = analysis.wordBreakChars.size();
  const size_t forming = analysis.wordFormChars.size();
  const bool hadNFC = analysis.containsNFC, hadNFD = analysis.containsNFD;
  const bool informed = analysis.userInformedEncodingError;
  try {
    analysis.CheckEncoding(lines, path, analysis.fileLines.size(), ui);
    for (std::string& line : lines) {
      if (!unicode::IsNFD(line)) line = unicode::ToNFD(line);
    }
    analysis.fileNames.push_back(path);
    analysis.fileLines.push_back(std::move(lines));
    const std::vector<std::string>& stored = analysis.fileLines.back();
    analysis.FindChars(stored);
    analysis.FindWords(stored, ui.VernacularFontName());
  } catch (const std::bad_alloc&) {
    // FindWords has put back its own changes; the characters found before
    // it go here.
    analysis.fileNames.erase(analysis.fileNames.begin() + static_cast<std::ptrdiff_t>(files),
                             analysis.fileNames.end());
    analysis.fileLines.erase(analysis.fileLines.begin() + static_cast<std::ptrdiff_t>(files),
                             analysis.fileLines.end());
    analysis.chars.truncate(charCount);
    analysis.wordBreakChars.erase(
        analysis.wordBreakChars.begin() + static_cast<std::ptrdiff_t>(breaking),
        analysis.wordBreakChars.end());
    analysis.wordFormChars.erase(
        analysis.wordFormChars.begin() + static_cast<std::ptrdiff_t>(forming),
        analysis.wordFormChars.end());
    analysis.containsNFC = hadNFC;
    analysis.containsNFD = hadNFD;
    analysis.userInformedEncodingError = informed;
    restoreMarkers();
    return outOfMemory();
  }
  return true;
}

size_t AddTexts(WordAnalysis& analysis, const std::vector<std::string>& paths,
                ConfigureSfmDialogPort& sfmDialog, UiPort& ui, const EachText& eachText) {
  size_t loaded = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (eachText.starting) eachText.starting(i);
    const bool ok = AddText(analysis, paths[i], sfmDialog, ui);
    if (ok) {
      ++loaded;
      analysis.dataChanged = true;
    }
    if (eachText.finished) eachText.finished(i, ok);
  }
  return loaded;
}

void WordAnalysis::CheckEncoding(const std::vector<std::string>& lines, const std::string& path,
                                 size_t earlierTexts, UiPort& ui) {
  if (userInformedEncodingError) return;
  const bool composedBefore = containsNFC, decomposedBefore = containsNFD;
  for (const std::string& line : lines) {
    // Marks that are merely out of canonical order are neither composed
    // nor decomposed.
    if (!containsNFC && unicode::HasComposedCharacter(line)) containsNFC = true;
    if (!containsNFD && unicode::HasDecomposedSequence(line)) containsNFD = true;
    if (containsNFC && containsNFD) break;
  }
  if (containsNFC && containsNFD) {
    ui.SimpleMessage(
        ui.Translate("Encoding error"), "dialog-warning",
        ui.Translate("Warning: Your input data has inconsistent encoding, with some characters "
                     "composed\nand some decomposed. This is likely due to using different "
                     "keyboards to type the data.\nYour original files will NOT be modified, but "
                     "you should ask a consultant to help you\nmake your data more consistent. Any "
                     "outputs from Tavlen (word list, teaching order)\nwill be output in "
                     "decomposed format.") +
            ComposedTextsNote(
                ComposedTexts(*this, earlierTexts, composedBefore, decomposedBefore, lines, path),
                ui));
    userInformedEncodingError = true;
  }
}

void WordAnalysis::FindChars(const std::vector<std::string>& lines) {
  const size_t charCount = chars.size();
  const size_t breaking = wordBreakChars.size();
  const size_t forming = wordFormChars.size();
  try {
    FindNewClusters(*this, lines);
  } catch (...) {
    chars.truncate(charCount);
    wordBreakChars.erase(wordBreakChars.begin() + static_cast<std::ptrdiff_t>(breaking),
                         wordBreakChars.end());
    wordFormChars.erase(wordFormChars.begin() + static_cast<std::ptrdiff_t>(forming),
                        wordFormChars.end());
    throw;
  }
}

void WordAnalysis::FindWords(const std::vector<std::string>& lines, const std::string& fontName) {
  // Entries that existed before this call keep their earlier counts here
  // until the call is through; entries it appends are simply cut off again.
  const size_t before = words.size();
  const bool orderChanged = teachingOrderChanged;
  std::vector<std::pair<size_t, int64_t>> earlierCounts;
  std::vector<bool> counted(before, false);
  try {
    SplitSet splitSet(wordBreakChars);
    std::string word;
    for (const std::string& lineText : lines) {
      ForEachWordPiece(lineText, splitSet, [&](std::string_view piece) {
        LowerInto(piece, word);
        const size_t index = words.position(word);
        if (index == words.size()) {
          words.insert(word, WordEntry::FirstFound(word));
          return;
        }
        WordEntry& entry = (words.begin() + static_cast<std::ptrdiff_t>(index))->second;
        if (index < before && !counted[index]) {
          earlierCounts.emplace_back(index, entry.count);
          counted[index] = true;
        }
        ++entry.count;
      });
    }
    ProcessAffixes(fontName);
  } catch (...) {
    // The affix step may have rewritten the forms of earlier entries; it
    // gives them the forms they already had, since neither the affixes nor
    // the font changed.
    for (const auto& [index, count] : earlierCounts) {
      (words.begin() + static_cast<std::ptrdiff_t>(index))->second.count = count;
    }
    words.truncate(before);
    teachingOrderChanged = orderChanged;
    throw;
  }
}

void WordAnalysis::ReprocessTextsForChars() {
  // The old lists are kept aside until the new ones are complete.
  auto oldChars = std::move(chars);
  auto oldBreaking = std::move(wordBreakChars);
  auto oldForming = std::move(wordFormChars);
  try {
    chars = {};
    chars.set(" ", 1);
    chars.set("\u00A0", 1);
    wordBreakChars = {" ", "\u00A0"};
    wordFormChars = {};
    for (const auto& lines : fileLines) FindChars(lines);
  } catch (...) {
    chars = std::move(oldChars);
    wordBreakChars = std::move(oldBreaking);
    wordFormChars = std::move(oldForming);
    throw;
  }
}

void WordAnalysis::ReprocessTextsForWords(const std::string& fontName,
                                          const std::function<void(double)>& progress) {
  auto oldWords = std::move(words);
  const bool orderChanged = teachingOrderChanged;
  try {
    words = {};
    for (size_t i = 0; i < fileLines.size(); ++i) {
      if (progress) progress(static_cast<double>(i) / static_cast<double>(fileLines.size()));
      FindWords(fileLines[i], fontName);
    }
  } catch (...) {
    words = std::move(oldWords);
    teachingOrderChanged = orderChanged;
    throw;
  }
}

}  // namespace tavlen
