// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_loop.h"

#include <gtk/gtk.h>

namespace tavlen {

namespace {

// Kept from EndMainLoop until ForgetMainLoopEnd, so an end asked for before RunMainLoop skips the
// loop entirely.
bool mainLoopEndRequested = false;

}  // namespace

int RunMainLoop() {
  if (!mainLoopEndRequested) gtk_main();
  return 0;
}

void EndMainLoop() {
  mainLoopEndRequested = true;
  // Outside a running loop, as in tests, only the flag records the end.
  if (gtk_main_level() > 0) gtk_main_quit();
}

bool MainLoopEndRequested() { return mainLoopEndRequested; }

void ForgetMainLoopEnd() { mainLoopEndRequested = false; }

}  // namespace tavlen
