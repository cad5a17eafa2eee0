/*
 * Builds the six settings pages from widgets bound to AppSettings fields and reads them back in
 * Values. Check and Choice record each control with a pointer to its field, so Values copies every
 * check box and radio group into a copy of the settings without naming them again. Sliders, the
 * animation box, pickers and file fields are read one by one. PageChanged and accept refuse to
 * leave the background page or confirm while an enabled image does not load. The animation tick
 * drives the sound tick and the drawing boxes.
 */
#include "ui/settings_sheet.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "match/speed_parameters.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"
#include "ui/image_file_chooser.h"
#include "ui/sound_bank.h"

namespace tw {
namespace {

// The group box gets a vertical layout at once, so callers can add to box->layout() without
// checking for null.
QGroupBox* Group(const QString& title, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  new QVBoxLayout(box);
  return box;
}

// A slider with a caption above and the words for its two ends below.
QWidget* LabelledSlider(QSlider* slider, const QString& caption, const QString& low, const QString& high) {
  auto* holder = new QWidget;
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!caption.isEmpty()) layout->addWidget(new QLabel(caption));
  layout->addWidget(slider);
  auto* ends = new QHBoxLayout;
  ends->addWidget(new QLabel(low));
  ends->addStretch();
  ends->addWidget(new QLabel(high));
  layout->addLayout(ends);
  return holder;
}

// "File &Name", its edit and "&Browse..." on one row.
QWidget* FileRow(QLineEdit* edit, QPushButton* browse) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QObject::tr("File &Name"));
  label->setBuddy(edit);
  layout->addWidget(label);
  layout->addWidget(edit, 1);
  layout->addWidget(browse);
  return row;
}

std::uint32_t MaskSetting(std::int64_t colour) {
  // Stored masks use 0xFFFFFFFF for no transparency colour while the picker uses kNoColour.
  // BackgroundPage does the reverse mapping when it loads.
  return colour == kNoColour ? 0xFFFFFFFFu : static_cast<std::uint32_t>(colour);
}

}  // namespace

// False for text that NormaliseUrl rejects and for a URL whose image does not load.
bool BackgroundImageLoads(const std::string& file) {
  const std::optional<std::string> url = NormaliseUrl(file);
  return url && LoadImageUrl(*url).has_value();
}

SettingsSheet::SettingsSheet(const AppSettings& settings, int lastPage, SettingsSheetServices services,
                             QWidget* parent)
    : QDialog(parent), settings_(settings), services_(std::move(services)), custom_(settings.CustomColors) {
  setWindowTitle(tr("Settings"));
  // These defaults use modal boxes. Tests can replace the members after construction, because the
  // browse buttons and the validation call them only when they fire.
  warn = [this](const std::string& text, const std::string& caption) {
    QMessageBox::warning(this, QString::fromStdString(caption), QString::fromStdString(text));
  };
  chooseImage = [this](const std::string& current) { return ChooseImageFile(this, current); };
  // No overwrite prompt: choosing an existing file only names it here, and the Mode choice decides
  // whether logging appends or overwrites.
  chooseLogFile = [this](const std::string& current) {
    return QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(current), QString(), nullptr,
                                        QFileDialog::DontConfirmOverwrite)
        .toStdString();
  };

  tabs_ = new QTabWidget(this);
  tabs_->setUsesScrollButtons(false);  // every page's tab in sight
  // The tab order must match kSettingsPages and kBackgroundPage. The background page is index 2,
  // and PageChanged and accept test that index.
  tabs_->addTab(GamePage(), tr("Game"));
  tabs_->addTab(AnimSoundPage(), tr("Animation/Sound"));
  tabs_->addTab(BackgroundPage(), tr("Arena Background"));
  tabs_->addTab(InterfacePage(), tr("User Interface"));
  tabs_->addTab(LogPage(false), tr("Score Logging"));
  tabs_->addTab(LogPage(true), tr("Statistics Logging"));
  // Example: a stored SettingsLastTab of 7 or -1 opens the Game page.
  shownPage_ = lastPage >= 0 && lastPage < kSettingsPages ? lastPage : 0;
  tabs_->setCurrentIndex(shownPage_);
  // Connected after setCurrentIndex, so opening on the last page does not run the validation in
  // PageChanged.
  connect(tabs_, &QTabWidget::currentChanged, this, &SettingsSheet::PageChanged);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &SettingsSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SettingsSheet::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

