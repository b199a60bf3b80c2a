// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user put the dividers of the window's panes, kept in the
// settings file from one run to the next.
#ifndef TAVLEN_UI_PANE_POSITIONS_H_
#define TAVLEN_UI_PANE_POSITIONS_H_

#include <gtkmm.h>

#include <list>
#include <string>

namespace tavlen {

class Settings;

class PanePositions {
 public:
  explicit PanePositions(Settings& settings) : settings_(settings) {}
  // Writes a position moved in the last moments before the window closes,
  // and stops following the panes.
  ~PanePositions();
  PanePositions(const PanePositions&) = delete;
  PanePositions& operator=(const PanePositions&) = delete;

  // Keeps the position of `paned` under the settings key `key` from now on:
  // once the user has moved its divider (or Restore has put it in place), a
  // new position is written a moment after the divider stops moving.
  void Keep(Gtk::Paned* paned, const std::string& key);
  // Puts every kept pane where the settings file has it; a pane the file
  // names no position for (or a position that is not a number) keeps the
  // place its sizes give it.
  void Restore();

 private:
  struct Pane {
    Gtk::Paned* paned;
    std::string key;
    sigc::connection moved;    // the pane's position changed
    sigc::connection pending;  // the write that waits for the divider to stop
  };
  void Moved(Pane& pane);
  void Write(Pane& pane);

  Settings& settings_;
  // The handlers hold references to the elements: a list never moves them.
  std::list<Pane> panes_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_PANE_POSITIONS_H_
