// The Help menu: the help page of the interface language, the maker's web
// pages and the About message.
#ifndef TAVLEN_UI_HELP_MENU_H_
#define TAVLEN_UI_HELP_MENU_H_

#include <string>

namespace tavlen {

// Opens "Help/TavlenHelp-<code>.htm" of `programFolder` in the web browser,
// or warns "The help file was not found." (no fallback to another language).
void ShowHelpPage(const std::string& programFolder, const std::string& languageCode);
// The maker's feedback form and assistant page in the web browser.
void OpenFeedbackForm();
void OpenAssistantPage();
// The About message with the program's version.
void ShowAboutMessage();

// Opens an address in the desktop's web browser; failures are ignored.
void OpenInBrowser(const std::string& uri);

}  // namespace tavlen

#endif  // TAVLEN_UI_HELP_MENU_H_
