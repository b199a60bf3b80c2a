#include "ui/word_edit_dialog.h"

#include <algorithm>

#include "ui/gtk_builder.h"
#include "ui/message_boxes.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

WordEditDialog::WordEditDialog(const GtkBuilder& loader, const VernacularRenderer& renderer)
    : renderer_(renderer),
      dialog_(loader.Require<Gtk::Dialog>("wordEditDialog")),
      heading_(loader.Require<Gtk::Label>("wordEditDialogLabel")),
      excludeWord_(loader.Require<Gtk::CheckButton>("excludeWordCheckButton")),
      divideView_(loader.Require<Gtk::TextView>("divideWordTextView")),
      divideBuffer_(loader.Require<Gtk::TextBuffer>("divideWordTextBuffer")),
      concordanceHeading_(loader.Require<Gtk::Label>("wordConcordanceLabel")),
      scrolledWindow_(loader.Require<Gtk::ScrolledWindow>("wordEditScrolledWindow")),
      concordanceView_(loader.Require<Gtk::TreeView>("wordConcordTreeView")),
      concordanceListStore_(loader.Require<Gtk::ListStore>("concordanceListStore")),
      renderers_{loader.Require<Gtk::CellRendererText>("wordConcordPreCellRenderer"),
                 loader.Require<Gtk::CellRendererText>("wordConcordWordCellRenderer"),
                 loader.Require<Gtk::CellRendererText>("wordConcordPostCellRenderer")} {
  divideView_->get_style_context()->add_class("vernacular");
  // Setting the box from code emits "clicked" too when its state changes, so
  // the view always follows the box.
  excludeWord_->signal_clicked().connect(sigc::mem_fun(*this, &WordEditDialog::OnExcludeWordClick));
  // Connected before the text view's own handler, so that Enter never
  // reaches the buffer as a line break.
  divideView_->signal_key_press_event().connect(sigc::mem_fun(*this, &WordEditDialog::OnKeyPress),
                                                false);
}

WordEditAnswer WordEditDialog::Run(const std::string& word, const std::string& affixForm,
                                   bool excluded, const std::vector<ConcordanceLine>& concordance) {
  for (auto* renderer : renderers_) renderer->property_font_desc() = renderer_.vernFontDesc;
  const GtkUiPort ui(renderer_);
  heading_->set_markup(WordEditHeading(word, ui));
  excludeWord_->set_active(excluded);
  OnExcludeWordClick();
  divideBuffer_->set_text(affixForm);
  if (concordance.empty()) {
    // The heading keeps what it showed for the word before.
    concordanceListStore_->clear();
  } else {
    // The interface direction is right-to-left exactly while the window's
    // isRTL is.
    const bool rtl = Gtk::Widget::get_default_direction() == Gtk::TEXT_DIR_RTL;
    concordanceHeading_->set_markup(WordConcordanceHeading(word, concordance.size(), rtl, ui));
    FillConcordance(concordance);
  }
  scrolledWindow_->get_vadjustment()->set_value(0);
  divideView_->grab_focus();
  divideBuffer_->place_cursor(divideBuffer_->end());

  WordEditAnswer answer;
  answer.ok = dialog_->run() == 1;
  // Lines still to come are not wanted once the dialog is answered.
  addingLines_.disconnect();
  std::vector<ConcordanceLine>().swap(lines_);
  firstLines_.reset();
  answer.exclude = excludeWord_->get_active();
  answer.division = divideBuffer_->get_text(divideBuffer_->begin(), divideBuffer_->end(), true);
  return answer;
}

namespace {

// Lines shown before the dialog appears, and lines added per idle call.
constexpr size_t kFirstLines = 500;
constexpr size_t kLinesPerStep = 2000;

}  // namespace

void WordEditDialog::FillConcordance(const std::vector<ConcordanceLine>& concordance) {
  addingLines_.disconnect();
  // The whole list is filled while no view watches it: a view that watched
  // would track every row as it comes.
  concordanceView_->unset_model();
  concordanceListStore_->clear();
  if (concordance.size() <= kFirstLines) {
    lines_ = concordance;
    AddLines(concordanceListStore_->gobj(), 0, lines_.size());
    std::vector<ConcordanceLine>().swap(lines_);
    concordanceView_->set_model(concordanceListStore_);
    return;
  }
  lines_ = concordance;
  linesAdded_ = 0;
  firstLines_ = Glib::wrap(gtk_list_store_new(3, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING));
  AddLines(firstLines_->gobj(), 0, kFirstLines);
  concordanceView_->set_model(firstLines_);
  linesAdded_ = 0;  // of the whole list
  // The rest once the dialog has been drawn, in small steps at a priority
  // below redrawing, so that it keeps answering meanwhile.
  addingLines_ = dialog_->signal_draw().connect(
      [this](const Cairo::RefPtr<Cairo::Context>&) {
        addingLines_.disconnect();
        addingLines_ = Glib::signal_idle().connect(
            sigc::mem_fun(*this, &WordEditDialog::AddPendingLines), Glib::PRIORITY_DEFAULT_IDLE);
        return false;
      },
      true);
}

bool WordEditDialog::AddPendingLines() {
  AddLines(concordanceListStore_->gobj(), linesAdded_,
           std::min(lines_.size(), linesAdded_ + kLinesPerStep));
  if (linesAdded_ < lines_.size()) return true;
  // The whole list takes the place of the first lines where the user has
  // scrolled to.
  const double scrolled = scrolledWindow_->get_vadjustment()->get_value();
  concordanceView_->set_model(concordanceListStore_);
  scrolledWindow_->get_vadjustment()->set_value(scrolled);
  firstLines_.reset();
  std::vector<ConcordanceLine>().swap(lines_);
  return false;
}

void WordEditDialog::AddLines(GtkListStore* store, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const ConcordanceLine& line = lines_[i];
    gtk_list_store_insert_with_values(store, nullptr, -1, 0, line.pre.c_str(), 1, line.item.c_str(),
                                      2, line.post.c_str(), -1);
  }
  linesAdded_ = to;
}

void WordEditDialog::OnExcludeWordClick() {
  const bool excluded = excludeWord_->get_active();
  divideView_->set_editable(!excluded);
  divideView_->set_cursor_visible(!excluded);
  divideView_->set_opacity(excluded ? 0.5 : 1.0);
}

bool WordEditDialog::OnKeyPress(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    dialog_->activate_default();
    return true;
  }
  return false;
}

}  // namespace tavlen
