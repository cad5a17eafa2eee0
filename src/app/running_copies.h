#pragma once
// The running copies of the game for the current user. Each copy holds an
// flock on its own file copy-<pid>.lock in one folder; the number of running
// copies is the number of those files that are still locked. The system drops
// a lock when its process ends, however it ends, so a copy that crashed stops
// counting at once (a counter that only a clean exit decreases would stay
// raised for good and keep later copies from ever marking the store clean).
//
// The settings store's reset rule asks for this count at start-up and at exit,
// always under the settings lock; the main window uses it to offset the window
// of the n-th copy.

#include <filesystem>

namespace tw {

class RunningCopies {
 public:
  explicit RunningCopies(std::filesystem::path folder = DefaultFolder());
  ~RunningCopies();
  RunningCopies(const RunningCopies&) = delete;
  RunningCopies& operator=(const RunningCopies&) = delete;

  // Counts this copy in (start-up). False when its lock file cannot be made;
  // the copy then does not count itself, and Count() is at least 1 anyway.
  bool Register();
  // Counts this copy out (exit).
  void Unregister();
  bool Registered() const { return fd_ >= 0; }

  // Running copies, this one always included (also when its file could not be
  // made). Files of copies that have ended are removed on the way.
  int Count() const;

  static std::filesystem::path DefaultFolder();

 private:
  std::filesystem::path folder_;
  std::filesystem::path file_;
  int fd_ = -1;
};

}  // namespace tw
