#pragma once
// XML documents read with libxml2 and the element handles the file readers
// work with. Parsing never touches the network and never loads a DTD: a
// document that carries a document type declaration is refused outright (no
// file of ours needs one, and refusing it rules out entity expansion), input
// is bounded in size and elements in nesting depth. Line numbers of elements
// are kept for messages.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::size_t kMaxXmlFileBytes = 128 * 1024 * 1024;
inline constexpr int kMaxXmlDepth = 64;
inline constexpr std::string_view kDatatypesNamespace = "urn:schemas-microsoft-com:datatypes";

// A handle on one element of a document; valid while the document lives.
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(xmlNode* node) : node_(node) {}

  explicit operator bool() const { return node_ != nullptr; }
  xmlNode* Node() const { return node_; }

  std::string_view Name() const;
  // The namespace URI of the element; empty when it has none.
  std::string_view NamespaceUri() const;
  int Line() const;

  // Attributes without a namespace prefix, by name (exact case).
  bool HasAttribute(std::string_view name) const;
  std::optional<std::string> Attribute(std::string_view name) const;
  // An attribute in the namespace `uri`.
  std::optional<std::string> AttributeNs(std::string_view name, std::string_view uri) const;

  // Attribute numbers read the way the file formats read them: leading
  // digits only (atoi, strtoul, atof); `fallback` when the attribute is absent.
  int IntAttribute(std::string_view name, int fallback) const;
  unsigned long UnsignedAttribute(std::string_view name, unsigned long fallback) const;
  double RealAttribute(std::string_view name, double fallback) const;
  // Non-zero (atoi) is true.
  bool BoolAttribute(std::string_view name, bool fallback) const;

  // Element children in document order; with a name, only those so named.
  std::vector<XmlElement> Children() const;
  std::vector<XmlElement> Children(std::string_view name) const;
  XmlElement FirstChild() const;
  XmlElement FirstChild(std::string_view name) const;
  // All text inside the element (character data and CDATA, also inside child
  // elements), as it stands.
  std::string Text() const;

  // Typed values of type bin.base64: nothing when the text is not Base64.
  std::optional<std::vector<std::uint8_t>> Base64Content() const;
  std::optional<std::vector<std::uint8_t>> Base64Attribute(std::string_view name) const;

  // Building.
  XmlElement AppendChild(std::string_view name);
  void SetAttribute(std::string_view name, std::string_view value);
  void SetText(std::string_view text);
  // Sets the content to `bytes` in Base64, typed by the attribute dt:dt =
  // "bin.base64" of the XML data-types namespace.
  void SetBase64Content(std::span<const std::uint8_t> bytes);
  void SetBase64Attribute(std::string_view name, std::span<const std::uint8_t> bytes);

 private:
  xmlNode* node_ = nullptr;
};

struct XmlParseError {
  int line = 0;
  std::string reason;
};

class XmlDocument {
 public:
  XmlDocument();  // an empty document
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  // Parses a whole document. On failure `error` holds the line and reason and
  // the result holds no document.
  static std::optional<XmlDocument> Parse(std::string_view text, XmlParseError& error);
  static std::optional<XmlDocument> ParseFile(const std::filesystem::path& path, XmlParseError& error);

  // False when the document could not be created (out of memory).
  bool Valid() const { return doc_ != nullptr; }
  XmlElement Root() const;

  // Building: a comment before the root, then the root with its default
  // namespace (none when `ns` is empty).
  bool AddComment(std::string_view text);
  XmlElement CreateRoot(std::string_view name, std::string_view ns);

  // The document as indented UTF-8 text with its XML declaration.
  std::string ToText() const;

 private:
  explicit XmlDocument(xmlDoc* doc) : doc_(doc) {}
  xmlDoc* doc_ = nullptr;
};

}  // namespace tw
