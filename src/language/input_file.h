#pragma once
// A file a player names as input: a robot program, a load list, a saved
// match. Such a name may point anywhere: at a folder, a FIFO or a terminal
// that would block the open or the first read for ever, at a device that
// never ends, or at a file the system cannot read (/proc/self/mem). An
// input is therefore opened without blocking and accepted only when it is a
// regular file, and read errors end the read with a reason instead of an
// exception.

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>

namespace tw {

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens `path` for reading. False when it does not open or is no regular
  // file; Error() then says why.
  bool Open(const std::filesystem::path& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Whether the file is missing (the open failed with "no such file"), as
  // against present but unusable.
  bool Missing() const { return missing_; }
  // Why the open or a read failed: "not a regular file", the system's text
  // for the error ("Input/output error"); empty while all is well.
  const std::string& Error() const { return error_; }
  // Whether a read failed. The bytes before the failure were delivered.
  bool ReadFailed() const { return readFailed_; }

  // The file's bytes as a stream that reads in blocks; a read error reads as
  // the end of the file, sets the stream's badbit and ReadFailed().
  std::istream& Stream() { return stream_; }

  // The whole file, at most `maxBytes` of it; nothing when it is longer or
  // a read failed (Error() says which).
  std::optional<std::string> ReadAll(std::size_t maxBytes);

 private:
  class BlockBuffer : public std::streambuf {
   public:
    explicit BlockBuffer(InputFile& file) : file_(file) {}

   protected:
    int_type underflow() override;

   private:
    InputFile& file_;
    char block_[8192];
  };

  // One read(2) into `into`; 0 at the end of the file or after a failure.
  std::size_t ReadSome(char* into, std::size_t size);

  int fd_ = -1;
  std::size_t size_ = 0;  // as the file was when opened
  bool missing_ = false;
  bool readFailed_ = false;
  std::string error_;
  BlockBuffer buffer_{*this};
  std::istream stream_{&buffer_};
};

// The detail of a message about an input that could not be used: the path
// alone when the file is missing, else the path, ": " and the reason
// ("/tmp/pipe: not a regular file").
std::string InputFileDetail(const std::filesystem::path& path, const InputFile& file);

// Opens `path` as an input file and closes it again: nothing when it is
// usable, else the detail of a message about it (InputFileDetail).
std::optional<std::string> CheckInputFile(const std::filesystem::path& path);

}  // namespace tw
