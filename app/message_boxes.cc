/*
 * Shows the program's two modal message dialogs, fetched by id from the UI definition, and adapts
 * them, the current translation and the vernacular font to the UiPort interface. RunBox fills in
 * title, icon and plain text, runs the dialog and hides it again. SimpleMessage ignores the
 * response and SimpleYNQuestion compares it with 1.
 */
#include "app/message_boxes.h"

#include <gtkmm.h>

#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/vernacular_renderer.h"

namespace tavlen {

namespace {

int RunBox(const char* dialog_id, const char* image_id, const char* label_id,
           const std::string& title, const std::string& icon, const std::string& text) {
  // The message is logged rather than lost. RESPONSE_NONE is not 1, so a question counts as a
  // "no".
  if (!myGlobalBuilder) {
    // Only reachable if the UI definition itself failed; keep the message.
    LogError(title + ": " + text);
    return Gtk::RESPONSE_NONE;
  }
  auto* dialog = myGlobalBuilder->GetWidget<Gtk::Dialog>(dialog_id);
  auto* image = myGlobalBuilder->GetWidget<Gtk::Image>(image_id);
  auto* label = myGlobalBuilder->GetWidget<Gtk::Label>(label_id);
  if (!dialog || !image || !label) {
    LogError(title + ": " + text);
    return Gtk::RESPONSE_NONE;
  }
  dialog->set_title(title);
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_DIALOG);
  // Markup is turned off so user text such as "a<b" is shown literally.
  label->set_use_markup(false);
  label->set_text(text);
  dialog->show_all();
  const int response = dialog->run();
  // Hidden, not destroyed, so the next call can fetch and show the same dialog.
  dialog->hide();
  return response;
}

}  // namespace

void SimpleMessage(const std::string& title, const std::string& icon, const std::string& text) {
  RunBox("simpleMessageDialog", "simpleMessageImage", "simpleMessageLabel", title, icon, text);
}

bool SimpleYNQuestion(const std::string& title, const std::string& icon, const std::string& text) {
  return RunBox("simpleYNQuestionDialog", "simpleYNQuestionImage", "simpleYNQuestionLabel", title,
                icon, text) == 1;
}

void GtkUiPort::SimpleMessage(const std::string& title, const std::string& icon,
                              const std::string& text) {
  tavlen::SimpleMessage(title, icon, text);
}

bool GtkUiPort::SimpleYNQuestion(const std::string& title, const std::string& icon,
                                 const std::string& text) {
  return tavlen::SimpleYNQuestion(title, icon, text);
}

std::string GtkUiPort::Translate(const std::string& msgid) const {
  return tavlen::Translate(msgid);
}

std::string GtkUiPort::VernacularFontName() const {
  // The name is empty until a renderer exists.
  return myGlobalRenderer ? myGlobalRenderer->fontName : std::string();
}

}  // namespace tavlen
