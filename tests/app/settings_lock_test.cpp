/*
 * Checks SettingsLock, an exclusive lock on a file that holds across processes. The plain
 * constructor takes the lock, while one given TryTag only tries. Held reports the result, and
 * Release gives the lock up. FreeForAnotherProcess forks a child that tries the lock and reports
 * the outcome through its exit status.
 */
#include "app/settings_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tw {
namespace {

// Whether another process could take the lock right now.
bool FreeForAnotherProcess(const std::filesystem::path& file) {
  // The attempt runs in a forked child, so the answer shows what another process would see.
  pid_t child = fork();
  if (child == 0) {
    SettingsLock lock(file, SettingsLock::TryTag{});
    // _exit ends the child without running the test framework's exit handlers.
    _exit(lock.Held() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Only a normal exit with status 0 means the child held the lock.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsLock, OneHolderAtATimeAcrossProcesses) {
  testing::TempFolder folder;
  auto file = folder / "config/settings.lock";
  {
    SettingsLock lock(file);
    // A missing config folder in the path does not stop the lock from being taken.
    ASSERT_TRUE(lock.Held());
    EXPECT_FALSE(FreeForAnotherProcess(file));
    // A second lock object, even in the same process, must wait too.
    SettingsLock again(file, SettingsLock::TryTag{});
    EXPECT_FALSE(again.Held());
    lock.Release();
    EXPECT_FALSE(lock.Held());
    // After Release, another process can take the lock even while the object still exists.
    EXPECT_TRUE(FreeForAnotherProcess(file));
  }
  // Destroying the lock objects at the end of the block leaves the lock free.
  EXPECT_TRUE(FreeForAnotherProcess(file));
}

// A child takes the lock, signals through a pipe, and waits until it is killed.
TEST(SettingsLock, AProcessThatDiesWhileHoldingItReleasesIt) {
  testing::TempFolder folder;
  auto file = folder / "settings.lock";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsLock lock(file);
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(0);
  }
  char c;
  // The read blocks until the child holds the lock, so the next check cannot run too early.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_FALSE(SettingsLock(file, SettingsLock::TryTag{}).Held());
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // After SIGKILL, with no Release and no destructor run, the lock is free again.
  EXPECT_TRUE(SettingsLock(file, SettingsLock::TryTag{}).Held());
  close(ready[0]);
  close(ready[1]);
}

TEST(SettingsLock, WithoutAWritableFolderTheLockIsNotHeldButNothingStops) {
  testing::TempFolder folder;
  testing::WriteWholeFile(folder / "file", "x");
  SettingsLock lock(folder / "file/settings.lock");  // a file where a folder should be
  // Failing to create the lock file gives a lock that is not held, with no exception and no
  // blocking.
  EXPECT_FALSE(lock.Held());
}

}  // namespace
}  // namespace tw
