/*
 * Builds and shows the concordance dialog. The constructor takes the dialog, its heading label,
 * its list store, its scrolled window and the three column renderers from a GtkBuilder, and throws
 * when any of them is missing. Fill parses a concordance text, writes the heading and refills the
 * store with one row per line in the columns pre, item and post. Run calls Fill, scrolls to the
 * top, runs the dialog modally and hides it. The vernacular font and the interface direction are
 * read from the globals on each fill, so later changes to them show on the next run.
 */
#include "analysis/concordance_dialog.h"

#include <stdexcept>

#include "analysis/concordance.h"
#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"

namespace tavlen {
namespace {

// Returns the object unchanged when it tests true. A null pointer or an empty RefPtr raises
// std::runtime_error naming the id, so a missing UI object fails at construction rather than at
// first use.
template <class T>
T Require(T object, const char* id) {
  if (!object)
    throw std::runtime_error(std::string("the UI definition has no object \"") + id + "\"");
  return object;
}

// Only the first "{}" is replaced, so "a {} b" with "x" gives "a x b". A translation without "{}"
// is returned whole, and the value is then left out.
std::string ReplaceBraces(const std::string& pattern, const std::string& value) {
  const size_t at = pattern.find("{}");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

}  // namespace

std::string ConcordanceHeading(const std::string& letter, size_t lines, bool rtl) {
  std::string heading = ReplaceBraces(
      Translate("Text fragments available (from your loaded texts) in the lesson for '{}'"),
      letter);
  // The right-to-left mark sits between the lesson part and the count part, so the space and
  // parenthesis that open the count part take a right-to-left direction.
  if (rtl) heading += "\u200F";
  heading += ReplaceBraces(Translate(" ({} occurrences)"), std::to_string(lines));
  return heading;
}

ConcordanceDialog::ConcordanceDialog(const GtkBuilder& loader) {
  dialog = Require(loader.GetWidget<Gtk::Dialog>("concordanceDialog"), "concordanceDialog");
  label = Require(loader.GetWidget<Gtk::Label>("concordanceDialogLabel"), "concordanceDialogLabel");
  store = Require(loader.GetObject<Gtk::ListStore>("concordanceListStore"), "concordanceListStore");
  scrolledWindow = Require(loader.GetWidget<Gtk::ScrolledWindow>("concordanceScrolledWindow"),
                           "concordanceScrolledWindow");
  const char* ids[3] = {"concordancePreCellRendererText", "concordanceWordCellRendererText",
                        "concordancePostCellRendererText"};
  for (int i = 0; i < 3; ++i) {
    renderers[i] = Require(loader.GetWrapped<Gtk::CellRendererText>(ids[i]), ids[i]);
  }
}

void ConcordanceDialog::Fill(const std::string& letter, const std::string& data) {
  // When there is no global renderer, the columns keep the font they already had.
  if (myGlobalRenderer != nullptr) {
    for (auto* renderer : renderers)
      renderer->property_font_desc() = myGlobalRenderer->vernFontDesc;
  }
  const std::vector<ConcordanceLine> lines = ParseConcordance(data);
  const bool rtl = myGlobalWindow != nullptr && myGlobalWindow->isRTL;
  label->set_text(ConcordanceHeading(letter, lines.size(), rtl));
  // Clearing first makes a second Fill replace the rows rather than add to them. Columns 0 to 2
  // follow the pre, item, post order.
  store->clear();
  for (const ConcordanceLine& line : lines) {
    Gtk::TreeModel::Row row = *store->append();
    row.set_value(0, Glib::ustring(line.pre));
    row.set_value(1, Glib::ustring(line.item));
    row.set_value(2, Glib::ustring(line.post));
  }
}

void ConcordanceDialog::Run(const std::string& letter, const std::string& data) {
  Fill(letter, data);
  // The scrolled window keeps its position between runs, so each run is reset to the first line.
  scrolledWindow->get_vadjustment()->set_value(0);
  dialog->run();
  dialog->hide();
}

}  // namespace tavlen
