// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu: the help page of the interface language, a copy of the
// sample project and the maker's web pages (the About dialog: about_dialog.h).
#ifndef TAVLEN_UI_HELP_MENU_H_
#define TAVLEN_UI_HELP_MENU_H_

#include <functional>
#include <string>

namespace tavlen {

class TavlenWindow;

// Opens "Help/TavlenHelp-<code>.htm" of `programFolder` in the web browser,
// or warns "The help file was not found." (no fallback to another language).
void ShowHelpPage(const std::string& programFolder, const std::string& languageCode);
// The maker's feedback form and assistant page in the web browser.
void OpenFeedbackForm();
void OpenAssistantPage();

// Help > Open Sample Project: after the question about unsaved data, copies
// the sample project of `programFolder` into `userFolder` under a name no
// file there has yet (an earlier copy is never replaced), opens the copy and
// tells the user where it is. The shipped sample itself is never opened.
void OpenSampleProject(const std::string& programFolder, const std::string& userFolder,
                       TavlenWindow& window);

// Opens an address in the desktop's web browser. When no browser can be
// started, a message says so and names the address, so that the user can
// open it by hand; the reason goes to the log.
void OpenInBrowser(const std::string& uri);

// What starts the browser: true when it started; false with the reason in
// *error when none could be started.
using BrowserStarter = std::function<bool(const std::string& uri, std::string* error)>;
// Replaces the browser starter (tests use one that records the address);
// returns the one in use before. An empty function restores the desktop's.
BrowserStarter SetBrowserStarter(BrowserStarter starter);

}  // namespace tavlen

#endif  // TAVLEN_UI_HELP_MENU_H_
