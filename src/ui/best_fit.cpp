/*
 * Computes a main-window size at which the central widget exactly matches the arena image, and
 * applies it only when that size plus the system frame fits the screen's available area.
 */
#include "ui/best_fit.h"

#include <QLayout>
#include <QMainWindow>
#include <QScreen>

namespace tw {

std::optional<QSize> BestFitSize(const QMainWindow& frame, QSize arenaImage) {
  const QWidget* central = frame.centralWidget();
  if (!central || arenaImage.isEmpty()) return std::nullopt;
  // The central widget grows by the same amount the window does: with a 900x700 window, an 800x500
  // central widget and a 1004x604 image, the result is 1104x804.
  const QSize wanted = frame.size() + (arenaImage - central->size());
  const QSize decoration = frame.frameGeometry().size() - frame.geometry().size();
  const QScreen* screen = frame.screen();
  if (!screen) return std::nullopt;
  const QSize work = screen->availableGeometry().size();
  if (wanted.width() + decoration.width() > work.width() || wanted.height() + decoration.height() > work.height())
    return std::nullopt;
  return wanted;
}

bool BestFit(QMainWindow& frame, QSize arenaImage) {
  // A maximised or full-screen window ignores resize, so it is restored first.
  if (frame.isMaximized() || frame.isFullScreen()) frame.showNormal();
  // Twice: a narrower window may wrap its tool bars into more rows, which
  // takes height from the match view.
  for (int pass = 0; pass < 2; ++pass) {
    const std::optional<QSize> size = BestFitSize(frame, arenaImage);
    // A failure on the second pass still returns true, because the first resize was already
    // applied.
    if (!size) return pass > 0;
    if (*size == frame.size()) return true;
    frame.resize(*size);
    // Activating the layout at once gives the central widget its new size before the second
    // measurement.
    if (frame.layout()) frame.layout()->activate();
  }
  return true;
}

}  // namespace tw
