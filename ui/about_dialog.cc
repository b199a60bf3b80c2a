// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_dialog.h"

#include <filesystem>
#include <new>

#include "base/bounded_read.h"
#include "ui/app_info.h"
#include "ui/translation.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;

// The licence texts are about 35 KB.
constexpr uint64_t kLicenceTextLimit = 1 << 20;

// Gives the file's text, or an empty string when the path is not a regular file, the read fails or
// memory runs out, so callers treat an empty result as no licence; the limit is 1 MiB, well above
// the texts' size.
std::string ReadLicence(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return {};
  std::string text;
  BoundedReadOptions options;
  options.limit = kLicenceTextLimit;
  options.utf8 = true;
  try {
    // A true result from ReadBounded counts as failure here, and whatever text was read is
    // dropped.
    if (ReadBounded(path.string(), options, &text)) return {};
  } catch (const std::bad_alloc&) {
    return {};
  }
  return text;
}

}  // namespace

// The icons folder joins the theme's search path only when it holds a hicolor theme; the default
// icon name is set either way, so every later window asks for kAppId.
void InstallProgramIcon(const std::string& programFolder) {
  std::error_code ec;
  const fs::path icons = fs::path(programFolder) / "icons";
  if (fs::is_directory(icons / "hicolor", ec)) {
    Gtk::IconTheme::get_default()->append_search_path(icons.string());
  }
  Gtk::Window::set_default_icon_name(kAppId);
}

// The system's shared copy wins; the program folder's COPYING is read only when that one gives
// nothing, and both failing yields an empty string.
std::string GplText(const std::string& programFolder) {
  std::string text = ReadLicence("/usr/share/common-licenses/GPL-3");
  if (text.empty()) text = ReadLicence(fs::path(programFolder) / "COPYING");
  return text;
}

// Blocks in run() until the user closes the dialog, which is destroyed when this function returns.
void ShowAboutDialog(Gtk::Window& parent, const std::string& programFolder) {
  Gtk::AboutDialog about;
  about.set_transient_for(parent);
  about.set_modal(true);
  about.set_program_name(APP_NAME);
  about.set_version(progVersion);
  about.set_logo_icon_name(kAppId);
  about.set_comments(
      Translate("Plans the lessons of a primer, the first reading book of a language, from texts "
                "written in it."));
  about.set_website(kWebsite);
  about.set_website_label(Translate("Tavlen on the web"));
  about.set_copyright(std::string("© ") + progYear + " Keldra\n" +
                      Translate("Free software under the GNU General Public License,\n"
                                "version 3 or later (GPL-3.0-or-later)"));
  about.set_authors({Translate("The Keldra literacy team")});
  about.set_translator_credits(Translate("translator-credits"));

  const std::string notice = Translate(
      "Tavlen is free software: you can redistribute it and/or modify it under the terms of the "
      "GNU General Public License as published by the Free Software Foundation, either version 3 "
      "of the License, or (at your option) any later version.\n\n"
      "Tavlen is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; "
      "without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR "
      "PURPOSE. See the GNU General Public License for more details.");
  const std::string licence = GplText(programFolder);
  // Without a readable licence text, the toolkit's built-in GPL-3 notice is shown instead.
  if (licence.empty()) {
    // The toolkit's own notice, with the licence's address.
    about.set_license_type(Gtk::LICENSE_GPL_3_0);
  } else {
    // The short notice goes above the full text, and wrapping is turned on because the paragraphs
    // are single long lines.
    about.set_license(notice + "\n\n" + licence);
    about.set_wrap_license(true);
  }
  about.run();
}

}  // namespace tavlen
