#pragma once
// The two per-user folders of the game. Settings (the store file, the
// settings lock and the running-copy lock files) live in the configuration
// folder; everything the game writes as user data (default score and
// statistics logs, the dump, reload.ll, screen.stt, the styles folder) lives in
// the data folder. Both follow the XDG base directory rules, so a test points
// them elsewhere by setting XDG_CONFIG_HOME and XDG_DATA_HOME.

#include <filesystem>

namespace tw {

// $XDG_CONFIG_HOME/tarnwick, or ~/.config/tarnwick. Not created.
std::filesystem::path ConfigFolder();

// $XDG_DATA_HOME/tarnwick, or ~/.local/share/tarnwick. Not created.
std::filesystem::path DataFolder();

// DataFolder(), created (with its parents) when missing. Returns the path even
// when it cannot be created: the caller's file operation then reports the
// failure where it happens.
std::filesystem::path EnsureDataFolder();

// ConfigFolder(), created when missing; same rule as EnsureDataFolder.
std::filesystem::path EnsureConfigFolder();

}  // namespace tw
