/*
 * Checks the settings store interface and its two kinds. Reads return the given default when a
 * value is missing, has the wrong type or is too long. Names are matched without regard to case,
 * and sub-keys can be listed and deleted. MemorySettingsStore keeps the tree in memory.
 * FileSettingsStore keeps it in a settings file shared by every store opened on the same path,
 * next to a lock file. It sees writes made by other stores, and it batches writes inside an
 * Update. A damaged file is reported once and never believed.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "temp_folder.h"

namespace tw {
namespace {

const std::string kFixtures = std::string(TARNWICK_SOURCE_DIR) + "/tests/app/fixtures/";

// Records each damaged-store report as the file name and the reason, so tests can count the
// reports and compare their text.
class RecordingReporter : public SettingsProblemReporter {
 public:
  // Only the file name part is kept, so the text does not depend on the temporary folder.
  void DamagedStore(const std::filesystem::path& file, const std::string& reason) override {
    reports.push_back(file.filename().string() + ": " + reason);
  }
  std::vector<std::string> reports;
};

TEST(SettingsStore, MissingOrMistypedValuesGiveTheDefault) {
  MemorySettingsStore store;
  EXPECT_EQ(store.ReadDword("SimSpeed", 8), 8u);
  EXPECT_EQ(store.ReadString("ScrLogFile", "scores.txt"), "scores.txt");
  std::array<std::uint8_t, 4> buffer{1, 2, 3, 4};
  // A missing binary value makes ReadBinary return false.
  EXPECT_FALSE(store.ReadBinary("CustomColors", buffer));

  store.WriteString("SimSpeed", "12");
  store.WriteDword("ScrLogFile", 3);
  store.WriteDword("CustomColors", 3);
  // A value of the wrong type reads as the default and leaves the buffer as it was.
  EXPECT_EQ(store.ReadDword("SimSpeed", 8), 8u);
  EXPECT_EQ(store.ReadString("ScrLogFile", "scores.txt"), "scores.txt");
  EXPECT_FALSE(store.ReadBinary("CustomColors", buffer));
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));

  store.WriteString("Long", std::string(kMaxSettingText + 1, 'x'));
  // Text one character over kMaxSettingText reads as the default, while exactly kMaxSettingText is
  // returned whole.
  EXPECT_EQ(store.ReadString("Long", "short"), "short");
  store.WriteString("Longest", std::string(kMaxSettingText, 'x'));
  EXPECT_EQ(store.ReadString("Longest", "short").size(), kMaxSettingText);
}

TEST(SettingsStore, BinaryReadsFillTheFrontOfTheBufferWhenTheyFit) {
  MemorySettingsStore store;
  const std::vector<std::uint8_t> two{9, 8};
  store.WriteBinary("B", two);
  std::array<std::uint8_t, 4> buffer{1, 2, 3, 4};
  EXPECT_TRUE(store.ReadBinary("B", buffer));
  // A stored value shorter than the buffer fills its front, and the rest keeps its old bytes.
  EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{9, 8, 3, 4}));
  std::array<std::uint8_t, 1> small{5};
  // A stored value longer than the buffer is refused and leaves the buffer untouched.
  EXPECT_FALSE(store.ReadBinary("B", small));
  EXPECT_EQ(small[0], 5);
}

TEST(SettingsStore, NamesAreCaseBlindAndSignedReadsSeeMinusOne) {
  MemorySettingsStore store;
  store.WriteDword("ErrorX", 0xFFFFFFFFu);
  // The name matches ErrorX despite its case, and 0xFFFFFFFF reads as -1. The missing ErrorY gives
  // its default.
  EXPECT_EQ(store.ReadSignedDword("errorx", 100), -1);
  EXPECT_EQ(store.ReadSignedDword("ErrorY", -1), -1);
}

TEST(SettingsStore, SubkeysAndDeletion) {
  MemorySettingsStore store;
  // Sub-key values go under the settings key, so deleting "Tarnex32\\Settings" below removes them
  // along with SimSpeed.
  store.WriteSubkeyValue("Color Map", "red", StoredValue::Dword(0xFF));
  store.WriteSubkeyValue("Color Map", "Blue", StoredValue::Dword(0xFF0000));
  store.Set("Tarnex32\\Settings2", "Kept", StoredValue::Dword(1));
  store.Set("Tarnex32\\Recent File List", "File1", StoredValue::String("/a.ll"));
  store.WriteDword("SimSpeed", 3);

  // The sub-key name is matched without regard to case.
  auto colors = store.EnumerateSubkey("color map");
  ASSERT_EQ(colors.size(), 2u);
  // Names are listed in case-blind order, Blue before red.
  EXPECT_EQ(colors[0].first, "Blue");
  // AsText shows a dword as a decimal number.
  EXPECT_EQ(colors[0].second.AsText(), "16711680");
  EXPECT_EQ(colors[1].first, "red");
  EXPECT_TRUE(store.EnumerateSubkey("Nothing").empty());

  // Deleting a key takes its sub-keys but not a sibling whose name merely
  // starts the same way.
  store.DeleteKey("Tarnex32\\Settings");
  EXPECT_TRUE(store.EnumerateSubkey("Color Map").empty());
  EXPECT_EQ(store.ReadDword("SimSpeed", 8), 8u);
  EXPECT_TRUE(store.Get("Tarnex32\\Settings2", "Kept").has_value());
  EXPECT_TRUE(store.Get("Tarnex32\\Recent File List", "File1").has_value());

  // DeleteAll empties every key, as the Snapshot of the whole tree shows.
  store.DeleteAll();
  EXPECT_TRUE(store.Snapshot().empty());
}

TEST(FileSettingsStore, ValuesSurviveInTheFileAndReachOtherCopies) {
  testing::TempFolder folder;
  auto file = folder / "config/tarnwick/settings.conf";  // folders made on first write
  // Two stores on the same file stand for two running copies of the program.
  FileSettingsStore first(file);
  FileSettingsStore second(file);
  EXPECT_EQ(second.ReadDword("SimSpeed", 8), 8u);

  first.WriteDword("SimSpeed", 12);
  first.WriteString("ScrLogFile", "/tmp/s.txt");
  // The second store looked before the write and still sees the new value.
  EXPECT_EQ(second.ReadDword("SimSpeed", 8), 12u);
  // Two copies writing in turn keep each other's values.
  second.WriteDword("Animation", 0);
  first.WriteDword("Resolution", 2);
  // A fresh store sees all four values, so each write added to the file instead of rewriting it
  // from an old read.
  FileSettingsStore fresh(file);
  EXPECT_EQ(fresh.ReadDword("SimSpeed", 8), 12u);
  EXPECT_EQ(fresh.ReadDword("Animation", 2), 0u);
  EXPECT_EQ(fresh.ReadDword("Resolution", 1), 2u);
  EXPECT_EQ(fresh.ReadString("ScrLogFile", ""), "/tmp/s.txt");

  // Only the store and its write lock are in the folder: no temporary file
  // is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // Besides the store, only its lock, named after the file with ".lock" added, stays in the
  // folder.
  EXPECT_EQ(names, (std::vector<std::string>{"settings.conf", "settings.conf.lock"}));
  EXPECT_TRUE(ParseSettingsFile(testing::ReadWholeFile(file)).ok);
}

TEST(FileSettingsStore, AnUpdateWritesTheFileOnce) {
  testing::TempFolder folder;
  auto file = folder / "settings.conf";
  FileSettingsStore store(file);
  store.WriteDword("Before", 1);
  {
    // Update batches writes: they stay with the store until the Update object is destroyed at the
    // end of the block, and then the file is written.
    SettingsStore::Update update(store);
    store.WriteDword("A", 1);
    store.WriteDword("B", 2);
    // Not yet on disk: another reader still sees the old contents.
    FileSettingsStore other(file);
    EXPECT_EQ(other.ReadDword("A", 0), 0u);
    // The writing store already reads its own pending values.
    EXPECT_EQ(store.ReadDword("A", 0), 1u);
  }
  FileSettingsStore other(file);
  EXPECT_EQ(other.ReadDword("A", 0), 1u);
  EXPECT_EQ(other.ReadDword("B", 0), 2u);
}

TEST(FileSettingsStore, ADamagedFileIsReportedOnceAndReplacedByDefaults) {
  for (const char* fixture : {"settings_damaged.conf", "settings_nul.conf"}) {
    testing::TempFolder folder;
    auto file = folder / "settings.conf";
    std::filesystem::copy_file(kFixtures + fixture, file);
    RecordingReporter reporter;
    // Each fixture is copied into a fresh folder with its own reporter, so the counts do not carry
    // over.
    FileSettingsStore store(file, &reporter);

    // Nothing of a damaged file is believed, not even its readable lines.
    EXPECT_EQ(store.ReadDword("SimSpeed", 8), 8u) << fixture;
    EXPECT_EQ(store.ReadDword("Animation", 2), 2u) << fixture;
    store.WriteDword("Resolution", 0);
    EXPECT_EQ(store.ReadDword("SimSpeed", 8), 8u) << fixture;
    // Two reads and a write cause only one report, and a parse failure names its line.
    ASSERT_EQ(reporter.reports.size(), 1u) << fixture;
    if (std::string(fixture) == "settings_damaged.conf") {
      EXPECT_EQ(reporter.reports[0], "settings.conf: line 3: bad dword number");
    }

    // The write replaced the damaged file with a sound one.
    SettingsParse parse = ParseSettingsFile(testing::ReadWholeFile(file));
    ASSERT_TRUE(parse.ok) << fixture;
    // After the write, the file holds only the value just written. None of the damaged contents
    // were kept.
    EXPECT_EQ(parse.tree["Tarnex32\\Settings"].size(), 1u) << fixture;
    EXPECT_EQ(parse.tree["Tarnex32\\Settings"]["Resolution"], StoredValue::Dword(0)) << fixture;
  }
}

TEST(FileSettingsStore, AnUnreadableOrMissingFileIsEmptyWithoutComplaint) {
  testing::TempFolder folder;
  RecordingReporter reporter;
  // A missing folder or file reads as empty and is not reported.
  FileSettingsStore missing(folder / "none/settings.conf", &reporter);
  EXPECT_EQ(missing.ReadDword("SimSpeed", 8), 8u);
  // A folder where the file should be cannot be read or replaced.
  std::filesystem::create_directory(folder / "dir.conf");
  FileSettingsStore blocked(folder / "dir.conf", &reporter);
  EXPECT_EQ(blocked.ReadDword("SimSpeed", 8), 8u);
  // A directory in place of the file cannot be replaced. The write is dropped without a report,
  // and the directory stays.
  blocked.WriteDword("SimSpeed", 3);  // lost, silently
  EXPECT_TRUE(reporter.reports.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.conf"));
}

}  // namespace
}  // namespace tw
