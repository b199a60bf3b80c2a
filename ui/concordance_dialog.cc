// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/concordance_dialog.h"

#include "base/message_text.h"
#include "ui/gtk_builder.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

// FillBraces puts `letter` into the braces of the translated lesson part, and the count part gets
// its own translation and fill, so each part can be translated apart from the other.
std::string ConcordanceHeading(const std::string& letter, size_t lines, bool rtl) {
  std::string heading = FillBraces(
      Translate("Text fragments available (from your loaded texts) in the lesson for '{}'"),
      {letter});
  // U+200F is a strong right-to-left character, so the space and parenthesis that open the count
  // part follow the interface's direction and not that of the letter before them.
  if (rtl) heading += "\u200F";
  heading += FillBraces(Translate(" ({} occurrences)"), {std::to_string(lines)});
  return heading;
}

ConcordanceDialog::ConcordanceDialog(const GtkBuilder& loader, const VernacularRenderer& renderer)
    : renderer_(renderer),
      dialog_(loader.Require<Gtk::Dialog>("concordanceDialog")),
      label_(loader.Require<Gtk::Label>("concordanceDialogLabel")),
      phrases_(loader.Require<Gtk::TreeView>("concordanceTreeView")) {}

void ConcordanceDialog::Run(const std::string& letter, const std::vector<ConcordanceLine>& lines) {
  // The interface direction is right-to-left exactly while the window's isRTL is.
  const bool rtl = Gtk::Widget::get_default_direction() == Gtk::TEXT_DIR_RTL;
  label_->set_text(ConcordanceHeading(letter, lines.size(), rtl));
  phrases_.Show(lines, renderer_.vernFontDesc);
  // Blocks until the dialog answers; run() leaves the dialog on screen, hence the hide() after it.
  dialog_->run();
  dialog_->hide();
  // The view reads `lines` in place, and they belong to the caller only for this call, so the
  // model is let go of before Run returns.
  phrases_.Clear();
}

}  // namespace tavlen
