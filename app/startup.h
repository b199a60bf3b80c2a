// Start-up and shutdown of the program: the twenty steps from an empty
// process to the running main loop, split so that tests can run everything
// up to the main loop in-process.
#ifndef TAVLEN_APP_STARTUP_H_
#define TAVLEN_APP_STARTUP_H_

#include <glib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlen {

class GtkBuilder;
class Handler;
class TavlenWindow;
class VernacularRenderer;

// Owns the objects that the myGlobal... pointers refer to.
struct ProgramState {
  ProgramState();
  ~ProgramState();  // destroys the windows and resets the process-wide state
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  std::unique_ptr<GtkBuilder> builder;
  std::unique_ptr<Handler> handler;
  std::unique_ptr<VernacularRenderer> renderer;
  std::unique_ptr<TavlenWindow> window;
  GPid splash = 0;
  // The project named on the command line, made absolute against the folder
  // the program was started from; empty when none.
  std::string projectFile;
};

struct StartupOptions {
  // The program folder; empty: found from the executable (FindProgramFolder).
  std::string programFolder;
  // The command-line arguments after the program name.
  std::vector<std::string> arguments;
  bool startSplash = true;
};

// Runs start-up steps 1 to 19. Returns the exit status when the program must
// end before the main loop (an argument that is not a ".tvdata" file, a
// missing or broken UI definition), std::nullopt when it is ready for the
// main loop. REQUIRES: GTK is initialised with a display.
std::optional<int> StartUp(const StartupOptions& options, ProgramState& state);

// Step 20: runs the GTK main loop until EndMainLoop; returns 0.
int RunMainLoop();
// Ends the main loop (the last step of quitting).
void EndMainLoop();
// True once EndMainLoop ran since the last ResetMainLoopEnd (for tests,
// where no main loop runs).
bool MainLoopEndRequested();
void ResetMainLoopEnd();

// The folder of the executable when it holds "Tavlen.glade", otherwise
// <folder of the executable>/../share/tavlen. Empty with `error` when
// neither holds the UI definition.
std::string FindProgramFolder(std::string* error);

// The whole program: GTK initialisation, start-up, main loop. Returns the
// exit status.
int RunTavlen(int argc, char** argv);

}  // namespace tavlen

#endif  // TAVLEN_APP_STARTUP_H_
