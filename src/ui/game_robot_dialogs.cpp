/*
 * Builds the two modal dialogs a robot can raise during its turn and turns the player's choice
 * into the answer types of RobotDialogs. ShowRobotError fills a run-time error window from a copy
 * of the stored options, so the inspector hook made for one robot never stays in options_.
 * ShowMessage shows a three-button box and writes its pause box back to the settings store.
 */
#include "ui/game_robot_dialogs.h"

#include <QPushButton>

#include "app/settings_store.h"
#include "app/window_settings.h"
#include "ui/message_box.h"

namespace tw {

RobotDialogs::ErrorAnswer GameRobotDialogs::ShowRobotError(RobotHost& robot, std::string_view header,
                                                          const ErrorRecord& record, bool canIgnore) {
  ErrorWindowOptions options = options_;
  // The hook is added only when `inspect` is set; otherwise the copied options keep whatever
  // inspector they already held.
  if (inspect) options.inspector = [this, &robot] { inspect(robot); };
  ErrorWindow window("Robot Error", std::string(header), ErrorWindow::Variant::RunTime, std::move(options), parent_);
  window.Add(record);
  // When the caller forbids ignoring, the button is still shown but cannot be pressed.
  if (!canIgnore) window.Button("Ignore Error")->setEnabled(false);
  const int result = window.Show();
  ErrorAnswer answer;
  answer.pause = window.PauseChecked();
  // Any result other than the kill or ignore codes counts as Done.
  answer.choice = result == kKillRobotResult     ? ErrorChoice::Kill
                  : result == kIgnoreErrorResult ? ErrorChoice::Ignore
                                                 : ErrorChoice::Done;
  return answer;
}

RobotDialogs::MessageAnswer GameRobotDialogs::ShowMessage(std::string_view caption, std::string_view text,
                                                          bool pauseChecked) {
  MessageBoxRequest box;
  box.caption = caption;
  box.text = text;
  box.buttons = QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Ignore;
  box.defaultButton = QMessageBox::Ok;
  box.checkBoxText = "&Pause game when closed";
  box.checked = pauseChecked;
  const MessageBoxAnswer shown = ShowMessageBox(parent_, box);
  // The pause choice is written on every close, whatever button was pressed, so the next box
  // starts from it; with no store nothing is kept.
  if (options_.store) WriteWindowValue(*options_.store, "MsgBoxPauseGame", shown.checked ? 1 : 0);
  MessageAnswer answer;
  answer.pause = shown.checked;
  // Any button other than Ignore or Ok gives Cancel.
  answer.choice = shown.button == QMessageBox::Ignore ? MessageChoice::Ignore
                  : shown.button == QMessageBox::Ok   ? MessageChoice::Ok
                                                      : MessageChoice::Cancel;
  return answer;
}

}  // namespace tw
