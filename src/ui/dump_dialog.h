#pragma once
// The "Save Robot Data" dialog: which sections of an object's state go into
// the dump file, appended or written over, comma-delimited or dotted, which
// object, and the file. Confirming test-opens the file (the dialog stays open
// with the name selected when it cannot be opened) and stores the choices;
// the caller then writes the dump (match/robot_dump.h).

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "match/robot_dump.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tw {

class ArenaObject;
class Arena;
class MatchDialogs;
class Robot;
class SettingsStore;

struct DumpDialogServices {
  DumpDialogServices(SettingsStore& s, std::filesystem::path folder, MatchDialogs& d)
      : store(s), dataFolder(std::move(folder)), dialogs(d) {}
  SettingsStore& store;
  std::filesystem::path dataFolder;  // where the default dump.txt lies
  MatchDialogs& dialogs;             // the warning about a file that cannot be opened
  // "&Browse...": a file chosen from `start`; empty when cancelled.
  std::function<std::string(const std::string& start)> chooseFile;
  // "&Help"; null: the button is disabled.
  std::function<void()> help;
};

// The dialog's list for an object: for one that is not a robot, every object
// of its kind in the arena; otherwise the match's robots.
std::vector<ArenaObject*> DumpEntries(const std::vector<Robot*>& robots, const Arena* arena, const ArenaObject* object);

// Where "&Browse..." starts: the folder of the file name when the name has an
// extension and a folder part, else the name itself.
std::string DumpBrowseStart(const std::string& file);

class DumpDialog final : public QDialog {
 public:
  // `fixed` is the object to dump; none: the entry stored as DumpBot, else
  // the first.
  DumpDialog(std::vector<ArenaObject*> entries, ArenaObject* fixed, DumpDialogServices services,
             QWidget* parent = nullptr);

  ArenaObject* Object() const { return object_; }
  // The choices as the fields show them.
  DumpOptions Options() const;

  // "Save to &File".
  void accept() override;

  enum Section { System, User, Stored, Print, Errors, Statistics, kSections };
  QCheckBox& SectionBox(Section section) { return *sections_[section]; }
  QRadioButton& AppendButton() { return *append_; }
  QRadioButton& OverwriteButton() { return *overwrite_; }
  QCheckBox& DelimitedBox() { return *delimited_; }
  QComboBox& ObjectList() { return *objects_; }
  QLineEdit& FileName() { return *file_; }
  QPushButton& BrowseButton() { return *browse_; }

 private:
  void Choose(int entry);
  bool IsRobot() const;

  std::vector<ArenaObject*> entries_;
  ArenaObject* object_ = nullptr;
  DumpDialogServices services_;
  QCheckBox* sections_[kSections] = {};
  QRadioButton* append_ = nullptr;
  QRadioButton* overwrite_ = nullptr;
  QCheckBox* delimited_ = nullptr;
  QComboBox* objects_ = nullptr;
  QLineEdit* file_ = nullptr;
  QPushButton* browse_ = nullptr;
};

}  // namespace tw