// tested_ is set only by PlayTestSound when a bank exists, so a sheet without sound never calls
// the bank here.
SettingsSheet::~SettingsSheet() {
  // The test sound may have changed the master volume; the settings' volume
  // stands until the sheet's values are taken over.
  if (tested_ && services_.sound) services_.sound->EndTestSound(settings_.SndVolume);
}

// The object name lets findChild find the box by setting name; BackgroundValid relies on this for
// BackgroundEnabled. Any non-zero field ticks the box, and Values writes back only 1 or 0.
QCheckBox* SettingsSheet::Check(const QString& text, const char* setting, int AppSettings::*field) {
  auto* box = new QCheckBox(text);
  box->setObjectName(setting);
  box->setChecked(settings_.*field != 0);
  checks_.emplace_back(box, field);
  return box;
}

QWidget* SettingsSheet::Choice(const QString& title, const QStringList& texts, const QList<int>& values,
                               const char* setting, int AppSettings::*field) {
  QGroupBox* box = Group(title, nullptr);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < texts.size(); ++i) {
    auto* button = new QRadioButton(texts[i], box);
    button->setObjectName(QString(setting) + QString::number(values[i]));
    button->setChecked(settings_.*field == values[i]);
    // The button id is the setting's value, so checkedId reads the value back directly. If the
    // stored value matches none, no button is checked.
    group->addButton(button, values[i]);
    box->layout()->addWidget(button);
  }
  choices_.emplace_back(group, field);
  return box;
}

QWidget* SettingsSheet::GamePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  speed_ = new QSlider(Qt::Horizontal);
  speed_->setObjectName("SimSpeed");
  speed_->setRange(0, kFastestSpeed);
  speed_->setTickPosition(QSlider::TicksBelow);
  speed_->setValue(settings_.SimSpeed);
  layout->addWidget(LabelledSlider(speed_, tr("Game Speed"), tr("slow"), tr("fast")));
  QGroupBox* usage = Group(tr("Resource Usage"), page);
  usage->layout()->addWidget(Check(tr("&Low Priority"), "LowPriority", &AppSettings::LowPriority));
  layout->addWidget(usage);
  QGroupBox* pause = Group(tr("Pause When"), page);
  pause->layout()->addWidget(Check(tr("&Match Starts"), "PauseMatch", &AppSettings::PauseMatch));
  pause->layout()->addWidget(Check(tr("&Game Starts"), "PauseGame", &AppSettings::PauseGame));
  layout->addWidget(pause);
  layout->addWidget(Choice(tr("Robot Reloads"), {tr("&Quick Reset"), tr("&Slow Disk Load")}, {0, 1}, "LoadMode",
                           &AppSettings::LoadMode));
  layout->addStretch();
  return page;
}

