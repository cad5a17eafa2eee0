#pragma once
// Validation against the XML-Data (XDR) schemas the files name. No library on
// Linux reads XDR, so the schema text is read here into a small model and
// documents are checked against it:
//
// - AttributeType: name, dt:type (string, r8, i2, i4, ui2, ui4, boolean,
//   enumeration with dt:values, bin.base64), required="yes", default; declared
//   at the top (shared) or inside an ElementType (local to it).
// - ElementType: name, content (empty, textOnly, eltOnly, mixed), model (open,
//   the default, or closed), order (one, seq, many), dt:type of its text, its
//   <attribute type=.../> and <element type=... minOccurs maxOccurs/> uses.
//   minOccurs/maxOccurs are enforced in every order, "many" included.
//
// An open element admits attributes and child elements its declaration does
// not list; a listed child element is checked against its own declaration
// wherever it appears, an unlisted one only when the schema declares it.
// Values typed bin.base64 are not checked here: the reader that takes their
// typed value reports a bad one with its own message.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/xml_document.h"

namespace tw {

enum class XdrType : std::uint8_t { String, R8, I2, I4, Ui2, Ui4, Boolean, Enumeration, Base64 };

struct XdrAttributeType {
  std::string name;
  XdrType type = XdrType::String;
  std::vector<std::string> values;  // enumeration
  bool required = false;
  std::optional<std::string> defaultValue;
};

struct XdrElementUse {
  std::string type;
  int minOccurs = 1;
  int maxOccurs = 1;  // -1: any number
};

enum class XdrContent : std::uint8_t { Empty, TextOnly, EltOnly, Mixed };
enum class XdrOrder : std::uint8_t { One, Seq, Many };

struct XdrElementType {
  std::string name;
  XdrContent content = XdrContent::Mixed;
  bool open = true;
  XdrOrder order = XdrOrder::Many;
  XdrType textType = XdrType::String;
  std::vector<XdrAttributeType> attributes;  // resolved uses, in declaration order
  std::vector<XdrElementUse> elements;

  const XdrAttributeType* FindAttribute(std::string_view attribute) const;
  const XdrElementUse* FindElement(std::string_view element) const;
};

struct XmlViolation {
  int line = 0;
  std::string reason;
};

class XmlSchema {
 public:
  // Reads an XDR schema; nothing (with `problem` set) when it uses what this
  // reader does not know.
  static std::optional<XmlSchema> FromText(std::string_view text, std::string& problem);

  const XdrElementType* Find(std::string_view element) const;

  // Checks `root` and everything below it; the first violation in document
  // order comes back.
  std::optional<XmlViolation> Validate(const XmlElement& root) const;

 private:
  std::map<std::string, XdrElementType, std::less<>> elements_;
};

// Whether `value` is a valid lexical value of `type` (XML white space around
// numbers and booleans is allowed).
bool IsValidXdrValue(const XdrAttributeType& type, std::string_view value);
std::string_view XdrTypeName(XdrType type);

}  // namespace tw
