// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/vernacular_renderer.h"

#include "ui/translation.h"

namespace tavlen {

namespace {

// The style of the notebook tabs: dark text on light grey with a black
// border except at the bottom, so that every tab reads as one to click; the
// hovered tab lighter, the current one black on white like its page.
constexpr char kNotebookTabCss[] =
    "\nnotebook tab {\n    background-color: #d6d6d6;\n    border: 1px black;\n"
    "    border-style: solid solid none solid;\n    color: #202020;\n}\n"
    "notebook tab:hover {\n    background-color: #ebebeb;\n    color: black;\n}\n"
    "notebook tab:checked {\n    background-color: white;\n    color: black;\n}\n";

}  // namespace

std::string DefaultVernacularFontName() {
#ifdef _WIN32
  return "Corvane Keldra Semi-Condensed 14";
#else
  return "Ubuntu 14";
#endif
}

std::optional<std::string> VernacularCss(const std::string& name) {
  const size_t space = name.rfind(' ');
  if (space == std::string::npos || space == 0 || space + 1 == name.size()) return std::nullopt;
  const std::string size = name.substr(space + 1);
  for (char c : size) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // The family goes inside single quotes; a quote or backslash in a family
  // name must not end the string early.
  std::string family;
  for (char c : name.substr(0, space)) {
    if (c == '\'' || c == '\\') family += '\\';
    family += c;
  }
  return "\n.vernacular {\n  font-family: '" + family +
         "', 'Corvane Keldra', Ubuntu, Faldrin, serif;\n  font-size: " + size + "pt;\n}";
}

VernacularRenderer::VernacularRenderer() {
  const std::string defaultName = DefaultVernacularFontName();
  auto screen = Gdk::Screen::get_default();
  global_style_provider = Gtk::CssProvider::create();
  try {
    global_style_provider->load_from_data(kNotebookTabCss);
  } catch (const Glib::Error& e) {
    LogWarning(std::string("program style sheet: ") + e.what().raw());
  }
  Gtk::StyleContext::add_provider_for_screen(screen, global_style_provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  vernacular_style_provider = Gtk::CssProvider::create();
  Gtk::StyleContext::add_provider_for_screen(screen, vernacular_style_provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_USER);
  SetFont(defaultName);
}

VernacularRenderer::~VernacularRenderer() {
  auto screen = Gdk::Screen::get_default();
  if (!screen) return;
  Gtk::StyleContext::remove_provider_for_screen(screen, global_style_provider);
  Gtk::StyleContext::remove_provider_for_screen(screen, vernacular_style_provider);
}

void VernacularRenderer::SetFont(const std::string& name) {
  fontName = name;
  vernFontDesc = Pango::FontDescription(name);
  if (auto css = VernacularCss(name)) {
    try {
      vernacular_style_provider->load_from_data(*css);
      vernacularCss_ = *css;
    } catch (const Glib::Error& e) {
      LogWarning("vernacular style for \"" + name + "\": " + e.what().raw());
    }
  }
}

bool VernacularRenderer::SelectFont(Gtk::Window* parent) {
  Gtk::FontChooserDialog chooser(Translate("Select the font for displaying vernacular text"));
  if (parent) chooser.set_transient_for(*parent);
  chooser.set_font(fontName);
  const bool ok = chooser.run() == Gtk::RESPONSE_OK;
  if (ok) SetFont(chooser.get_font());
  return ok;
}

}  // namespace tavlen
