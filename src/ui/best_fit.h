#pragma once
// Best Fit: the main window sized so that its match view shows the whole
// arena image, when that size fits the screen's work area; otherwise nothing
// changes. The sizes are measured from the window as it is laid out (bars,
// menu, status bar and the window system's frame), not assumed.

#include <QSize>
#include <optional>

class QMainWindow;

namespace tw {

// The window size (without the window system's frame) at which the central
// widget is `arenaImage`; none when the framed window would not fit the work
// area of its screen.
std::optional<QSize> BestFitSize(const QMainWindow& frame, QSize arenaImage);
// Restores a maximised window and resizes it to that size; false when it does
// not fit.
bool BestFit(QMainWindow& frame, QSize arenaImage);

}  // namespace tw
