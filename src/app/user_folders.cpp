#include "app/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace tw {
namespace {

constexpr const char* kProductFolder = "tarnwick";

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  // No home at all (a stripped service account): the current folder is the
  // only place left that is likely to be writable.
  return std::filesystem::current_path();
}

// An XDG variable counts only when it holds an absolute path; the base
// directory rules say relative ones are to be ignored.
std::filesystem::path XdgBase(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  return HomeFolder() / fallback;
}

std::filesystem::path Ensure(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace

std::filesystem::path ConfigFolder() { return XdgBase("XDG_CONFIG_HOME", ".config") / kProductFolder; }

std::filesystem::path DataFolder() { return XdgBase("XDG_DATA_HOME", ".local/share") / kProductFolder; }

std::filesystem::path EnsureDataFolder() { return Ensure(DataFolder()); }

std::filesystem::path EnsureConfigFolder() { return Ensure(ConfigFolder()); }

}  // namespace tw
