/*
 * Tests XmlDocument on several fronts. Parsing from text or a file yields elements that keep their
 * source line and namespace, and numeric attribute readers take leading digits the way atoi,
 * strtoul and atof do. Failures report a line and the parser's reason. Document type declarations
 * and nesting deeper than kMaxXmlDepth are refused. A document built in code must parse back to
 * the same content. MustParse is the shared helper for text that has to parse.
 */
#include "files/xml_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

const std::string kFixtures = std::string(TARNWICK_SOURCE_DIR) + "/tests/files/fixtures/";

XmlDocument MustParse(std::string_view text) {
  XmlParseError error;
  auto doc = XmlDocument::Parse(text, error);
  EXPECT_TRUE(doc) << error.line << ": " << error.reason;
  // On failure the test is marked failed and an empty document is returned, so the test can go on
  // without dereferencing an empty optional.
  return doc ? std::move(*doc) : XmlDocument();
}

TEST(XmlDocument, ElementsKeepTheirLinesAndAttributesReadLikeTheCRuntime) {
  XmlParseError error;
  auto doc = XmlDocument::ParseFile(kFixtures + "duel.ll", error);
  ASSERT_TRUE(doc) << error.reason;
  XmlElement root = doc->Root();
  EXPECT_EQ(root.Name(), "match");
  EXPECT_EQ(root.NamespaceUri(), "x-schema:res://tarnex32.exe/listschema.xml");
  EXPECT_EQ(root.Line(), 3);
  EXPECT_EQ(root.Attribute("name"), "Duel");
  // xmlns is not an ordinary attribute; its value is reached through NamespaceUri.
  EXPECT_FALSE(root.Attribute("xmlns").has_value());
  EXPECT_EQ(root.UnsignedAttribute("games", 10), 5u);
  // The second argument is returned only when the attribute is missing: games is read as 5, while
  // width, being absent, gives 400.
  EXPECT_EQ(root.UnsignedAttribute("width", 400), 400u);

  auto robots = root.Children("robot");
  ASSERT_EQ(robots.size(), 1u);
  EXPECT_EQ(robots[0].Line(), 9);
  EXPECT_DOUBLE_EQ(robots[0].RealAttribute("xpos", 0), 100.5);
  EXPECT_DOUBLE_EQ(robots[0].RealAttribute("ypos", 0), 200);
  EXPECT_EQ(robots[0].FirstChild("file").Text(), "/abs/spinner.prg");
  XmlElement team = root.FirstChild("team");
  EXPECT_EQ(team.FirstChild("robot").IntAttribute("heading", 0), -90);
  EXPECT_EQ(root.Children().size(), 4u);
  // A missing child is a falsy element rather than an error.
  EXPECT_FALSE(root.FirstChild("nothing"));

  // Leading digits only, as atoi/strtoul/atof read them.
  XmlDocument odd = MustParse(R"(<m a=" 12abc" b="x" c="-3.5e1zz" d="2" e="0"/>)");
  XmlElement m = odd.Root();
  EXPECT_EQ(m.IntAttribute("a", 7), 12);
  // The default is used only when the attribute is missing. "x" is present but has no leading
  // digits, so it reads as 0, not 7. " 12abc" skips its leading space and reads 12, and "-3.5e1zz"
  // reads -35.
  EXPECT_EQ(m.IntAttribute("b", 7), 0);
  EXPECT_DOUBLE_EQ(m.RealAttribute("c", 0), -35);
  // Any non-zero number counts as true: "2" is true, "0" is false, and a missing attribute gives
  // the default.
  EXPECT_TRUE(m.BoolAttribute("d", false));
  EXPECT_FALSE(m.BoolAttribute("e", true));
  EXPECT_TRUE(m.BoolAttribute("missing", true));
}

TEST(XmlDocument, BadDocumentsGiveTheLineAndTheParsersReason) {
  struct Case {
    const char* text;
    int line;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"", 1, "empty"},
      {"<a>\n<b>\n</a>", 3, "mismatch"},
      {"<a>\n\n  <b c=1/></a>", 3, "AttValue"},
      {"<?xml version=\"1.0\"?>\n<a>&nbsp;</a>", 2, "nbsp"},
      {"<a xmlns:p=\"u\">\n<q:b/></a>", 2, "prefix"},
      {"<a/>\n<b/>", 2, "Extra content"},
  };
  for (const Case& c : cases) {
    XmlParseError error;
    EXPECT_FALSE(XmlDocument::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_NE(error.reason.find(c.reasonPart), std::string::npos) << c.text << " gave " << error.reason;
  }
}

