#pragma once
// Loading and saving the XML file formats (load lists, saved matches, style
// files). Loading parses the file, validates it against the schema its root
// namespace names, checks that this is the schema the format's reader expects
// and hands the root to the reader; saving builds the skeleton (declaration,
// comment, root declaring the schema), lets the format's writer fill it and
// writes the file. Every problem goes to the error sink as a numbered message:
//
//   40245 "No xml parser"      the parser or document could not be created
//   40235 "Unrecognized line"  not well-formed, unreadable or against its
//                              schema: line and reason
//   40250 "Empty load list"    no root element
//   40265 "Bad schema"         the root does not declare the reader's schema;
//                              the detail shows the declaration it should carry
//   40280 "XML write error"    the skeleton could not be built
//   40275 "Match save failed"  the file could not be written
//
// Relative paths inside a file are taken from the file's folder: readers
// resolve them with Resolve() instead of the process changing its current
// folder, which therefore is the same after a load as before.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/xml_document.h"
#include "language/compile_error_sink.h"

namespace tw {

class XmlReader {
 public:
  virtual ~XmlReader() = default;
  // The schema's file name, e.g. "listschema.xml".
  virtual std::string_view SchemaName() const = 0;
  // Reads the format from the validated root; reports its own problems to
  // Sink(). True on success.
  virtual bool Load(const XmlElement& root) = 0;

  // Valid while LoadXmlFile runs.
  CompileErrorSink& Sink() const { return *sink_; }
  // The absolute path of the file being read, and its folder.
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Folder() const { return path_.parent_path(); }
  // `file` made absolute against the folder of the file being read.
  std::filesystem::path Resolve(std::string_view file) const;

 private:
  friend bool LoadXmlDocument(std::string_view, const std::filesystem::path&, XmlReader&, CompileErrorSink&);
  friend bool LoadXmlFile(const std::filesystem::path&, XmlReader&, CompileErrorSink&);
  bool Finish(std::optional<XmlDocument>& document, const XmlParseError& error);
  CompileErrorSink* sink_ = nullptr;
  std::filesystem::path path_;
};

class XmlWriter {
 public:
  virtual ~XmlWriter() = default;
  virtual std::string_view SchemaName() const = 0;
  virtual std::string_view RootName() const = 0;
  // Written as a comment before the root; empty for none.
  virtual std::string_view Comment() const { return {}; }
  // Fills the root; reports its own problems to Sink(). True on success.
  virtual bool Write(XmlDocument& document, XmlElement root) = 0;

  CompileErrorSink& Sink() const { return *sink_; }

 private:
  friend bool SaveXmlFile(const std::filesystem::path&, XmlWriter&, CompileErrorSink&);
  friend bool BuildXmlDocument(XmlWriter&, CompileErrorSink&, XmlDocument&);
  CompileErrorSink* sink_ = nullptr;
};

// The namespace declaration a file of `schemaName` must carry, as the detail
// of 40265 shows it: xmlns="x-schema:res://tarnex32.exe/listschema.xml".
std::string SchemaDeclaration(std::string_view schemaName);

bool LoadXmlFile(const std::filesystem::path& path, XmlReader& reader, CompileErrorSink& sink);
// The same for a document already in memory; `path` names it for the reader.
bool LoadXmlDocument(std::string_view text, const std::filesystem::path& path, XmlReader& reader,
                     CompileErrorSink& sink);

// Writes the file in place of any old one (language/output_file.h): the text
// goes to a temporary file beside the real target (a symbolic link is
// followed and kept) that is renamed over the old file once it is complete,
// so a failed save leaves the old file as it was; a target that is not a
// regular file (a device, a FIFO, a folder) is refused.
bool SaveXmlFile(const std::filesystem::path& path, XmlWriter& writer, CompileErrorSink& sink);
// Builds the document without writing it (tests and tools).
bool BuildXmlDocument(XmlWriter& writer, CompileErrorSink& sink, XmlDocument& document);

}  // namespace tw
