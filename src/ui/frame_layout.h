#pragma once
// The layout file screen.stt: where the bars of the main window are docked and
// whether they show, and the window's place and size (without this copy's
// cascade offset, so that every copy reads the same place). Our own text
// format: a header line with the version, then one "key value" line each.
// A file that cannot be read, or is of another version, is deleted and the
// window keeps its default layout.

#include <filesystem>

class QMainWindow;

namespace tw {

inline constexpr int kCascadeStep = 25;  // pixels right and down per further running copy

// The offset of the n-th running copy's window (n counted from 1).
int CascadeOffset(int runningCopies);

// Lays the window out from the file. False when there is no file or it was
// unreadable (then it has been deleted).
bool ReadFrameLayout(QMainWindow& frame, const std::filesystem::path& file, int cascadeOffset);
// Writes the window's layout; false when the file could not be written.
bool WriteFrameLayout(const QMainWindow& frame, const std::filesystem::path& file, int cascadeOffset);

}  // namespace tw
