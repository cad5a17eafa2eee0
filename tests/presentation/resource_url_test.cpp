/*
 * Tests resource URLs in three layers. NormaliseUrl turns paths and res, file or http URLs into
 * one canonical text. ReadUrl returns the bytes a URL names, and LoadUrl hands a file's path or a
 * resource's bytes to a ResourceConsumer. The load tests swap the global resource root to a
 * temporary folder in SetUp and restore the shared test root in TearDown, so later tests in the
 * binary see the usual art.
 */
#include "presentation/resource_url.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../app/temp_folder.h"
#include "test_art.h"

namespace tw {
namespace {

// Scheme and res text are lower-cased, but a POSIX file path keeps its case; dot segments
// collapse, and a relative path is resolved against the current directory. Empty text and a
// 300-character path give no URL.
TEST(ResourceUrl, NormalisesToOneCanonicalText) {
  const std::string cwd = std::filesystem::current_path().generic_string();
  const struct {
    std::string text;
    std::optional<std::string> url;
  } cases[] = {
      // A drive path cannot exist here; it normalises in lower case so that
      // its two spellings compare equal.
      {"C:\\Styles\\Blue.PNG", "file:///c:/styles/blue.png"},
      {"file:///c:/styles/blue.png", "file:///c:/styles/blue.png"},
      {"FILE:///home/Ann/Blue.PNG", "file:///home/Ann/Blue.PNG"},
      {"/home/ann/x/../styles/./b.png", "file:///home/ann/styles/b.png"},
      {"styles/b.png", "file://" + cwd + "/styles/b.png"},
      {"RES://TXIMGS32.DLL/BodyA_Hi.PNG", "res://tximgs32.dll/bodya_hi.png"},
      {"http://Example.org/x.png", "http://example.org/x.png"},
      {"/" + std::string(299, 'a'), std::nullopt},
      {"", std::nullopt},
  };
  // The cases share one assertion, so the input text is streamed to name the failing case.
  for (const auto& c : cases) EXPECT_EQ(NormaliseUrl(c.text), c.url) << c.text;
}

// The module is an ordinary folder named like the module, with a file beside it that lies outside
// the module.
class ResourceLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "tximgs32.dll");
    std::ofstream(folder_ / "tximgs32.dll" / "Title.OGG") << "sound";
    std::ofstream(folder_ / "tximgs32.dll" / "105.png") << "numbered";
    std::ofstream(folder_ / "outside.txt") << "secret";
    // The resource root is global state, which is why TearDown must put the shared root back.
    SetResourceRoot(folder_.Path());
  }
  void TearDown() override { SetResourceRoot(testing::TestResourceRoot()); }
  testing::TempFolder folder_;
};

TEST_F(ResourceLoad, FindsModuleResourcesWithoutRegardToCaseAndByNumber) {
  EXPECT_EQ(ReadUrl("res://tximgs32.dll/title.ogg"), "sound");
  EXPECT_EQ(ReadUrl("res://TXIMGS32.DLL/TITLE.OGG"), "sound");
  // "#105" names a resource by number and resolves to the file "105.png".
  EXPECT_EQ(ReadUrl("res://tximgs32.dll/#105"), "numbered");
  EXPECT_EQ(ReadUrl("file://" + (folder_ / "outside.txt").string()), "secret");
}

TEST_F(ResourceLoad, FailsWithoutHarmForWhatNamesNoResource) {
  // Each of these must give no value: a missing name, a dot-dot escape (plain or percent-encoded),
  // another module, an http URL, an empty or oversized number, a drive path, a missing file and
  // text that is no URL.
  for (const char* url : {"res://tximgs32.dll/missing.png", "res://tximgs32.dll/../outside.txt",
                          "res://tximgs32.dll/%2e%2e%2foutside.txt", "res://other.dll/title.ogg",
                          "http://example.org/title.ogg", "res://tximgs32.dll/#", "res://tximgs32.dll/#99999999999",
                          "file:///c:/styles/blue.png", "file:///no/such/file", "nonsense"})
    EXPECT_FALSE(ReadUrl(url).has_value()) << url;
}

TEST_F(ResourceLoad, HandsFilesAsPathsAndResourcesAsBytes) {
  struct Recorder final : ResourceConsumer {
    std::string how;
    bool FromFile(const std::filesystem::path& path) override {
      how = "file " + path.filename().string();
      return true;
    }
    bool FromMemory(std::string_view name, std::span<const std::uint8_t> bytes) override {
      how = "memory " + std::string(name) + " " + std::to_string(bytes.size());
      return false;  // the consumer's answer is the load's answer
    }
  } recorder;
  // The file path goes to FromFile, and its true becomes LoadUrl's true. The resource goes to
  // FromMemory as its name plus 5 bytes ("sound"), and the consumer's false makes the load false.
  EXPECT_TRUE(LoadUrl(*NormaliseUrl((folder_ / "outside.txt").string()), recorder));
  EXPECT_EQ(recorder.how, "file outside.txt");
  EXPECT_FALSE(LoadUrl("res://tximgs32.dll/title.ogg", recorder));
  EXPECT_EQ(recorder.how, "memory title.ogg 5");
}

}  // namespace
}  // namespace tw
