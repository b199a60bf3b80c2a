// SPDX-License-Identifier: GPL-3.0-or-later
// The vernacular font: its name, its Pango description for list cells, and
// the two CSS providers (notebook tabs at application priority, the style
// class "vernacular" at user priority).
#ifndef TAVLEN_UI_VERNACULAR_RENDERER_H_
#define TAVLEN_UI_VERNACULAR_RENDERER_H_

#include <gtkmm.h>

#include <optional>
#include <string>

namespace tavlen {

// The default vernacular font name of the platform.
std::string DefaultVernacularFontName();

// The CSS of the style class "vernacular" for a font name "<family> <size>"
// whose size is a whole number; nullopt when the name has no such size
// (e.g. "Sans" or "Sans 10.5").
std::optional<std::string> VernacularCss(const std::string& name);

class VernacularRenderer {
 public:
  // Installs both providers for the default screen and applies the default
  // font. REQUIRES: GTK is initialised and has a default screen.
  VernacularRenderer();
  ~VernacularRenderer();
  VernacularRenderer(const VernacularRenderer&) = delete;
  VernacularRenderer& operator=(const VernacularRenderer&) = delete;

  // Stores the name, parses it into vernFontDesc and rewrites the vernacular
  // CSS when the name ends in a whole-number size. Refreshes no view:
  // callers follow it with TavlenWindow::ApplyNewFont.
  void SetFont(const std::string& name);
  // Runs a font chooser over `parent`; on OK applies the choice with SetFont
  // and returns true.
  bool SelectFont(Gtk::Window* parent);

  // The CSS text the vernacular provider holds now.
  const std::string& vernacularCss() const { return vernacularCss_; }

  std::string fontName;
  Pango::FontDescription vernFontDesc;
  Glib::RefPtr<Gtk::CssProvider> global_style_provider;
  Glib::RefPtr<Gtk::CssProvider> vernacular_style_provider;

 private:
  std::string vernacularCss_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_VERNACULAR_RENDERER_H_
