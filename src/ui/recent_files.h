#pragma once
// The recent-file list of the Match menu: the last four files opened or
// saved, newest first, kept one path per line in recent.txt in the data folder.

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

inline constexpr std::size_t kRecentFileCount = 4;

std::vector<std::string> ReadRecentFiles(const std::filesystem::path& file);
void WriteRecentFiles(const std::filesystem::path& file, const std::vector<std::string>& files);
// Puts `path` first (made absolute), dropping an older entry of it and any
// beyond the fourth.
void PushRecentFile(std::vector<std::string>& files, const std::string& path);

}  // namespace tw
