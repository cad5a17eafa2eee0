/*
 * Tests loading and saving schema-checked XML files through reader and writer subclasses.
 * RecordingReader captures the root name and resolves the first robot's file text, and its result
 * flag lets a test make the reader itself fail. LoadText drives LoadXmlDocument on in-memory text
 * under a made-up list path and returns the outcome, the error records and the root the reader
 * saw. ListWriter builds a small match tree, or reports a write error when fail is set, so the
 * saved bytes, the file mode, reloading and the failure paths can be checked.
 */
#include "files/xml_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/schema_resources.h"

namespace tw {
namespace {

// Fixtures are located from the source tree through the TARNWICK_SOURCE_DIR definition, so the
// tests do not depend on the working directory.
const std::filesystem::path kFixtures = std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/files/fixtures";

class RecordingReader : public XmlReader {
 public:
  // The schema name is copied into a std::string, so the reader does not depend on the lifetime of
  // the view it was given.
  explicit RecordingReader(std::string_view schema) : schema_(schema) {}
  std::string_view SchemaName() const override { return schema_; }
  // The root name is recorded first, so a non-empty loadedRoot proves the loader reached the
  // reader. If either robot or file is missing, the chained FirstChild is false and firstFile
  // stays empty.
  bool Load(const XmlElement& root) override {
    loadedRoot = std::string(root.Name());
    if (auto file = root.FirstChild("robot").FirstChild("file")) firstFile = Resolve(file.Text());
    return result;
  }
  std::string loadedRoot;
  std::filesystem::path firstFile;
  bool result = true;

