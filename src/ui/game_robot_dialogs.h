#pragma once
// The two dialogs a robot opens from inside its turn, as the desktop game
// shows them: a run-time error in the robot error window (kill, ignore, go
// on; pause afterwards) and the `msgbox(` box ("&OK", "&Cancel", "&Ignore",
// pause afterwards). Both are modal, so the clock stands still while they are
// open. The pause boxes start from and are kept in ErrorPauseGame and
// MsgBoxPauseGame. The error window's "I&nspector..." opens the inspector on
// the robot that erred, through `inspect`.

#include <functional>

#include "language/robot_host.h"
#include "ui/error_window.h"

class QWidget;

namespace tw {

class GameRobotDialogs final : public RobotDialogs {
 public:
  GameRobotDialogs(QWidget* parent, ErrorWindowOptions options) : parent_(parent), options_(std::move(options)) {}

  ErrorAnswer ShowRobotError(RobotHost& robot, std::string_view header, const ErrorRecord& record,
                             bool canIgnore) override;
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text, bool pauseChecked) override;

  // Opens the inspector on the robot that erred, from its error window;
  // empty: the window's "I&nspector..." stays disabled.
  std::function<void(RobotHost& robot)> inspect;

 private:
  QWidget* parent_;
  ErrorWindowOptions options_;
};

}  // namespace tw
