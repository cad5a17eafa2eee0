/*
 * Reads, writes and updates the recent-file list, one path per line. Reading skips empty and
 * overlong lines and stops at kRecentFileCount entries. Pushing makes the path absolute, removes
 * an equal entry and trims the list to that count.
 */
#include "ui/recent_files.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tw {

std::vector<std::string> ReadRecentFiles(const std::filesystem::path& file) {
  std::vector<std::string> files;
  std::ifstream in(file);
  std::string line;
  // A missing or unreadable file leaves the stream failed, so the list comes back empty.
  while (files.size() < kRecentFileCount && std::getline(in, line))
    if (!line.empty() && line.size() < 4096) files.push_back(line);
  return files;
}

void WriteRecentFiles(const std::filesystem::path& file, const std::vector<std::string>& files) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& f : files) out << f << '\n';
}

void PushRecentFile(std::vector<std::string>& files, const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string entry = ec ? path : absolute.lexically_normal().string();
  files.erase(std::remove(files.begin(), files.end(), entry), files.end());
  files.insert(files.begin(), entry);
  if (files.size() > kRecentFileCount) files.resize(kRecentFileCount);
}

}  // namespace tw
