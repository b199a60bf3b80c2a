// SPDX-License-Identifier: GPL-3.0-or-later
// Owning handles for the cairo and Pango objects of the plan: each frees its
// object with the library's own function when it goes out of scope.
#ifndef TAVLEN_PLAN_PANGO_HANDLES_H_
#define TAVLEN_PLAN_PANGO_HANDLES_H_

#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>

namespace tavlen::plan {

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* object) const {
    if (object != nullptr) Free(object);
  }
};

template <class T>
void UnrefObject(T* object) {
  g_object_unref(object);
}

using CairoHandle = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;
using SurfaceHandle =
    std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using ContextHandle = std::unique_ptr<PangoContext, Freer<PangoContext, UnrefObject<PangoContext>>>;
using LayoutHandle = std::unique_ptr<PangoLayout, Freer<PangoLayout, UnrefObject<PangoLayout>>>;
using FontHandle =
    std::unique_ptr<PangoFontDescription, Freer<PangoFontDescription, pango_font_description_free>>;
using AttrListHandle = std::unique_ptr<PangoAttrList, Freer<PangoAttrList, pango_attr_list_unref>>;

// A Pango context for drawing on `cr` whose font sizes in points are
// `resolution` dots per inch (72 when the units of `cr` are points), with
// hinting off so that text is measured the same on every surface: a page
// laid out for the PDF breaks at the same places on a printer.
inline ContextHandle CreateTextContext(cairo_t* cr, double resolution) {
  ContextHandle context(pango_cairo_create_context(cr));
  pango_cairo_context_set_resolution(context.get(), resolution);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context.get(), options);
  cairo_font_options_destroy(options);
  return context;
}

}  // namespace tavlen::plan

#endif  // TAVLEN_PLAN_PANGO_HANDLES_H_