TEST(XmlDocument, RefusesDocumentTypesAndDeepNesting) {
  XmlParseError error;
  EXPECT_FALSE(XmlDocument::ParseFile(kFixtures + "laughs.xml", error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.reason, "document type declarations are not accepted");

  // The same in UTF-16, where the byte scan cannot see the declaration.
  std::string ascii = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<!DOCTYPE m [\n<!ENTITY a \"aaaa\">\n"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n<m>&b;</m>";
  // Turns the ASCII text into UTF-16 little-endian by placing the byte-order mark first and a zero
  // byte after each character.
  std::string wide = "\xFF\xFE";
  for (char c : ascii) {
    wide += c;
    wide += '\0';
  }
  EXPECT_FALSE(XmlDocument::Parse(wide, error));
  EXPECT_EQ(error.reason, "document type declarations are not accepted");
  EXPECT_EQ(error.line, 2);
  // UTF-16 without a document type is fine.
  std::string plain = "\xFF\xFE";
  for (char c : std::string("<m a=\"1\"/>")) {
    plain += c;
    plain += '\0';
  }
  EXPECT_TRUE(XmlDocument::Parse(plain, error)) << error.reason;

  std::string deep;
  for (int i = 0; i < kMaxXmlDepth; ++i) deep += "<e>\n";
  for (int i = 0; i < kMaxXmlDepth; ++i) deep += "</e>";
  EXPECT_TRUE(XmlDocument::Parse(deep, error)) << error.reason;
  deep = "<top>\n" + deep + "</top>";
  EXPECT_FALSE(XmlDocument::Parse(deep, error));
  EXPECT_EQ(error.line, kMaxXmlDepth + 1);
  EXPECT_EQ(error.reason, "elements are nested deeper than 64 levels");

  // Hostile nesting far past any limit fails cleanly.
  std::string hostile(100000, '<');
  // One hundred thousand '<' characters must produce an error, not exhaust the stack.
  EXPECT_FALSE(XmlDocument::Parse(hostile, error));

  EXPECT_FALSE(XmlDocument::ParseFile(kFixtures + "no such file.ll", error));
  EXPECT_EQ(error.line, 0);
  EXPECT_NE(error.reason.find("No such file"), std::string::npos) << error.reason;
}

TEST(XmlDocument, BuildsIndentedDocumentsThatReadBack) {
  XmlDocument doc;
  XmlElement root = doc.CreateRoot("match", "x-schema:res://tarnex32.exe/matchschema.xml");
  ASSERT_TRUE(root);
  ASSERT_TRUE(doc.AddComment("Do not modify the contents of this file"));
  XmlElement data = root.AppendChild("data");
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  data.SetBase64Content(bytes);
  data.SetAttribute("zlib", "1234");
  // The data element is given Base64 content, a plain attribute and a 16-byte Base64 attribute,
  // and the read-back checks each of them.
  data.SetBase64Attribute("md5", std::vector<std::uint8_t>(16, 0xAB));
  XmlElement text = root.AppendChild("note");
  // Markup characters in text and in attribute values are escaped on output and must read back
  // unchanged.
  text.SetText("a < b & \"c\"");
  text.SetAttribute("name", "<&\">");

  std::string out = doc.ToText();
  EXPECT_TRUE(out.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<!--Do not modify the contents of this file-->\n"
                              "<match xmlns=\"x-schema:res://tarnex32.exe/matchschema.xml\">\n  <data "))
      << out;
  EXPECT_NE(out.find("xmlns:dt=\"urn:schemas-microsoft-com:datatypes\""), std::string::npos) << out;
  EXPECT_NE(out.find("dt:dt=\"bin.base64\""), std::string::npos) << out;

  XmlDocument back = MustParse(out);
  XmlElement d = back.Root().FirstChild("data");
  EXPECT_EQ(d.NamespaceUri(), "x-schema:res://tarnex32.exe/matchschema.xml");
  EXPECT_EQ(d.Base64Content(), bytes);
  // The datatype attribute is read by its namespace, not by the dt prefix.
  EXPECT_EQ(d.AttributeNs("dt", kDatatypesNamespace), "bin.base64");
  EXPECT_EQ(d.Base64Attribute("md5"), std::vector<std::uint8_t>(16, 0xAB));
  EXPECT_EQ(d.Attribute("zlib"), "1234");
  EXPECT_EQ(back.Root().FirstChild("note").Text(), "a < b & \"c\"");
  EXPECT_EQ(back.Root().FirstChild("note").Attribute("name"), "<&\">");
  // An element that was given no Base64 content returns an empty optional, even though it holds
  // text.
  EXPECT_FALSE(back.Root().FirstChild("note").Base64Content().has_value());
}

}  // namespace
}  // namespace tw
