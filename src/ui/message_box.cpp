/*
 * Routes every message box through one function and counts open modal windows. ShowMessageBox
 * opens a ModalScope before it checks the hook, so a hooked answer also counts as a modal window
 * and fires the closed hook. Without a hook it builds a QMessageBox from the request and maps the
 * clicked button back to a standard one. The hook, the modal depth and the closed hook are
 * function-local statics shared by all calls.
 */
#include "ui/message_box.h"

#include <QCheckBox>

namespace tw {
namespace {

// The user-interface thread alone opens boxes.
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

int& ModalDepth() {
  static int depth = 0;
  return depth;
}

std::function<void()>& ClosedHook() {
  static std::function<void()> hook;
  return hook;
}

// Prefers Cancel, then No, and otherwise the default button: Yes|No gives No.
QMessageBox::StandardButton EscapeButton(const MessageBoxRequest& request) {
  for (QMessageBox::StandardButton b : {QMessageBox::Cancel, QMessageBox::No})
    if (request.buttons & b) return b;
  return request.defaultButton;
}

}  // namespace

MessageBoxAnswer ShowMessageBox(QWidget* parent, const MessageBoxRequest& request) {
  ModalScope modal;
  if (Hook()) return Hook()(request);
  QMessageBox box(request.icon, QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  request.buttons, parent);
  box.setDefaultButton(request.defaultButton);
  box.setEscapeButton(EscapeButton(request));
  QCheckBox* check = nullptr;
  if (!request.checkBoxText.empty()) {
    check = new QCheckBox(QString::fromStdString(request.checkBoxText), &box);
    check->setChecked(request.checked);
    box.setCheckBox(check);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  MessageBoxAnswer answer;
  answer.button = clicked ? box.standardButton(clicked) : EscapeButton(request);
  answer.checked = check ? check->isChecked() : request.checked;
  return answer;
}

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

ModalScope::ModalScope() { ++ModalDepth(); }

ModalScope::~ModalScope() {
  // Only the outermost scope's closing calls the hook.
  if (--ModalDepth() == 0 && ClosedHook()) ClosedHook()();
}

bool ModalScope::Active() { return ModalDepth() > 0; }

void ModalScope::SetClosedHook(std::function<void()> hook) { ClosedHook() = std::move(hook); }

}  // namespace tw
