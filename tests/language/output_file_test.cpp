#include "language/output_file.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "../app/temp_folder.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;
using Failure = OutputResult::Failure;

// Everything in the folder but what the test made: a failed or finished write
// leaves no temporary file behind.
int Entries(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(OutputFile, ReplacingThroughLinksWritesTheFileTheyNameAndKeepsTheLinks) {
  TempFolder folder;
  fs::create_directory(folder / "real");
  WriteWholeFile(folder / "real/saved.mch", "old");
  ASSERT_EQ(chmod((folder / "real/saved.mch").c_str(), 0640), 0);
  // A relative link to a link: both are followed, each from its own folder.
  fs::create_symlink("real/saved.mch", folder / "inner");
  fs::create_symlink(folder / "inner", folder / "outer");
  // A link to a file that does not exist yet: the file is made where it points.
  fs::create_symlink("real/new.ll", folder / "dangling");

  EXPECT_EQ(ResolveOutputPath(folder / "outer"), folder / "real/saved.mch");
  ASSERT_TRUE(ReplaceFile(folder / "outer", "new"));
  ASSERT_TRUE(ReplaceFile(folder / "dangling", "made"));

  EXPECT_TRUE(fs::is_symlink(folder / "outer"));
  EXPECT_TRUE(fs::is_symlink(folder / "inner"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
  EXPECT_EQ(ReadWholeFile(folder / "real/saved.mch"), "new");
  EXPECT_EQ(ReadWholeFile(folder / "real/new.ll"), "made");
  // The replaced file keeps its rights.
  EXPECT_EQ(fs::status(folder / "real/saved.mch").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(folder / "real"), 2);
  EXPECT_EQ(Entries(folder.Path()), 4);
}

// Things that are not regular files, each refused by every way of writing
// without blocking and without being touched.
TEST(OutputFile, ATargetThatIsNotARegularFileIsRefusedAndLeftAsItWas) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder / "folder");
  // A device node of our own (the null device's numbers), so that a fault
  // cannot damage the system's; making one needs root.
  const bool device = mknod((folder / "device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  // A link to the FIFO: links are followed to what they name.
  fs::create_symlink(folder / "fifo", folder / "link");

  struct Case {
    const char* name;
    fs::file_type type;  // what it must still be afterwards
  };
  const Case cases[] = {
      {"fifo", fs::file_type::fifo},
      {"folder", fs::file_type::directory},
      {"device", fs::file_type::character},
      {"link", fs::file_type::fifo},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "device" && !device) continue;
    SCOPED_TRACE(c.name);
    const fs::path target = folder / c.name;
    for (const OutputResult& r : {ReplaceFile(target, "text"), AppendBlock(target, "text"), CheckOutputFile(target)}) {
      EXPECT_EQ(r.failure, Failure::NotRegular);
      EXPECT_EQ(r.Reason(), "not a regular file");
    }
    EXPECT_EQ(fs::status(target).type(), c.type);
  }
  EXPECT_EQ(Entries(folder.Path()), device ? 4 : 3);
}

TEST(OutputFile, AMissingFolderIsAnOpenFailureThatLeavesNothingBehind) {
  TempFolder folder;
  for (const OutputResult& r : {ReplaceFile(folder / "no/scores.txt", "x"), AppendBlock(folder / "no/scores.txt", "x"),
                                CheckOutputFile(folder / "no/scores.txt")}) {
    EXPECT_EQ(r.failure, Failure::Open);
    EXPECT_EQ(r.error, ENOENT);
  }
  EXPECT_EQ(Entries(folder.Path()), 0);
}

// A block that cannot be written whole (a full disk; here a file-size limit,
// which fails a write the same way) is taken back: the file ends with its last
// whole block and the failure says why. Run in a child process, which alone
// gets the limit.
TEST(OutputFile, ABlockCutShortIsTakenBackAndReported) {
  TempFolder folder;
  const fs::path log = folder / "scores.txt";
  const std::string before(1000, 'a');
  WriteWholeFile(log, before);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const OutputResult r = AppendBlock(log, std::string(10000, 'b'));
    _exit(r.failure == Failure::Write && r.error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(log), before);
}

// An appender waits while another holds the file's lock, and then adds its
// block after what the other wrote.
TEST(OutputFile, AppendingWaitsForTheLockOfTheFile) {
  TempFolder folder;
  const fs::path log = folder / "stats.txt";
  WriteWholeFile(log, "first\n");
  const int held = open(log.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  std::atomic<bool> done = false;
  std::thread appender([&] {
    EXPECT_TRUE(AppendBlock(log, "second\n"));
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(done);
  ASSERT_EQ(write(held, "held\n", 5), 5);
  close(held);  // drops the lock
  appender.join();
  EXPECT_EQ(ReadWholeFile(log), "first\nheld\nsecond\n");
}

}  // namespace
}  // namespace tw::testing
