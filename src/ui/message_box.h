#pragma once
// Every message box of the game goes through ShowMessageBox: its text,
// caption, buttons, default button, icon and an optional check box are data,
// so that a test can answer a box through a hook instead of a modal loop and
// read exactly what the player would have seen.
//
// ModalScope marks the time a modal window of the game is open; the game's
// clock does not advance meanwhile (a robot's error window opened from inside
// a turn must not let the next step run under it).

#include <QMessageBox>
#include <functional>
#include <string>

class QWidget;

namespace tw {

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  std::string checkBoxText;  // empty: no check box
  bool checked = false;      // the check box's state when the box opens
};

struct MessageBoxAnswer {
  QMessageBox::StandardButton button = QMessageBox::NoButton;
  bool checked = false;  // the check box's state when the box closed
};

// Shows the box modally over `parent` (inside a ModalScope) and returns the
// button pressed; Escape or closing gives the Cancel or No button when there
// is one, else the default.
MessageBoxAnswer ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

// While a hook is set, ShowMessageBox hands it the request and returns its
// answer without opening a window. An empty function removes the hook.
using MessageBoxHook = std::function<MessageBoxAnswer(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);

// Open while a modal window of the game is shown. Scopes nest.
class ModalScope {
 public:
  ModalScope();
  ~ModalScope();
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

  static bool Active();
  // Called each time the outermost scope closes (the game's clock resumes).
  static void SetClosedHook(std::function<void()> hook);
};

}  // namespace tw
