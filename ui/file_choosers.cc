// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/file_choosers.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "project/safe_write.h"
#include "ui/message_boxes.h"
#include "ui/translation.h"

namespace tavlen {
namespace {

// True when `name` ends in `suffix`, compared without regard to ASCII case.
bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                    [](char a, char b) { return g_ascii_tolower(a) == g_ascii_tolower(b); });
}

// The test of the "Text files" filter; only the display name is looked at.
gboolean IsTextFileName(const GtkFileFilterInfo* info, gpointer) {
  if ((info->contains & GTK_FILE_FILTER_DISPLAY_NAME) == 0 || info->display_name == nullptr) {
    return FALSE;
  }
  for (std::string_view suffix : {".txt", ".sfm", ".usfm"}) {
    if (EndsWithIgnoringCase(info->display_name, suffix)) return TRUE;
  }
  return FALSE;
}

}  // namespace

Gdk::Rectangle ChooserSizeLimit(const Gtk::Window& parent) {
  GtkWidget* widget = GTK_WIDGET(const_cast<GtkWindow*>(parent.gobj()));
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkMonitor* monitor = window ? gdk_display_get_monitor_at_window(display, window)
                               : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 1024, 768};
  if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
  return Gdk::Rectangle(0, 0, area.width * 9 / 10, area.height * 9 / 10);
}

void FitToScreen(Gtk::Window& chooser, const Gtk::Window& parent) {
  const Gdk::Rectangle limit = ChooserSizeLimit(parent);
  // A maximum size in the window's geometry hints bounds every size GTK
  // computes for it, also the one a chooser asks for after it is shown.
  GdkGeometry geometry{};
  geometry.max_width = limit.get_width();
  geometry.max_height = limit.get_height();
  gtk_window_set_geometry_hints(chooser.gobj(), nullptr, &geometry, GDK_HINT_MAX_SIZE);
  int width = 0, height = 0;
  chooser.get_default_size(width, height);
  chooser.set_default_size(width > 0 ? std::min(width, limit.get_width()) : -1,
                           height > 0 ? std::min(height, limit.get_height()) : -1);
}

Glib::RefPtr<Gtk::FileFilter> TextFilesFilter() {
  auto filter = Gtk::FileFilter::create();
  filter->set_name(Translate("Text files"));
  // The C function: gtkmm's wrapper of the information copies every text
  // field, also those the chooser's name completion leaves unset.
  gtk_file_filter_add_custom(filter->gobj(), GTK_FILE_FILTER_DISPLAY_NAME, IsTextFileName, nullptr,
                             nullptr);
  return filter;
}

std::string RunExportChooser(Gtk::FileChooserDialog& chooser, const std::string& projectFile) {
  while (chooser.run() == Gtk::RESPONSE_OK) {
    const std::string fileName = chooser.get_filename();
    if (fileName.empty()) continue;
    if (!IsSameFile(fileName, projectFile)) return fileName;
    // Hidden while the message is shown; running it again shows it again,
    // in the same folder.
    chooser.hide();
    SimpleMessage(Translate("Error"), "dialog-error",
                  Translate("This file is the open project: the export would replace the "
                            "project. Choose another name."));
    const std::filesystem::path chosen(fileName);
    chooser.set_current_folder(chosen.parent_path().string());
    chooser.set_current_name(chosen.filename().string());
  }
  return "";
}

}  // namespace tavlen
