// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the toolkit itself (the buttons and places of GTK's file
// chooser, the font chooser, the print dialog, the About dialog) in the
// program's interface language rather than only in the system's.
//
// GTK reads its texts through GNU gettext, whose language follows the
// environment variable LANGUAGE as long as the locale of messages is not
// "C". Tavlen's own texts come from its own catalogs whatever the locale, so
// a user may run it on a system set to English, or to no language at all
// ("C"); the toolkit is then told the interface language through LANGUAGE,
// with a messages locale of "C.UTF-8" where it was "C".
#ifndef TAVLEN_UI_TOOLKIT_LANGUAGE_H_
#define TAVLEN_UI_TOOLKIT_LANGUAGE_H_

#include <string>

namespace tavlen {

// The LANGUAGE value for an interface language code: "fr_FR" gives
// "fr_FR:fr", "am" gives "am"; an encoding or variant is left out of the
// second name ("sr_RS@latin" gives "sr_RS@latin:sr@latin").
std::string GettextLanguageList(const std::string& code);

// Makes the toolkit's texts created from now on follow `code` (windows
// already shown keep theirs: Tavlen creates its choosers anew for each use).
// Call on the main thread.
void SetToolkitLanguage(const std::string& code);

}  // namespace tavlen

#endif  // TAVLEN_UI_TOOLKIT_LANGUAGE_H_
