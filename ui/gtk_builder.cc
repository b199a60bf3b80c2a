// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gtk_builder.h"

#include <libxml/parser.h>

#include <cstring>

#include "ui/translation.h"

namespace tavlen {

namespace {

// Returns the attribute's value, or an empty string when it is absent; `present` tells an absent
// attribute apart from one written as name="".
std::string Attribute(xmlNode* node, const char* name, bool* present = nullptr) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (present) *present = value != nullptr;
  if (!value) return {};
  std::string result(reinterpret_cast<const char*>(value));
  // xmlGetProp hands back a copy that the caller must free with xmlFree, which is done once the
  // text is in the std::string.
  xmlFree(value);
  return result;
}

bool HasChildElements(xmlNode* node) {
  for (xmlNode* c = node->children; c; c = c->next) {
    if (c->type == XML_ELEMENT_NODE) return true;
  }
  return false;
}

// xmlNodeGetContent joins the text of the node and of all its descendants, so the property's whole
// text is returned.
std::string ElementText(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  if (!text) return {};
  std::string result(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return result;
}

// The setter "set_" + name exists when the name is a plain identifier (a
// hyphen never forms a setter name) and the object's class has a writable
// text property of that name.
GParamSpec* StringPropertyFor(GObject* object, const std::string& name) {
  // A name such as "use-underline" is rejected here, before any class lookup.
  if (name.find('-') != std::string::npos) return nullptr;
  GParamSpec* pspec = g_object_class_find_property(G_OBJECT_GET_CLASS(object), name.c_str());
  if (!pspec || !(pspec->flags & G_PARAM_WRITABLE) || (pspec->flags & G_PARAM_CONSTRUCT_ONLY) ||
      pspec->value_type != G_TYPE_STRING) {
    return nullptr;
  }
  return pspec;
}

}  // namespace

std::unique_ptr<GtkBuilder> GtkBuilder::Create(const std::string& file, const std::string& domain,
                                               std::string* error) {
  std::unique_ptr<GtkBuilder> loader(new GtkBuilder());
  loader->builder_ = Gtk::Builder::create();
  loader->builder_->set_translation_domain(domain);
  try {
    // Gtk::Builder reports a missing or invalid file by throwing Glib::Error, whose text becomes
    // `error` here.
    loader->builder_->add_from_file(file);
  } catch (const Glib::Error& e) {
    *error = e.what();
    return nullptr;
  }
  // The same file is parsed again as a plain element tree for the translation walk.
  // XML_PARSE_NONET keeps libxml from fetching anything over the network.
  loader->tree = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
  if (!loader->tree || !xmlDocGetRootElement(loader->tree)) {
    *error = "could not parse " + file + " as XML";
    return nullptr;
  }
  // The walk runs only after both loads have succeeded, because it reads `tree` and also looks
  // objects up in builder_.
  loader->TranslateAll();
  return loader;
}

GtkBuilder::~GtkBuilder() {
  // On the failure paths of Create, the unique_ptr still runs this destructor, which frees a tree
  // that parsed but had no root element.
  if (tree) xmlFreeDoc(tree);
}

void GtkBuilder::Missing(const std::string& id) {
  throw std::runtime_error("the UI definition has no object \"" + id + "\"");
}

GObject* GtkBuilder::GetGObject(const std::string& id) const {
  return gtk_builder_get_object(builder_->gobj(), id.c_str());
}

void GtkBuilder::TranslateAll() { recursive_xml_translate(xmlDocGetRootElement(tree)); }

void GtkBuilder::recursive_xml_translate(xmlNode* element) {
  bool hasOwner = false;
  const std::string ownerId = Attribute(element, "id", &hasOwner);
  for (xmlNode* child = element->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    // A child with elements of its own is walked first, so the properties of a nested object are
    // taken with that object's id rather than this element's.
    if (HasChildElements(child)) recursive_xml_translate(child);
    if (Attribute(child, "translatable") != "yes") continue;
    if (std::strcmp(reinterpret_cast<const char*>(child->name), "property") != 0) continue;
    const std::string name = Attribute(child, "name");
    // The owner is the element that holds the property. For <object id="saveButton"><property
    // name="label" translatable="yes">Save</property></object>, ownerId is "saveButton", name is
    // "label" and the text is "Save".
    if (!hasOwner || ownerId.empty() || name.empty()) continue;
    const std::string translated = Translate(ElementText(child));
    GObject* object = GetGObject(ownerId);
    GParamSpec* pspec = object ? StringPropertyFor(object, name) : nullptr;
    if (!pspec) {
      LogWarning("could not translate: " + translated);
      continue;
    }
    g_object_set(object, pspec->name, translated.c_str(), nullptr);
  }
}

}  // namespace tavlen
