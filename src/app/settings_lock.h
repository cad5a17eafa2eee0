#pragma once
// The settings lock: held while a copy of the game loads its settings at
// start-up and while it saves them at exit, so that two copies never read and
// write the store at the same moment. Every copy of the current user locks the
// same file (settings.lock in the configuration folder) with flock, which the
// system drops when the process ends, so a crashed copy never leaves the lock
// held.

#include <filesystem>

namespace tw {

class SettingsLock {
 public:
  // Waits without limit for the lock on `lockFile`. When the file cannot be
  // created (no writable home) the lock is simply not held: settings work
  // unguarded rather than not at all.
  explicit SettingsLock(const std::filesystem::path& lockFile = DefaultFile());
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

  // Takes the lock only when it is free at once; Held() tells.
  struct TryTag {};
  SettingsLock(const std::filesystem::path& lockFile, TryTag);

  bool Held() const { return fd_ >= 0; }
  // Gives the lock up before the object goes away.
  void Release();

  static std::filesystem::path DefaultFile();

 private:
  void Open(const std::filesystem::path& lockFile, bool wait);
  int fd_ = -1;
};

}  // namespace tw
