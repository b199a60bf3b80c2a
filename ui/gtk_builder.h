// SPDX-License-Identifier: GPL-3.0-or-later
// The loader of the UI definition. It wraps the toolkit's Gtk::Builder and
// keeps the same file as an XML element tree (`tree`), from which the
// translation walk can be repeated for any interface language.
#ifndef TAVLEN_UI_GTK_BUILDER_H_
#define TAVLEN_UI_GTK_BUILDER_H_

#include <gtkmm.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tavlen {

class GtkBuilder {
 public:
  // Loads every object of `file` with the translation `domain`, parses the
  // file into `tree` and runs the translation walk once with the current
  // translation function. Returns nullptr and sets `error` when the file
  // cannot be loaded or parsed.
  static std::unique_ptr<GtkBuilder> Create(const std::string& file, const std::string& domain,
                                            std::string* error);
  ~GtkBuilder();
  GtkBuilder(const GtkBuilder&) = delete;
  GtkBuilder& operator=(const GtkBuilder&) = delete;

  // The translation walk: for every property marked translatable="yes"
  // below `element` whose object has an id, sets the property of that object
  // to the translation of the text in the file. A property the object's
  // class does not have (or whose name is written with a hyphen), or an id
  // the loader does not know, logs "could not translate: " plus the text.
  void recursive_xml_translate(xmlNode* element);
  // The walk from the root element.
  void TranslateAll();

  // The object of `id`, of type T: a widget as T*, a tree view column or cell
  // renderer as T* (both kept alive by the loader), any other object (models,
  // text buffers) as Glib::RefPtr<T>. Throws std::runtime_error naming the id
  // when the UI definition has no object of that type under it: the program
  // cannot run without the objects its windows are built from.
  template <class T>
  auto Require(const std::string& id) const {
    if constexpr (std::is_base_of_v<Gtk::Widget, T>) {
      T* widget = GetWidget<T>(id);
      if (widget == nullptr) Missing(id);
      return widget;
    } else if constexpr (std::is_base_of_v<Gtk::Object, T>) {
      GObject* object = GetGObject(id);
      T* wrapped = object ? dynamic_cast<T*>(Glib::wrap_auto(object, false)) : nullptr;
      if (wrapped == nullptr) Missing(id);
      return wrapped;
    } else {
      auto object = Glib::RefPtr<T>::cast_dynamic(builder_->get_object(id));
      if (!object) Missing(id);
      return object;
    }
  }

  // The widget of `id`; nullptr when there is none or it has another type.
  template <class T>
  T* GetWidget(const std::string& id) const {
    T* widget = nullptr;
    builder_->get_widget(id, widget);
    return widget;
  }
  GObject* GetGObject(const std::string& id) const;

  const Glib::RefPtr<Gtk::Builder>& builder() const { return builder_; }
  xmlDoc* tree = nullptr;

 private:
  GtkBuilder() = default;
  [[noreturn]] static void Missing(const std::string& id);
  Glib::RefPtr<Gtk::Builder> builder_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_GTK_BUILDER_H_
