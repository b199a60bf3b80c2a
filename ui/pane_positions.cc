// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pane_positions.h"

#include <charconv>

#include "ui/settings.h"

namespace tavlen {

namespace {

// The divider has stopped moving when it stood still this long.
constexpr unsigned kSettleMs = 400;

}  // namespace

PanePositions::~PanePositions() {
  for (Pane& pane : panes_) {
    pane.moved.disconnect();
    if (pane.pending.connected()) {
      pane.pending.disconnect();
      Write(pane);
    }
  }
}

void PanePositions::Keep(Gtk::Paned* paned, const std::string& key) {
  Pane& pane = panes_.emplace_back(Pane{paned, key, {}, {}});
  pane.moved = paned->property_position().signal_changed().connect([this, &pane] { Moved(pane); });
}

void PanePositions::Restore() {
  for (Pane& pane : panes_) {
    const std::optional<std::string> stored = settings_.Get(pane.key);
    if (!stored) continue;
    int position = -1;
    const auto [end, error] =
        std::from_chars(stored->data(), stored->data() + stored->size(), position);
    if (error != std::errc() || end != stored->data() + stored->size() || position < 0) continue;
    pane.paned->set_position(position);
  }
}

void PanePositions::Moved(Pane& pane) {
  // A position the toolkit works out from the sizes (the panes' first
  // allocation, a window that grows) is not the user's: it is kept only
  // once the user or the settings file has placed the divider.
  if (!pane.paned->property_position_set().get_value()) return;
  pane.pending.disconnect();
  pane.pending = Glib::signal_timeout().connect(
      [this, &pane] {
        Write(pane);
        return false;
      },
      kSettleMs);
}

void PanePositions::Write(Pane& pane) {
  const std::string position = std::to_string(pane.paned->get_position());
  if (settings_.Get(pane.key) != position) settings_.Set(pane.key, position);
}

}  // namespace tavlen
