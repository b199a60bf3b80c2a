// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/status_notice.h"

#include <filesystem>

#include "base/message_text.h"

namespace tavlen {
namespace {

// A new notice stored under this key makes GObject destroy the old one first. The old one's
// destructor removes its timer, so it never fires on freed data.
constexpr char kNoticeKey[] = "tavlen-status-notice";

// The notice shown now, kept on the status bar itself: replacing it, or the
// status bar's end, removes its timer.
struct Notice {
  GtkStatusbar* statusbar;
  guint context;
  guint message;
  guint timer = 0;

  ~Notice() {
    if (timer != 0) g_source_remove(timer);
  }
};

// The timer is zeroed first, so a later destructor does not remove a source that has already
// finished. The Notice itself stays until it is replaced or the status bar goes.
gboolean EndNotice(gpointer data) {
  auto* notice = static_cast<Notice*>(data);
  notice->timer = 0;
  gtk_statusbar_remove(notice->statusbar, notice->context, notice->message);
  return G_SOURCE_REMOVE;
}

void DeleteNotice(gpointer data) { delete static_cast<Notice*>(data); }

}  // namespace

void ShowStatusNotice(Gtk::Statusbar& statusbar, const std::string& text, int milliseconds) {
  const guint context = statusbar.get_context_id("notice");
  // This drops a notice that may still be shown, before the new one is pushed over the summary.
  statusbar.remove_all_messages(context);
  auto* notice = new Notice{statusbar.gobj(), context, statusbar.push(text, context)};
  notice->timer = g_timeout_add(static_cast<guint>(milliseconds), EndNotice, notice);
  g_object_set_data_full(G_OBJECT(statusbar.gobj()), kNoticeKey, notice, DeleteNotice);
}

void ShowWrittenNotice(Gtk::Statusbar& statusbar, const std::string& pattern,
                       const std::string& path) {
  const std::filesystem::path file(path);
  ShowStatusNotice(statusbar,
                   FillBraces(pattern, {file.filename().string(), file.parent_path().string()}));
}

}  // namespace tavlen
