#pragma once
// Every file the game and its tools write goes through here: saved matches,
// load lists, settings, the score and statistics logs, data dumps and
// distribution files. Two ways of writing, each all or nothing:
//
//   ReplaceFile  writes the whole text to a temporary file beside the real
//                target (symbolic links are followed first, so a link keeps
//                pointing at the file it named) and renames it over the
//                target once it is complete and on disk. A failure leaves the
//                old file as it was.
//   AppendBlock  adds one block at the end of a file under an exclusive lock,
//                in one piece, so that two runs appending to one log never mix
//                their lines; a block that cannot be written whole (a full
//                disk) is cut off again, leaving the file as it was.
//
// Only regular files are written: a target that exists and is anything else
// (a folder, a device such as /dev/full, a FIFO, a socket) is refused before
// anything is opened that could block or write to it. A new file is created
// with the usual rights (0666 less the umask) unless a caller asks for others;
// a replaced file keeps its rights and, where the process may, its owner.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

struct OutputResult {
  enum class Failure {
    None,
    NotRegular,  // the target exists and is not a regular file
    Open,        // the file (or its temporary neighbour) could not be made or opened
    Write,       // the text could not be written whole (or renamed into place)
  };
  Failure failure = Failure::None;
  int error = 0;  // the errno of the failure, 0 for NotRegular

  explicit operator bool() const { return failure == Failure::None; }
  // The failure in words: "not a regular file" or the system's text of the
  // error ("No space left on device").
  std::string Reason() const;
};

// Where a write to `path` lands: the path with every symbolic link at its end
// followed (a link to a link included, relative links taken from the link's
// folder), the target itself when it is not a link. A dangling link gives the
// path it points at, where the new file is then made.
std::filesystem::path ResolveOutputPath(const std::filesystem::path& path);

// Rights for a file that ReplaceFile creates; kUsualMode means 0666 less the
// process's umask.
inline constexpr mode_t kUsualMode = static_cast<mode_t>(-1);

OutputResult ReplaceFile(const std::filesystem::path& path, std::string_view text, mode_t newFileMode = kUsualMode);
OutputResult AppendBlock(const std::filesystem::path& path, std::string_view text);

// Whether `path` can be written: opened for appending, which creates a
// missing file and never truncates one, and a regular file.
OutputResult CheckOutputFile(const std::filesystem::path& path);

}  // namespace tw
