/*
 * Wraps libxml2 for the program's file formats: XmlDocument owns one tree and frees it, and
 * XmlElement is a handle on one element node of such a tree, empty when a lookup finds nothing, so
 * each accessor first checks for a missing node. Parse is the way in from text. In order, it
 * refuses oversized input, document type declarations (found by a byte scan or by a SAX hook),
 * malformed XML and too deep nesting, and it reports one reason with a line. Element handles point
 * into their document's tree and must not outlive it. Writing goes through CreateRoot, AppendChild
 * and the setters, then ToText.
 */
#include "files/xml_document.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "files/base64.h"
#include "language/input_file.h"

namespace tw {
namespace {

// The pointer is valid only while s lives; callers pass temporaries such as std::string(name),
// which last until the end of the libxml call they appear in.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
std::string_view View(const xmlChar* s) {
  // A null libxml string reads as an empty view.
  return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// Takes ownership of a libxml2 string.
std::string Take(xmlChar* s) {
  // A null result becomes an empty string; xmlFree is called either way.
  std::string out = s ? reinterpret_cast<const char*>(s) : "";
  xmlFree(s);
  return out;
}

int LineAt(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

std::string Trimmed(const char* message) {
  // libxml messages end with a newline; trailing newlines and spaces are dropped, and a null
  // message becomes empty.
  std::string s = message ? message : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// The first element nested deeper than kMaxXmlDepth, walked without recursion.
xmlNode* TooDeep(xmlNode* root) {
  // The root counts as depth 1 and each step into an element's children adds 1, so the first
  // element at kMaxXmlDepth + 1 is returned.
  int depth = 1;
  xmlNode* node = root;
  while (node) {
    if (node->type == XML_ELEMENT_NODE && depth > kMaxXmlDepth) return node;
    if (node->children && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      ++depth;
      continue;
    }
    // Climbs until a node with a next sibling is found; it stops at root, so root's own siblings
    // are never visited.
    while (node && !node->next && node != root) {
      node = node->parent;
      --depth;
    }
    if (!node || node == root) break;
    node = node->next;
  }
  return nullptr;
}

// Keeps the parser's first error: later ones are often only consequences of
// it ("premature end of data" after a mismatched tag).
void KeepFirstError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  auto* first = static_cast<XmlParseError*>(ctxt ? ctxt->_private : nullptr);
  // Warnings are ignored. Once a non-empty reason is stored, later errors leave it alone.
  if (!first || !error || !first->reason.empty() || error->level < XML_ERR_ERROR) return;
  first->line = error->line;
  first->reason = Trimmed(error->message);
}

// Parse compares reasons against this text to tell a refused document type from other errors, so
// both places use this one constant.
constexpr const char* kNoDocumentTypes = "document type declarations are not accepted";

// Stops the parser at a document type declaration before its internal subset
// is read, so no entity is ever declared. The byte scan in Parse catches most
// of them earlier; this catches the ones in encodings the scan cannot see
// (UTF-16 and the like).
void RefuseDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  // Overwrites any earlier error, so the refusal is what gets reported.
  if (auto* first = static_cast<XmlParseError*>(ctxt->_private)) {
    first->line = ctxt->input ? ctxt->input->line : 0;
    first->reason = kNoDocumentTypes;
  }
  // Halts the parse before the internal subset is read; Parse then sees the refusal reason and
  // fails.
  xmlStopParser(ctxt);
}

}  // namespace

// --- XmlElement ----------------------------------------------------------------

std::string_view XmlElement::Name() const { return node_ ? View(node_->name) : std::string_view(); }

std::string_view XmlElement::NamespaceUri() const {
  return node_ && node_->ns ? View(node_->ns->href) : std::string_view();
}

int XmlElement::Line() const { return node_ ? static_cast<int>(xmlGetLineNo(node_)) : 0; }

namespace {
// With uri null only attributes without a namespace match, so Attribute("dt") does not find the
// namespaced dt:dt that SetBase64Content writes.
xmlAttr* FindAttribute(xmlNode* node, std::string_view name, const std::string_view* uri) {
  if (!node) return nullptr;
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (View(a->name) != name) continue;
    if (uri ? (a->ns && View(a->ns->href) == *uri) : a->ns == nullptr) return a;
  }
  return nullptr;
}
}  // namespace

bool XmlElement::HasAttribute(std::string_view name) const { return FindAttribute(node_, name, nullptr); }

std::optional<std::string> XmlElement::Attribute(std::string_view name) const {
  xmlAttr* a = FindAttribute(node_, name, nullptr);
  if (!a) return std::nullopt;
  // Joins the attribute's child nodes into one text, owned by the returned string.
  return Take(xmlNodeListGetString(node_->doc, a->children, 1));
}

std::optional<std::string> XmlElement::AttributeNs(std::string_view name, std::string_view uri) const {
  xmlAttr* a = FindAttribute(node_, name, &uri);
  if (!a) return std::nullopt;
  return Take(xmlNodeListGetString(node_->doc, a->children, 1));
}

int XmlElement::IntAttribute(std::string_view name, int fallback) const {
  auto v = Attribute(name);
  // Fallback applies only when the attribute is absent; text that is not a number reads as 0.
  return v ? std::atoi(v->c_str()) : fallback;
}

unsigned long XmlElement::UnsignedAttribute(std::string_view name, unsigned long fallback) const {
  auto v = Attribute(name);
  return v ? std::strtoul(v->c_str(), nullptr, 10) : fallback;
}

double XmlElement::RealAttribute(std::string_view name, double fallback) const {
  auto v = Attribute(name);
  return v ? std::atof(v->c_str()) : fallback;
}

bool XmlElement::BoolAttribute(std::string_view name, bool fallback) const {
  auto v = Attribute(name);
  // Read as a number: "1" is true and "0" false, while words such as "true" read as 0 and so as
  // false.
  return v ? std::atoi(v->c_str()) != 0 : fallback;
}

std::vector<XmlElement> XmlElement::Children() const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  // Only element nodes are returned; text and comments are skipped, and the name filter in the
  // overload below ignores namespaces.
  for (xmlNode* c = node_->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) out.emplace_back(c);
  return out;
}

