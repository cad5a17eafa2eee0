#include "app/running_copies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "app/user_folders.h"

namespace tw {
namespace {

bool IsCopyFile(const std::string& name) {
  return name.size() > 10 && name.compare(0, 5, "copy-") == 0 && name.compare(name.size() - 5, 5, ".lock") == 0;
}

int TryLock(int fd) {
  int rc;
  while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  return rc;
}

}  // namespace

RunningCopies::RunningCopies(std::filesystem::path folder) : folder_(std::move(folder)) {}

RunningCopies::~RunningCopies() { Unregister(); }

std::filesystem::path RunningCopies::DefaultFolder() { return ConfigFolder() / "copies"; }

bool RunningCopies::Register() {
  if (fd_ >= 0) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  file_ = folder_ / ("copy-" + std::to_string(getpid()) + ".lock");
  // A file of an ended copy with our pid may be under removal by a counter
  // right now: keep the lock only on the file that is still at the path.
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat held {}, current {};
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && stat(file_.c_str(), &current) == 0 &&
        held.st_ino == current.st_ino && held.st_dev == current.st_dev) {
      fd_ = fd;
      return true;
    }
    close(fd);
  }
  return false;
}

void RunningCopies::Unregister() {
  if (fd_ < 0) return;
  unlink(file_.c_str());
  close(fd_);
  fd_ = -1;
}

int RunningCopies::Count() const {
  int count = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!IsCopyFile(name)) continue;
    int fd = open(it->path().c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    // A separate open gets its own lock, so even this copy's own file shows
    // as held here.
    if (TryLock(fd) != 0) {
      if (errno == EWOULDBLOCK) ++count;
    } else {
      unlink(it->path().c_str());  // its copy has ended
    }
    close(fd);
  }
  if (fd_ < 0) ++count;  // an unregistered copy still runs
  return count;
}

}  // namespace tw
