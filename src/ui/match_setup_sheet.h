#pragma once
// The new-match sheet: four pages ("Robot Setup", "Team Setup", "Match
// Setup", "Advanced") on which the user assembles a match in a private world
// (MatchSheetWorld) before it starts. Adding robots (program files or load
// lists), removing them, placing, heading, styling and colouring each with a
// live preview; teams; the match's numbers and its rules. Leaving the Match
// Setup or Advanced page, and confirming, check their fields; a refused value
// keeps the sheet open on its page. Confirmed, the sheet hands back its values
// (the new defaults) and the match as a load list with every place.
//
// Every box, file chooser and error window goes through SheetDialogs, so
// that widget tests answer them without a modal window.

#include <QDialog>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/match_sheet_checks.h"
#include "app/match_sheet_defaults.h"
#include "app/match_sheet_world.h"
#include "presentation/graphic_size.h"
#include "presentation/robot_preview.h"
#include "presentation/style_manager.h"
#include "ui/colour_picker.h"
#include "ui/error_window.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace tw {

class SheetDialogs {
 public:
  virtual ~SheetDialogs() = default;
  virtual void Warn(const SheetMessage& message) = 0;
  // A Yes/No question; true for Yes.
  virtual bool Ask(const SheetMessage& message) = 0;
  // "Select File": robot programs and load lists; empty when cancelled.
  virtual std::vector<std::string> ChooseFiles() = 0;
  // A load list to write; empty when cancelled.
  virtual std::string ChooseListToSave() = 0;
  // "Team Name": the name typed, or nothing when cancelled.
  virtual std::optional<std::string> AskTeamName(const std::string& current) = 0;
  // A list of errors in the robot error window: a robot's compile messages
  // ("Robot Error"), a file's load or save errors ("Load Error", "Save Error").
  virtual void ShowErrors(const std::string& caption, const std::string& header,
                          const std::vector<ErrorRecord>& records) = 0;
};

class QtSheetDialogs final : public SheetDialogs {
 public:
  QtSheetDialogs(QWidget* parent, ErrorWindowOptions errorWindow)
      : parent_(parent), errorWindow_(std::move(errorWindow)) {}
  void Warn(const SheetMessage& message) override;
  bool Ask(const SheetMessage& message) override;
  std::vector<std::string> ChooseFiles() override;
  std::string ChooseListToSave() override;
  std::optional<std::string> AskTeamName(const std::string& current) override;
  void ShowErrors(const std::string& caption, const std::string& header,
                  const std::vector<ErrorRecord>& records) override;

 private:
  QWidget* parent_;
  ErrorWindowOptions errorWindow_;
};

// What the sheet needs from the application.
struct SheetContext {
  MatchSheetDefaults values;            // the fields' first values
  StyleManager styles;                  // a private copy
  GraphicSize size = GraphicSize::Medium;
  NamedColourMap* colours = nullptr;    // null: the built-in names
  std::filesystem::path reloadList;     // "reload.ll": the previous match's robots
  std::int32_t seed = 0;                // of the private arena's generator
  SheetDialogs* dialogs = nullptr;      // null: real boxes
  CustomColourTable* customColours = nullptr;  // the colour chooser's custom colours (CustomColors)
  ErrorWindowOptions errorWindow{};     // the real error windows' store, help and documentation
  ColourPicker::Chooser chooser{};      // empty: the system colour chooser
};

class MatchSetupSheet final : public QDialog {
  Q_OBJECT
 public:
  enum Page { RobotPage = 0, TeamPage = 1, MatchPage = 2, AdvancedPage = 3 };

  MatchSetupSheet(SheetContext context, QWidget* parent = nullptr);
  ~MatchSetupSheet() override;

  // ---- The assembled match (after OK) ----
  const MatchSheetDefaults& Values() const { return values_; }
  MatchRules Rules() const { return RulesFromSheetDefaults(values_); }
  // The match as a load list: every robot and pickup with its place and heading.
  LoadList MatchList() const { return world_->ToLoadList(Rules(), true); }
  // The robots as "reload.ll" keeps them (no places).
  LoadList ReloadList() const { return world_->ToLoadList(Rules(), false); }