QWidget* SettingsSheet::AnimSoundPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // Not bound through Check, because a ticked box is stored as Animation 2, which Values writes
  // explicitly.
  animation_ = new QCheckBox(tr("Enable &Animation"));
  animation_->setObjectName("Animation");
  animation_->setChecked(settings_.Animation != 0);
  layout->addWidget(animation_);
  drawing_[0] = Check(tr("&Energy Bar"), "EnergyBar", &AppSettings::EnergyBar);
  drawing_[1] = Check(tr("&Selection Box"), "SelectionBox", &AppSettings::SelectionBox);
  drawing_[2] = Check(tr("&Collision Boxes"), "ShowBorders", &AppSettings::ShowBorders);
  // The drawing boxes start enabled only while animation is ticked; AnimationTicked keeps them in
  // step afterwards.
  for (QCheckBox* box : drawing_) {
    box->setEnabled(animation_->isChecked());
    layout->addWidget(box);
  }
  layout->addWidget(Choice(tr("Graphic Size"), {tr("S&mall"), tr("Me&dium"), tr("&Large")}, {0, 1, 2}, "Resolution",
                           &AppSettings::Resolution));
  QGroupBox* sounds = Group(tr("Sounds"), page);
  sound_ = Check(tr("Enable Sou&nd"), "SndEffects", &AppSettings::SndEffects);
  sounds->layout()->addWidget(sound_);
  volume_ = new QSlider(Qt::Horizontal);
  volume_->setObjectName("SndVolume");
  volume_->setRange(0, 255);
  volume_->setValue(settings_.SndVolume);
  sounds->layout()->addWidget(LabelledSlider(volume_, tr("Volume"), tr("soft"), tr("loud")));
  layout->addWidget(sounds);
  layout->addStretch();

  // rememberedSound_ is what the sound box returns to when animation is ticked again. It is the
  // live SndEffects while animation is on and the saved copy while it is off.
  rememberedSound_ = settings_.Animation != 0 ? settings_.SndEffects : settings_.SndEffectsSaved;
  connect(animation_, &QCheckBox::toggled, this, &SettingsSheet::AnimationTicked);
  // Only the user's ticks play the test sound, not the sheet restoring a state.
  connect(sound_, &QCheckBox::clicked, this, [this](bool on) {
    if (on) PlayTestSound();
  });
  // sliderReleased comes from letting go of a mouse drag, so keyboard or wheel changes to the
  // volume play nothing.
  connect(volume_, &QSlider::sliderReleased, this, [this] {
    if (sound_->isChecked()) PlayTestSound();
  });
  return page;
}

void SettingsSheet::AnimationTicked(bool on) {
  // setChecked emits no clicked, so restoring or clearing the sound box here plays no test sound.
  if (on) {
    sound_->setChecked(rememberedSound_ != 0);
  } else {
    // Example: with sound ticked, unticking animation turns sound off and remembers 1; ticking
    // animation again turns sound back on.
    rememberedSound_ = sound_->isChecked() ? 1 : 0;
    sound_->setChecked(false);
  }
  for (QCheckBox* box : drawing_) box->setEnabled(on);
}

void SettingsSheet::PlayTestSound() {
  if (!services_.sound) return;
  // tested_ is set before playing, so the destructor restores the volume even if the bank could
  // not play.
  tested_ = true;
  services_.sound->PlayTestSound(volume_->value());
}

QWidget* SettingsSheet::BackgroundPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  QGroupBox* image = Group(tr("Background Image"), page);
  image->layout()->addWidget(Check(tr("&Enable Image"), "BackgroundEnabled", &AppSettings::BackgroundEnabled));
  image->layout()->addWidget(Choice(QString(), {tr("&Tile"), tr("&Center"), tr("&Stretch")}, {0, 1, 2},
                                    "BackgroundPosition", &AppSettings::BackgroundPosition));
  backgroundFile_ = new QComboBox;
  backgroundFile_->setObjectName("BackgroundFile");
  backgroundFile_->setEditable(true);
  // The stored file joins the list when it is not among the offered images, so the current value
  // is always one of the items.
  std::vector<std::string> files = ImageFilesBelow(services_.tilesFolder);
  if (std::find(files.begin(), files.end(), settings_.BackgroundFile) == files.end())
    files.push_back(settings_.BackgroundFile);
  for (const std::string& file : files) backgroundFile_->addItem(QString::fromStdString(file));
  backgroundFile_->setCurrentText(QString::fromStdString(settings_.BackgroundFile));
  auto* browse = new QPushButton(tr("&Browse..."));
  browse->setObjectName("BackgroundBrowse");
  connect(browse, &QPushButton::clicked, this, [this] {
    const std::string file = chooseImage(backgroundFile_->currentText().toStdString());
    // An empty result leaves the combo box as it is; a new file is added once, then selected.
    if (file.empty()) return;
    if (backgroundFile_->findText(QString::fromStdString(file)) < 0)
      backgroundFile_->addItem(QString::fromStdString(file));
    backgroundFile_->setCurrentText(QString::fromStdString(file));
  });
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(backgroundFile_, 1);
  fileRow->addWidget(browse);
  static_cast<QVBoxLayout*>(image->layout())->addLayout(fileRow);
  layout->addWidget(image);

  // Each picker shares the sheet's custom_ table and forwards newly added colours to the service
  // callback, which may be empty.
  auto colourRow = [&](const QString& caption, ColourPicker* picker) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption);
    label->setBuddy(picker);
    row->addWidget(label);
    row->addWidget(picker, 1);
    layout->addLayout(row);
    picker->SetCustomColours(&custom_);
    connect(picker, &ColourPicker::customColourAdded, this, [this](quint32 colour) {
      if (services_.customColourAdded) services_.customColourAdded(colour);
    });
  };
  backgroundColour_ = new ColourPicker(services_.colours, NamedColourMap::ArenaColours());
  backgroundColour_->setObjectName("BackgroundColor");
  backgroundColour_->SetColour(settings_.BackgroundColor);
  colourRow(tr("Background Color"), backgroundColour_);
  backgroundMask_ = new ColourPicker(services_.colours, NamedColourMap::ArenaMasks());
  backgroundMask_->setObjectName("BackgroundMask");
  // The stored no-mask value 0xFFFFFFFF is shown as kNoColour, the reverse of MaskSetting.
  backgroundMask_->SetColour(settings_.BackgroundMask == 0xFFFFFFFFu ? kNoColour : settings_.BackgroundMask);
  colourRow(tr("Transparency Color"), backgroundMask_);
  layout->addStretch();
  return page;
}

