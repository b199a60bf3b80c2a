// SPDX-License-Identifier: GPL-3.0-or-later
// Markup drawn with its styles on whole letters. Pango shapes a text in
// pieces where a style changes, so a style that ends inside a letter (bold on
// a tone mark taught on its own, the grey of an affix that ends at a
// combining mark) draws the mark beside its letter. These helpers parse the
// markup and widen every attribute to whole letters (base/whole_letters.h)
// before GTK draws it.
#ifndef TAVLEN_UI_WHOLE_LETTER_MARKUP_H_
#define TAVLEN_UI_WHOLE_LETTER_MARKUP_H_

#include <gtkmm.h>
#include <pango/pango.h>

#include <string>
#include <string_view>

namespace tavlen {

// Widens every attribute of `attributes`, which style `text`, to whole
// letters, in place.
void WidenToWholeLetters(PangoAttrList* attributes, std::string_view text);

// Gives `renderer` the text and the widened attributes of Pango markup (made
// safe with SafeMarkup); markup that does not parse is drawn as its text.
void SetWholeLetterMarkup(Gtk::CellRendererText& renderer, const std::string& markup);

}  // namespace tavlen

#endif  // TAVLEN_UI_WHOLE_LETTER_MARKUP_H_
