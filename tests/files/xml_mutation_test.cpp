// Seeded mutations of valid files: the XML layer must report or accept each
// one, never crash, and report every failure with a code of its own.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "files/schema_resources.h"
#include "files/xml_file.h"

namespace tw {
namespace {

class TouchingReader : public XmlReader {
 public:
  std::string_view SchemaName() const override { return kListSchemaName; }
  bool Load(const XmlElement& root) override {
    for (const XmlElement& e : root.Children()) {
      (void)e.IntAttribute("heading", 0);
      (void)e.FirstChild("file").Text();
    }
    return true;
  }
};

TEST(XmlMutation, MutatedListsAreAcceptedOrReportedWithALoadCode) {
  std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/tests/files/fixtures/duel.ll", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string original = s.str();
  const std::string alphabet = "<>/=\"'&;! \n\t-0123456789.abcxmlns:?";
  std::mt19937 random(20261215);
  int accepted = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string text = original;
    int edits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < edits && !text.empty(); ++k) {
      std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text.erase(at, 1 + random() % 8); break;
        default: text.insert(at, text.substr(random() % text.size(), 1 + random() % 16)); break;
      }
    }
    TouchingReader reader;
    CollectingErrorSink sink;
    bool ok = LoadXmlDocument(text, "/lists/m.ll", reader, sink);
    if (ok) {
      ++accepted;
      EXPECT_TRUE(sink.Records().empty());
      continue;
    }
    ASSERT_EQ(sink.Records().size(), 1u) << text;
    ErrorCode code = sink.Records()[0].Code();
    EXPECT_TRUE(code == ErrorCode::UnrecognizedLine || code == ErrorCode::BadSchema) << text;
  }
  // Mutations that hit only text or unknown attributes still load.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace tw
