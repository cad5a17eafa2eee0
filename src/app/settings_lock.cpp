/*
 * Takes an exclusive flock on a lock file, either waiting or giving up at once, and keeps the open
 * descriptor as the sign of holding it; closing that descriptor drops the lock.
 */
#include "app/settings_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/user_folders.h"

namespace tw {

SettingsLock::SettingsLock(const std::filesystem::path& lockFile) { Open(lockFile, true); }

SettingsLock::SettingsLock(const std::filesystem::path& lockFile, TryTag) { Open(lockFile, false); }

SettingsLock::~SettingsLock() { Release(); }

std::filesystem::path SettingsLock::DefaultFile() { return ConfigFolder() / "settings.lock"; }

void SettingsLock::Open(const std::filesystem::path& lockFile, bool wait) {
  std::error_code ec;
  std::filesystem::create_directories(lockFile.parent_path(), ec);
  fd_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  int rc;
  // Retries only when a signal interrupts the call; with LOCK_NB a busy lock fails at once and is
  // released.
  while ((rc = flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) Release();
}

void SettingsLock::Release() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace tw