QWidget* SettingsSheet::InterfacePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  QGroupBox* places = Group(tr("Display Places When"), page);
  places->layout()->addWidget(Check(tr("Match &Completed"), "CompleteScore", &AppSettings::CompleteScore));
  places->layout()->addWidget(Check(tr("Match &Aborted"), "AbortScore", &AppSettings::AbortScore));
  layout->addWidget(places);
  // Here the values run opposite to the button order: the first button, Popup Window, stores 1.
  layout->addWidget(Choice(tr("Robot MsgBox"), {tr("Popup &Window"), tr("Send to &Print")}, {1, 0}, "MsgBoxDisplay",
                           &AppSettings::MsgBoxDisplay));
  QWidget* errors = Choice(tr("Error Handling"), {tr("&Display Details"), tr("&Hide Details")}, {0, 1}, "ErrorMode",
                           &AppSettings::ErrorMode);
  // Always Kill sits inside the error-handling group but is a separate Check, not one of the radio
  // choices.
  errors->layout()->addWidget(Check(tr("Always &Kill"), "AlwaysKill", &AppSettings::AlwaysKill));
  layout->addWidget(errors);
  QGroupBox* other = Group(tr("Other"), page);
  other->layout()->addWidget(Check(tr("&Save Reminders"), "SavePromt", &AppSettings::SavePromt));
  other->layout()->addWidget(Check(tr("H&over Scroll"), "HoverScroll", &AppSettings::HoverScroll));
  other->layout()->addWidget(Check(tr("&Exit After Match"), "QuitAfterMatch", &AppSettings::QuitAfterMatch));
  layout->addWidget(other);
  layout->addStretch();
  return page;
}

