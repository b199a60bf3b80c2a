// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown of the program: from an empty process to the running
// main loop, split so that tests can run everything up to the main loop
// in-process.
#ifndef TAVLEN_UI_STARTUP_H_
#define TAVLEN_UI_STARTUP_H_

#include <optional>
#include <string>
#include <vector>

#include "ui/main_loop.h"
#include "ui/program_state.h"

namespace tavlen {

struct StartupOptions {
  // The program folder; empty: found from the executable (FindProgramFolder).
  std::string programFolder;
  // The command-line arguments after the program name.
  std::vector<std::string> arguments;
  bool startSplash = true;
};

// Starts the program into `state`, in these steps: the program folder and
// the project argument, the splash program, the default folder, the two
// fixed interface languages, the loader with the actions the UI definition
// binds, the check of the command line, the main window with the actions
// connected in code, the language menu, the settings file, the end of the
// splash program, and the project named on the command line. Returns the
// exit status when the program must end before the main loop (an argument
// that is not a ".tvdata" file, a missing or broken UI definition),
// std::nullopt when it is ready for the main loop. REQUIRES: GTK is
// initialised with a display.
std::optional<int> StartUp(const StartupOptions& options, ProgramState& state);

// The folder of the executable when it holds "Tavlen.glade", otherwise
// <folder of the executable>/../share/tavlen. Empty with `error` when
// neither holds the UI definition.
std::string FindProgramFolder(std::string* error);

// The whole program: GTK initialisation, start-up, main loop. Returns the
// exit status.
int RunTavlen(int argc, char** argv);

}  // namespace tavlen

#endif  // TAVLEN_UI_STARTUP_H_