  // ---- What the user does, for the buttons and for tests ----
  void AddFiles(const std::vector<std::string>& files);
  void Reload();
  void RemoveSelected();
  bool SaveList(const std::filesystem::path& path);
  // Selects the robots (by their index in the order added).
  void SelectRobots(const std::vector<int>& indexes);
  // Checks the page's fields; false (after the warning) when one is refused.
  bool ValidateMatchPage();
  bool ValidateAdvancedPage();
  void accept() override;

  MatchSheetWorld& World() { return *world_; }
  QTabWidget& Tabs() { return *tabs_; }
  // The preview as last painted.
  const Surface& PreviewImage() const { return preview_; }
  template <typename T>
  T* Find(const char* name) const { return findChild<T*>(QString::fromLatin1(name)); }

 private:
  QWidget* BuildRobotPage();
  QWidget* BuildTeamPage();
  QWidget* BuildMatchPage();
  QWidget* BuildAdvancedPage();
  void ShowValues();
  void ShowRuleValues();
  void RefreshRobots();
  void RefreshTeams();
  void RefreshSelection();
  void RefreshPreview();
  void UpdateCaption();
  std::vector<Robot*> SelectedRobots() const;
  Robot* SelectedRobot() const;
  void ReportAdded(const MatchSheetWorld::Added& added, bool fromList, const std::string& file,
                   const std::vector<ErrorRecord>& loadErrors);
  void PositionEdited();
  void HeadingEdited();
  void HeadingChoice(bool zero);
  void ShowColour(ColourPicker& picker, std::int64_t colour);
  void ColourChanged(bool team, std::int64_t colour);
  void SortBy(int column);
  bool ApplyArenaSize(std::int64_t width, std::int64_t height);
  void PageChanged(int index);
  int SelectedTeam() const;
  void MoveToTeam(bool into);

  SheetContext context_;
  std::unique_ptr<SheetDialogs> ownDialogs_;
  SheetDialogs* dialogs_;
  NamedColourMap builtInColours_;
  NamedColourMap* colours_;
  MatchSheetDefaults values_;
  // Compile messages of the robots being added; declared before the world
  // that reports to it.
  HeldRobotLoadReports robotReports_;
  std::unique_ptr<MatchSheetWorld> world_;
  RobotPreview previewer_;
  Surface preview_;
  int sortColumn_ = -1;
  bool sortAscending_ = true;
  int lastPage_ = RobotPage;
  bool switching_ = false;
  bool showing_ = false;  // the selected robot's values are being shown

  QTabWidget* tabs_ = nullptr;
  QTreeWidget* robotList_ = nullptr;
  QLineEdit* loaded_ = nullptr;
  QLineEdit* xEdit_ = nullptr;
  QLineEdit* yEdit_ = nullptr;
  QLineEdit* headingEdit_ = nullptr;
  QComboBox* styleBox_ = nullptr;
  ColourPicker* robotColour_ = nullptr;
  ColourPicker* teamColour_ = nullptr;
  QLabel* previewLabel_ = nullptr;
  QPushButton* reloadButton_ = nullptr;
  QListWidget* teams_ = nullptr;
  QListWidget* members_ = nullptr;
  QLabel* membersLabel_ = nullptr;
  QListWidget* free_ = nullptr;
  QPushButton* renameTeam_ = nullptr;
  QPushButton* removeTeam_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QLineEdit* games_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* energy_ = nullptr;
  QLineEdit* ceasefire_ = nullptr;
  QRadioButton* newEachGame_ = nullptr;
  QRadioButton* keepFirst_ = nullptr;
  QRadioButton* zeroHeading_ = nullptr;
  QRadioButton* randomHeading_ = nullptr;
  QCheckBox* sliding_ = nullptr;
  QCheckBox* fastMissiles_ = nullptr;
  QCheckBox* decelStops_ = nullptr;
  QCheckBox* updatedAccel_ = nullptr;
  QCheckBox* additiveRotation_ = nullptr;
  QLineEdit* radarRange_ = nullptr;
  QCheckBox* radarInfinite_ = nullptr;
  QLineEdit* missileRange_ = nullptr;
  QCheckBox* missileInfinite_ = nullptr;
  QRadioButton* turnLoss14_ = nullptr;
  QRadioButton* turnLoss13_ = nullptr;
  QCheckBox* radio_ = nullptr;
  QCheckBox* timeouts_ = nullptr;
  QLineEdit* timeoutTurns_ = nullptr;
  QCheckBox* cookies_ = nullptr;
  QLineEdit* cookieOdds_ = nullptr;
};

}  // namespace tw
