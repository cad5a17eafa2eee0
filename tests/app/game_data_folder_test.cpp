#include "app/game_data_folder.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A scratch file system with an installed prefix, a build tree and a source
// tree; each case says which of them hold the data.
class GameDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"prefix/bin", "prefix/share/tarnwick", "build/tools", "src", "portable"})
      fs::create_directories(temp_ / dir);
  }
  void GiveData(const fs::path& folder) { fs::create_directories(folder / "resources" / "tximgs32.dll"); }
  GameDataPlaces Places() const { return {"../share/tarnwick", temp_ / "build", temp_ / "src"}; }

  testing::TempFolder temp_;
};

TEST_F(GameDataFolderTest, PrefersTheExecutablesFolderThenTheInstalledDataThenTheSourceTree) {
  GiveData(temp_ / "src");
  GiveData(temp_ / "prefix/share/tarnwick");
  GiveData(temp_ / "portable");
  EXPECT_EQ(FindGameDataFolder(temp_ / "portable", Places()), temp_ / "portable");
  EXPECT_EQ(FindGameDataFolder(temp_ / "prefix/bin", Places()), temp_ / "prefix/share/tarnwick");
  EXPECT_EQ(FindGameDataFolder(temp_ / "build", Places()), temp_ / "src");
  EXPECT_EQ(FindGameDataFolder(temp_ / "build/tools", Places()), temp_ / "src");
}

TEST_F(GameDataFolderTest, AnExecutableOutsideTheBuildTreeNeverReadsTheSourceTree) {
  GiveData(temp_ / "src");
  // An installed copy whose data went missing, and a folder whose name only
  // begins like the build tree's.
  fs::create_directories(temp_ / "build-other");
  EXPECT_EQ(FindGameDataFolder(temp_ / "prefix/bin", Places()), fs::path());
  EXPECT_EQ(FindGameDataFolder(temp_ / "build-other", Places()), fs::path());
  EXPECT_EQ(FindGameDataFolder(temp_ / "prefix/bin", {"", "", ""}), fs::path());
}

TEST(GameDataFolder, TheTestsFindTheSourceTreeFromTheBuildTree) {
  EXPECT_EQ(fs::weakly_canonical(GameDataFolder()), fs::weakly_canonical(TARNWICK_SOURCE_DIR));
}

}  // namespace
}  // namespace tw
