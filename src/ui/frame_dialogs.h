#pragma once
// The questions and boxes of the main window, behind an interface so that
// widget tests answer them without a modal box. The message boxes go through
// ShowMessageBox (ui/message_box.h), so their texts, captions, buttons and
// defaults can be read by a test too.

#include <string>

class QWidget;

namespace tw {

enum class SaveAnswer { Save, Discard, Cancel };

class FrameDialogs {
 public:
  virtual ~FrameDialogs() = default;
  // "Save changes to TITLE?" with Yes, No and Cancel.
  virtual SaveAnswer AskSaveChanges(const std::string& title) = 0;
  // A file to open; loadListsOnly offers load lists alone. Empty: cancelled.
  virtual std::string AskOpenFile(bool loadListsOnly) = 0;
  // A saved match's file name; empty: cancelled.
  virtual std::string AskSaveFile(const std::string& suggested) = 0;
  // A box with a warning icon and OK.
  virtual void Message(const std::string& text, const std::string& caption) = 0;
  // A plain box with OK (a log that could not be opened).
  virtual void Notice(const std::string& text, const std::string& caption) { Message(text, caption); }
  // Retry and Cancel with the information icon: true for Retry.
  virtual bool AskRetry(const std::string& text, const std::string& caption) = 0;
  // The about box with its product line and copyright text.
  virtual void About(const std::string& productLine, const std::string& copyright) = 0;
  // "Select Data File": the data dump's file, chosen starting from `start` (a
  // folder or a file name); empty when cancelled or when nobody can be asked.
  virtual std::string AskDataFile(const std::string& start) {
    (void)start;
    return {};
  }
};

class QtFrameDialogs final : public FrameDialogs {
 public:
  explicit QtFrameDialogs(QWidget* parent) : parent_(parent) {}
  SaveAnswer AskSaveChanges(const std::string& title) override;
  std::string AskOpenFile(bool loadListsOnly) override;
  std::string AskSaveFile(const std::string& suggested) override;
  void Message(const std::string& text, const std::string& caption) override;
  void Notice(const std::string& text, const std::string& caption) override;
  bool AskRetry(const std::string& text, const std::string& caption) override;
  void About(const std::string& productLine, const std::string& copyright) override;
  std::string AskDataFile(const std::string& start) override;

 private:
  QWidget* parent_;
};

}  // namespace tw
