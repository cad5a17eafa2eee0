// Feeds arbitrary bytes to the XML layer as each of the three formats: the
// parse, the schema check and the element access must never crash or hang.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/schema_resources.h"
#include "files/xml_file.h"

namespace {

// Walks the whole tree through the element interface, as a reader would.
class WalkingReader : public tw::XmlReader {
 public:
  explicit WalkingReader(std::string_view schema) : schema_(schema) {}
  std::string_view SchemaName() const override { return schema_; }
  bool Load(const tw::XmlElement& root) override {
    Walk(root);
    return true;
  }

 private:
  void Walk(const tw::XmlElement& e) {
    (void)e.Line();
    (void)e.IntAttribute("games", 10);
    (void)e.RealAttribute("xpos", 0);
    (void)e.Base64Content();
    (void)e.Text();
    for (const tw::XmlElement& child : e.Children()) Walk(child);
  }
  std::string_view schema_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view schema : {tw::kListSchemaName, tw::kMatchSchemaName, tw::kStyleSchemaName}) {
    WalkingReader reader(schema);
    tw::CollectingErrorSink sink;
    tw::LoadXmlDocument(text, "/fuzz/input.xml", reader, sink);
  }
  return 0;
}
