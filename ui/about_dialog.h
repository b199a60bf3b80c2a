// SPDX-License-Identifier: GPL-3.0-or-later
// The program as the desktop shows it: its icon on every window, and
// Help > About, the desktop's About dialog with the program's name, version,
// icon, purpose, web site, licence and credits.
#ifndef TAVLEN_UI_ABOUT_DIALOG_H_
#define TAVLEN_UI_ABOUT_DIALOG_H_

#include <gtkmm.h>

#include <string>

namespace tavlen {

// Makes the program's icon (kAppId) the icon of every window. An installed
// program finds it in the desktop's icon theme; a program run from its
// build folder finds it in the folder's "icons".
void InstallProgramIcon(const std::string& programFolder);

// The text of the GNU General Public License, version 3, as the system
// keeps it (Debian: /usr/share/common-licenses/GPL-3) or, where it does
// not, the copy "COPYING" in `programFolder`; "" when neither is there.
std::string GplText(const std::string& programFolder);

// Help > About: the About dialog over `parent`, run modally and destroyed.
// Its licence page holds the licence notice, translated, and the licence's
// own text (GplText); without it, the address of the licence.
void ShowAboutDialog(Gtk::Window& parent, const std::string& programFolder);

}  // namespace tavlen

#endif  // TAVLEN_UI_ABOUT_DIALOG_H_
