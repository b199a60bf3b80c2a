// SPDX-License-Identifier: GPL-3.0-or-later
// The GTK main loop of the program, which quitting ends.
#ifndef TAVLEN_UI_MAIN_LOOP_H_
#define TAVLEN_UI_MAIN_LOOP_H_

namespace tavlen {

// Runs the GTK main loop until EndMainLoop (not at all when that was asked
// for already); returns 0.
int RunMainLoop();
// Ends the main loop (the last step of quitting).
void EndMainLoop();
// True once EndMainLoop ran since the last ForgetMainLoopEnd (for tests,
// where no main loop runs).
bool MainLoopEndRequested();
// A run of the program starts: no end has been asked for.
void ForgetMainLoopEnd();

}  // namespace tavlen

#endif  // TAVLEN_UI_MAIN_LOOP_H_
