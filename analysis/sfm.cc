// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/sfm.h"

#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

// The UTF-8 byte-order mark, which is taken off the first line only, both when sampling and when
// filtering.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The sample shown in the marker dialog holds the first ten lines of the file, each cut to forty
// code points.
constexpr int kSampleLines = 10;
constexpr size_t kSampleWidth = 40;

std::string_view WithoutLeadingBom(std::string_view line) {
  if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    line.remove_prefix(kByteOrderMark.size());
  return line;
}

// Length in bytes of the run of word characters at text[pos].
size_t WordCharRun(std::string_view text, size_t pos) {
  // NextCodePoint advances `next` past one code point; the run ends at the first code point that
  // is not a word character, which is left unconsumed. For example, with "\\v 1" and pos 1, the
  // result is 1.
  size_t end = pos;
  while (end < text.size()) {
    size_t next = end;
    if (!unicode::IsWordChar(unicode::NextCodePoint(text, next))) break;
    end = next;
  }
  return end - pos;
}

bool HasAny(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

// Always makes ten passes. Past the last line the line is empty, and because the sample already
// ends in '\n' nothing more is added. A line cut short gets "..." and each sample line ends in a
// newline, the last of which is popped at the end. A line counts as a marker line only when a
// backslash and a run of word characters are followed by a space, so "\\p\n" is not counted.
SfmDetection DetectSfm(std::string_view text) {
  SfmDetection result;
  std::vector<std::string_view> lines = unicode::SplitLineViews(text);
  for (int pass = 0; pass < kSampleLines; ++pass) {
    std::string_view line;
    if (static_cast<size_t>(pass) < lines.size()) line = lines[static_cast<size_t>(pass)];
    if (pass == 0) line = WithoutLeadingBom(line);

    result.sample += unicode::PrefixCodePoints(line, kSampleWidth);
    // An empty file, or one holding only a byte-order mark, gives nothing to
    // show and is taken as plain.
    if (result.sample.empty()) return SfmDetection{};
    if (result.sample.back() != '\n') {
      if (result.sample.back() != '\r') result.sample += "...";
      result.sample += '\n';
    }

    if (!line.empty() && line[0] == '\\') {
      size_t run = WordCharRun(line, 1);
      if (1 + run < line.size() && line[1 + run] == ' ') {
        ++result.markerLines;
        result.markerNames.emplace_back(line.substr(1, run));
      }
    }
  }
  result.sample.pop_back();
  result.readable = true;
  return result;
}

// markerList is a '|'-separated list of names. A name matches only when it is followed by a space
// or a newline. For example, with the list "lx|pdv", the line "\\pdv x" fails on "lx" and matches
// on "pdv", while "\\lxx 1" matches neither.
bool LineBeginsWithMarker(std::string_view line, std::string_view markerList) {
  if (markerList.empty() || line.empty() || line[0] != '\\') return false;
  std::string_view rest = line.substr(1);
  size_t start = 0;
  for (;;) {
    size_t bar = markerList.find('|', start);
    std::string_view name = markerList.substr(
        start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    if (rest.size() > name.size() && rest.substr(0, name.size()) == name &&
        (rest[name.size()] == ' ' || rest[name.size()] == '\n')) {
      return true;
    }
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

// Each backslash is dropped together with the word characters after it. A backslash with no word
// characters after it is kept. For example, "\\v 1 alpha" gives " 1 alpha", which SfmKeptLines
// then strips.
std::string RemoveMarkers(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  size_t pos = 0;
  while (pos < line.size()) {
    size_t backslash = line.find('\\', pos);
    if (backslash == std::string_view::npos) {
      out.append(line.substr(pos));
      break;
    }
    out.append(line.substr(pos, backslash - pos));
    size_t run = WordCharRun(line, backslash + 1);
    if (run == 0) out.push_back('\\');
    pos = backslash + 1 + run;
  }
  return out;
}

// Each note is cut from its opening marker through its closing marker. An unclosed note drops the
// rest of the line.
std::string RemoveNotes(std::string_view line) {
  // Each opening marker with its own closing marker.
  struct Note {
    std::string_view open, close;
  };
  static constexpr Note kNotes[] = {{"\\f ", "\\f*"}, {"\\fe ", "\\fe*"}, {"\\x ", "\\x*"}};
  std::string out;
  size_t pos = 0;
  for (size_t backslash = line.find('\\'); backslash != std::string_view::npos;
       backslash = line.find('\\', backslash + 1)) {
    const std::string_view rest = line.substr(backslash);
    const Note* note = nullptr;
    for (const Note& n : kNotes) {
      // The openings differ in their second or third byte, so at most one of them matches.
      if (rest.starts_with(n.open)) note = &n;
    }
    if (note == nullptr) continue;
    out.append(line.substr(pos, backslash - pos));
    const size_t close = line.find(note->close, backslash + note->open.size());
    if (close == std::string_view::npos) return out;
    pos = close + note->close.size();
    // Resuming the search just before `pos` lets a backslash that directly follows a closing
    // marker still be found.
    backslash = pos - 1;
  }
  // No note was found, so the line is returned unchanged.
  if (pos == 0) return std::string(line);
  out.append(line.substr(pos));
  return out;
}

std::vector<std::string> SfmKeptLines(const std::vector<std::string_view>& lines,
                                      bool removeMarkers, std::string_view ignoreList,
                                      std::string_view onlyList, bool keepNotes) {
  std::vector<std::string> kept;
  bool previousDropped = false;
  std::string cleaned;
  std::string withoutNotes;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = i == 0 ? WithoutLeadingBom(lines[i]) : lines[i];
    // A line that does not begin with a backslash continues the last kept line. Before anything
    // has been kept, such a line is filtered as a line of its own.
    bool continuation = !kept.empty() && (line.empty() || line[0] != '\\');
    if (continuation) {
      // Joined to the line before, unfiltered; an empty one leaves a space.
      if (!previousDropped) {
        kept.back() += ' ';
        kept.back() += unicode::Strip(line);
      }
      continue;
    }

    previousDropped = false;
    std::string_view text = line;
    bool onlyNotes = false;
    if (removeMarkers) {
      // A line is dropped when it begins with an ignored marker, or when an only-list exists and
      // the line begins with none of its markers.
      bool dropped = (!ignoreList.empty() && LineBeginsWithMarker(line, ignoreList)) ||
                     (!onlyList.empty() && !LineBeginsWithMarker(line, onlyList));
      if (dropped) {
        cleaned.clear();
      } else if (keepNotes) {
        cleaned = RemoveMarkers(line);
      } else {
        withoutNotes = RemoveNotes(line);
        cleaned = RemoveMarkers(withoutNotes);
        // A line emptied by taking out its notes is no dropped line: the
        // running text that continues it is kept.
        onlyNotes = withoutNotes.size() != line.size() && unicode::Strip(cleaned).empty() &&
                    !unicode::Strip(RemoveMarkers(line)).empty();
      }
      text = cleaned;
    }
    text = unicode::Strip(text);
    if (text.empty()) {
      // The lines continuing a dropped line go with it.
      previousDropped = !onlyNotes;
    } else {
      kept.emplace_back(text);
    }
  }
  return kept;
}

// The stored list separates names with '|', while the dialog's entry shows them separated by
// spaces.
std::string MarkerListToEntry(std::string_view list) {
  std::string entry(list);
  for (char& c : entry) {
    if (c == '|') c = ' ';
  }
  return entry;
}

// Surrounding white space is stripped and the names are joined with '|'. For example, " lx pdv "
// becomes "lx|pdv".
std::string MarkerListFromEntry(std::string_view entry) {
  std::string list;
  for (const std::string& name : unicode::SplitWhiteSpace(unicode::Strip(entry))) {
    if (!list.empty()) list += '|';
    list += name;
  }
  return list;
}

bool WordAnalysis::CheckIfSFM(const std::string& path, ConfigureSfmDialogPort& dialog) {
  std::string bytes;
  // An unreadable file is treated as plain, with marker processing switched off.
  if (!ReadTextBytes(path, bytes)) {
    sfmProcessSFMs = false;
    return false;
  }
  return CheckIfSFMText(bytes, dialog);
}

bool WordAnalysis::CheckIfSFMText(std::string_view text, ConfigureSfmDialogPort& dialog) {
  sfmProcessSFMs = false;
  SfmDetection found = DetectSfm(text);
  // Returns true whenever the text is in marker format, whatever the user then chooses; when
  // neither proposal applies, the dialog opens with the lists as they stand.
  if (!found.IsMarkerFormat()) return false;

  // The proposal: a dictionary keeps only its entry lines, scripture drops its
  // headings and identification lines.
  if (HasAny(found.markerNames, "lx")) {
    sfmIgnoreLines.clear();
    sfmProcessLines = "lx|pdv|xv";
    dialog.SetRemoveActive(true);
    dialog.SetIgnoreActive(false);
  } else if (HasAny(found.markerNames, "h") || HasAny(found.markerNames, "toc1") ||
             HasAny(found.markerNames, "mt1")) {
    sfmIgnoreLines = kDefaultSfmIgnoreLines;
    sfmProcessLines.clear();
    dialog.SetRemoveActive(true);
    dialog.SetIgnoreActive(true);
  }

  dialog.Run(found.sample, MarkerListToEntry(sfmIgnoreLines), MarkerListToEntry(sfmProcessLines));

  // sfmProcessLines is not read back from the dialog here. Only one list stays in effect: choosing
  // the ignore list clears the only-list, and choosing otherwise clears the ignore list.
  sfmProcessSFMs = dialog.RemoveActive();
  if (sfmProcessSFMs) {
    if (dialog.IgnoreActive()) {
      sfmIgnoreLines = MarkerListFromEntry(dialog.IgnoreEntryText());
      SetSfmOnlyLines(std::string());
    } else {
      SetSfmOnlyLines(MarkerListFromEntry(dialog.ProcessEntryText()));
      sfmIgnoreLines.clear();
    }
  }
  return true;
}

}  // namespace tavlen
