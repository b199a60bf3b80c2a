// SPDX-License-Identifier: GPL-3.0-or-later
// What every file chooser of the program shares: a size that fits the screen
// it opens on, and the filter of the texts that Add Texts loads.
#ifndef TAVLEN_UI_FILE_CHOOSERS_H_
#define TAVLEN_UI_FILE_CHOOSERS_H_

#include <gtkmm.h>

namespace tavlen {

// The largest size a chooser may take on the monitor of `parent`: nine tenths
// of the monitor's work area (the screen less panels and docks) each way.
Gdk::Rectangle ChooserSizeLimit(const Gtk::Window& parent);

// Keeps `chooser` within ChooserSizeLimit(parent), whatever size it would
// take itself (with a large interface font, or remembered from a larger
// screen), so that its buttons, its filter switch and its name field stay on
// the screen. Call before the chooser is shown.
void FitToScreen(Gtk::Window& chooser, const Gtk::Window& parent);

// The "Text files" filter of Add Texts: names ending in ".txt", ".sfm" or
// ".usfm", in any letter case (Scripture books in marker format usually end
// in ".usfm" or ".SFM").
Glib::RefPtr<Gtk::FileFilter> TextFilesFilter();

// Runs the chooser of an export until it answers OK with a file that is not
// `projectFile`, the open project's file ("" while it has none), and returns
// the chosen name; "" when it is cancelled. An export written there would
// replace the project, so choosing it shows why not and the chooser again.
std::string RunExportChooser(Gtk::FileChooserDialog& chooser, const std::string& projectFile);

}  // namespace tavlen

#endif  // TAVLEN_UI_FILE_CHOOSERS_H_
