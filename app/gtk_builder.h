// The loader of the UI definition. It wraps the toolkit's Gtk::Builder and
// keeps the same file as an XML element tree (`tree`), from which the
// translation walk can be repeated for any interface language.
#ifndef TAVLEN_APP_GTK_BUILDER_H_
#define TAVLEN_APP_GTK_BUILDER_H_

#include <gtkmm.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>
#include <string>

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

  // Objects by id; nullptr when there is none or it has another type. The
  // loader keeps the objects alive.
  GObject* GetGObject(const std::string& id) const;
  template <class T>
  T* GetWidget(const std::string& id) const {
    T* widget = nullptr;
    builder_->get_widget(id, widget);
    return widget;
  }
  // The widget of `id`; throws std::runtime_error naming the id when the UI
  // definition has no widget of that type under it (the program cannot run
  // without the objects its dialogs are built from).
  template <class T>
  T* RequireWidget(const std::string& id) const {
    T* widget = GetWidget<T>(id);
    if (widget == nullptr) {
      throw std::runtime_error("the UI definition has no object \"" + id + "\"");
    }
    return widget;
  }
  template <class T>
  Glib::RefPtr<T> GetObject(const std::string& id) const {
    return Glib::RefPtr<T>::cast_dynamic(builder_->get_object(id));
  }

  // Objects that are neither widgets nor models (tree view columns, cell
  // renderers, text tags), wrapped without taking a reference; nullptr when
  // missing or of another type.
  template <class T>
  T* GetWrapped(const std::string& id) const {
    GObject* object = GetGObject(id);
    return object ? dynamic_cast<T*>(Glib::wrap_auto(object, false)) : nullptr;
  }

  const Glib::RefPtr<Gtk::Builder>& builder() const { return builder_; }
  xmlDoc* tree = nullptr;

 private:
  GtkBuilder() = default;
  Glib::RefPtr<Gtk::Builder> builder_;
};

}  // namespace tavlen

#endif  // TAVLEN_APP_GTK_BUILDER_H_
