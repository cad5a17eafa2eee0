/*
 * Wraps a POSIX descriptor for inputs named by a player. Open accepts only regular files. ReadSome
 * makes single read calls, and both the block streambuf and ReadAll build on it. A failed read
 * latches readFailed_ and error_, after which every read returns 0.
 */
#include "language/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw {

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

bool InputFile::Open(const std::filesystem::path& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
  // writer. O_NOCTTY: a terminal named as input must not become ours.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Only ENOENT marks the file missing; other errors keep the system's text for InputFileDetail.
    missing_ = errno == ENOENT;
    error_ = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // When fstat itself fails, info stays zeroed and the message is "not a regular file".
    error_ = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "not a regular file";
    close(fd);
    return false;
  }
  // Reads of a regular file never wait; the flag only had to cover the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::size_t>(info.st_size);
  return true;
}

std::size_t InputFile::ReadSome(char* into, std::size_t size) {
  if (fd_ < 0 || readFailed_) return 0;
  for (;;) {
    // A read interrupted by a signal is retried rather than treated as a failure.
    const ssize_t n = read(fd_, into, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    readFailed_ = true;
    error_ = std::strerror(errno);
    return 0;
  }
}

InputFile::BlockBuffer::int_type InputFile::BlockBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::size_t n = file_.ReadSome(block_, sizeof block_);
  // A failed read ends the stream like end of file, but badbit lets callers tell the two apart.
  if (file_.readFailed_) file_.stream_.setstate(std::ios::badbit);
  if (n == 0) return traits_type::eof();
  setg(block_, block_, block_ + n);
  return traits_type::to_int_type(*gptr());
}

std::optional<std::string> InputFile::ReadAll(std::size_t maxBytes) {
  std::string bytes;
  // size_ only sizes the reservation, capped at maxBytes. The loop reads until read returns 0, so
  // a file that grew after opening is still read up to the limit.
  bytes.reserve(std::min(size_, maxBytes));
  char block[65536];
  for (;;) {
    const std::size_t n = ReadSome(block, sizeof block);
    if (n == 0) break;
    // Written as a subtraction so the check cannot overflow. A limit of 2 MiB reports "larger than
    // 2 MiB"; a limit of 1000 reports "larger than 1000 bytes".
    if (n > maxBytes - bytes.size()) {
      constexpr std::size_t kMiB = 1024 * 1024;
      error_ = "larger than " + (maxBytes % kMiB == 0 ? std::to_string(maxBytes / kMiB) + " MiB"
                                                      : std::to_string(maxBytes) + " bytes");
      return std::nullopt;
    }
    bytes.append(block, n);
  }
  if (readFailed_) return std::nullopt;
  return bytes;
}

std::string InputFileDetail(const std::filesystem::path& path, const InputFile& file) {
  if (file.Missing()) return path.string();
  return path.string() + ": " + file.Error();
}

std::optional<std::string> CheckInputFile(const std::filesystem::path& path) {
  InputFile file;
  if (!file.Open(path)) return InputFileDetail(path, file);
  return std::nullopt;
}

}  // namespace tw