 private:
  std::string schema_;
};

struct Outcome {
  bool ok;
  std::vector<ErrorRecord> records;
  std::string loadedRoot;
};

// The path is only used for resolving and reporting; no file is read. The records are copied out
// before the sink goes out of scope.
Outcome LoadText(std::string_view schema, std::string_view text) {
  RecordingReader reader(schema);
  CollectingErrorSink sink;
  bool ok = LoadXmlDocument(text, "/lists/test.ll", reader, sink);
  return {ok, sink.Records(), reader.loadedRoot};
}

TEST(XmlFile, LoadsAListThroughItsReaderWithPathsFromItsFolder) {
  auto before = std::filesystem::current_path();
  RecordingReader reader(kListSchemaName);
  CollectingErrorSink sink;
  EXPECT_TRUE(LoadXmlFile(kFixtures / "duel.ll", reader, sink));
  EXPECT_TRUE(sink.Records().empty());
  EXPECT_EQ(reader.loadedRoot, "match");
  EXPECT_EQ(reader.Path(), kFixtures / "duel.ll");
  EXPECT_EQ(reader.firstFile, "/abs/spinner.prg");
  EXPECT_EQ(reader.Resolve("robots/crawler.prg"), kFixtures / "robots/crawler.prg");
  EXPECT_EQ(reader.Resolve("../x.prg"), kFixtures.parent_path() / "x.prg");
  EXPECT_EQ(std::filesystem::current_path(), before);

  reader.result = false;  // the reader's own failure is the load's
  EXPECT_FALSE(LoadXmlFile(kFixtures / "duel.ll", reader, sink));
}

TEST(XmlFile, ReportsEachFailureWithItsCode) {
  struct Case {
    std::string_view schema;
    std::string text;
    ErrorCode code;
    std::uint32_t line;
    std::string detail;
  };
  const std::string list = "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";
  const std::string match = "xmlns=\"x-schema:res://tarnex32.exe/matchschema.xml\"";
  const Case cases[] = {
      {kListSchemaName, "<match " + list + ">\n<robot/>\n</match>", ErrorCode::UnrecognizedLine, 2,
       "element 'robot' lacks its 'file' element"},
      {kListSchemaName, "<match " + list + ">\n<robot>", ErrorCode::UnrecognizedLine, 2, ""},
      {kListSchemaName, "<match/>", ErrorCode::BadSchema, 0,
       "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\""},
      {kListSchemaName, "<match xmlns=\"urn:other:listschema.xml\"/>", ErrorCode::BadSchema, 0,
       "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\""},
      // A saved match given to the list reader: valid, but the other schema.
      {kListSchemaName, "<match " + match + "><data/></match>", ErrorCode::BadSchema, 0,
       "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\""},
      {kMatchSchemaName, "<match " + list + "/>", ErrorCode::BadSchema, 0,
       "xmlns=\"x-schema:res://tarnex32.exe/matchschema.xml\""},
      // Validation comes first: the file is checked against what it names.
      {kMatchSchemaName, "<match " + list + " games=\"x\"/>", ErrorCode::UnrecognizedLine, 1,
       "attribute 'games' of element 'match' has the value \"x\", which is not a valid ui4"},
  };
  for (const Case& c : cases) {
    Outcome out = LoadText(c.schema, c.text);
    EXPECT_FALSE(out.ok) << c.text;
    // On every failure the reader's Load is never called, so schema and parse checks run before
    // the reader.
    EXPECT_TRUE(out.loadedRoot.empty()) << c.text;
    ASSERT_EQ(out.records.size(), 1u) << c.text;
    EXPECT_EQ(out.records[0].Code(), c.code) << c.text;
    EXPECT_EQ(out.records[0].Line(), c.line) << c.text;
    if (!c.detail.empty()) {
      EXPECT_EQ(out.records[0].Detail(), c.detail) << c.text;
    }
    EXPECT_FALSE(out.records[0].Detail().empty()) << c.text;
  }
}

TEST(XmlFile, AcceptsAnyNamespaceThatNamesTheSchema) {
  // A local path in place of the resource still names the list schema.
  Outcome out = LoadText(kListSchemaName, "<match xmlns=\"x-schema:/home/ann/schemas/listschema.xml\"><team/></match>");
  // The earlier urn:other case names the same schema file but is rejected, so this x-schema form
  // is what is accepted here.
  EXPECT_TRUE(out.ok);
  EXPECT_EQ(out.loadedRoot, "match");
}

// A file that cannot be opened is reported as UnrecognizedLine, with the file name in the detail,
// not under a code of its own.
TEST(XmlFile, AMissingFileIsAnUnrecognizedLine) {
  RecordingReader reader(kListSchemaName);
  CollectingErrorSink sink;
  EXPECT_FALSE(LoadXmlFile(kFixtures / "missing.ll", reader, sink));
  ASSERT_EQ(sink.Records().size(), 1u);
  EXPECT_EQ(sink.Records()[0].Code(), ErrorCode::UnrecognizedLine);
  EXPECT_NE(sink.Records()[0].Detail().find("missing.ll"), std::string::npos);
}

class ListWriter : public XmlWriter {
 public:
  // The schema name decides the xmlns written on the root; in the expected text it comes before
  // the writer's own attributes.
  std::string_view SchemaName() const override { return kListSchemaName; }
  std::string_view RootName() const override { return "match"; }
  std::string_view Comment() const override { return "It is OK to modify the contents of this file"; }
  // On failure the writer reports through Sink() and returns before touching the root, so exactly
  // one record results. An empty attribute value is still written as name="".
  bool Write(XmlDocument&, XmlElement root) override {
    if (fail) {
      Sink().Report(ErrorCode::XMLWriteError, 0, "writer");
      return false;
    }
    root.SetAttribute("name", "");
    root.SetAttribute("games", "5");
    root.SetAttribute("compat", "1.4");
    XmlElement team = root.AppendChild("team");
    team.SetAttribute("name", "team 1");
    team.SetAttribute("color", "maroon");
    team.AppendChild("robot").AppendChild("file").SetText("/robots/a.prg");
    XmlElement loose = root.AppendChild("robot");
    loose.SetAttribute("style", "Viper");
    loose.AppendChild("file").SetText("/robots/b.prg");
    return true;
  }
  bool fail = false;
};

std::string ReadAll(const std::filesystem::path& p) {
  // Binary mode keeps line endings byte for byte for the exact comparison.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(XmlFile, SavesAnIndentedFileThatLoadsBack) {
  // mkdtemp rewrites the XXXXXX in place and returns null on failure, so the template must be a
  // writable array.
  char tmpl[] = "/tmp/tarnwick-xml-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  std::filesystem::path folder = tmpl;
  ListWriter writer;
  CollectingErrorSink sink;
  ASSERT_TRUE(SaveXmlFile(folder / "reload.ll", writer, sink));
  EXPECT_TRUE(sink.Records().empty());
  // Two blanks of indent per level, attributes in the order they were set, and a newline after
  // every line, the last one included.
  EXPECT_EQ(ReadAll(folder / "reload.ll"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!--It is OK to modify the contents of this file-->\n"
            "<match xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\" name=\"\" games=\"5\" compat=\"1.4\">\n"
            "  <team name=\"team 1\" color=\"maroon\">\n"
            "    <robot>\n"
            "      <file>/robots/a.prg</file>\n"
            "    </robot>\n"
            "  </team>\n"
            "  <robot style=\"Viper\">\n"
            "    <file>/robots/b.prg</file>\n"
            "  </robot>\n"
            "</match>\n");
  struct stat st {};
  ASSERT_EQ(stat((folder / "reload.ll").c_str(), &st), 0);
  // Masking with 0777 compares only the permission bits: owner read-write, group and others read.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  RecordingReader reader(kListSchemaName);
  EXPECT_TRUE(LoadXmlFile(folder / "reload.ll", reader, sink));
  EXPECT_TRUE(sink.Records().empty());

  // A writer's failure stops the save and leaves the old file alone.
  writer.fail = true;
  EXPECT_FALSE(SaveXmlFile(folder / "reload.ll", writer, sink));
  ASSERT_EQ(sink.Records().size(), 1u);
  EXPECT_EQ(sink.Records()[0].Code(), ErrorCode::XMLWriteError);
  EXPECT_TRUE(LoadXmlFile(folder / "reload.ll", reader, sink));

  // A file that cannot be written: 40275, and no stray temporary file.
  writer.fail = false;
  CollectingErrorSink failed;
  // The parent folder does not exist, so the file cannot be created. A fresh sink keeps the count
  // at one.
  EXPECT_FALSE(SaveXmlFile(folder / "no folder/reload.ll", writer, failed));
  ASSERT_EQ(failed.Records().size(), 1u);
  EXPECT_EQ(failed.Records()[0].Code(), ErrorCode::MatchSaveFailed);
  // A directory standing at the target name also makes the save fail. The two entries left
  // afterwards show neither failure left any other file in the folder.
  std::filesystem::create_directory(folder / "taken.ll");
  EXPECT_FALSE(SaveXmlFile(folder / "taken.ll", writer, failed));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);  // reload.ll and taken.ll
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tw
