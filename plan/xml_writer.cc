// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/xml_writer.h"

#include <libxml/xmlwriter.h>

#include "base/unicode.h"

namespace tavlen::plan {
namespace {

// Changes only the pointer type to libxml2's unsigned xmlChar; the bytes stay the same.
const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Below 0x20, only tab, line feed and carriage return pass; above that, only U+FFFE and U+FFFF are
// refused.
bool AllowedInXml(char32_t cp) {
  if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
  return cp != 0xFFFE && cp != 0xFFFF;
}

}  // namespace

std::string XmlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // NextCodePoint moves `pos` past one code point, and the bytes from `start` to `pos` are copied
  // unchanged, so each allowed character keeps its UTF-8 encoding.
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (AllowedInXml(unicode::NextCodePoint(text, pos)))
      out.append(text.substr(start, pos - start));
  }
  return out;
}

XmlWriter::XmlWriter() {
  buffer_ = xmlBufferCreate();
  writer_ = buffer_ != nullptr ? xmlNewTextWriterMemory(buffer_, 0) : nullptr;
  // Any failed step leaves ok_ false; every later call tests ok_ first and short-circuits, so a
  // null writer is never passed to libxml2.
  ok_ = writer_ != nullptr && xmlTextWriterStartDocument(writer_, "1.0", "UTF-8", nullptr) >= 0;
}

XmlWriter::~XmlWriter() {
  if (writer_ != nullptr) xmlFreeTextWriter(writer_);
  if (buffer_ != nullptr) xmlBufferFree(buffer_);
}

void XmlWriter::Start(const char* name) {
  ok_ = ok_ && xmlTextWriterStartElement(writer_, X(name)) >= 0;
}

void XmlWriter::Attribute(const char* name, std::string_view value) {
  // Filtering removes U+0000 too, so c_str() cannot end the value early.
  const std::string text = XmlCharacters(value);
  ok_ = ok_ && xmlTextWriterWriteAttribute(writer_, X(name), X(text.c_str())) >= 0;
}

void XmlWriter::Text(std::string_view text) {
  const std::string characters = XmlCharacters(text);
  ok_ = ok_ && xmlTextWriterWriteString(writer_, X(characters.c_str())) >= 0;
}

void XmlWriter::End() { ok_ = ok_ && xmlTextWriterEndElement(writer_) >= 0; }

void XmlWriter::Empty(const char* name,
                      std::initializer_list<std::pair<const char*, std::string_view>> attributes) {
  Start(name);
  for (const auto& [attribute, value] : attributes) Attribute(attribute, value);
  End();
}

// Ending the document closes any elements still open; the writer is freed even after a failure and
// set to null, so the destructor does not free it a second time.
std::optional<std::string> XmlWriter::Finish() {
  ok_ = ok_ && xmlTextWriterEndDocument(writer_) >= 0;
  // The writer flushes into the buffer when it is freed.
  xmlFreeTextWriter(writer_);
  writer_ = nullptr;
  if (!ok_) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                     static_cast<size_t>(xmlBufferLength(buffer_)));
}

}  // namespace tavlen::plan
