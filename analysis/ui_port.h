// SPDX-License-Identifier: GPL-3.0-or-later
// What the record's operations need from the user interface: message boxes,
// the translation function, the vernacular font name and a sign of long work. The GTK program
// implements it with real dialogs, tavlen-cli from its options, tests with
// scripted answers. Dialog-specific ports are declared beside the operations
// that run them (affixes.h, word_breaks.h, ...).
#ifndef TAVLEN_ANALYSIS_UI_PORT_H_
#define TAVLEN_ANALYSIS_UI_PORT_H_

#include <string>
#include <string_view>

namespace tavlen {

class UiPort {
 public:
  virtual ~UiPort() = default;

  // A modal message box. `title` and `text` are already translated; `icon`
  // is "dialog-error", "dialog-warning" or "dialog-information".
  virtual void SimpleMessage(const std::string& title, const std::string& icon,
                             const std::string& text) = 0;
  // A modal yes/no question; true for yes.
  virtual bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                                const std::string& text) = 0;
  // The current translation of an English message id.
  virtual std::string Translate(const std::string& msgid) const { return msgid; }
  // The current vernacular font name, such as "Ubuntu 14".
  virtual std::string VernacularFontName() const = 0;
  // The technical detail behind a message the user was shown (a system
  // error, a byte offset, a size), for the log: by default a line
  // "WARNING:Tavlen:" + `detail` on standard error.
  virtual void LogDetail(std::string_view detail);

  // Work that takes a noticeable time at the size of a whole Bible (every
  // text reprocessed) tells the user while it runs: BeginBusy with the
  // translated message, Progress with the share done (0 to 1) between its
  // steps, EndBusy at the end (BusyWork pairs them). The window shows the
  // busy cursor, the message and a progress bar, and draws between the
  // steps; by default nothing is shown.
  virtual void BeginBusy(const std::string& /*message*/) {}
  virtual void Progress(double /*fraction*/) {}
  virtual void EndBusy() {}
};

// BeginBusy on `ui` now and EndBusy when it goes out of scope, also when the
// work throws.
class BusyWork {
 public:
  BusyWork(UiPort& ui, const std::string& message) : ui_(ui) { ui_.BeginBusy(message); }
  ~BusyWork() { ui_.EndBusy(); }
  BusyWork(const BusyWork&) = delete;
  BusyWork& operator=(const BusyWork&) = delete;

  void Progress(double fraction) { ui_.Progress(fraction); }

 private:
  UiPort& ui_;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_UI_PORT_H_
