#include "app/running_copies.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace tw {
namespace {

// Starts a process that counts itself in and waits to be killed.
pid_t StartCopy(const std::filesystem::path& folder) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    RunningCopies copies(folder);
    copies.Register();
    (void)!write(ready[1], "x", 1);
    for (;;) pause();
  }
  char c;
  (void)!read(ready[0], &c, 1);
  close(ready[0]);
  close(ready[1]);
  return child;
}

void Kill(pid_t child) {
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

TEST(RunningCopies, CountsLiveCopiesOnly) {
  testing::TempFolder folder;
  auto copiesFolder = folder / "copies";
  RunningCopies self(copiesFolder);
  EXPECT_EQ(self.Count(), 1);  // unregistered, and the folder does not exist yet
  ASSERT_TRUE(self.Register());
  EXPECT_EQ(self.Count(), 1);

  pid_t a = StartCopy(copiesFolder);
  pid_t b = StartCopy(copiesFolder);
  EXPECT_EQ(self.Count(), 3);
  Kill(a);
  EXPECT_EQ(self.Count(), 2);
  Kill(b);
  EXPECT_EQ(self.Count(), 1);

  // The files of the killed copies were cleared away while counting.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(copiesFolder))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"copy-" + std::to_string(getpid()) + ".lock"});

  self.Unregister();
  EXPECT_TRUE(std::filesystem::is_empty(copiesFolder));
}

TEST(RunningCopies, IgnoresOtherFilesAndAStaleFileWithOurOwnName) {
  testing::TempFolder folder;
  // A file of an ended copy that happened to have our pid, and unrelated files.
  std::filesystem::create_directories(folder / "copies");
  testing::WriteWholeFile(folder / ("copies/copy-" + std::to_string(getpid()) + ".lock"), "");
  testing::WriteWholeFile(folder / "copies/notes.txt", "");
  testing::WriteWholeFile(folder / "copies/copy-.lock", "");
  RunningCopies self(folder / "copies");
  ASSERT_TRUE(self.Register());
  EXPECT_EQ(self.Count(), 1);
  EXPECT_EQ(self.Count(), 1);
}

}  // namespace
}  // namespace tw
