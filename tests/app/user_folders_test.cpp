/*
 * Checks that ConfigFolder and DataFolder use XDG_CONFIG_HOME and XDG_DATA_HOME when they hold
 * absolute paths, and otherwise fall back to HOME's .config and .local/share. ScopedEnv sets each
 * variable for one block and puts it back when the block ends, so the two cases cannot leak into
 * each other or into later tests.
 */
#include "app/user_folders.h"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "temp_folder.h"

namespace tw {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied now, as the pointer getenv returns may not survive the setenv below.
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFolders, FollowTheXdgVariablesAndFallBackToHome) {
  testing::TempFolder folder;
  ScopedEnv home("HOME", folder.Path().c_str());
  {
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    // Unset and empty both count as absent here, so both folders fall back to HOME.
    ScopedEnv data("XDG_DATA_HOME", "");
    EXPECT_EQ(ConfigFolder(), folder.Path() / ".config/tarnwick");
    EXPECT_EQ(DataFolder(), folder.Path() / ".local/share/tarnwick");
  }
  {
    // A relative value does not count.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/conf");
    ScopedEnv data("XDG_DATA_HOME", (folder.Path() / "xdg-data").c_str());
    EXPECT_EQ(ConfigFolder(), folder.Path() / ".config/tarnwick");
    EXPECT_EQ(DataFolder(), folder.Path() / "xdg-data/tarnwick");
    // DataFolder only computes the path; EnsureDataFolder creates it and returns the same path.
    EXPECT_FALSE(std::filesystem::exists(DataFolder()));
    EXPECT_EQ(EnsureDataFolder(), folder.Path() / "xdg-data/tarnwick");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "xdg-data/tarnwick"));
  }
}

}  // namespace
}  // namespace tw
