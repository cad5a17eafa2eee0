/*
 * Tests the built-in schema resources and the validator. ReadResource reads the resource files
 * from the source tree so the embedded text can be compared with them. Check puts the schema's
 * namespace on the root of a body, parses it, validates it and compares the violation's line and
 * reason. Table tests cover the list, saved-match and style schemas. The last test builds a schema
 * from text to check closed models, sequence order and typed text, and shows malformed schema
 * documents being rejected.
 */
#include "files/xml_schema.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/schema_resources.h"

namespace tw {
namespace {

std::string ReadResource(std::string_view name) {
  std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/resources/tarnex32.exe/" + std::string(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SchemaResources, TheProgramCarriesTheResourceFilesAndTheyRead) {
  for (std::string_view name : {kListSchemaName, kMatchSchemaName, kStyleSchemaName}) {
    // This is an ASSERT so the dereferences below are never of an empty result.
    ASSERT_TRUE(SchemaResourceText(name)) << name;
    EXPECT_EQ(*SchemaResourceText(name), ReadResource(name)) << name;
    std::string problem;
    // FromText fills problem with the reason when it fails; it is streamed into the failure
    // message.
    EXPECT_TRUE(XmlSchema::FromText(*SchemaResourceText(name), problem)) << name << ": " << problem;
    EXPECT_NE(SchemaResource(name), nullptr) << name;
  }
  // An unknown name gives null rather than a schema.
  EXPECT_EQ(SchemaResource("other.xml"), nullptr);
  EXPECT_EQ(SchemaNamespace(kListSchemaName), "x-schema:res://tarnex32.exe/listschema.xml");
}

struct Case {
  const char* body;   // the document without its namespace
  int line;           // 0: valid
  const char* reason;
};

void Check(std::string_view schemaName, const Case& c) {
  std::string text = c.body;
  // Put the schema's namespace on the root.
  std::size_t end = text.find_first_of(" />", 1);
  text.insert(end, " xmlns=\"" + SchemaNamespace(schemaName) + "\"");
  XmlParseError error;
  auto doc = XmlDocument::Parse(text, error);
  ASSERT_TRUE(doc) << text << ": " << error.reason;
  // The result is used without a null check; the first test shows each of the three schema names
  // used here has a resource.
  auto violation = SchemaResource(schemaName)->Validate(doc->Root());
  if (c.line == 0) {
    EXPECT_FALSE(violation) << text << ": " << (violation ? violation->reason : "");
    return;
  }
  ASSERT_TRUE(violation) << text;
  EXPECT_EQ(violation->line, c.line) << text;
  EXPECT_EQ(violation->reason, c.reason) << text;
}

TEST(XmlSchema, LoadLists) {
  const Case cases[] = {
      {"<match/>", 0, ""},
      {"<match name=\"x\" games=\"0\" width=\"50\" compat=\"1.3\" radarrange=\"-1\" allowradio=\"1\" extra=\"ok\">\n"
       "<cookie xpos=\"1.5\" ypos=\"-.5e1\" heading=\"-90\"/><mine/><mine/>\n"
       "<robot><file>a.prg</file><wheels/></robot><team><robot heading=\"725\"><file>b</file></robot></team>"
       "<team/><anything><at all=\"1\"/></anything></match>",
       0, ""},
      {"<match games=\"ten\"/>", 1,
       "attribute 'games' of element 'match' has the value \"ten\", which is not a valid ui4"},
      {"<match games=\"-1\"/>", 1,
       "attribute 'games' of element 'match' has the value \"-1\", which is not a valid ui4"},
      {"<match width=\"70000\"/>", 1,
       "attribute 'width' of element 'match' has the value \"70000\", which is not a valid ui2"},
      {"<match radarrange=\"2147483648\"/>", 1,
       "attribute 'radarrange' of element 'match' has the value \"2147483648\", which is not a valid i4"},
      {"<match compat=\"1.5\"/>", 1,
       "attribute 'compat' of element 'match' has the value \"1.5\", which is not one of \"1.3\" \"1.4\""},
      {"<match allowradio=\"2\"/>", 1,
       "attribute 'allowradio' of element 'match' has the value \"2\", which is not a valid boolean"},
      {"<match>\n<cookie xpos=\"1,5\"/></match>", 2,
       "attribute 'xpos' of element 'cookie' has the value \"1,5\", which is not a valid r8"},
      {"<match>\n<robot heading=\"40000\"><file>a</file></robot></match>", 2,
       "attribute 'heading' of element 'robot' has the value \"40000\", which is not a valid i2"},
      {"<match>\n<robot/></match>", 2, "element 'robot' lacks its 'file' element"},
      {"<match>\n<robot>\n<file>a</file>\n<file>b</file></robot></match>", 4,
       "element 'robot' holds more than 1 'file' element"},
      {"<match>\n<team><robot>\n</robot></team></match>", 2, "element 'robot' lacks its 'file' element"},
      {"<match>\nstray text</match>", 2, "text is not allowed in element 'match'"},
      {"<match><cookie>\ncrumbs</cookie></match>", 2, "text is not allowed in element 'cookie'"},
      {"<robots/>", 1, "element 'robots' is not declared in the schema"},
  };
  for (const Case& c : cases) Check(kListSchemaName, c);
}

TEST(XmlSchema, SavedMatches) {
  const Case cases[] = {
      {"<match><data xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\" zlib=\"300\" "
       "md5=\"not checked here\">!!not base64 either!!</data></match>",
       0, ""},
      {"<match>\n</match>", 1, "element 'match' lacks its 'data' element"},
      {"<match><data zlib=\"x\"/></match>", 1,
       "attribute 'zlib' of element 'data' has the value \"x\", which is not a valid i4"},
      {"<match><data/>\n<data/></match>", 2, "element 'match' holds more than 1 'data' element"},
      {"<match><other/><data/></match>", 0, ""},
  };
  for (const Case& c : cases) Check(kMatchSchemaName, c);
}

TEST(XmlSchema, StyleFiles) {
  // res is required on style. Children may come in any order, but each may appear at most once;
  // the repeated gun is reported on its own line, 2.
  const Case cases[] = {
      {"<style res=\"Hi\"><radar>r</radar><body>b</body><gun>g</gun></style>", 0, ""},
      {"<style res=\"small\" name=\"Viper\" assign=\"0\"><body/><gun/><radar/></style>", 0, ""},
      {"<style><body/><gun/><radar/></style>", 1, "element 'style' lacks the required attribute 'res'"},
      {"<style res=\"lo\" assign=\"yes\"><body/><gun/><radar/></style>", 1,
       "attribute 'assign' of element 'style' has the value \"yes\", which is not a valid boolean"},
      {"<style res=\"lo\"><body/><gun/></style>", 1, "element 'style' lacks its 'radar' element"},
      {"<style res=\"lo\"><body/><gun/><radar/>\n<gun/></style>", 2, "element 'style' holds more than 1 'gun' element"},
  };
  for (const Case& c : cases) Check(kStyleSchemaName, c);
}

TEST(XmlSchema, ClosedModelsAndSequences) {
  std::string problem;
  // Element a is closed and empty, b holds i4 text, and r holds only elements in sequence: any
  // number of a, then one b. r also needs the ui2 attribute n.
  auto schema = XmlSchema::FromText(R"(<Schema xmlns="urn:schemas-microsoft-com:xml-data"
      xmlns:dt="urn:schemas-microsoft-com:datatypes">
    <ElementType name="a" content="empty" model="closed"/>
    <ElementType name="b" content="textOnly" model="closed" dt:type="i4"/>
    <ElementType name="r" content="eltOnly" model="closed" order="seq">
      <AttributeType name="n" dt:type="ui2" required="yes"/>
      <attribute type="n"/>
      <element type="a" minOccurs="0" maxOccurs="*"/>
      <element type="b"/>
    </ElementType>
  </Schema>)",
                                    problem);
  ASSERT_TRUE(schema) << problem;
  struct Row {
    const char* text;
    int line;
    const char* reason;
  };
  // The closed model rejects the unknown attribute x and element c. Sequence order rejects an a
  // after b, reported at a's line. The text of b is checked against its i4 type.
  const Row rows[] = {
      {"<r n=\"1\"><a/><a/><b>12</b></r>", 0, ""},
      {"<r n=\"1\"><b>12</b></r>", 0, ""},
      {"<r n=\"1\" x=\"2\"><b>1</b></r>", 1, "attribute 'x' is not allowed on element 'r'"},
      {"<r n=\"1\"><b>1</b>\n<c/></r>", 2, "element 'c' is not allowed in element 'r'"},
      {"<r n=\"1\">\n<b>1</b><a/></r>", 2, "element 'a' is out of order in 'r'"},
      {"<r n=\"1\"><a/></r>", 1, "element 'r' lacks its 'b' element"},
      {"<r n=\"1\"><b>one</b></r>", 1, "element 'b' must hold a valid i4"},
  };
  for (const Row& row : rows) {
    XmlParseError error;
    auto doc = XmlDocument::Parse(row.text, error);
    ASSERT_TRUE(doc) << error.reason;
    auto violation = schema->Validate(doc->Root());
    if (row.line == 0) {
      // The message is only streamed when the expectation fails, which is when violation holds a
      // value, so the dereference is reached only then.
      EXPECT_FALSE(violation) << row.text << ": " << violation->reason;
      continue;
    }
    ASSERT_TRUE(violation) << row.text;
    EXPECT_EQ(violation->line, row.line) << row.text;
    EXPECT_EQ(violation->reason, row.reason) << row.text;
  }
  // These are rejected: an undeclared group declaration, an element whose type is never declared,
  // and a root without the schema namespace.
  for (const char* bad : {"<Schema xmlns=\"urn:schemas-microsoft-com:xml-data\"><group/></Schema>",
                          "<Schema xmlns=\"urn:schemas-microsoft-com:xml-data\"><ElementType name=\"r\" "
                          "content=\"eltOnly\"><element type=\"missing\"/></ElementType></Schema>",
                          "<Schema/>"})
    EXPECT_FALSE(XmlSchema::FromText(bad, problem)) << bad;
}

}  // namespace
}  // namespace tw
