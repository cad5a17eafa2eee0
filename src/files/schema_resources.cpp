// The schemas that travel inside the program. Each text is the file of the
// same name under resources/tarnex32.exe/, byte for byte (a test compares them).

#include "files/schema_resources.h"

namespace tw {
namespace {

// List schema. Each robot needs exactly one file child, in sequence. Teams declare only robots,
// positions are reals and headings 16-bit integers, and compat may be only 1.3 or 1.4. Every
// element model is open, so the match root also accepts elements beyond the four it declares.
constexpr std::string_view kListSchemaText = R"xdr(<?xml version="1.0" encoding="UTF-8"?>
<!--
  Load lists (*.ll). A list is meant to be written by hand: every element type
  is open, so attributes and elements it does not declare are accepted. The
  match may hold any number of teams, robots, cookies and mines in any order,
  none at all included (the reader then reports an empty load list).
  minOccurs and maxOccurs count each element also where order is "many".
-->
<Schema name="listschema" xmlns="urn:schemas-microsoft-com:xml-data" xmlns:dt="urn:schemas-microsoft-com:datatypes">
  <AttributeType name="name" dt:type="string"/>
  <AttributeType name="color" dt:type="string"/>
  <AttributeType name="style" dt:type="string"/>
  <AttributeType name="xpos" dt:type="r8"/>
  <AttributeType name="ypos" dt:type="r8"/>
  <AttributeType name="heading" dt:type="i2"/>
  <AttributeType name="games" dt:type="ui4"/>
  <AttributeType name="width" dt:type="ui2"/>
  <AttributeType name="height" dt:type="ui2"/>
  <AttributeType name="zerostartheading" dt:type="boolean"/>
  <AttributeType name="newstartpos" dt:type="boolean"/>
  <AttributeType name="startenergy" dt:type="ui4"/>
  <AttributeType name="ceasefire" dt:type="ui4"/>
  <AttributeType name="compat" dt:type="enumeration" dt:values="1.3 1.4"/>
  <AttributeType name="turnmode" dt:type="ui2"/>
  <AttributeType name="radarrange" dt:type="i4"/>
  <AttributeType name="missilerange" dt:type="i4"/>
  <AttributeType name="timeout" dt:type="i4"/>
  <AttributeType name="cmrate" dt:type="i4"/>
  <AttributeType name="allowsliding" dt:type="boolean"/>
  <AttributeType name="fastmissiles" dt:type="boolean"/>
  <AttributeType name="decelstops" dt:type="boolean"/>
  <AttributeType name="updatedaccel" dt:type="boolean"/>
  <AttributeType name="additiverotation" dt:type="boolean"/>
  <AttributeType name="allowradio" dt:type="boolean"/>

  <ElementType name="file" content="textOnly" model="open"/>

  <ElementType name="robot" content="eltOnly" model="open" order="seq">
    <attribute type="color"/>
    <attribute type="style"/>
    <attribute type="xpos"/>
    <attribute type="ypos"/>
    <attribute type="heading"/>
    <element type="file" minOccurs="1" maxOccurs="1"/>
  </ElementType>

  <ElementType name="team" content="eltOnly" model="open" order="many">
    <attribute type="name"/>
    <attribute type="color"/>
    <element type="robot" minOccurs="0" maxOccurs="*"/>
  </ElementType>

  <ElementType name="cookie" content="empty" model="open">
    <attribute type="xpos"/>
    <attribute type="ypos"/>
    <attribute type="heading"/>
  </ElementType>

  <ElementType name="mine" content="empty" model="open">
    <attribute type="xpos"/>
    <attribute type="ypos"/>
    <attribute type="heading"/>
  </ElementType>

  <ElementType name="match" content="eltOnly" model="open" order="many">
    <attribute type="name"/>
    <attribute type="games"/>
    <attribute type="width"/>
    <attribute type="height"/>
    <attribute type="zerostartheading"/>
    <attribute type="newstartpos"/>
    <attribute type="startenergy"/>
    <attribute type="ceasefire"/>
    <attribute type="color"/>
    <attribute type="compat"/>
    <attribute type="turnmode"/>
    <attribute type="radarrange"/>
    <attribute type="missilerange"/>
    <attribute type="timeout"/>
    <attribute type="cmrate"/>
    <attribute type="allowsliding"/>
    <attribute type="fastmissiles"/>
    <attribute type="decelstops"/>
    <attribute type="updatedaccel"/>
    <attribute type="additiverotation"/>
    <attribute type="allowradio"/>
    <element type="team" minOccurs="0" maxOccurs="*"/>
    <element type="robot" minOccurs="0" maxOccurs="*"/>
    <element type="mine" minOccurs="0" maxOccurs="*"/>
    <element type="cookie" minOccurs="0" maxOccurs="*"/>
  </ElementType>
</Schema>
)xdr";

// Match schema. The match root must hold exactly one data element, and its Base64 text with the
// dt, zlib and md5 attributes is what MatchFileWriter writes. zlib is declared a 32-bit integer
// and md5 Base64. The root's model is open, while data declares no model.
constexpr std::string_view kMatchSchemaText = R"xdr(<?xml version="1.0" encoding="UTF-8"?>
<!--
  Saved matches (*.mch): one data element holding the compressed match state
  in Base64, with the length of the uncompressed state (zlib) and the digest
  of the compressed bytes and that length (md5).
-->
<Schema name="matchschema" xmlns="urn:schemas-microsoft-com:xml-data" xmlns:dt="urn:schemas-microsoft-com:datatypes">
  <AttributeType name="dt" dt:type="string"/>
  <AttributeType name="md5" dt:type="bin.base64"/>
  <AttributeType name="zlib" dt:type="i4"/>

