/*
 * Shows the main window's questions and notices with Qt. Each message box fills a
 * MessageBoxRequest and passes it to ShowMessageBox with parent_ as owner, then turns the pressed
 * button into the caller's answer. File choices go through QFileDialog, and an empty string means
 * nothing was chosen. AskOpenFile, AskSaveFile and About hold a ModalScope while their dialog
 * runs, so ModalScope::Active() reports a modal window for that whole time.
 */
#include "ui/frame_dialogs.h"

#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/message_box.h"

namespace tw {
namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// How long the about box stays after it lost the focus.
constexpr int kAboutLingerMs = 200;

// The about box closes on a click anywhere in it, and shortly after it loses
// the focus.
class AboutBox final : public QDialog {
 public:
  // Without a frame the box has no title bar or close button, so it closes only by the click and
  // focus rules below.
  explicit AboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {}

 protected:
  // Any press anywhere in the box accepts it, which ends the exec() in About.
  void mousePressEvent(QMouseEvent*) override { accept(); }
  void changeEvent(QEvent* event) override {
    // ActivationChange arrives both when the box gains and when it loses activation, so only the
    // loss schedules a check. Because the timer has the box as its context, Qt drops the call if
    // the box is destroyed first.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
      QTimer::singleShot(kAboutLingerMs, this, [this] {
        // If the box got the focus back within the linger time, it stays open.
        if (!isActiveWindow()) reject();
      });
    // The base class still handles the event after the check.
    QDialog::changeEvent(event);
  }
};

}  // namespace

SaveAnswer QtFrameDialogs::AskSaveChanges(const std::string& title) {
  MessageBoxRequest box;
  box.text = "Save changes to " + title + "?";
  box.caption = "Tarnwick";
  box.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  box.defaultButton = QMessageBox::Yes;
  box.icon = QMessageBox::Warning;
  const auto answer = ShowMessageBox(parent_, box).button;
  // Only Yes and No have their own answers. Any other result, including Cancel, maps to
  // SaveAnswer::Cancel.
  return answer == QMessageBox::Yes ? SaveAnswer::Save : answer == QMessageBox::No ? SaveAnswer::Discard
                                                                                   : SaveAnswer::Cancel;
}

std::string QtFrameDialogs::AskOpenFile(bool loadListsOnly) {
  ModalScope modal;
  // With loadListsOnly only *.ll files are offered. Otherwise the first filter, covering both
  // kinds, is the default.
  const QString filter = loadListsOnly ? "Load Lists (*.ll)"
                                       : "Tarnwick Files (*.ll *.mch);;Load Lists (*.ll);;Saved Matches (*.mch)";
  return QFileDialog::getOpenFileName(parent_, loadListsOnly ? "New Match" : "Open", QString(), filter).toStdString();
}

std::string QtFrameDialogs::AskSaveFile(const std::string& suggested) {
  ModalScope modal;
  // The suggested name opens as the dialog's starting file name.
  return QFileDialog::getSaveFileName(parent_, "Save As", Q(suggested), "Saved Matches (*.mch)").toStdString();
}

std::string QtFrameDialogs::AskDataFile(const std::string& start) {
  // The file need not exist yet (the dump creates it); its folder must.
  QFileDialog dialog(parent_, "Select Data File", Q(start));
  dialog.setNameFilters({"Log Files (*.txt)", "All Files (*.*)"});
  dialog.setDefaultSuffix("txt");
  // AnyFile lets the user type a name that does not exist yet. AcceptOpen keeps the Open button
  // and asks no overwrite question.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // A cancel, or an accepted dialog with no selection, both return the empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

void QtFrameDialogs::Message(const std::string& text, const std::string& caption) {
  MessageBoxRequest box;
  box.text = text;
  box.caption = caption;
  box.icon = QMessageBox::Warning;
  ShowMessageBox(parent_, box);
}

// No icon is set here, unlike Message, so the box uses MessageBoxRequest's default icon.
void QtFrameDialogs::Notice(const std::string& text, const std::string& caption) {
  MessageBoxRequest box;
  box.text = text;
  box.caption = caption;
  ShowMessageBox(parent_, box);
}

bool QtFrameDialogs::AskRetry(const std::string& text, const std::string& caption) {
  MessageBoxRequest box;
  box.text = text;
  box.caption = caption;
  box.buttons = QMessageBox::Retry | QMessageBox::Cancel;
  box.defaultButton = QMessageBox::Retry;
  box.icon = QMessageBox::Information;
  // Only Retry gives true. Cancel or any other way of closing the box gives false.
  return ShowMessageBox(parent_, box).button == QMessageBox::Retry;
}

void QtFrameDialogs::About(const std::string& productLine, const std::string& copyright) {
  // Centred over the window, 55 pixels below its top; any click closes it.
  AboutBox box(parent_);
  box.setObjectName("AboutBox");
  box.setStyleSheet("QDialog { background-color:#104D69 } QLabel { color:#e8f0f0 }");
  auto* layout = new QVBoxLayout(&box);
  auto* title = new QLabel("<h2>Tarnwick</h2>", &box);
  auto* version = new QLabel(Q(productLine), &box);
  version->setObjectName("vertext");
  auto* rights = new QLabel(Q(copyright), &box);
  rights->setObjectName("crtext");
  for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(version), static_cast<QWidget*>(rights)})
    layout->addWidget(w, 0, Qt::AlignHCenter);
  // The size is fixed first, because the centring below needs the box's final width.
  box.adjustSize();
  if (parent_) {
    // The horizontal centre is taken in parent coordinates and then mapped to the screen. For
    // example, a parent 800 wide and a box 300 wide give x = 250.
    const QPoint top = parent_->mapToGlobal(QPoint((parent_->width() - box.width()) / 2, 55));
    box.move(top);
  }
  // The scope covers the whole exec(), so the idle passes stay held until the box closes.
  ModalScope modal;
  box.exec();
}

}  // namespace tw