QWidget* SettingsSheet::LogPage(bool statistics) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  if (statistics) {
    QGroupBox* what = Group(tr("Log What"), page);
    what->layout()->addWidget(Check(tr("Game Statistics"), "StatsLogGames", &AppSettings::StatsLogGames));
    what->layout()->addWidget(Check(tr("Match Statistics"), "StatsLogMatch", &AppSettings::StatsLogMatch));
    layout->addWidget(what);
    // Append stores 1 and Overwrite 0; the radio ids come from the values list, not from the
    // button order.
    layout->addWidget(Choice(tr("Mode"), {tr("&Append"), tr("&Overwrite")}, {1, 0}, "StatsLogAppend",
                             &AppSettings::StatsLogAppend));
  } else {
    QGroupBox* when = Group(tr("Log When"), page);
    when->layout()->addWidget(
        Check(tr("Match &Completed"), "ScrLogMatchComplete", &AppSettings::ScrLogMatchComplete));
    when->layout()->addWidget(Check(tr("Match A&borted"), "ScrLogMatchAborted", &AppSettings::ScrLogMatchAborted));
    layout->addWidget(when);
    layout->addWidget(Choice(tr("Mode"), {tr("&Append"), tr("&Overwrite")}, {1, 0}, "ScrLogAppend",
                             &AppSettings::ScrLogAppend));
  }
  // A reference into logFile_, so index 0 ends up holding the score log edit and index 1 the
  // statistics edit, as Values reads them.
  QLineEdit*& edit = logFile_[statistics ? 1 : 0];
  edit = new QLineEdit(QString::fromStdString(statistics ? settings_.StatsLogFile : settings_.ScrLogFile));
  edit->setObjectName(statistics ? "StatsLogFile" : "ScrLogFile");
  auto* browse = new QPushButton(tr("&Browse..."));
  browse->setObjectName(statistics ? "StatsLogBrowse" : "ScrLogBrowse");
  // The lambda captures the edit pointer itself, so each browse button fills the field on its own
  // page.
  connect(browse, &QPushButton::clicked, this, [this, edit] {
    const std::string file = chooseLogFile(edit->text().toStdString());
    if (!file.empty()) edit->setText(QString::fromStdString(file));
  });
  layout->addWidget(FileRow(edit, browse));
  layout->addStretch();
  return page;
}

AppSettings SettingsSheet::Values() const {
  AppSettings values = settings_;
  // Check boxes always write 1 or 0, so a stored 2 becomes 1 while its box stays ticked.
  for (const auto& [box, field] : checks_) values.*field = box->isChecked() ? 1 : 0;
  // A stored value no choice stands for stays as it was.
  for (const auto& [group, field] : choices_)
    if (group->checkedId() != -1) values.*field = group->checkedId();
  values.SimSpeed = speed_->value();
  values.SndVolume = volume_->value();
  values.Animation = animation_->isChecked() ? 2 : 0;
  // SndEffectsSaved keeps the sound state to restore: the box's value while animation is on, the
  // remembered one while it is off.
  values.SndEffectsSaved = animation_->isChecked() ? values.SndEffects : rememberedSound_;
  values.BackgroundColor = static_cast<std::uint32_t>(backgroundColour_->Colour() & 0xFFFFFF);
  values.BackgroundMask = MaskSetting(backgroundMask_->Colour());
  values.BackgroundFile = backgroundFile_->currentText().toStdString();
  values.ScrLogFile = logFile_[0]->text().toStdString();
  values.StatsLogFile = logFile_[1]->text().toStdString();
  values.CustomColors = custom_;
  return values;
}

int SettingsSheet::Page() const { return tabs_->currentIndex(); }

bool SettingsSheet::BackgroundValid() {
  // An unticked image needs no valid file; the lookup uses the object name set by Check.
  if (!findChild<QCheckBox*>("BackgroundEnabled")->isChecked()) return true;
  const std::string file = backgroundFile_->currentText().toStdString();
  if (BackgroundImageLoads(file)) return true;
  warn("The image you selected in not valid:\n\n   " + file + "\n\nPlease correct the name or select another image.",
       "Invalid Image");
  return false;
}

void SettingsSheet::PageChanged(int page) {
  if (returning_) return;
  // Only leaving the background page is checked. The tab has already switched when currentChanged
  // fires, so the sheet switches back, and returning_ stops this handler from acting on that
  // second change.
  if (shownPage_ == kBackgroundPage && page != kBackgroundPage && !BackgroundValid()) {
    returning_ = true;
    tabs_->setCurrentIndex(kBackgroundPage);
    returning_ = false;
    backgroundFile_->setFocus();
    return;
  }
  shownPage_ = page;
}

void SettingsSheet::accept() {
  // Confirming leaves the page shown; the other pages were checked as they were left.
  if (Page() == kBackgroundPage && !BackgroundValid()) {
    // Focus goes to the file box so the user can correct the name; the sheet stays open.
    backgroundFile_->setFocus();
    return;
  }
  QDialog::accept();
}

}  // namespace tw
