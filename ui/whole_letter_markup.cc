// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/whole_letter_markup.h"

#include <algorithm>
#include <vector>

#include "base/whole_letters.h"

namespace tavlen {

namespace {

// Below U+0300 (lead bytes below 0xCC) no letter has parts.
bool MayHaveLetterParts(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0xCC; });
}

}  // namespace

void WidenToWholeLetters(PangoAttrList* attributes, std::string_view text) {
  if (attributes == nullptr || !MayHaveLetterParts(text)) return;
  unicode::WholeLetters letters(text);
  GSList* all = pango_attr_list_get_attributes(attributes);  // copies, in the list's order
  bool widened = false;
  for (GSList* item = all; item != nullptr; item = item->next) {
    auto* attribute = static_cast<PangoAttribute*>(item->data);
    const size_t end = std::min<size_t>(attribute->end_index, text.size());
    const unicode::ByteRange range = letters.Widen({attribute->start_index, end});
    if (range.start != attribute->start_index || range.end != end) {
      attribute->start_index = static_cast<guint>(range.start);
      attribute->end_index = static_cast<guint>(range.end);
      widened = true;
    }
  }
  if (widened) {
    // The list keeps its attributes sorted by start: all of them leave it
    // and the widened copies go in again, in the same order.
    PangoAttrList* old = pango_attr_list_filter(
        attributes, [](PangoAttribute*, gpointer) -> gboolean { return TRUE; }, nullptr);
    if (old != nullptr) pango_attr_list_unref(old);
    for (GSList* item = all; item != nullptr; item = item->next) {
      pango_attr_list_insert(attributes, static_cast<PangoAttribute*>(item->data));
    }
    g_slist_free(all);
  } else {
    g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
  }
}

void SetWholeLetterMarkup(Gtk::CellRendererText& renderer, const std::string& markup) {
  PangoAttrList* attributes = nullptr;
  char* text = nullptr;
  if (!pango_parse_markup(markup.c_str(), static_cast<int>(markup.size()), 0, &attributes, &text,
                          nullptr, nullptr)) {
    g_object_set(renderer.gobj(), "text", markup.c_str(), "attributes", nullptr, nullptr);
    return;
  }
  WidenToWholeLetters(attributes, text);
  // The text first: setting it drops attributes that came with markup.
  g_object_set(renderer.gobj(), "text", text, "attributes", attributes, nullptr);
  pango_attr_list_unref(attributes);
  g_free(text);
}

}  // namespace tavlen
