/*
 * Connects the XML file formats to the parser, the schema checker and the error sink. Loading
 * stores the reader's sink and absolute path, parses the text or file, then lets Finish validate
 * the root and pass it to the reader's Load. Saving builds the skeleton through BuildXmlDocument,
 * lets the writer's Write fill the root, and replaces the target file with the document's text.
 */
#include "files/xml_file.h"

#include <system_error>

#include "files/schema_resources.h"
#include "language/output_file.h"

namespace tw {
namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The schema of ours that a root namespace names, if any.
const XmlSchema* DeclaredSchema(std::string_view ns) {
  // The namespace must carry "x-schema:" and then merely contain a schema name; the first of the
  // three names found wins.
  if (!Contains(ns, "x-schema:")) return nullptr;
  for (std::string_view name : {kListSchemaName, kMatchSchemaName, kStyleSchemaName})
    if (Contains(ns, name)) return SchemaResource(name);
  return nullptr;
}

}  // namespace

std::filesystem::path XmlReader::Resolve(std::string_view file) const {
  std::filesystem::path p(file);
  // lexically_normal folds "." and ".." without touching the disk, so "../a.xml" read from
  // /d/e/f.xml becomes /d/a.xml.
  return p.is_absolute() ? p : (Folder() / p).lexically_normal();
}

// Builds the attribute text exactly as it must appear on the root, for use as the detail of the
// bad-schema message.
std::string SchemaDeclaration(std::string_view schemaName) {
  return "xmlns=\"" + SchemaNamespace(schemaName) + "\"";
}

namespace {

// Sets the reader's sink and path before parsing, because Finish and the reader's Load both use
// them.
void Begin(const std::filesystem::path& path, CompileErrorSink& sink, std::filesystem::path& readerPath,
           CompileErrorSink*& readerSink) {
  std::error_code ec;
  readerPath = std::filesystem::absolute(path, ec);
  // If the path cannot be made absolute, the path as given is kept, so Path() is never left empty.
  if (ec) readerPath = path;
  readerSink = &sink;
}

}  // namespace

bool XmlReader::Finish(std::optional<XmlDocument>& document, const XmlParseError& error) {
  CompileErrorSink& sink = *sink_;
  if (!document) {
    // Parse failures and unreadable files land here with the parser's line and reason.
    sink.Report(ErrorCode::UnrecognizedLine, static_cast<std::uint32_t>(error.line), error.reason);
    return false;
  }
  XmlElement root = document->Root();
  if (!root) {
    sink.Report(ErrorCode::EmptyLoadList, 0);
    return false;
  }
  // The file is checked against the schema it names, as its author meant it;
  // whether that is the schema this reader wants comes next.
  if (const XmlSchema* schema = DeclaredSchema(root.NamespaceUri())) {
    if (auto violation = schema->Validate(root)) {
      sink.Report(ErrorCode::UnrecognizedLine, static_cast<std::uint32_t>(violation->line), violation->reason);
      return false;
    }
  }
  std::string_view ns = root.NamespaceUri();
  // This is a substring test, not an exact match: any namespace that contains "x-schema:" and the
  // reader's schema name passes.
  if (!Contains(ns, "x-schema:") || !Contains(ns, SchemaName())) {
    sink.Report(ErrorCode::BadSchema, 0, SchemaDeclaration(SchemaName()));
    return false;
  }
  return Load(root);
}

bool LoadXmlDocument(std::string_view text, const std::filesystem::path& path, XmlReader& reader,
                     CompileErrorSink& sink) {
  Begin(path, sink, reader.path_, reader.sink_);
  XmlParseError error;
  auto document = XmlDocument::Parse(text, error);
  return reader.Finish(document, error);
}

bool LoadXmlFile(const std::filesystem::path& path, XmlReader& reader, CompileErrorSink& sink) {
  Begin(path, sink, reader.path_, reader.sink_);
  XmlParseError error;
  auto document = XmlDocument::ParseFile(path, error);
  return reader.Finish(document, error);
}

bool BuildXmlDocument(XmlWriter& writer, CompileErrorSink& sink, XmlDocument& document) {
  // Set first so that writer.Sink() is valid inside Write.
  writer.sink_ = &sink;
  // Replaces whatever the caller's document held with a fresh, empty one.
  document = XmlDocument();
  if (!document.Valid()) {
    sink.Report(ErrorCode::NoXmlParser, 0);
    return false;
  }
  if (!writer.Comment().empty() && !document.AddComment(writer.Comment())) {
    sink.Report(ErrorCode::XMLWriteError, 0);
    return false;
  }
  XmlElement root = document.CreateRoot(writer.RootName(), SchemaNamespace(writer.SchemaName()));
  if (!root) {
    sink.Report(ErrorCode::XMLWriteError, 0);
    return false;
  }
  return writer.Write(document, root);
}

bool SaveXmlFile(const std::filesystem::path& path, XmlWriter& writer, CompileErrorSink& sink) {
  XmlDocument document;
  if (!BuildXmlDocument(writer, sink, document)) return false;
  if (const OutputResult written = ReplaceFile(path, document.ToText()); !written) {
    sink.Report(ErrorCode::MatchSaveFailed, 0, written.Reason());
    return false;
  }
  return true;
}

}  // namespace tw
