// SPDX-License-Identifier: GPL-3.0-or-later
// Code that sets a widget itself (start-up applying the settings, a project
// being opened) is no user action: while a HandlerBlock lives, the actions of
// the table (action_table.h) connected to that widget do not run.
#ifndef TAVLEN_UI_HANDLER_BLOCK_H_
#define TAVLEN_UI_HANDLER_BLOCK_H_

#include <gtkmm.h>

namespace tavlen {

class HandlerBlock {
 public:
  explicit HandlerBlock(Glib::ObjectBase& object);
  ~HandlerBlock();
  HandlerBlock(const HandlerBlock&) = delete;
  HandlerBlock& operator=(const HandlerBlock&) = delete;

 private:
  GObject* object_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_HANDLER_BLOCK_H_
