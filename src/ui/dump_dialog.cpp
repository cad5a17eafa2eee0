/*
 * Builds and runs the dialog that picks which parts of an arena object's state to dump and where.
 * DumpEntries gathers the objects the list offers. The constructor fills the controls from the
 * stored dump settings and calls Choose so that object_ and the caption match the starting entry.
 * Choose runs again on each pick from the list. accept reads the controls through Options, keeps
 * the dialog open while the file cannot be opened, and only then stores the choices and closes.
 */
#include "ui/dump_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/log_settings.h"
#include "arena/arena.h"
#include "arena/robot.h"
#include "match/match_dialogs.h"

namespace tw {
namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Indexed by DumpDialog::Section, so the order must stay System, User, Stored, Print, Errors,
// Statistics: the same order as the values array in the constructor and the reads in Options.
constexpr const char* kSectionTexts[DumpDialog::kSections] = {
    "S&ystem Variables", "&User Variables", "&Stored Variables", "&Print Output", "E&rrors", "S&tatistics",
};

}  // namespace

std::vector<ArenaObject*> DumpEntries(const std::vector<Robot*>& robots, const Arena* arena,
                                      const ArenaObject* object) {
  std::vector<ArenaObject*> entries;
  // A null object, or one that is a robot, falls through to the match's robot list; any other
  // object gets the objects of its own kind.
  if (object != nullptr && dynamic_cast<const Robot*>(object) == nullptr) {
    const std::string kind = object->KindName();
    // Objects are matched by KindName and kept in the arena's list order; without an arena only
    // the object itself ends up in the list.
    if (arena != nullptr)
      for (ArenaObject* o = arena->first_object(); o != nullptr; o = o->next_in_list())
        if (o->KindName() == kind) entries.push_back(o);
    // An object already gone from the arena is still the one to dump.
    if (std::find(entries.begin(), entries.end(), object) == entries.end())
      entries.push_back(const_cast<ArenaObject*>(object));
    return entries;
  }
  entries.assign(robots.begin(), robots.end());
  return entries;
}

std::string DumpBrowseStart(const std::string& file) {
  const std::filesystem::path path(file);
  // Example: "dumps/out.txt" starts in "dumps"; "out.txt" has no folder part and "dumps/old" has
  // no extension, so both come back unchanged.
  if (path.has_extension() && path.has_parent_path()) return path.parent_path().string();
  return file;
}

