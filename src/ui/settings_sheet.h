#pragma once
// The settings sheet: six pages of the application settings. Each control
// starts from the current settings; Values() gives the settings as the
// controls show them, for TakeOverSheetSettings when the sheet is confirmed,
// so cancelling changes nothing. Every control's object name is the setting
// it edits (a choice among several adds the value: "LoadMode1").
//
// Ticking "Enable Sou&nd" or letting go of the volume slider plays the test
// sound at the slider's volume; the sheet gives the bank its old volume back
// when it closes. A background image that does not load keeps the user on
// the background page while "&Enable Image" is ticked.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "ui/colour_picker.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QTabWidget;

namespace tw {

class SoundBank;

inline constexpr int kSettingsPages = 6;
inline constexpr int kBackgroundPage = 2;

struct SettingsSheetServices {
  NamedColourMap& colours;               // names the colours of the pickers
  SoundBank* sound = nullptr;            // the test sound; null: silence
  std::filesystem::path tilesFolder{};   // the background images offered
  // A colour picked in the chooser that no list held (to keep it stored).
  std::function<void(std::uint32_t)> customColourAdded{};
};

// Whether a background image file (a path or URL) loads.
bool BackgroundImageLoads(const std::string& file);

class SettingsSheet final : public QDialog {
  Q_OBJECT
 public:
  // `lastPage` is the page shown first (SettingsLastTab; out of range: the first).
  SettingsSheet(const AppSettings& settings, int lastPage, SettingsSheetServices services,
                QWidget* parent = nullptr);
  ~SettingsSheet() override;

  AppSettings Values() const;
  // The page shown now (to be kept as SettingsLastTab).
  int Page() const;
  QTabWidget& Pages() { return *tabs_; }

  // How the sheet warns and asks for files; tests answer without modal boxes.
  std::function<void(const std::string& text, const std::string& caption)> warn;
  std::function<std::string(const std::string& current)> chooseImage;
  std::function<std::string(const std::string& current)> chooseLogFile;

  void accept() override;

 private:
  QWidget* GamePage();
  QWidget* AnimSoundPage();
  QWidget* BackgroundPage();
  QWidget* InterfacePage();
  QWidget* LogPage(bool statistics);
  // A check box or a group of choices bound to a setting; a choice's id is its value.
  QCheckBox* Check(const QString& text, const char* setting, int AppSettings::*field);
  QWidget* Choice(const QString& title, const QStringList& texts, const QList<int>& values, const char* setting,
                  int AppSettings::*field);
  void AnimationTicked(bool on);
  void PlayTestSound();
  bool BackgroundValid();
  void PageChanged(int page);

  AppSettings settings_;
  std::vector<std::pair<QCheckBox*, int AppSettings::*>> checks_;
  std::vector<std::pair<QButtonGroup*, int AppSettings::*>> choices_;
  SettingsSheetServices services_;
  CustomColourTable custom_;
  QTabWidget* tabs_ = nullptr;
  QSlider* speed_ = nullptr;
  QCheckBox* animation_ = nullptr;
  QCheckBox* drawing_[3] = {};
  QCheckBox* sound_ = nullptr;
  QSlider* volume_ = nullptr;
  int rememberedSound_ = 0;  // the sound state while animation is unticked
  ColourPicker* backgroundColour_ = nullptr;
  ColourPicker* backgroundMask_ = nullptr;
  QComboBox* backgroundFile_ = nullptr;
  QLineEdit* logFile_[2] = {};
  int shownPage_ = 0;
  bool returning_ = false;  // moving back to a page that may not be left
  bool tested_ = false;     // the test sound was played
};

}  // namespace tw
