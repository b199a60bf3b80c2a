// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up builds and the whole run shares: the program folder, the
// interface languages, the loader and the main window. One instance exists
// while the program runs (start-up fills it, its destructor ends the run).
// The translation function and the message boxes, which are called from
// everywhere, keep what they need of it themselves: start-up hands them the
// current catalog and the loader.
#ifndef TAVLEN_UI_PROGRAM_STATE_H_
#define TAVLEN_UI_PROGRAM_STATE_H_

#include <glib.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/languages.h"

namespace tavlen {

class GtkBuilder;
class TavlenWindow;

struct ProgramState {
  ProgramState();
  // Ends the splash program, destroys the windows, and leaves the
  // translation function and the message boxes without a catalog and a
  // loader.
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // The folder of "Tavlen.glade", "translations", "Help" and "TavlenSplash".
  std::string programFolder;
  // The default folder of file dialogs at start-up (the user's home folder).
  std::string defaultFolder;
  // The interface language code the settings held at start-up.
  std::string interfaceCode = "en_US";
  // The interface languages, in the order of their menu items.
  std::vector<LanguageRow> languages;

  std::unique_ptr<GtkBuilder> builder;
  std::unique_ptr<TavlenWindow> window;
  GPid splash = 0;
  // The project named on the command line, made absolute against the folder
  // the program was started from; empty when none.
  std::string projectFile;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_PROGRAM_STATE_H_
