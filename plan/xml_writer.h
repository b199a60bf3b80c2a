// SPDX-License-Identifier: GPL-3.0-or-later
// Writing an XML document into memory with libxml2's writer, which escapes
// what it must and keeps the document well formed.
#ifndef TAVLEN_PLAN_XML_WRITER_H_
#define TAVLEN_PLAN_XML_WRITER_H_

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

typedef struct _xmlBuffer xmlBuffer;
typedef struct _xmlTextWriter xmlTextWriter;

namespace tavlen::plan {

class XmlWriter {
 public:
  // Starts a document: the XML declaration with encoding UTF-8.
  XmlWriter();
  ~XmlWriter();
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  void Start(const char* name);
  // An attribute of the element just started. `value` must be UTF-8.
  void Attribute(const char* name, std::string_view value);
  // Character data, escaped. Code points that XML 1.0 does not allow (the C0
  // controls other than tab, line feed and carriage return, U+FFFE, U+FFFF)
  // are left out. `text` must be valid UTF-8.
  void Text(std::string_view text);
  void End();
  // Start(name), its attributes in pairs, End().
  void Empty(const char* name,
             std::initializer_list<std::pair<const char*, std::string_view>> attributes = {});

  // Ends every open element and the document and gives its bytes;
  // std::nullopt when libxml2 failed at any step (it runs out of memory).
  std::optional<std::string> Finish();

 private:
  xmlBuffer* buffer_ = nullptr;
  xmlTextWriter* writer_ = nullptr;
  bool ok_ = true;
};

// `text` without the code points that XML 1.0 does not allow (see Text).
std::string XmlCharacters(std::string_view text);

}  // namespace tavlen::plan

#endif  // TAVLEN_PLAN_XML_WRITER_H_
