/*
 * Stores the main window's dock and toolbar state, restored geometry and maximised flag in a small
 * text file, and reads them back. Writing puts out the header and then the bars, place and
 * maximised lines, with the cascade offset taken off the place. Reading checks the size and the
 * header, collects the key/value lines, checks all three values, and only then touches the window.
 * Any failure while reading deletes the file, so the next start begins from the default layout.
 */
#include "ui/frame_layout.h"

#include <QByteArray>
#include <QMainWindow>
#include <QRect>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>

namespace tw {
namespace {

// The first line must equal this exactly. A header with any other text, trailing characters
// included, is refused.
constexpr std::string_view kHeader = "tarnwick screen layout 1";
// Far beyond any real layout; a larger file is not ours.
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;

// ok becomes true only if every line after the header contains a space. A single empty line fails
// the whole file. A repeated key keeps its last value. A file with only the header gives ok with
// no entries, and Apply then refuses it.
std::map<std::string, std::string> ReadEntries(const std::filesystem::path& file, bool& ok) {
  std::map<std::string, std::string> entries;
  ok = false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxFileSize) return entries;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return entries;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    if (space == std::string::npos) return entries;
    entries[line.substr(0, space)] = line.substr(space + 1);
  }
  ok = true;
  return entries;
}

bool ParseRect(const std::string& text, QRect& rect) {
  std::istringstream in(text);
  int x = 0, y = 0, w = 0, h = 0;
  // Needs four whitespace-separated integers, with width and height in 1..100000. x and y may be
  // negative, for screens left of or above the primary one. Text after the fourth number is
  // ignored.
  if (!(in >> x >> y >> w >> h) || w <= 0 || h <= 0 || w > 100000 || h > 100000) return false;
  rect = QRect(x, y, w, h);
  return true;
}

bool Apply(QMainWindow& frame, const std::map<std::string, std::string>& entries, int offset) {
  const auto state = entries.find("bars");
  const auto place = entries.find("place");
  const auto maximised = entries.find("maximised");
  // All three keys must be present. The values are checked before restoreState, and the geometry
  // is set only after restoreState succeeds.
  if (state == entries.end() || place == entries.end() || maximised == entries.end()) return false;
  QRect rect;
  if (!ParseRect(place->second, rect)) return false;
  if (maximised->second != "0" && maximised->second != "1") return false;
  // With AbortOnBase64DecodingErrors, any invalid character gives an empty array, which the next
  // line refuses.
  const QByteArray bars = QByteArray::fromBase64(QByteArray::fromStdString(state->second),
                                                 QByteArray::AbortOnBase64DecodingErrors);
  if (bars.isEmpty() || !frame.restoreState(bars)) return false;
  // This copy's offset is added to both coordinates. For example, a stored x of 100 opens the
  // third copy at 150.
  frame.setGeometry(rect.translated(offset, offset));
  // The flag is added to the current window state rather than replacing it.
  if (maximised->second == "1") frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
  return true;
}

}  // namespace

// The first copy gets 0, and each further copy moves one step more. For example, 3 copies give
// (3-1)*25 = 50.
int CascadeOffset(int runningCopies) { return runningCopies > 1 ? (runningCopies - 1) * kCascadeStep : 0; }

bool ReadFrameLayout(QMainWindow& frame, const std::filesystem::path& file, int cascadeOffset) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  bool ok = false;
  const auto entries = ReadEntries(file, ok);
  if (ok && Apply(frame, entries, cascadeOffset)) return true;
  // The error_code overload does not throw, even if the file cannot be removed.
  std::filesystem::remove(file, ec);
  return false;
}

bool WriteFrameLayout(const QMainWindow& frame, const std::filesystem::path& file, int cascadeOffset) {
  std::error_code ec;
  // An error here is ignored. If the folder is missing, opening the stream fails and the function
  // returns false.
  std::filesystem::create_directories(file.parent_path(), ec);
  // The place of the restored window, so that a maximised one comes back to it.
  const QRect place = frame.normalGeometry().isValid() ? frame.normalGeometry() : frame.geometry();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << kHeader << '\n'
      << "bars " << frame.saveState().toBase64().toStdString() << '\n'
      << "place " << place.x() - cascadeOffset << ' ' << place.y() - cascadeOffset << ' ' << place.width() << ' '
      << place.height() << '\n'
      << "maximised " << (frame.isMaximized() ? 1 : 0) << '\n';
  // Flushing shows write failures that would otherwise appear only when the stream is destroyed.
  return static_cast<bool>(out.flush());
}

}  // namespace tw
