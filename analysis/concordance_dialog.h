// The concordance dialog of the UI definition ("concordanceDialog"): the
// phrases of a lesson in three columns.
#ifndef TAVLEN_ANALYSIS_CONCORDANCE_DIALOG_H_
#define TAVLEN_ANALYSIS_CONCORDANCE_DIALOG_H_

#include <gtkmm.h>

#include <string>

#include "analysis/sight_words.h"

namespace tavlen {

class GtkBuilder;

class ConcordanceDialog : public ConcordanceDialogPort {
 public:
  // Looks up the dialog and its list; throws std::runtime_error naming the id
  // when one is missing.
  explicit ConcordanceDialog(const GtkBuilder& loader);
  ConcordanceDialog(const ConcordanceDialog&) = delete;
  ConcordanceDialog& operator=(const ConcordanceDialog&) = delete;

  // Fills the list from `data` under a heading for `letter`, runs the dialog
  // modally and hides it. Uses the vernacular font and the interface
  // direction of the moment.
  void Run(const std::string& letter, const std::string& data) override;
  // Fills the heading and the list without running the dialog.
  void Fill(const std::string& letter, const std::string& data);

  Gtk::Dialog* dialog = nullptr;
  Gtk::Label* label = nullptr;
  Glib::RefPtr<Gtk::ListStore> store;
  Gtk::ScrolledWindow* scrolledWindow = nullptr;
  Gtk::CellRendererText* renderers[3] = {nullptr, nullptr, nullptr};
};

// The heading of the dialog: the translated lesson part with `letter`, a
// right-to-left mark when `rtl`, and the translated count part.
std::string ConcordanceHeading(const std::string& letter, size_t lines, bool rtl);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_CONCORDANCE_DIALOG_H_
