// SPDX-License-Identifier: GPL-3.0-or-later
// A message in the status bar for a few seconds, over the summary of the
// texts and words, such as "Project saved: notes.tvdata in /home/ana".
#ifndef TAVLEN_UI_STATUS_NOTICE_H_
#define TAVLEN_UI_STATUS_NOTICE_H_

#include <gtkmm.h>

#include <string>

namespace tavlen {

// How long a notice stays.
inline constexpr int kStatusNoticeMilliseconds = 5000;

// Shows `text` in `statusbar` for `milliseconds`, then takes it away again
// (whatever was shown before it comes back). A new notice replaces the one
// still shown. The status bar may be destroyed meanwhile.
void ShowStatusNotice(Gtk::Statusbar& statusbar, const std::string& text,
                      int milliseconds = kStatusNoticeMilliseconds);

// The notice after a file was written: `pattern` (translated) with its two
// "{}" filled with the file's name and its folder.
void ShowWrittenNotice(Gtk::Statusbar& statusbar, const std::string& pattern,
                       const std::string& path);

}  // namespace tavlen

#endif  // TAVLEN_UI_STATUS_NOTICE_H_
