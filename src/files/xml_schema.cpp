/*
 * Reads an XML-Data (XDR) schema into element types, each holding its attribute types and the
 * child element uses it allows, and checks documents against it. FromText parses the schema text,
 * resolves each attribute reference to a local or a shared AttributeType, and fails if any element
 * type is used but never declared. Validate looks up the root's declaration and runs a Validator,
 * which checks an element's attributes, then walks its children and recurses into them, then
 * checks its text type, and finally checks the count and order of its children. The first
 * violation found is kept and returned.
 */
#include "files/xml_schema.h"

#include <libxml/tree.h>

#include <charconv>
#include <cstdlib>
#include <limits>

namespace tw {
namespace {

constexpr std::string_view kXdrNamespace = "urn:schemas-microsoft-com:xml-data";

// XML whitespace is only these four characters; unlike isspace, this does not count vertical tab
// or form feed.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view TrimXml(std::string_view s) {
  while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Trims the text, strips one sign, parses the digits and checks the inclusive range: "  -32768 "
// is a valid i2, while "40000" is not.
bool IntegerIn(std::string_view s, std::int64_t lo, std::int64_t hi) {
  s = TrimXml(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // At most 18 digits fit in int64 with room to spare, so neither the parse nor the negation can
  // overflow; "0000000000000000001" (19 characters) is refused even though its value is small.
  if (s.empty() || s.size() > 18) return false;
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Every remaining character must be a digit, so "12abc" is invalid here even though atoi would
  // read it as 12.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  if (negative) v = -v;
  return v >= lo && v <= hi;
}

// [+-]? (digits ('.' digits?)? | '.' digits) ([eE] [+-]? digits)?
bool IsReal(std::string_view s) {
  s = TrimXml(s);
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t whole = digits();
  std::size_t fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits();
  }
  // At least one digit is needed on one side of the point: "5.", "-.5" and "1e9" pass, while ".",
  // "e5" and "1e" fail.
  if (whole == 0 && fraction == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == s.size();
}

// A missing or empty dt:type means string; an unknown name gives nothing, and callers turn that
// into a schema error.
std::optional<XdrType> TypeByName(std::string_view name) {
  if (name.empty() || name == "string") return XdrType::String;
  if (name == "r8") return XdrType::R8;
  if (name == "i2") return XdrType::I2;
  if (name == "i4") return XdrType::I4;
  if (name == "ui2") return XdrType::Ui2;
  if (name == "ui4") return XdrType::Ui4;
  if (name == "boolean") return XdrType::Boolean;
  if (name == "enumeration") return XdrType::Enumeration;
  if (name == "bin.base64") return XdrType::Base64;
  return std::nullopt;
}

// Splits on runs of XML whitespace and drops empty pieces: "a  b\n c" becomes {"a","b","c"}. Empty
// text gives an empty list, which leaves an enumeration that accepts no value.
std::vector<std::string> SplitValues(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsXmlSpace(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !IsXmlSpace(s[i])) ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

// An absent attribute and an empty one read the same.
std::string Attr(const XmlElement& e, std::string_view name) { return e.Attribute(name).value_or(""); }

// The name is required and the type comes from dt:type in the datatypes namespace. Values are read
// only for enumerations, required is true only for exactly "yes", and the default stays optional,
// so absent differs from empty.
bool ReadAttributeType(const XmlElement& e, XdrAttributeType& out, std::string& problem) {
  out.name = Attr(e, "name");
  std::string typeName = e.AttributeNs("type", kDatatypesNamespace).value_or("");
  auto type = TypeByName(typeName);
  if (out.name.empty() || !type) {
    problem = "line " + std::to_string(e.Line()) + ": bad AttributeType '" + out.name + "' of type '" + typeName + "'";
    return false;
  }
  out.type = *type;
  if (out.type == XdrType::Enumeration) out.values = SplitValues(e.AttributeNs("values", kDatatypesNamespace).value_or(""));
  out.required = Attr(e, "required") == "yes";
  out.defaultValue = e.Attribute("default");
  return true;
}

// Accepts only "0", "1" and "*". A star becomes -1, meaning no upper bound; an absent attribute
// takes `fallback`; anything else, such as "2", is refused.
bool ReadOccurs(const XmlElement& e, std::string_view name, int fallback, int& out) {
  auto v = e.Attribute(name);
  if (!v) {
    out = fallback;
    return true;
  }
  if (*v == "*") {
    out = -1;
    return true;
  }
  if (*v == "0" || *v == "1") {
    out = *v == "1";
    return true;
  }
  return false;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

struct Validator {
  const XmlSchema& schema;
  std::string_view ns;  // the document's namespace
  std::optional<XmlViolation> violation;

  // Keeps only the first violation and always returns false, so callers can write return
  // Fail(...).
  bool Fail(int line, std::string reason) {
    if (!violation) violation = XmlViolation{line, std::move(reason)};
    return false;
  }

  // A child element in the document's namespace (or in none) that the
  // schema declares.
  const XdrElementType* Declared(const XmlElement& e) const {
    // A child in a foreign namespace gets no declaration, so it is neither listed nor checked;
    // under an open model it passes untouched.
    if (!e.NamespaceUri().empty() && e.NamespaceUri() != ns) return nullptr;
    return schema.Find(e.Name());
  }

  bool CheckAttributes(const XmlElement& e, const XdrElementType& decl) {
    // Walks libxml's raw attribute list so that each attribute's namespace can be seen.
    for (xmlAttr* a = e.Node()->properties; a; a = a->next) {
      std::string_view name = reinterpret_cast<const char*>(a->name);
      std::string_view uri = a->ns ? std::string_view(reinterpret_cast<const char*>(a->ns->href)) : "";
      // Attributes of other namespaces belong to someone else; the data-type
      // annotation dt:dt is the schema's own "dt" attribute.
      if (!uri.empty() && uri != kDatatypesNamespace) continue;
      const XdrAttributeType* type = decl.FindAttribute(name);
      if (!type) {
        // An open model lets undeclared attributes through without checking their values.
        if (decl.open) continue;
        return Fail(e.Line(), "attribute " + Quoted(name) + " is not allowed on element " + Quoted(e.Name()));
      }
      // The attribute's text children are joined into one string that the caller owns, hence the
      // xmlFree; a null result counts as empty.
      xmlChar* raw = xmlNodeListGetString(e.Node()->doc, a->children, 1);
      std::string value = raw ? reinterpret_cast<const char*>(raw) : "";
      xmlFree(raw);
      if (!IsValidXdrValue(*type, value)) {
        // The message reads "one of "a" "b"" for enumerations and "a valid i4", for example, for
        // other types.
        std::string expected = type->type == XdrType::Enumeration ? "one of" : std::string(XdrTypeName(type->type));
        if (type->type == XdrType::Enumeration)
          for (const auto& v : type->values) expected += " \"" + v + "\"";
        return Fail(e.Line(), "attribute " + Quoted(name) + " of element " + Quoted(e.Name()) + " has the value \"" +
                                  value + "\", which is not " +
                                  (type->type == XdrType::Enumeration ? expected : "a valid " + expected));
      }
    }
    // A required attribute counts as present either unprefixed or in the datatypes namespace, as
    // with dt:dt.
    for (const XdrAttributeType& type : decl.attributes)
      if (type.required && !e.HasAttribute(type.name) && !e.AttributeNs(type.name, kDatatypesNamespace))
        return Fail(e.Line(), "element " + Quoted(e.Name()) + " lacks the required attribute " + Quoted(type.name));
    return true;
  }

  // `listed` holds only children that belong to the content model. Under Many, each use counts its
  // matches anywhere among them; -1 as maxOccurs means no limit.
  bool CheckOrder(const XmlElement& e, const XdrElementType& decl, const std::vector<XmlElement>& listed) {
    const std::string parent = Quoted(e.Name());
    auto tooMany = [&](const XmlElement& child, const XdrElementUse& use) {
      return Fail(child.Line(), "element " + parent + " holds more than " + std::to_string(use.maxOccurs) + " " +
                                    Quoted(use.type) + " element" + (use.maxOccurs == 1 ? "" : "s"));
    };
    auto missing = [&](const XdrElementUse& use) {
      return Fail(e.Line(), "element " + parent + " lacks its " + Quoted(use.type) + " element");
    };
    switch (decl.order) {
      case XdrOrder::Many: {
        for (const XdrElementUse& use : decl.elements) {
          int count = 0;
          for (const XmlElement& child : listed) {
            if (child.Name() != use.type) continue;
            // The error points at the first child beyond the limit, so its line is the one
            // reported.
            if (++count > use.maxOccurs && use.maxOccurs >= 0) return tooMany(child, use);
          }
          if (count < use.minOccurs) return missing(use);
        }
        return true;
      }
      case XdrOrder::Seq: {
        // Seq moves one cursor: each use takes the run of consecutive children with its name. With
        // uses a(1,1) and b(0,*), the children a b b a give a then b×2, and the last a is left
        // over, so it is reported as out of order.
        std::size_t k = 0;
        for (const XdrElementUse& use : decl.elements) {
          int count = 0;
          while (k < listed.size() && listed[k].Name() == use.type) {
            if (++count > use.maxOccurs && use.maxOccurs >= 0) return tooMany(listed[k], use);
            ++k;
          }
          if (count < use.minOccurs) {
            // A short run with children still left means a different element stood where this use
            // was expected.
            if (k < listed.size())
              return Fail(listed[k].Line(), "element " + Quoted(listed[k].Name()) + " is out of order in " + parent +
                                                ": " + Quoted(use.type) + " must come first");
            return missing(use);
          }
        }
        if (k < listed.size())
          return Fail(listed[k].Line(), "element " + Quoted(listed[k].Name()) + " is out of order in " + parent);
        return true;
      }
      case XdrOrder::One: {
        // No children is acceptable when some use is optional or none is declared.
        if (listed.empty()) {
          for (const XdrElementUse& use : decl.elements)
            if (use.minOccurs == 0) return true;
          return decl.elements.empty() ? true
                                       : Fail(e.Line(), "element " + parent + " lacks one of its elements");
        }
        // Cannot be null: only children found by FindElement were put in `listed`.
        const XdrElementUse* use = decl.FindElement(listed[0].Name());
        for (std::size_t k = 1; k < listed.size(); ++k) {
          if (listed[k].Name() != use->type)
            return Fail(listed[k].Line(), "element " + parent + " may hold only one kind of element");
          // k + 1 counts the children so far, so with maxOccurs 1 the second child is the one
          // reported.
          if (use->maxOccurs >= 0 && static_cast<int>(k) + 1 > use->maxOccurs) return tooMany(listed[k], *use);
        }
        return true;
      }
    }
    return true;
  }

  // Works in this order: attributes, then each child (text rules, whether it is allowed,
  // depth-first recursion), then the text type, then order. The first problem met is the one kept.
  bool Check(const XmlElement& e, const XdrElementType& decl) {
    if (!CheckAttributes(e, decl)) return false;
    std::vector<XmlElement> listed;
    for (xmlNode* c = e.Node()->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        std::string_view text = c->content ? reinterpret_cast<const char*>(c->content) : "";
        // Whitespace-only text such as indentation is allowed even in eltOnly and empty elements.
        if ((decl.content == XdrContent::EltOnly || decl.content == XdrContent::Empty) && !TrimXml(text).empty())
          return Fail(static_cast<int>(xmlGetLineNo(c)), "text is not allowed in element " + Quoted(e.Name()));
        continue;
      }
      // Comments and processing instructions are ignored.
      if (c->type != XML_ELEMENT_NODE) continue;
      XmlElement child(c);
      const XdrElementType* childDecl = Declared(child);
      // A child is in the model only if its type is declared, this element's type uses it, and
      // this element's content allows elements (mixed or eltOnly).
      bool inModel = childDecl && decl.FindElement(child.Name()) && decl.content != XdrContent::TextOnly &&
                     decl.content != XdrContent::Empty;
      if (!inModel && !decl.open)
        return Fail(child.Line(), "element " + Quoted(child.Name()) + " is not allowed in element " + Quoted(e.Name()));
      if (inModel) listed.push_back(child);
      // Declared children are checked even when only an open model admitted them; the recursion is
      // bounded by the parser's nesting limit.
      if (childDecl && !Check(child, *childDecl)) return false;
    }
    // String and Base64 text are not checked here; Text() also includes text inside child
    // elements.
    if (decl.content == XdrContent::TextOnly && decl.textType != XdrType::String && decl.textType != XdrType::Base64) {
      // A temporary attribute type lets element text reuse the same value rules as attributes.
      XdrAttributeType type{decl.name, decl.textType, {}, false, {}};
      if (!IsValidXdrValue(type, e.Text()))
        return Fail(e.Line(), "element " + Quoted(e.Name()) + " must hold a valid " +
                                  std::string(XdrTypeName(decl.textType)));
    }
    return CheckOrder(e, decl, listed);
  }
};

}  // namespace

// The reverse of TypeByName, used in messages; a value outside the enumeration falls back to
// "string".
std::string_view XdrTypeName(XdrType type) {
  switch (type) {
    case XdrType::String: return "string";
    case XdrType::R8: return "r8";
    case XdrType::I2: return "i2";
    case XdrType::I4: return "i4";
    case XdrType::Ui2: return "ui2";
    case XdrType::Ui4: return "ui4";
    case XdrType::Boolean: return "boolean";
    case XdrType::Enumeration: return "enumeration";
    case XdrType::Base64: return "bin.base64";
  }
  return "string";
}

// String and Base64 accept any text. Boolean is trimmed and accepts only "0" or "1", not "true".
// Enumeration values are compared untrimmed and case-sensitively, so " a" does not match "a".
bool IsValidXdrValue(const XdrAttributeType& type, std::string_view value) {
  switch (type.type) {
    case XdrType::String:
    case XdrType::Base64: return true;
    case XdrType::R8: return IsReal(value);
    case XdrType::I2: return IntegerIn(value, -32768, 32767);
    case XdrType::I4: return IntegerIn(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case XdrType::Ui2: return IntegerIn(value, 0, 65535);
    case XdrType::Ui4: return IntegerIn(value, 0, std::numeric_limits<std::uint32_t>::max());
    case XdrType::Boolean: {
      std::string_view v = TrimXml(value);
      return v == "0" || v == "1";
    }
    case XdrType::Enumeration:
      for (const auto& allowed : type.values)
        if (value == allowed) return true;
      return false;
  }
  return false;
}

const XdrAttributeType* XdrElementType::FindAttribute(std::string_view attribute) const {
  for (const auto& a : attributes)
    if (a.name == attribute) return &a;
  return nullptr;
}

const XdrElementUse* XdrElementType::FindElement(std::string_view element) const {
  for (const auto& e : elements)
    if (e.type == element) return &e;
  return nullptr;
}

const XdrElementType* XmlSchema::Find(std::string_view element) const {
  auto it = elements_.find(element);
  return it == elements_.end() ? nullptr : &it->second;
}

// Top-level AttributeTypes are shared by all element types; those inside an ElementType are local
// to it.
std::optional<XmlSchema> XmlSchema::FromText(std::string_view text, std::string& problem) {
  XmlParseError error;
  auto doc = XmlDocument::Parse(text, error);
  if (!doc) {
    problem = "line " + std::to_string(error.line) + ": " + error.reason;
    return std::nullopt;
  }
  XmlElement root = doc->Root();
  // The root must be Schema in the XML-Data namespace.
  if (root.Name() != "Schema" || root.NamespaceUri() != kXdrNamespace) {
    problem = "not an XML-Data schema";
    return std::nullopt;
  }
  std::map<std::string, XdrAttributeType, std::less<>> shared;
  XmlSchema schema;
  for (const XmlElement& item : root.Children()) {
    if (item.Name() == "AttributeType") {
      XdrAttributeType type;
      if (!ReadAttributeType(item, type, problem)) return std::nullopt;
      // A later AttributeType with the same name replaces the earlier one. Because the map fills
      // in document order, an ElementType can only refer to shared types declared above it.
      shared[type.name] = type;
    } else if (item.Name() == "ElementType") {
      XdrElementType decl;
      decl.name = Attr(item, "name");
      // Defaults: content mixed, model open, and order seq for eltOnly content or many otherwise.
      std::string content = item.Attribute("content").value_or("mixed");
      if (content == "empty") decl.content = XdrContent::Empty;
      else if (content == "textOnly") decl.content = XdrContent::TextOnly;
      else if (content == "eltOnly") decl.content = XdrContent::EltOnly;
      else if (content == "mixed") decl.content = XdrContent::Mixed;
      else {
        problem = "element type " + Quoted(decl.name) + " has unknown content " + Quoted(content);
        return std::nullopt;
      }
      decl.open = item.Attribute("model").value_or("open") != "closed";
      std::string order = item.Attribute("order").value_or(decl.content == XdrContent::EltOnly ? "seq" : "many");
      if (order == "one") decl.order = XdrOrder::One;
      else if (order == "seq") decl.order = XdrOrder::Seq;
      else if (order == "many") decl.order = XdrOrder::Many;
      else {
        problem = "element type " + Quoted(decl.name) + " has unknown order " + Quoted(order);
        return std::nullopt;
      }
      // The element's own dt:type gives the type of its text; an absent one means string.
      auto textType = TypeByName(item.AttributeNs("type", kDatatypesNamespace).value_or(""));
      if (!textType) {
        problem = "element type " + Quoted(decl.name) + " has an unknown data type";
        return std::nullopt;
      }
      decl.textType = *textType;
      std::map<std::string, XdrAttributeType, std::less<>> local;
      for (const XmlElement& part : item.Children()) {
        if (part.Name() == "AttributeType") {
          XdrAttributeType type;
          if (!ReadAttributeType(part, type, problem)) return std::nullopt;
          local[type.name] = type;
        } else if (part.Name() == "attribute") {
          std::string typeName = Attr(part, "type");
          // A local type is looked up before a shared one; it too must be declared above the
          // attribute that uses it.
          auto found = local.find(typeName);
          const XdrAttributeType* type = found != local.end() ? &found->second : nullptr;
          if (!type) {
            auto s = shared.find(typeName);
            if (s != shared.end()) type = &s->second;
          }
          if (!type) {
            problem = "attribute type " + Quoted(typeName) + " is not declared";
            return std::nullopt;
          }
          // The type is copied, so required and default overrides stay with this element and leave
          // the shared type unchanged.
          XdrAttributeType use = *type;
          if (auto r = part.Attribute("required")) use.required = *r == "yes";
          if (auto d = part.Attribute("default")) use.defaultValue = *d;
          decl.attributes.push_back(std::move(use));
        } else if (part.Name() == "element") {
          XdrElementUse use;
          use.type = Attr(part, "type");
          // Both counts default to 1; a maxOccurs of 0 is refused.
          if (!ReadOccurs(part, "minOccurs", 1, use.minOccurs) || !ReadOccurs(part, "maxOccurs", 1, use.maxOccurs) ||
              use.maxOccurs == 0) {
            problem = "bad occurrence counts for " + Quoted(use.type);
            return std::nullopt;
          }
          decl.elements.push_back(std::move(use));
        } else if (part.Name() != "description") {
          problem = "unsupported schema part " + Quoted(part.Name());
          return std::nullopt;
        }
      }
      std::string name = decl.name;
      // A later ElementType with the same name replaces the earlier one.
      schema.elements_[name] = std::move(decl);
    } else if (item.Name() != "description") {
      problem = "unsupported schema part " + Quoted(item.Name());
      return std::nullopt;
    }
  }
  // This runs after everything has been read, so an element type may be used before it is
  // declared.
  for (const auto& [name, decl] : schema.elements_)
    for (const auto& use : decl.elements)
      if (!schema.Find(use.type)) {
        problem = "element type " + Quoted(use.type) + " is used but not declared";
        return std::nullopt;
      }
  return schema;
}

// The root's namespace becomes the namespace its children must share, or they may have none.
// Returns the first violation, or nothing.
std::optional<XmlViolation> XmlSchema::Validate(const XmlElement& root) const {
  Validator v{*this, root.NamespaceUri(), std::nullopt};
  const XdrElementType* decl = Find(root.Name());
  if (!decl) return XmlViolation{root.Line(), "element " + Quoted(root.Name()) + " is not declared in the schema"};
  v.Check(root, *decl);
  return v.violation;
}

}  // namespace tw
