#include "language/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tw {
namespace {

using Failure = OutputResult::Failure;

// As many links as the system itself follows in one path.
constexpr int kMaxLinkHops = 40;
// A file renamed over the log while we waited for its lock is reopened; a
// bound keeps a path that is replaced without end from holding us forever.
constexpr int kMaxReopens = 8;

OutputResult Failed(Failure failure, int error) { return {failure, error}; }

// Whether the path names something other than a regular file. Links are
// followed; a missing path is fine (it will be created), any other failure to
// look is reported as an open failure.
OutputResult CheckKind(const std::filesystem::path& path, struct stat& st, bool& exists) {
  exists = stat(path.c_str(), &st) == 0;
  if (!exists) return errno == ENOENT ? OutputResult{} : Failed(Failure::Open, errno);
  if (!S_ISREG(st.st_mode)) return Failed(Failure::NotRegular, 0);
  return {};
}

// Opens a regular file for appending, creating it when missing. O_NONBLOCK
// keeps a FIFO put in its place after the look from blocking the open.
OutputResult OpenForAppend(const std::filesystem::path& path, int& fd) {
  fd = -1;
  struct stat st;
  bool exists = false;
  if (OutputResult kind = CheckKind(path, st, exists); !kind) return kind;
  fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(Failure::Open, errno);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return Failed(Failure::NotRegular, 0);
  }
  return {};
}

void Lock(int fd) {
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

bool SameFile(int fd, const std::filesystem::path& path) {
  struct stat opened, named;
  if (fstat(fd, &opened) != 0 || stat(path.c_str(), &named) != 0) return true;
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool WriteAll(int fd, std::string_view text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t UsualMode() {
  // umask can only be read by setting it; nothing else runs between the calls.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable, so that a crash does not bring back the
// old file after we reported the new one as saved.
void SyncFolder(const std::filesystem::path& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

}  // namespace

std::string OutputResult::Reason() const {
  if (failure == Failure::NotRegular) return "not a regular file";
  return std::generic_category().message(error);
}

std::filesystem::path ResolveOutputPath(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buffer[PATH_MAX];
    const ssize_t n = readlink(p.c_str(), buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return p;
    const std::filesystem::path link(std::string(buffer, static_cast<std::size_t>(n)));
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

OutputResult ReplaceFile(const std::filesystem::path& path, std::string_view text, mode_t newFileMode) {
  const std::filesystem::path target = ResolveOutputPath(path);
  struct stat st;
  bool exists = false;
  if (OutputResult kind = CheckKind(target, st, exists); !kind) return kind;
  // Renaming would pass over a file's read-only mark; the file keeps it.
  if (exists && access(target.c_str(), W_OK) != 0) return Failed(Failure::Open, errno);

  // Appenders hold the same lock, and look again after they got it whether
  // the file they opened is still the one the path names.
  const int lockFd = exists ? open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (lockFd >= 0) Lock(lockFd);
  struct LockRelease {
    int fd;
    ~LockRelease() {
      if (fd >= 0) close(fd);
    }
  } release{lockFd};

  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failed(Failure::Open, errno);

  const mode_t mode = exists ? (st.st_mode & 07777) : newFileMode == kUsualMode ? UsualMode() : newFileMode;
  bool ok = WriteAll(fd, text) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int error = ok ? 0 : errno;
  // Only a privileged process may give the file back to its owner; for anyone
  // else it is theirs already.
  if (ok && exists && (st.st_uid != geteuid() || st.st_gid != getegid())) {
    [[maybe_unused]] const int ignored = fchown(fd, st.st_uid, st.st_gid);
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    return Failed(Failure::Write, error);
  }
  SyncFolder(folder);
  return {};
}

OutputResult AppendBlock(const std::filesystem::path& path, std::string_view text) {
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    if (OutputResult opened = OpenForAppend(path, fd); !opened) return opened;
    Lock(fd);
    if (attempt == kMaxReopens || SameFile(fd, path)) break;
    close(fd);
  }
  const off_t before = lseek(fd, 0, SEEK_END);
  if (WriteAll(fd, text) && fsync(fd) == 0) {
    if (close(fd) == 0) return {};
    return Failed(Failure::Write, errno);
  }
  const int error = errno;
  // What reached the file of a cut block goes again, so that the file ends
  // with the last whole block.
  if (before >= 0) {
    [[maybe_unused]] const int ignored = ftruncate(fd, before);
  }
  close(fd);
  return Failed(Failure::Write, error);
}

OutputResult CheckOutputFile(const std::filesystem::path& path) {
  int fd = -1;
  OutputResult result = OpenForAppend(path, fd);
  if (fd >= 0) close(fd);
  return result;
}

}  // namespace tw
