// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_boxes.h"

#include <gtkmm.h>

#include "ui/busy_indicator.h"
#include "ui/gtk_builder.h"
#include "ui/program_state.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

namespace {

// Loads the three widgets by id and runs the dialog; without a program state, a builder or any of
// the widgets, it logs and returns Gtk::RESPONSE_NONE.
int RunBox(const char* dialogId, const char* imageId, const char* labelId, const std::string& title,
           const std::string& icon, const std::string& text,
           const char* defaultButtonId = nullptr) {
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
  // Markup is switched off each time so characters such as & or < in the text show as typed.
  label->set_use_markup(false);
  label->set_text(text);
  dialog->show_all();
  if (defaultButtonId != nullptr) {
    // Enter presses the default button, wherever the focus was left last time.
    if (auto* button = loader->GetWidget<Gtk::Button>(defaultButtonId)) {
      button->grab_default();
      button->grab_focus();
    }
  }
  // Blocks in a nested loop until any response, closing included; the dialog is only hidden
  // afterwards, so the next call reuses it.
  const int response = dialog->run();
  dialog->hide();
  return response;
}

}  // namespace

void SimpleMessage(const std::string& title, const std::string& icon, const std::string& text) {
  RunBox("simpleMessageDialog", "simpleMessageImage", "simpleMessageLabel", title, icon, text);
}

bool SimpleYNQuestion(const std::string& title, const std::string& icon, const std::string& text) {
  // Only response 1 counts as yes; closing the box or a missing dialog gives false.
  return RunBox("simpleYNQuestionDialog", "simpleYNQuestionImage", "simpleYNQuestionLabel", title,
                icon, text) == 1;
}

UnsavedChangesAnswer AskAboutUnsavedChanges(const std::string& title, const std::string& text) {
  // 1 is Save and 2 Don't Save; any other response, including a closed window or a missing dialog,
  // is Cancel.
  switch (RunBox("unsavedChangesDialog", "unsavedChangesImage", "unsavedChangesLabel", title,
                 "dialog-warning", text, "unsavedChangesSaveButton")) {
    case 1:
      return UnsavedChangesAnswer::kSave;
    case 2:
      return UnsavedChangesAnswer::kDiscard;
    default:
      return UnsavedChangesAnswer::kCancel;
  }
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

// A port without a window: BeginBusy and Progress then show nothing.
GtkUiPort::GtkUiPort(const VernacularRenderer& renderer) : renderer_(renderer) {}

GtkUiPort::GtkUiPort(const VernacularRenderer& renderer, Gtk::Window& window,
                     Gtk::Statusbar& statusbar, Gtk::ProgressBar* progress)
    : renderer_(renderer), window_(&window), statusbar_(&statusbar), progress_(progress) {}

GtkUiPort::~GtkUiPort() = default;

std::string GtkUiPort::VernacularFontName() const { return renderer_.fontName; }

void GtkUiPort::BeginBusy(const std::string& message) {
  // Without a window nothing is shown; while busy, a second call keeps the first indicator and its
  // message.
  if (window_ == nullptr || busy_) return;
  busyMessage_ = message;
  busy_ = std::make_unique<BusyIndicator>(*window_, *statusbar_, message, progress_);
}

void GtkUiPort::Progress(double fraction) {
  // Each step repeats the message given to BeginBusy; without an indicator the fraction is
  // dropped.
  if (busy_) busy_->Step(busyMessage_, fraction);
}

// Destroying the indicator ends the busy display; with none, nothing happens.
void GtkUiPort::EndBusy() { busy_.reset(); }

void GtkUiPort::LogDetail(std::string_view detail) { tavlen::LogWarning(detail); }

}  // namespace tavlen