std::vector<XmlElement> XmlElement::Children(std::string_view name) const {
  std::vector<XmlElement> out;
  if (!node_) return out;
  for (xmlNode* c = node_->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && View(c->name) == name) out.emplace_back(c);
  return out;
}

XmlElement XmlElement::FirstChild() const {
  if (node_)
    for (xmlNode* c = node_->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) return XmlElement(c);
  // An empty XmlElement tests false, which is how callers such as UnpackMatchData detect a missing
  // child.
  return {};
}

XmlElement XmlElement::FirstChild(std::string_view name) const {
  if (node_)
    for (xmlNode* c = node_->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && View(c->name) == name) return XmlElement(c);
  return {};
}

// xmlNodeGetContent joins all descendant text, not just direct text children.
std::string XmlElement::Text() const { return node_ ? Take(xmlNodeGetContent(node_)) : std::string(); }

std::optional<std::vector<std::uint8_t>> XmlElement::Base64Content() const {
  if (!node_) return std::nullopt;
  // Base64Decode gives nothing when the text is not valid Base64.
  return Base64Decode(Text());
}

std::optional<std::vector<std::uint8_t>> XmlElement::Base64Attribute(std::string_view name) const {
  auto v = Attribute(name);
  if (!v) return std::nullopt;
  return Base64Decode(*v);
}

XmlElement XmlElement::AppendChild(std::string_view name) {
  if (!node_) return {};
  // A child of an element in a default namespace stays in it.
  xmlNs* ns = node_->ns && !node_->ns->prefix ? node_->ns : nullptr;
  // A prefixed namespace is not inherited; the child is then created without a namespace.
  return XmlElement(xmlNewChild(node_, ns, X(std::string(name)), nullptr));
}

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  // xmlSetProp replaces an existing attribute of the same name.
  if (node_) xmlSetProp(node_, X(std::string(name)), X(std::string(value)));
}

