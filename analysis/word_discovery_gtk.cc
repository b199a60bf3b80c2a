// Add Texts: the file chooser and the loading of the chosen texts.
#include <gtkmm.h>

#include <string>
#include <vector>

#include "analysis/configure_sfm_dialog.h"
#include "analysis/text_loading.h"
#include "app/app_globals.h"
#include "app/message_boxes.h"
#include "app/tavlen_window.h"

namespace tavlen {

void TavlenWindow::AddTexts() {
  Gtk::FileChooserDialog chooser(*window, Translate("Choose text(s) to open..."),
                                 Gtk::FILE_CHOOSER_ACTION_OPEN);
  chooser.set_transient_for(*window);
  chooser.add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_position(Gtk::WIN_POS_CENTER_ALWAYS);
  chooser.set_default_response(Gtk::RESPONSE_CANCEL);
  chooser.set_select_multiple(true);

  auto textFiles = Gtk::FileFilter::create();
  textFiles->set_name(Translate("Text files"));
  textFiles->add_pattern("*.txt");
  textFiles->add_pattern("*.sfm");
  chooser.add_filter(textFiles);
  auto allFiles = Gtk::FileFilter::create();
  allFiles->set_name(Translate("All files"));
  allFiles->add_pattern("*");
  chooser.add_filter(allFiles);
  chooser.set_filter(textFiles);

  if (chooser.run() != Gtk::RESPONSE_OK) return;

  // The chooser stays on screen while the files load, so that messages and
  // the marker dialog appear over it.
  GtkUiPort ui;
  bool loaded = false;
  for (const std::string& path : chooser.get_filenames()) {
    if (!analysis.AddWordsFromFile(path, *theConfigureSFMDialog, ui)) continue;
    loaded = true;
    fileListStore->append()->set_value(
        0, Glib::ustring(ShownFileName(path, showFullPathCheckButton->get_active())));
    analysis.dataChanged = true;
  }
  if (loaded) {
    UpdateWordList();
    ShowSummaryStatusBar();
  }
}

}  // namespace tavlen
