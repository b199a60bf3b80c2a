#include "ui/message_boxes.h"

#include <gtkmm.h>

#include "ui/gtk_builder.h"
#include "ui/program_state.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

namespace {

int RunBox(const char* dialogId, const char* imageId, const char* labelId, const std::string& title,
           const std::string& icon, const std::string& text) {
  const ProgramState* program = CurrentProgram();
  const GtkBuilder* loader = program ? program->builder.get() : nullptr;
  auto* dialog = loader ? loader->GetWidget<Gtk::Dialog>(dialogId) : nullptr;
  auto* image = loader ? loader->GetWidget<Gtk::Image>(imageId) : nullptr;
  auto* label = loader ? loader->GetWidget<Gtk::Label>(labelId) : nullptr;
  if (!dialog || !image || !label) {
    // Only reachable if the UI definition itself failed; keep the message.
    LogError(title + ": " + text);
    return Gtk::RESPONSE_NONE;
  }
  dialog->set_title(title);
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_DIALOG);
  label->set_use_markup(false);
  label->set_text(text);
  dialog->show_all();
  const int response = dialog->run();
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

std::string GtkUiPort::VernacularFontName() const { return renderer_.fontName; }

void GtkUiPort::LogDetail(std::string_view detail) { tavlen::LogWarning(detail); }

}  // namespace tavlen
