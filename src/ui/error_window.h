#pragma once
// The robot error window: one dialog for every list of errors the player has
// to read (a robot's compile errors, a file's load or save errors, a robot's
// run-time error, the styles' "Save Error" report). It lists the errors
// ("Line", "Name", "Type"), shows the full catalogue description of the
// selected one with its additional data, and opens the error's page of the
// player's documentation ("&More Info"). The run-time variant adds
// "&Kill Robot", "&Ignore Error", "I&nspector..." and "&Pause game when
// closed".
//
// Stored values: ErrorX, ErrorY (absent: the window is not moved), ErrorWidth
// (395), ErrorHeight (408), ErrorPauseGame (1), written when the window goes.

#include <QDialog>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "language/error_record.h"
#include "language/severity.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace tw {

class SettingsStore;

inline constexpr int kErrorMinWidth = 395;
inline constexpr int kErrorMinHeight = 408;
// The run-time variant's results besides QDialog::Rejected (go on).
inline constexpr int kKillRobotResult = 166;
inline constexpr int kIgnoreErrorResult = 165;

struct ErrorWindowOptions {
  SettingsStore* store = nullptr;     // null: placement and pause box not kept
  std::filesystem::path docsFolder;   // the error catalogue page lives here
  std::function<void()> help;         // "&Help"; empty: disabled
  std::function<void()> inspector;    // run-time "I&nspector..."; empty: disabled
  // "&More Info": opens the description page; empty: the system's browser.
  std::function<void(const QUrl&)> openUrl;
};

// The text the description box shows for an error: its help text, and its
// additional data under a heading.
std::string ErrorDescription(const ErrorRecord& record);

// The header of the window that lists a robot program's compile messages:
// the name line left empty, then the file.
std::string RobotFileHeader(const std::string& path);

// The page that describes an error: the catalogue page of the player's
// documentation with the query "?CODE" (the help window shows that entry).
QUrl ErrorDescriptionUrl(const std::filesystem::path& docsFolder, std::uint32_t code);

class ErrorWindow final : public QDialog {
 public:
  enum class Variant { Report, RunTime };

  ErrorWindow(const std::string& caption, const std::string& header, Variant variant, ErrorWindowOptions options,
              QWidget* parent = nullptr);
  ~ErrorWindow() override;

  bool Add(const ErrorRecord& record);
  int Count(Severity severity) const;
  const std::vector<ErrorRecord>& Entries() const { return entries_; }
  // Shows the window modally (the game's clock stands still) and returns the
  // result: kKillRobotResult, kIgnoreErrorResult or QDialog::Rejected.
  int Show();
  bool PauseChecked() const;

  QTreeWidget& List() { return *list_; }
  QPlainTextEdit& Description() { return *description_; }
  QPushButton* Button(const char* name) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void Select(int row);
  void FitColumns();
  void MoreInfo();

  Variant variant_;
  ErrorWindowOptions options_;
  std::vector<ErrorRecord> entries_;
  QPlainTextEdit* header_;
  QTreeWidget* list_;
  QPlainTextEdit* description_;
  QCheckBox* pause_ = nullptr;
  std::uint32_t selectedCode_ = 0;
  bool selectedFatal_ = false;
  bool shown_ = false;
};

// While a hook is set, Show hands it the window (filled, not shown) instead of
// running a modal loop; the hook acts on the window as the player would
// (clicks a button, ticks the box) and Show returns the result it left.
void SetErrorWindowHook(std::function<void(ErrorWindow&)> hook);

// Shows a list of errors in the report variant, e.g. the style manager's
// "Save Error" with the styles folder as its header. Nothing shows for an
// empty list.
void ShowErrorReport(const std::string& caption, const std::string& header, const std::vector<ErrorRecord>& records,
                     ErrorWindowOptions options, QWidget* parent);

}  // namespace tw
