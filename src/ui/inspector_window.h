#pragma once
// The inspector: a modal dialog that shows one object, normally a robot, with
// its system, user and stored variables, its statistics, its printed lines
// and its errors, one page each ("System" alone for an object that is not a
// robot). Variables that may be written are changed in place from the edit
// box under the tree. A drop-down list of the match's robots chooses another
// robot to inspect. It shows a snapshot: whoever opens it keeps the match
// standing still until it closes (GameController::RunModal).
//
// Placement, the page last shown, the robot last inspected and the divider of
// each page of variables are kept in the settings store.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "match/inspector_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeView;
class QTreeWidget;

namespace tw {

class ArenaObject;
class ErrorRecord;
class InspectorTreeModel;
class Robot;
class SettingsStore;

struct InspectorServices {
  explicit InspectorServices(SettingsStore& s) : store(s) {}
  SettingsStore& store;
  // "&File Dump..." on the object shown; null: the button is disabled.
  std::function<void(ArenaObject&)> fileDump;
  // A double-clicked error: the error window with that single error, its
  // caption and the header (the robot's name, a line break, its file).
  std::function<void(Robot&, const ErrorRecord&, const std::string& header)> showError;
  // "&Help"; null: the button is disabled.
  std::function<void()> help;
};

// One page of variables: the tree, the edit box and "&Modify".
class VariablePageWidget final : public QWidget {
 public:
  VariablePageWidget(VariablePage page, SettingsStore& store, QWidget* parent = nullptr);

  // Lists the object's variables of this page anew; none for a null object.
  void Refresh(ArenaObject* object, bool readOnly);
  // Writes the divider position (when the page was ever shown).
  void SaveDivider();

  VariablePage Kind() const { return page_; }
  QTreeView& Tree() { return *tree_; }
  InspectorTreeModel& Model() { return *model_; }
  QLineEdit& EditBox() { return *edit_; }
  QPushButton& ModifyButton() { return *modify_; }
  // Selects the row and fills the edit box (as a click would).
  void Select(const QModelIndex& index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Selected(const QModelIndex& index);
  void Modify();

  VariablePage page_;
  SettingsStore& store_;
  QTreeView* tree_;
  InspectorTreeModel* model_;
  QLineEdit* edit_;
  QPushButton* modify_;
  bool refreshing_ = false;
  bool dividerRead_ = false;
  bool shown_ = false;
  int divider_ = -1;  // stored position; -1: half the width
};

class InspectorWindow final : public QDialog {
  Q_OBJECT
 public:
  // `robots` are the match's robots for the drop-down list; `object` is shown
  // (none: the robot stored as the last inspected one, else the first).
  InspectorWindow(std::vector<Robot*> robots, ArenaObject* object, bool readOnly, InspectorServices services,
                  QWidget* parent = nullptr);

  // Shows another object: the caption and every page anew.
  void Inspect(ArenaObject* object);
  ArenaObject* Inspected() const { return object_; }
  bool ReadOnly() const { return readOnly_; }

  QTabWidget& Tabs() { return *tabs_; }
  // The page of variables of that kind; null when the window has no such tab.
  VariablePageWidget* Page(VariablePage page);
  QComboBox& RobotList() { return *robotList_; }
  QListWidget& OutputList() { return *output_; }
  QTreeWidget& ErrorList() { return *errors_; }
  QPushButton& ClearOutputButton() { return *clearOutput_; }
  QPushButton& ClearErrorsButton() { return *clearErrors_; }
  QPushButton& FileDumpButton() { return *fileDump_; }

  void done(int result) override;

 private:
  void BuildPages(bool allPages);
  void RefreshOutput();
  void RefreshErrors();
  void RestorePlacement();
  void SavePlacement();
  Robot* InspectedRobot() const;

  std::vector<Robot*> robots_;
  ArenaObject* object_ = nullptr;
  bool readOnly_;
  InspectorServices services_;
  QTabWidget* tabs_ = nullptr;
  std::vector<VariablePageWidget*> pages_;
  QListWidget* output_ = nullptr;
  QTreeWidget* errors_ = nullptr;
  QPushButton* clearOutput_ = nullptr;
  QPushButton* clearErrors_ = nullptr;
  QComboBox* robotList_ = nullptr;
  QPushButton* fileDump_ = nullptr;
};

// The caption: Inspector for "NAME", and "  [read only]" when read-only.
std::string InspectorCaption(const ArenaObject* object, bool readOnly);

}  // namespace tw
