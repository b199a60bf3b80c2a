// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_state.h"

#include <gtk/gtk.h>
#include <signal.h>

#include "ui/gtk_builder.h"
#include "ui/message_boxes.h"
#include "ui/tavlen_window.h"
#include "ui/translation.h"

namespace tavlen {

ProgramState::ProgramState() = default;

ProgramState::~ProgramState() {
  // A splash pid of 0 means none was started; otherwise that process is sent SIGTERM.
  if (splash != 0) kill(splash, SIGTERM);
  window.reset();
  if (builder) {
    // Each object the loader built that is a GTK window is destroyed.
    for (const auto& object : builder->builder()->get_objects()) {
      if (GTK_IS_WINDOW(object->gobj())) gtk_widget_destroy(GTK_WIDGET(object->gobj()));
    }
  }
  // The message boxes hold the loader themselves, so they lose it before it is destroyed.
  SetMessageBoxLoader(nullptr);
  builder.reset();
  SetTranslationCatalog(nullptr);
}

}  // namespace tavlen
