// SPDX-License-Identifier: GPL-3.0-or-later
// Marker-format texts (standard format markers): detecting them from the first
// lines of a file, the marker dialog's port, and the line loop that filters
// marker lines, joins continuation lines and removes markers.
// The record operation is WordAnalysis::CheckIfSFM (sfm.cc).
#ifndef TAVLEN_ANALYSIS_SFM_H_
#define TAVLEN_ANALYSIS_SFM_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

// The marker dialog. The GTK program shows configureSFMDialog; tavlen-cli
// answers from its options; tests script it. The dialog object lives as long
// as the window, so its radio buttons keep their states from one run to the
// next (at first: markers removed, ignore list in use).
class ConfigureSfmDialogPort {
 public:
  virtual ~ConfigureSfmDialogPort() = default;

  // The proposal sets the radio buttons before the dialog runs.
  // SetRemoveActive(true) activates configureSFMRemoveButton.
  virtual void SetRemoveActive(bool active) = 0;
  // SetIgnoreActive(true) activates configureSFMIgnoreButton, false activates
  // its partner configureSFMProcessButton.
  virtual void SetIgnoreActive(bool active) = 0;

  // Puts `sample` into the text view and the two lists (names separated by
  // spaces) into configureSFMIgnoreEntry and configureSFMProcessEntry, runs
  // the dialog modally and hides it. The dialog cannot be cancelled: however
  // it closes, its states below are the answer.
  virtual void Run(const std::string& sample, const std::string& ignoreList,
                   const std::string& processList) = 0;

  // The states as the dialog closed.
  virtual bool RemoveActive() const = 0;
  virtual bool IgnoreActive() const = 0;
  virtual std::string IgnoreEntryText() const = 0;
  virtual std::string ProcessEntryText() const = 0;
  // The check box "Keep footnotes and cross-references" (off at first, and
  // kept from one file to the next like the radio buttons). While it is off,
  // removing the markers also takes out the notes (RemoveNotes).
  virtual bool KeepNotesActive() const { return false; }
};

// What detection found in the first ten lines of a file.
struct SfmDetection {
  bool readable = false;                 // false: could not be read, empty, or only a BOM
  std::string sample;                    // the text shown in the dialog
  int markerLines = 0;                   // lines beginning with "\", word characters, a space
  std::vector<std::string> markerNames;  // in line order, possibly empty names
  // Five or more marker lines among the first ten.
  bool IsMarkerFormat() const { return readable && markerLines > 4; }
};

// Detection on the decoded text of a whole file (valid UTF-8).
SfmDetection DetectSfm(std::string_view text);

// True when `line` begins with a backslash, one of the names of `markerList`
// (names joined by "|", compared literally) and then a space or a line feed.
// An empty list matches nothing.
bool LineBeginsWithMarker(std::string_view line, std::string_view markerList);

// Removes every backslash followed by one or more word characters, together
// with those characters (\w* leaves its asterisk behind).
std::string RemoveMarkers(std::string_view line);

// Takes out the footnotes, endnotes and cross-references of a line: every
// span from an opening marker "\f ", "\fe " or "\x " (a backslash, the
// name, a space) up to and including its own closing marker "\f*", "\fe*"
// or "\x*", or to the end of the line when the note is not closed there.
// The markers inside a note (\fr, \ft, \xo, \xt...) go with it.
std::string RemoveNotes(std::string_view line);

// The marker-format line loop. `lines` are the file's lines with their
// terminators; one U+FEFF is removed from the start of the first. When removeMarkers is
// false the filters are not applied and markers stay in the text; otherwise
// an empty list turns its filter off, and unless `keepNotes` is set the notes
// of each marker line are taken out (RemoveNotes) before its markers are
// removed. A line that held nothing but notes is left out without counting
// as dropped: the continuation lines after it still join the last kept line.
// Returns the kept lines, stripped.
std::vector<std::string> SfmKeptLines(const std::vector<std::string_view>& lines,
                                      bool removeMarkers, std::string_view ignoreList,
                                      std::string_view onlyList, bool keepNotes);

// "a|b|c" <-> "a b c": how a marker list is held and how the dialog shows it.
std::string MarkerListToEntry(std::string_view list);
// Strips the entry's text, splits it at runs of white space and joins with "|".
std::string MarkerListFromEntry(std::string_view entry);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_SFM_H_
