// Opening and reading the files players name as input: only regular files,
// never a wait, read errors as reasons.

#include "language/input_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A directory named after the process id keeps test processes running at the same time apart,
    // and leftovers from an earlier run are removed first.
    dir_ = fs::temp_directory_path() / ("tw-input-file-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "folder");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(InputFileTest, OpensOnlyRegularFilesAndNeverWaits) {
  std::ofstream(dir_ / "robot.prg") << "init {\n}\n";
  // Opening a FIFO that nobody writes to would wait for ever.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // Each case gives whether Open succeeds, whether the failure counts as a missing file, and the
  // reason text. /dev/null is a device, and the 300-character name is over the system's limit on
  // name length.
  const struct {
    fs::path path;
    bool opens;
    bool missing;
    std::string error;
  } cases[] = {
      {dir_ / "robot.prg", true, false, ""},
      {dir_ / "absent.prg", false, true, "No such file or directory"},
      {dir_ / "folder", false, false, "is a folder, not a file"},
      {dir_ / "pipe", false, false, "not a regular file"},
      {"/dev/null", false, false, "not a regular file"},
      {dir_ / std::string(300, 'n'), false, false, "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string().substr(0, 120));
    InputFile file;
    EXPECT_EQ(file.Open(c.path), c.opens);
    EXPECT_EQ(file.Missing(), c.missing);
    EXPECT_EQ(file.Error(), c.error);
    // CheckInputFile gives nothing for an openable file, the bare path for a missing one, and
    // otherwise the path, a colon and the reason.
    const std::optional<std::string> detail = CheckInputFile(c.path);
    if (c.opens)
      EXPECT_FALSE(detail);
    else
      EXPECT_EQ(detail, c.missing ? c.path.string() : c.path.string() + ": " + c.error);
  }
}

TEST_F(InputFileTest, AReadErrorEndsTheStreamAsFailedInsteadOfThrowing) {
  // The system refuses to read a process's memory at address 0.
  InputFile file;
  ASSERT_TRUE(file.Open("/proc/self/mem"));
  std::string line;
  // The failed read ends getline and leaves the stream bad. The reason comes from the system error
  // rather than from an exception.
  EXPECT_FALSE(std::getline(file.Stream(), line));
  EXPECT_TRUE(file.Stream().bad());
  EXPECT_TRUE(file.ReadFailed());
  EXPECT_EQ(file.Error(), "Input/output error");

  InputFile again;
  ASSERT_TRUE(again.Open("/proc/self/mem"));
  // ReadAll reports the same read failure by returning nothing.
  EXPECT_FALSE(again.ReadAll(1024));
  EXPECT_EQ(again.Error(), "Input/output error");
}

TEST_F(InputFileTest, ReadAllStopsAtItsLimit) {
  std::ofstream(dir_ / "big.ll", std::ios::binary) << std::string(100000, 'x');
  InputFile exact;
  ASSERT_TRUE(exact.Open(dir_ / "big.ll"));
  // A limit equal to the file size still reads all 100000 bytes.
  EXPECT_EQ(exact.ReadAll(100000), std::string(100000, 'x'));

  InputFile over;
  ASSERT_TRUE(over.Open(dir_ / "big.ll"));
  EXPECT_FALSE(over.ReadAll(99999));
  EXPECT_EQ(over.Error(), "larger than 99999 bytes");
  InputFile mib;
  ASSERT_TRUE(mib.Open(dir_ / "big.ll"));
  // The file grows past 1 MiB after Open, so the limit is checked against what ReadAll actually
  // reads, not the size at opening. A limit of exactly 1 MiB is named that way in the reason.
  std::ofstream(dir_ / "big.ll", std::ios::binary | std::ios::app) << std::string(1024 * 1024, 'y');
  EXPECT_FALSE(mib.ReadAll(1024 * 1024));
  EXPECT_EQ(mib.Error(), "larger than 1 MiB");
}

}  // namespace
}  // namespace tw