  <ElementType name="data" content="textOnly" dt:type="bin.base64">
    <attribute type="dt"/>
    <attribute type="zlib"/>
    <attribute type="md5"/>
  </ElementType>

  <ElementType name="match" content="eltOnly" model="open" order="seq">
    <element type="data" minOccurs="1" maxOccurs="1"/>
  </ElementType>
</Schema>
)xdr";

// Style schema. res is the one required attribute and assign defaults to 1; each of body, gun and
// radar must appear exactly once.
constexpr std::string_view kStyleSchemaText = R"xdr(<?xml version="1.0" encoding="UTF-8"?>
<!--
  Robot styles (*.sty): a name, the graphic size it is drawn at, whether robots
  without a style of their own may be given it, and the three part images.
  res is a text rather than an enumeration: the reader compares it without
  regard to case ("hi", "med", anything else small). minOccurs and maxOccurs
  count each element also where order is "many": one of each part, in any order.
-->
<Schema name="styleschema" xmlns="urn:schemas-microsoft-com:xml-data" xmlns:dt="urn:schemas-microsoft-com:datatypes">
  <AttributeType name="name" dt:type="string"/>
  <AttributeType name="res" dt:type="string" required="yes"/>
  <AttributeType name="assign" dt:type="boolean" default="1"/>

  <ElementType name="body" content="textOnly" model="open"/>
  <ElementType name="gun" content="textOnly" model="open"/>
  <ElementType name="radar" content="textOnly" model="open"/>

  <ElementType name="style" content="eltOnly" model="open" order="many">
    <attribute type="name"/>
    <attribute type="res"/>
    <attribute type="assign"/>
    <element type="body" minOccurs="1" maxOccurs="1"/>
    <element type="gun" minOccurs="1" maxOccurs="1"/>
    <element type="radar" minOccurs="1" maxOccurs="1"/>
  </ElementType>
</Schema>
)xdr";

}  // namespace

// Compares the whole name exactly against the three file names, so a name in another case, or one
// with the namespace prefix still attached, matches none and gives nothing.
std::optional<std::string_view> SchemaResourceText(std::string_view name) {
  if (name == kListSchemaName) return kListSchemaText;
  if (name == kMatchSchemaName) return kMatchSchemaText;
  if (name == kStyleSchemaName) return kStyleSchemaText;
  return std::nullopt;
}

// Returns a pointer to a function-local static, valid for the rest of the program; callers neither
// own nor free it.
const XmlSchema* SchemaResource(std::string_view name) {
  // The parser's problem text is thrown away, so a failure shows only as an empty optional.
  auto load = [](std::string_view text) {
    std::string problem;
    return XmlSchema::FromText(text, problem);
  };
  // Read once; the texts are part of the program, so they always parse (a test says so).
  static const std::optional<XmlSchema> list = load(kListSchemaText);
  // A static is initialized on the first pass through its declaration, and C++ makes that
  // initialization thread-safe. All three come before the lookup, so the first call parses all
  // three schemas whatever name it asks for, and later calls reuse them.
  static const std::optional<XmlSchema> match = load(kMatchSchemaText);
  static const std::optional<XmlSchema> style = load(kStyleSchemaText);
  // Picks the cached optional with the same exact name comparison that SchemaResourceText uses.
  const std::optional<XmlSchema>* found = name == kListSchemaName    ? &list
                                          : name == kMatchSchemaName ? &match
                                          : name == kStyleSchemaName ? &style
                                                                     : nullptr;
  // Null both for an unknown name and for a schema whose text did not parse; otherwise the address
  // of the schema held inside its optional.
  return found && *found ? &**found : nullptr;
}

std::string SchemaNamespace(std::string_view name) { return std::string(kSchemaNamespacePrefix) + std::string(name); }

}  // namespace tw
