// SPDX-License-Identifier: GPL-3.0-or-later
// Work that can take a noticeable time at the size of a whole Bible (adding
// many texts, opening or saving a project) tells the user so: the busy
// cursor, a message in the status bar and, for work in steps, a progress bar
// at the end of the status bar. The window is drawn with them before the
// work goes on, and between the steps of work in steps.
#ifndef TAVLEN_UI_BUSY_INDICATOR_H_
#define TAVLEN_UI_BUSY_INDICATOR_H_

#include <gtkmm.h>

#include <string>
#include <vector>

namespace tavlen {

class BusyIndicator {
 public:
  // Shows the busy cursor over `window`, pushes `message` onto `statusbar`
  // (over the summary, which shows again afterwards) and draws the window.
  // `progress`, when given, is shown for Step. The references must outlive
  // the indicator.
  BusyIndicator(Gtk::Window& window, Gtk::Statusbar& statusbar, const std::string& message,
                Gtk::ProgressBar* progress = nullptr);
  // Takes the cursor, the message and the progress bar back.
  ~BusyIndicator();
  BusyIndicator(const BusyIndicator&) = delete;
  BusyIndicator& operator=(const BusyIndicator&) = delete;

  // The busy cursor also over `other` (a dialog that stays on screen during
  // the work), until the indicator ends.
  void AlsoOver(Gtk::Window& other);
  // Work in steps: `message` in the status bar, the progress bar filled to
  // `fraction` (0 to 1), and whatever the window has to draw drawn now.
  void Step(const std::string& message, double fraction);

 private:
  Gtk::Statusbar& statusbar_;
  Gtk::ProgressBar* progress_;
  std::vector<Glib::RefPtr<Gdk::Window>> covered_;
  guint context_ = 0;
};

// Lets the windows draw what has changed and react to the window manager,
// without running the user's input: key presses, clicks and the like that
// arrive meanwhile are kept and handled afterwards, in order, as they would
// be had nothing been drawn. With `waitForFrame` it waits (at most a tenth
// of a second) until `window` has drawn a frame, so that a message shows
// before work that blocks the main loop.
void DrawPendingChanges(Gtk::Window& window, bool waitForFrame);

}  // namespace tavlen

#endif  // TAVLEN_UI_BUSY_INDICATOR_H_