void XmlElement::SetText(std::string_view text) {
  if (!node_) return;
  // Clears the element's existing children first, so the text replaces rather than adds to them.
  xmlNodeSetContent(node_, nullptr);
  // Raw text: the writer escapes what needs escaping.
  xmlNodeAddContentLen(node_, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
}

void XmlElement::SetBase64Content(std::span<const std::uint8_t> bytes) {
  if (!node_) return;
  // Lines of 76 characters, with newlines around them so the Base64 starts on its own line.
  SetText("\n" + Base64Encode(bytes, 76) + "\n");
  // Reuses a datatypes namespace already in scope, and otherwise declares it on this node with
  // prefix dt, giving xmlns:dt and dt:dt="bin.base64".
  xmlNs* dt = xmlSearchNsByHref(node_->doc, node_, X(std::string(kDatatypesNamespace)));
  if (!dt) dt = xmlNewNs(node_, X(std::string(kDatatypesNamespace)), X(std::string("dt")));
  xmlSetNsProp(node_, dt, X(std::string("dt")), X(std::string("bin.base64")));
}

void XmlElement::SetBase64Attribute(std::string_view name, std::span<const std::uint8_t> bytes) {
  // No line width is passed, so the attribute value is written as one unbroken Base64 text.
  SetAttribute(name, Base64Encode(bytes));
}

// --- XmlDocument ---------------------------------------------------------------

XmlDocument::XmlDocument() : doc_(xmlNewDoc(X(std::string("1.0")))) {}

XmlDocument::~XmlDocument() {
  // doc_ is null after a move, so a moved-from document frees nothing.
  if (doc_) xmlFreeDoc(doc_);
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
  // The self-move guard keeps the document from freeing its own tree.
  if (this != &other) {
    if (doc_) xmlFreeDoc(doc_);
    doc_ = other.doc_;
    other.doc_ = nullptr;
  }
  return *this;
}

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, XmlParseError& error) {
  error = {};
  // Checked before anything is parsed, so oversized text costs no parsing.
  if (text.size() > kMaxXmlFileBytes) {
    error.reason = "the file is larger than " + std::to_string(kMaxXmlFileBytes / (1024 * 1024)) + " MiB";
    return std::nullopt;
  }
  // A plain case-sensitive byte scan, which works for encodings compatible with ASCII; the
  // internalSubset hook covers the rest.
  if (std::size_t at = text.find("<!DOCTYPE"); at != std::string_view::npos) {
    error.line = LineAt(text, at);
    error.reason = kNoDocumentTypes;
    return std::nullopt;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    error.reason = "out of memory";
    return std::nullopt;
  }
  // No network, no DTD loading, no entity substitution; messages come back
  // through the context instead of being printed.
  XmlParseError first;
  // _private points at a local that is valid only during xmlCtxtReadMemory; the context is freed
  // before Parse returns.
  ctxt->_private = &first;
  ctxt->sax->serror = KeepFirstError;
  ctxt->sax->internalSubset = RefuseDocumentType;
  ctxt->sax->externalSubset = nullptr;
  // XML_PARSE_HUGE lifts libxml's own size limits, which kMaxXmlFileBytes bounds instead. NOCDATA
  // merges CDATA sections into plain text, so Text sees them.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE |
                      XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA;
  // The int cast is exact because the size was bounded by kMaxXmlFileBytes.
  xmlDoc* doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, nullptr, options);
  // A tree can come back even when the text was not well-formed or the hook stopped the parser, so
  // these flags are checked as well as doc.
  if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed || first.reason == kNoDocumentTypes) {
    const xmlError* e = xmlCtxtGetLastError(ctxt);
    // Reason priority: the document type refusal, then the first kept error, then the context's
    // last error, then a generic message.
    error = first;
    if (first.reason == kNoDocumentTypes) error.reason = kNoDocumentTypes;
    if (error.reason.empty() && e) {
      error.line = e->line;
      error.reason = Trimmed(e->message);
    }
    if (error.reason.empty()) error.reason = "not well-formed";
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return std::nullopt;
  }
  xmlFreeParserCtxt(ctxt);
  // Wrapped before the depth check, so the tree is freed if that check fails.
  XmlDocument result(doc);
  if (xmlNode* deep = TooDeep(xmlDocGetRootElement(doc))) {
    error.line = static_cast<int>(xmlGetLineNo(deep));
    error.reason = "elements are nested deeper than " + std::to_string(kMaxXmlDepth) + " levels";
    return std::nullopt;
  }
  return result;
}

std::optional<XmlDocument> XmlDocument::ParseFile(const std::filesystem::path& path, XmlParseError& error) {
  error = {};
  InputFile file;
  std::optional<std::string> text;
  // Reads at most kMaxXmlFileBytes; a failure reports the path together with the file's own error
  // text.
  if (file.Open(path)) text = file.ReadAll(kMaxXmlFileBytes);
  if (!text) {
    error.reason = "cannot read \"" + path.string() + "\": " + file.Error();
    return std::nullopt;
  }
  return Parse(*text, error);
}

XmlElement XmlDocument::Root() const { return XmlElement(doc_ ? xmlDocGetRootElement(doc_) : nullptr); }

bool XmlDocument::AddComment(std::string_view text) {
  if (!doc_) return false;
  xmlNode* comment = xmlNewDocComment(doc_, X(std::string(text)));
  if (!comment) return false;
  if (xmlNode* root = xmlDocGetRootElement(doc_)) return xmlAddPrevSibling(root, comment) != nullptr;
  // With no root yet, the comment becomes a child of the document itself.
  return xmlAddChild(reinterpret_cast<xmlNode*>(doc_), comment) != nullptr;
}

XmlElement XmlDocument::CreateRoot(std::string_view name, std::string_view ns) {
  // Refuses a second root, and gives an empty element then.
  if (!doc_ || xmlDocGetRootElement(doc_)) return {};
  xmlNode* root = xmlNewDocNode(doc_, nullptr, X(std::string(name)), nullptr);
  if (!root) return {};
  // The namespace is declared without a prefix, so it becomes the root's default namespace, which
  // AppendChild passes on to children.
  if (!ns.empty()) xmlSetNs(root, xmlNewNs(root, X(std::string(ns)), nullptr));
  xmlDocSetRootElement(doc_, root);
  return XmlElement(root);
}

std::string XmlDocument::ToText() const {
  if (!doc_) return {};
  xmlChar* buffer = nullptr;
  int size = 0;
  // Indented output in UTF-8; if libxml produces no buffer, the result is an empty string.
  xmlDocDumpFormatMemoryEnc(doc_, &buffer, &size, "UTF-8", 1);
  std::string out(reinterpret_cast<const char*>(buffer), buffer ? static_cast<std::size_t>(size) : 0);
  xmlFree(buffer);
  return out;
}

}  // namespace tw