DumpDialog::DumpDialog(std::vector<ArenaObject*> entries, ArenaObject* fixed, DumpDialogServices services,
                       QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)), services_(std::move(services)) {
  setObjectName("SaveRobotData");
  setWindowTitle("Save Robot Data");

  auto* output = new QGroupBox("Select Output", this);
  auto* outputLayout = new QGridLayout(output);
  for (int i = 0; i < kSections; ++i) {
    sections_[i] = new QCheckBox(kSectionTexts[i], output);
    // Row i % 3 and column i / 3 give two columns of three: the three variable boxes on the left,
    // and Print Output, Errors and Statistics on the right.
    outputLayout->addWidget(sections_[i], i % 3, i / 3);
  }
  auto* mode = new QGroupBox("Mode", this);
  auto* modeLayout = new QVBoxLayout(mode);
  append_ = new QRadioButton("&Append", mode);
  overwrite_ = new QRadioButton("&Overwrite", mode);
  modeLayout->addWidget(append_);
  modeLayout->addWidget(overwrite_);
  auto* modes = new QButtonGroup(this);
  modes->addButton(append_, 0);
  modes->addButton(overwrite_, 1);
  delimited_ = new QCheckBox("&Comma Delimited", this);

  objects_ = new QComboBox(this);
  // Items are added in entries_ order, so a combo index is also an index into entries_, which
  // Choose relies on.
  for (ArenaObject* o : entries_) objects_->addItem(Text(DumpObjectLabel(*o)));
  auto* objectLabel = new QLabel("S&elect Object", this);
  objectLabel->setBuddy(objects_);
  file_ = new QLineEdit(this);
  auto* fileLabel = new QLabel("File &Name", this);
  fileLabel->setBuddy(file_);
  browse_ = new QPushButton("&Browse...", this);
  auto* save = new QPushButton("Save to &File", this);
  auto* cancel = new QPushButton("&Cancel", this);
  auto* help = new QPushButton("&Help", this);
  save->setDefault(true);
  help->setEnabled(static_cast<bool>(services_.help));

  auto* top = new QHBoxLayout;
  top->addWidget(output, 1);
  auto* side = new QVBoxLayout;
  side->addWidget(mode);
  side->addWidget(delimited_);
  side->addStretch(1);
  top->addLayout(side);
  auto* fields = new QGridLayout;
  fields->addWidget(objectLabel, 0, 0);
  fields->addWidget(objects_, 0, 1, 1, 2);
  fields->addWidget(fileLabel, 1, 0);
  fields->addWidget(file_, 1, 1);
  fields->addWidget(browse_, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(save, &QPushButton::clicked, this, &DumpDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { services_.help(); });
  connect(browse_, &QPushButton::clicked, this, [this] {
    // With no chooser set the button does nothing; a cancelled choice comes back empty and leaves
    // the typed name as it was.
    if (!services_.chooseFile) return;
    const std::string chosen = services_.chooseFile(DumpBrowseStart(file_->text().toStdString()));
    if (!chosen.empty()) file_->setText(Text(chosen));
  });

  // The stored choices; an object that is not a robot offers only its system
  // variables.
  const DumpSettings stored = ReadDumpSettings(services_.store, services_.dataFolder);
  // A fixed object uses its own index, or 0 when it is not among the entries. Otherwise
  // SelectDumpEntry picks the entry by the stored label of the last dumped object.
  int entry = 0;
  if (fixed != nullptr) {
    const auto it = std::find(entries_.begin(), entries_.end(), fixed);
    entry = it == entries_.end() ? 0 : static_cast<int>(it - entries_.begin());
  } else {
    std::vector<std::string> labels;
    for (ArenaObject* o : entries_) labels.push_back(DumpObjectLabel(*o));
    entry = static_cast<int>(SelectDumpEntry(labels, stored.bot));
  }
  // setCurrentIndex does not emit activated, so Choose is called directly to set object_ and the
  // caption before the options below read object_.
  objects_->setCurrentIndex(entry);
  Choose(entry);
  const DumpOptions o = object_ ? OptionsForObject(*object_, stored.options) : stored.options;
  const bool values[kSections] = {o.systemVariables, o.userVariables, o.storedVariables,
                                  o.printOutput,     o.errors,        o.statistics};
  for (int i = 0; i < kSections; ++i) {
    sections_[i]->setChecked(values[i]);
    sections_[i]->setEnabled(i == System || IsRobot());
  }
  (o.overwrite ? overwrite_ : append_)->setChecked(true);
  delimited_->setChecked(o.delimited);
  file_->setText(Text(o.file));
  connect(objects_, &QComboBox::activated, this, [this](int chosen) { Choose(chosen); });
}

bool DumpDialog::IsRobot() const { return dynamic_cast<Robot*>(object_) != nullptr; }

void DumpDialog::Choose(int entry) {
  // An index out of range, such as -1 from an empty list, leaves no object and restores the
  // default caption.
  object_ = entry >= 0 && entry < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(entry)]
                                                                     : nullptr;
  setWindowTitle(object_ ? Text(DumpDialogCaption(*object_)) : QString("Save Robot Data"));
}

DumpOptions DumpDialog::Options() const {
  DumpOptions o;
  o.file = file_->text().toStdString();
  o.systemVariables = sections_[System]->isChecked();
  o.userVariables = sections_[User]->isChecked();
  o.storedVariables = sections_[Stored]->isChecked();
  o.printOutput = sections_[Print]->isChecked();
  o.errors = sections_[Errors]->isChecked();
  o.statistics = sections_[Statistics]->isChecked();
  o.delimited = delimited_->isChecked();
  o.overwrite = overwrite_->isChecked();
  return o;
}

void DumpDialog::accept() {
  const DumpOptions options = Options();
  // When the file cannot be opened, the dialog stays up with the name selected for retyping, and
  // nothing is stored.
  if (!TestOpenDumpFile(options, services_.dialogs)) {
    file_->setFocus();
    file_->selectAll();
    return;
  }
  // The choices are stored together with the chosen object's label, and only when an object is
  // chosen.
  if (object_ != nullptr) WriteDumpSettings(services_.store, {options, DumpObjectLabel(*object_)}, IsRobot());
  QDialog::accept();
}

}  // namespace tw
