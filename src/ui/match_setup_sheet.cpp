/*
 * Runs the match setup dialog. Four tabs edit the robots, the teams, the match values and the
 * advanced rules, all over a MatchSheetWorld that holds the loaded robots and teams, and over a
 * MatchSheetDefaults copy that the dialog writes back. Message boxes, file choosers and team-name
 * prompts go through a SheetDialogs pointer, the Qt one unless the context supplies another. Edits
 * on the robot and team tabs change the world at once and then refresh the lists from it. The
 * number fields of the match and advanced tabs are parsed and stored only when their tab is left,
 * when a list is saved, or on OK, and a failed check keeps the user on that tab.
 */
#include "ui/match_setup_sheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "files/load_list_writer.h"
#include "language/compile_error_sink.h"

namespace tw {
namespace {

constexpr int kPreviewSide = 72;
constexpr int kNameColumnWidth = 80;
constexpr int kTeamColumnWidth = 80;
// Item data role for the robot pointer in the robot lists and for the team id in the teams list.
constexpr int kRobotRole = Qt::UserRole;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string S(const QString& text) { return text.toStdString(); }

// Only the text's characters are lowered, so end must be given in lower case: ".LL" matches ".ll",
// but no text matches an end of ".LL".
bool EndsWithNoCase(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Copies the surface pixel by pixel, setting the top byte so every pixel is opaque in the RGB32
// image.
QImage ImageOf(const Surface& surface) {
  QImage image(surface.width(), surface.height(), QImage::Format_RGB32);
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) image.setPixel(x, y, 0xFF000000u | surface.At(x, y));
  return image;
}

// A plain line edit with an object name. It accepts any text, and the checks run only when the
// values are read back.
QLineEdit* NumberEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

}  // namespace

// ---- Real boxes --------------------------------------------------------------------

void QtSheetDialogs::Warn(const SheetMessage& m) { QMessageBox::warning(parent_, Q(m.caption), Q(m.text)); }

// True only when Yes is chosen.
bool QtSheetDialogs::Ask(const SheetMessage& m) {
  return QMessageBox::question(parent_, Q(m.caption), Q(m.text), QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

// Returns the chosen paths, empty when the user cancels; the filters offer program files and load
// lists.
std::vector<std::string> QtSheetDialogs::ChooseFiles() {
  const QStringList files = QFileDialog::getOpenFileNames(
      parent_, QStringLiteral("Select File"), QString(),
      QStringLiteral("TW Files (*.prg *.dst);;Load Lists (*.ll);;All Files (*)"));
  std::vector<std::string> out;
  for (const QString& f : files) out.push_back(S(f));
  return out;
}

// Returns an empty string when the user cancels, which the caller treats as no save.
std::string QtSheetDialogs::ChooseListToSave() {
  return S(QFileDialog::getSaveFileName(parent_, QStringLiteral("Save Load List"), QString(),
                                        QStringLiteral("Load Lists (*.ll)")));
}

// Reports go to the context's error window through ShowErrorReport.
void QtSheetDialogs::ShowErrors(const std::string& caption, const std::string& header,
                                const std::vector<ErrorRecord>& records) {
  ShowErrorReport(caption, header, records, errorWindow_, parent_);
}

// Null when cancelled; an accepted name comes back as typed, untrimmed.
std::optional<std::string> QtSheetDialogs::AskTeamName(const std::string& current) {
  bool ok = false;
  const QString name = QInputDialog::getText(parent_, QStringLiteral("Team Name"), QStringLiteral("Team name:"),
                                             QLineEdit::Normal, Q(current), &ok);
  if (!ok) return std::nullopt;
  return S(name);
}

// ---- The sheet -------------------------------------------------------------------------

MatchSetupSheet::MatchSetupSheet(SheetContext context, QWidget* parent)
    : QDialog(parent),
      context_(std::move(context)),
      dialogs_(context_.dialogs),
      colours_(context_.colours ? context_.colours : &builtInColours_),
      values_(context_.values),
      previewer_(context_.styles, context_.size),
      preview_(kPreviewSide, kPreviewSide) {
  // A context without dialogs gets Qt boxes owned by the sheet, and one without a colour table
  // uses the sheet's built-in table.
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<QtSheetDialogs>(this, context_.errorWindow);
    dialogs_ = ownDialogs_.get();
  }
  // The defaults are repaired before the world is made, since the world's arena takes its width
  // and height from them.
  RepairMatchSheetDefaults(values_);
  world_ = std::make_unique<MatchSheetWorld>(values_.ArenaWidth, values_.ArenaHeight, context_.seed, *colours_,
                                             &robotReports_);

  // The pages are built before any values are shown, because ShowValues and the refreshes write
  // into their widgets.
  tabs_ = new QTabWidget(this);
  tabs_->addTab(BuildRobotPage(), QStringLiteral("Robot Setup"));
  tabs_->addTab(BuildTeamPage(), QStringLiteral("Team Setup"));
  tabs_->addTab(BuildMatchPage(), QStringLiteral("Match Setup"));
  tabs_->addTab(BuildAdvancedPage(), QStringLiteral("Advanced"));
  connect(tabs_, &QTabWidget::currentChanged, this, &MatchSetupSheet::PageChanged);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &MatchSetupSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &MatchSetupSheet::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);

  ShowValues();
  RefreshRobots();
  RefreshTeams();
  UpdateCaption();
}

MatchSetupSheet::~MatchSetupSheet() = default;

QWidget* MatchSetupSheet::BuildRobotPage() {
  auto* page = new QWidget;
  auto* add = new QPushButton(QStringLiteral("&Add"), page);
  auto* remove = new QPushButton(QStringLiteral("&Remove"), page);
  reloadButton_ = new QPushButton(QStringLiteral("R&eload"), page);
  auto* save = new QPushButton(QStringLiteral("&Save List..."), page);
  add->setObjectName("add");
  remove->setObjectName("remove");
  reloadButton_->setObjectName("reload");
  save->setObjectName("saveList");
  // Reload needs the list of the previous match.
  reloadButton_->setEnabled(std::filesystem::is_regular_file(context_.reloadList));
  connect(add, &QPushButton::clicked, this, [this] {
    const std::vector<std::string> files = dialogs_->ChooseFiles();
    if (!files.empty()) AddFiles(files);
  });
  connect(remove, &QPushButton::clicked, this, &MatchSetupSheet::RemoveSelected);
  connect(reloadButton_, &QPushButton::clicked, this, &MatchSetupSheet::Reload);
  connect(save, &QPushButton::clicked, this, [this] {
    std::string file = dialogs_->ChooseListToSave();
    if (file.empty()) return;
    // A name without an extension gets .ll; a name with any extension is kept as typed.
    if (std::filesystem::path(file).extension().empty()) file += ".ll";
    SaveList(file);
  });

  robotList_ = new QTreeWidget(page);
  robotList_->setObjectName("robots");
  robotList_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Team"), QStringLiteral("File")});
  robotList_->setRootIsDecorated(false);
  robotList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  robotList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  robotList_->setColumnWidth(0, kNameColumnWidth);
  robotList_->setColumnWidth(1, kTeamColumnWidth);
  robotList_->header()->setStretchLastSection(true);
  robotList_->header()->setSectionsClickable(true);
  // Clicking a header sorts through SortBy; the tree's own sorting stays off.
  connect(robotList_->header(), &QHeaderView::sectionClicked, this, &MatchSetupSheet::SortBy);
  connect(robotList_, &QTreeWidget::itemSelectionChanged, this, &MatchSetupSheet::RefreshSelection);

  // Read-only count of loaded robots, kept current by RefreshRobots.
  loaded_ = new QLineEdit(QStringLiteral("0"), page);
  loaded_->setObjectName("loaded");
  loaded_->setReadOnly(true);
  loaded_->setMaximumWidth(60);
  xEdit_ = NumberEdit("xPosition", page);
  yEdit_ = NumberEdit("yPosition", page);
  headingEdit_ = NumberEdit("heading", page);
  connect(xEdit_, &QLineEdit::editingFinished, this, &MatchSetupSheet::PositionEdited);
  connect(yEdit_, &QLineEdit::editingFinished, this, &MatchSetupSheet::PositionEdited);
  connect(headingEdit_, &QLineEdit::editingFinished, this, &MatchSetupSheet::HeadingEdited);

  styleBox_ = new QComboBox(page);
  styleBox_->setObjectName("robotStyle");
  for (const Style& style : context_.styles.styles())
    if (!style.deleted && style.size == SizeIndex(context_.size)) styleBox_->addItem(Q(style.name));
  // A chosen style is applied to each selected robot, then the preview is redrawn.
  connect(styleBox_, &QComboBox::activated, this, [this](int index) {
    for (Robot* r : SelectedRobots()) world_->SetStyle(*r, S(styleBox_->itemText(index)));
    RefreshPreview();
  });
  robotColour_ = new ColourPicker(*colours_, NamedColourMap::RobotColours(), page);
  robotColour_->setObjectName("robotColour");
  teamColour_ = new ColourPicker(*colours_, NamedColourMap::TeamColours(), page);
  teamColour_->setObjectName("teamColour");
  // Both pickers share the context's custom colours and, when one is given, its colour chooser.
  for (ColourPicker* picker : {robotColour_, teamColour_}) {
    picker->SetCustomColours(context_.customColours);
    if (context_.chooser) picker->SetChooser(context_.chooser);
  }
  // The flag tells ColourChanged whether to recolour the robot alone or its whole team.
  connect(robotColour_, &ColourPicker::colourChanged, this, [this](qint64 c) { ColourChanged(false, c); });
  connect(teamColour_, &ColourPicker::colourChanged, this, [this](qint64 c) { ColourChanged(true, c); });

  previewLabel_ = new QLabel(page);
  previewLabel_->setObjectName("preview");
  previewLabel_->setFixedSize(kPreviewSide, kPreviewSide);

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {add, remove, reloadButton_, save}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(new QLabel(QStringLiteral("Loaded:"), page));
  buttons->addWidget(loaded_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("X Position"), xEdit_);
  form->addRow(QStringLiteral("Y Position"), yEdit_);
  form->addRow(QStringLiteral("Heading"), headingEdit_);
  form->addRow(QStringLiteral("Robot Style"), styleBox_);
  form->addRow(QStringLiteral("Robot Color"), robotColour_);
  form->addRow(QStringLiteral("Team Color"), teamColour_);
  auto* lower = new QHBoxLayout;
  lower->addLayout(form);
  lower->addWidget(previewLabel_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(buttons);
  layout->addWidget(robotList_);
  layout->addLayout(lower);
  return page;
}

QWidget* MatchSetupSheet::BuildTeamPage() {
  auto* page = new QWidget;
  teams_ = new QListWidget(page);
  teams_->setObjectName("teams");
  members_ = new QListWidget(page);
  members_->setObjectName("members");
  members_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // free_ lists the robots without a team; it and the member list allow several rows to be moved
  // at once.
  free_ = new QListWidget(page);
  free_->setObjectName("free");
  free_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  membersLabel_ = new QLabel(QStringLiteral("Team members"), page);
  auto* create = new QPushButton(QStringLiteral("&Create"), page);
  renameTeam_ = new QPushButton(QStringLiteral("Re&name"), page);
  removeTeam_ = new QPushButton(QStringLiteral("&Remove"), page);
  auto* into = new QPushButton(QStringLiteral("<<"), page);
  auto* out = new QPushButton(QStringLiteral(">>"), page);
  create->setObjectName("createTeam");
  renameTeam_->setObjectName("renameTeam");
  removeTeam_->setObjectName("removeTeam");
  into->setObjectName("intoTeam");
  out->setObjectName("outOfTeam");

  // A cancelled prompt, or a name that is empty or all spaces, gives an empty string, which every
  // caller treats as no change.
  auto askName = [this](const std::string& current) -> std::string {
    const std::optional<std::string> name = dialogs_->AskTeamName(current);
    if (!name) return {};
    const QString trimmed = Q(*name).trimmed();
    return S(trimmed);
  };
  // After the refresh the new team is found by its id and made current.
  connect(create, &QPushButton::clicked, this, [this, askName] {
    const std::string name = askName("");
    if (name.empty()) return;
    const int id = world_->CreateTeam(name);
    RefreshTeams();
    for (int i = 0; i < teams_->count(); ++i)
      if (teams_->item(i)->data(kRobotRole).toInt() == id) teams_->setCurrentRow(i);
  });
  // Renames the current team; the robot rows are refreshed too, because their Team column shows
  // the name.
  connect(renameTeam_, &QPushButton::clicked, this, [this, askName] {
    const int id = SelectedTeam();
    const Team* team = world_->arena().teams().Find(id);
    if (!team) return;
    const std::string name = askName(team->name);
    if (name.empty()) return;
    world_->RenameTeam(id, name);
    RefreshTeams();
    RefreshRobots();
  });
  // Team id 0 means no team is chosen, and it is never deleted.
  connect(removeTeam_, &QPushButton::clicked, this, [this] {
    if (const int id = SelectedTeam()) world_->DeleteTeam(id);
    RefreshTeams();
    RefreshRobots();
  });
  connect(into, &QPushButton::clicked, this, [this] { MoveToTeam(true); });
  connect(out, &QPushButton::clicked, this, [this] { MoveToTeam(false); });
  // Changing the current team refreshes the member lists. RefreshTeams blocks this list's signals
  // while it refills it, so this connection does not recurse.
  connect(teams_, &QListWidget::currentRowChanged, this, [this] { RefreshTeams(); });

  auto* teamButtons = new QHBoxLayout;
  for (QPushButton* b : {create, renameTeam_, removeTeam_}) teamButtons->addWidget(b);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Teams"), page));
  left->addWidget(teams_);
  left->addLayout(teamButtons);
  left->addWidget(membersLabel_);
  left->addWidget(members_);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(into);
  middle->addWidget(out);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Not on a team"), page));
  right->addWidget(free_);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left);
  layout->addLayout(middle);
  layout->addLayout(right);
  return page;
}

QWidget* MatchSetupSheet::BuildMatchPage() {
  auto* page = new QWidget;
  width_ = NumberEdit("arenaWidth", page);
  height_ = NumberEdit("arenaHeight", page);
  games_ = NumberEdit("games", page);
  name_ = NumberEdit("matchName", page);
  energy_ = NumberEdit("initialEnergy", page);
  ceasefire_ = NumberEdit("ceaseFire", page);
  connect(name_, &QLineEdit::textChanged, this, &MatchSetupSheet::UpdateCaption);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Arena Width"), width_);
  form->addRow(QStringLiteral("Arena Height"), height_);
  form->addRow(QStringLiteral("Number of Games"), games_);
  form->addRow(QStringLiteral("Match Name"), name_);
  form->addRow(QStringLiteral("Initial Energy"), energy_);
  form->addRow(QStringLiteral("Cease Fire Turns"), ceasefire_);

  auto* position = new QGroupBox(QStringLiteral("Position and Heading"), page);
  newEachGame_ = new QRadioButton(QStringLiteral("&New Each Game"), position);
  keepFirst_ = new QRadioButton(QStringLiteral("Keep &First Game"), position);
  auto* positionLayout = new QVBoxLayout(position);
  positionLayout->addWidget(newEachGame_);
  positionLayout->addWidget(keepFirst_);
  auto* heading = new QGroupBox(QStringLiteral("Initial Heading"), page);
  zeroHeading_ = new QRadioButton(QStringLiteral("&Zero"), heading);
  randomHeading_ = new QRadioButton(QStringLiteral("&Random"), heading);
  zeroHeading_->setObjectName("zeroHeading");
  randomHeading_->setObjectName("randomHeading");
  auto* headingLayout = new QVBoxLayout(heading);
  headingLayout->addWidget(zeroHeading_);
  headingLayout->addWidget(randomHeading_);
  // Unlike the other match values, a heading choice acts at once and may offer to change the
  // loaded robots' headings.
  connect(zeroHeading_, &QRadioButton::clicked, this, [this] { HeadingChoice(true); });
  connect(randomHeading_, &QRadioButton::clicked, this, [this] { HeadingChoice(false); });

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addWidget(position);
  layout->addWidget(heading);
  layout->addStretch();
  return page;
}

QWidget* MatchSetupSheet::BuildAdvancedPage() {
  auto* page = new QWidget;
  auto* reset = new QGroupBox(QStringLiteral("Reset All Options"), page);
  auto* set14 = new QPushButton(QStringLiteral("1.&4 Settings"), reset);
  auto* set13 = new QPushButton(QStringLiteral("1.&3 Settings"), reset);
  set14->setObjectName("ruleSet14");
  set13->setObjectName("ruleSet13");
  auto* resetLayout = new QHBoxLayout(reset);
  resetLayout->addWidget(set14);
  resetLayout->addWidget(set13);
  // A rule set overwrites the rule values in values_ and shows only those; the match tab's fields
  // are left as they are.
  connect(set14, &QPushButton::clicked, this, [this] {
    ApplyRuleSet14(values_);
    ShowRuleValues();
  });
  connect(set13, &QPushButton::clicked, this, [this] {
    ApplyRuleSet13(values_);
    ShowRuleValues();
  });

  auto* movement = new QGroupBox(QStringLiteral("Movement"), page);
  sliding_ = new QCheckBox(QStringLiteral("Allow &sliding"), movement);
  fastMissiles_ = new QCheckBox(QStringLiteral("&Fast missiles"), movement);
  decelStops_ = new QCheckBox(QStringLiteral("&Decelerated stops"), movement);
  updatedAccel_ = new QCheckBox(QStringLiteral("&Updated _accel variable"), movement);
  additiveRotation_ = new QCheckBox(QStringLiteral("Additive r&otation"), movement);
  auto* movementLayout = new QVBoxLayout(movement);
  for (QCheckBox* b : {sliding_, fastMissiles_, decelStops_, updatedAccel_, additiveRotation_})
    movementLayout->addWidget(b);

  // A range: its number, or "Infinite" (-1 typed means the same).
  auto range = [page](const char* title, const char* name, QLineEdit*& edit, QCheckBox*& infinite) {
    auto* box = new QGroupBox(QString::fromLatin1(title), page);
    edit = NumberEdit(name, box);
    infinite = new QCheckBox(QStringLiteral("Infinite"), box);
    infinite->setObjectName(QString::fromLatin1(name) + "Infinite");
    auto* l = new QHBoxLayout(box);
    l->addWidget(edit);
    l->addWidget(infinite);
    QObject::connect(infinite, &QCheckBox::toggled, edit, [edit](bool on) { edit->setEnabled(!on); });
    return box;
  };
  QGroupBox* radar = range("Radar Range", "radarRange", radarRange_, radarInfinite_);
  QGroupBox* missile = range("Missile Range", "missileRange", missileRange_, missileInfinite_);

  auto* turnLoss = new QGroupBox(QStringLiteral("Turn Loss"), page);
  turnLoss14_ = new QRadioButton(QStringLiteral("1.4 mode"), turnLoss);
  turnLoss13_ = new QRadioButton(QStringLiteral("1.3 mode"), turnLoss);
  auto* turnLayout = new QVBoxLayout(turnLoss);
  turnLayout->addWidget(turnLoss14_);
  turnLayout->addWidget(turnLoss13_);

  auto* misc = new QGroupBox(QStringLiteral("Miscellaneous"), page);
  radio_ = new QCheckBox(QStringLiteral("Allow &radio"), misc);
  timeouts_ = new QCheckBox(QStringLiteral("&Game timeouts"), misc);
  timeoutTurns_ = NumberEdit("timeoutTurns", misc);
  cookies_ = new QCheckBox(QStringLiteral("&Cookies && Mines"), misc);
  cookieOdds_ = NumberEdit("cookieOdds", misc);
  // The timeout turns and cookie odds can be edited only while their switch is on.
  connect(timeouts_, &QCheckBox::toggled, timeoutTurns_, &QLineEdit::setEnabled);
  connect(cookies_, &QCheckBox::toggled, cookieOdds_, &QLineEdit::setEnabled);
  auto* miscLayout = new QGridLayout(misc);
  miscLayout->addWidget(radio_, 0, 0);
  miscLayout->addWidget(timeouts_, 1, 0);
  miscLayout->addWidget(timeoutTurns_, 1, 1);
  miscLayout->addWidget(cookies_, 2, 0);
  miscLayout->addWidget(cookieOdds_, 2, 1);

  auto* layout = new QGridLayout(page);
  layout->addWidget(reset, 0, 0);
  layout->addWidget(turnLoss, 0, 1);
  layout->addWidget(movement, 1, 0, 2, 1);
  layout->addWidget(radar, 1, 1);
  layout->addWidget(missile, 2, 1);
  layout->addWidget(misc, 3, 0, 1, 2);
  return page;
}

// ---- Showing values --------------------------------------------------------------------

void MatchSetupSheet::ShowValues() {
  // PositionMode 0 selects New Each Game and any other value Keep First Game; HeadingMode 0
  // selects Zero and any other value Random.
  const MatchSheetDefaults& v = values_;
  width_->setText(QString::number(v.ArenaWidth));
  height_->setText(QString::number(v.ArenaHeight));
  games_->setText(QString::number(v.Games));
  name_->setText(Q(v.MatchName));
  energy_->setText(QString::number(v.StartEnergy));
  ceasefire_->setText(QString::number(v.CeaseFire));
  (v.PositionMode == 0 ? newEachGame_ : keepFirst_)->setChecked(true);
  (v.HeadingMode == 0 ? zeroHeading_ : randomHeading_)->setChecked(true);
  ShowRuleValues();
}

void MatchSetupSheet::ShowRuleValues() {
  const MatchSheetDefaults& v = values_;
  sliding_->setChecked(v.AllowSliding != 0);
  fastMissiles_->setChecked(v.FastBullets != 0);
  decelStops_->setChecked(v.DecelStops != 0);
  updatedAccel_->setChecked(v.UpdateAccel != 0);
  additiveRotation_->setChecked(v.AdditiveRotation != 0);
  radarRange_->setText(QString::number(v.RadarRange));
  radarInfinite_->setChecked(v.RadarInfinite != 0);
  // Enabled states are set directly, because setChecked emits toggled only on a change, so the
  // checkbox links alone would not run when the state stays the same.
  radarRange_->setEnabled(v.RadarInfinite == 0);
  missileRange_->setText(QString::number(v.MissileRange));
  missileInfinite_->setChecked(v.MissileInfinite != 0);
  missileRange_->setEnabled(v.MissileInfinite == 0);
  (v.TurnMode == 1 ? turnLoss13_ : turnLoss14_)->setChecked(true);
  radio_->setChecked(v.AllowRadio != 0);
  timeouts_->setChecked(v.AutoEnd != 0);
  timeoutTurns_->setText(QString::number(v.AutoEndTurns));
  timeoutTurns_->setEnabled(v.AutoEnd != 0);
  cookies_->setChecked(v.Cookies != 0);
  cookieOdds_->setText(QString::number(v.CookieOdds));
  cookieOdds_->setEnabled(v.Cookies != 0);
}

void MatchSetupSheet::UpdateCaption() {
  const QString name = name_->text();
  // An empty match name shows Untitled; this runs on every edit of the name.
  setWindowTitle(QStringLiteral("New Match: ") + (name.isEmpty() ? QStringLiteral("Untitled") : name));
}

void MatchSetupSheet::RefreshRobots() {
  // The selection is remembered by robot pointer, so it survives the rebuild and any re-sort.
  const std::vector<Robot*> selected = SelectedRobots();
  std::vector<Robot*> robots = world_->robots();
  const TeamTable& teams = world_->arena().teams();
  auto text = [&](const Robot* r, int column) {
    switch (column) {
      case 0:
        return Q(r->Name());
      case 1:
        return Q(teams.NameOf(r->team_id()));
      default:
        return Q(r->FilePath());
    }
  };
  // With no sort column chosen, the world's order is kept. Otherwise robots are ordered by the
  // shown text without regard to case, stably, so ties stay in world order.
  if (sortColumn_ >= 0) {
    std::stable_sort(robots.begin(), robots.end(), [&](const Robot* a, const Robot* b) {
      const int c = QString::compare(text(a, sortColumn_), text(b, sortColumn_), Qt::CaseInsensitive);
      return sortAscending_ ? c < 0 : c > 0;
    });
  }
  // Signals are blocked while the list is rebuilt, so RefreshSelection runs once at the end
  // instead of for every item.
  const QSignalBlocker block(robotList_);
  robotList_->clear();
  for (Robot* r : robots) {
    auto* item = new QTreeWidgetItem(robotList_, {text(r, 0), text(r, 1), text(r, 2)});
    item->setData(0, kRobotRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(r)));
    if (std::find(selected.begin(), selected.end(), r) != selected.end()) item->setSelected(true);
  }
  loaded_->setText(QString::number(world_->robots().size()));
  RefreshSelection();
}

void MatchSetupSheet::SortBy(int column) {
  // The first click on a column sorts up; each further click turns the order round.
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  RefreshRobots();
}

std::vector<Robot*> MatchSetupSheet::SelectedRobots() const {
  std::vector<Robot*> out;
  // Empty until the robot page exists.
  if (!robotList_) return out;
  for (QTreeWidgetItem* item : robotList_->selectedItems())
    out.push_back(reinterpret_cast<Robot*>(item->data(0, kRobotRole).value<quintptr>()));
  return out;
}

Robot* MatchSetupSheet::SelectedRobot() const {
  const std::vector<Robot*> robots = SelectedRobots();
  // Null unless exactly one robot is selected.
  return robots.size() == 1 ? robots.front() : nullptr;
}

// Indexes are positions in the world's robot list, not in the shown rows, which may be sorted; at
// throws for an index out of range.
void MatchSetupSheet::SelectRobots(const std::vector<int>& indexes) {
  robotList_->clearSelection();
  for (int index : indexes) {
    Robot* r = world_->robots().at(static_cast<std::size_t>(index));
    for (int i = 0; i < robotList_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = robotList_->topLevelItem(i);
      if (reinterpret_cast<Robot*>(item->data(0, kRobotRole).value<quintptr>()) == r) item->setSelected(true);
    }
  }
}

void MatchSetupSheet::RefreshSelection() {
  Robot* robot = SelectedRobot();
  // The editors work on one robot only, and the team colour also needs that robot to be on a team.
  for (QWidget* w : std::initializer_list<QWidget*>{xEdit_, yEdit_, headingEdit_, styleBox_, robotColour_})
    w->setEnabled(robot != nullptr);
  teamColour_->setEnabled(robot != nullptr && robot->team_id() != 0);
  if (robot) {
    xEdit_->setText(Q(FormatG(robot->x())));
    yEdit_->setText(Q(FormatG(robot->y())));
    headingEdit_->setText(QString::number(robot->heading()));
    styleBox_->setCurrentIndex(styleBox_->findText(Q(robot->StyleName()), Qt::MatchFixedString));
    // Showing a robot's colours is no choice of the user's.
    showing_ = true;
    ShowColour(*robotColour_, robot->AttributeA());
    ShowColour(*teamColour_, robot->team_id() != 0 ? robot->team_colour() : kNoColour);
    showing_ = false;
  } else {
    for (QLineEdit* e : {xEdit_, yEdit_, headingEdit_}) e->clear();
    // With no single robot selected the boxes are cleared and the drop-downs show nothing;
    // ColourChanged ignores any signal this raises, because no robot is selected.
    for (QComboBox* b : std::initializer_list<QComboBox*>{styleBox_, robotColour_, teamColour_}) b->setCurrentIndex(-1);
  }
  RefreshPreview();
}

void MatchSetupSheet::RefreshPreview() {
  const QColor page = palette().color(QPalette::Window);
  // The preview is drawn over the window's background colour so it blends into the page; with no
  // single robot selected, the previewer is given null.
  previewer_.Paint(SelectedRobot(), preview_, Rgb(page.red(), page.green(), page.blue()));
  previewLabel_->setPixmap(QPixmap::fromImage(ImageOf(preview_)));
}

// ---- Robots ----------------------------------------------------------------------------

void MatchSetupSheet::ReportAdded(const MatchSheetWorld::Added& added, bool fromList, const std::string& file,
                                  const std::vector<ErrorRecord>& loadErrors) {
  // Each robot's compile messages in a window of their own, then the file's.
  for (const HeldRobotLoadReports::Report& report : robotReports_.Take())
    dialogs_->ShowErrors("Robot Error", RobotFileHeader(report.path), report.records);
  // robotReports_ is filled by the world during the add, through the pointer given at
  // construction, and Take empties it so no report is shown twice. Errors in the file itself are
  // then shown under its path.
  if (!loadErrors.empty()) dialogs_->ShowErrors(std::string(kLoadErrorCaption), file, loadErrors);
  // A full arena gets a different warning for a load list than for a single program.
  if (added.arenaFull) {
    if (fromList)
      dialogs_->Warn({std::string(kArenaFullObjectsMessage), std::string(kLoadErrorCaption)});
    else
      dialogs_->Warn({std::string(kArenaFullMessage), std::string(kArenaFullCaption)});
  }
}

void MatchSetupSheet::AddFiles(const std::vector<std::string>& files) {
  // The heading choice is read once and applies to every file added in this call.
  const bool zero = zeroHeading_->isChecked();
  for (const std::string& file : files) {
    CollectingErrorSink sink;
    // Files ending in .ll or .xml, in any case, are load lists; anything else is added as one
    // program.
    const bool list = EndsWithNoCase(file, ".ll") || EndsWithNoCase(file, ".xml");
    const MatchSheetWorld::Added added =
        list ? world_->AddListFile(file, zero, sink) : world_->AddProgram(file, zero, sink);
    ReportAdded(added, list, file, sink.Records());
    // A full arena skips the remaining files; either way, the lists are refreshed once at the end.
    if (added.arenaFull) break;
  }
  RefreshRobots();
  RefreshTeams();
}

// Adds the previous match's list as if it had been chosen with Add.
void MatchSetupSheet::Reload() { AddFiles({context_.reloadList.string()}); }

void MatchSetupSheet::RemoveSelected() {
  for (Robot* r : SelectedRobots()) world_->RemoveRobot(*r);
  // The selection is cleared before the rebuild so the removed robots' pointers are not carried
  // over as selected.
  robotList_->clearSelection();
  RefreshRobots();
  RefreshTeams();
}

bool MatchSetupSheet::SaveList(const std::filesystem::path& path) {
  // Both number tabs are checked and stored first, so the list is written with the values on
  // screen; a failed check saves nothing and returns false.
  if (!ValidateMatchPage() || !ValidateAdvancedPage()) return false;
  CollectingErrorSink sink;
  const bool saved = SaveLoadList(path, ReloadList(), sink);
  // Collected errors are shown whenever there are any, even if the save went through.
  if (!sink.Records().empty()) dialogs_->ShowErrors("Save Error", path.string(), sink.Records());
  return saved;
}

void MatchSetupSheet::PositionEdited() {
  Robot* robot = SelectedRobot();
  if (!robot) return;
  // atof reads the leading number, so text that does not start with one becomes 0.
  const double x = std::atof(S(xEdit_->text()).c_str());
  const double y = std::atof(S(yEdit_->text()).c_str());
  // editingFinished also fires when focus merely leaves the box, so an unchanged position does
  // nothing.
  if (x == robot->x() && y == robot->y()) return;
  // A refused move puts the robot's current position back in the boxes before the warning.
  if (const std::optional<SheetMessage> refused = world_->MoveRobot(*robot, x, y)) {
    xEdit_->setText(Q(FormatG(robot->x())));
    yEdit_->setText(Q(FormatG(robot->y())));
    dialogs_->Warn(*refused);
  }
  RefreshPreview();
}

void MatchSetupSheet::HeadingEdited() {
  Robot* robot = SelectedRobot();
  if (!robot) return;
  // Leading digits as atoi reads them, reduced into a turn before any narrowing.
  const long long typed = std::strtoll(S(headingEdit_->text()).c_str(), nullptr, 10);
  // For example, 725 is passed as 5, while a negative entry stays negative after %, so -30 is
  // passed as -30. The box then shows the heading the world kept.
  world_->SetHeading(*robot, static_cast<int>(typed % 360));
  headingEdit_->setText(QString::number(robot->heading()));
  RefreshPreview();
}

// A robot without a colour of its own shows an empty drop-down.
void MatchSetupSheet::ShowColour(ColourPicker& picker, std::int64_t colour) {
  // kNoColour means no colour of its own, so the picker is blanked instead of set; robots not on a
  // team pass it for the team picker.
  if (colour == kNoColour)
    picker.setCurrentIndex(-1);
  else
    picker.SetColour(colour);
}

void MatchSetupSheet::ColourChanged(bool team, std::int64_t colour) {
  Robot* robot = SelectedRobot();
  // showing_ is set while RefreshSelection fills the pickers, so only the user's own choices reach
  // the world.
  if (!robot || showing_) return;
  // A team colour applies to every robot on the selected robot's team.
  if (team)
    world_->RecolourTeam(robot->team_id(), colour);
  else
    world_->SetColour(*robot, colour);
  RefreshPreview();
}

void MatchSetupSheet::HeadingChoice(bool zero) {
  // The user is asked only when some loaded robot would change, and the new mode is recorded
  // whatever the answer.
  if (zero && world_->AnyHeadingNonZero()) {
    if (dialogs_->Ask({"Would you like to reset loaded robots to headings of zero?", "Zero Heading Selected"}))
      world_->ZeroHeadings();
  } else if (!zero && world_->AnyHeadingZero()) {
    if (dialogs_->Ask({"Would you like to reset loaded robots to random headings?", "Random Heading Selected"}))
      world_->RandomizeZeroHeadings();
  }
  values_.HeadingMode = zero ? 0 : 1;
  RefreshSelection();
}

// ---- Teams -----------------------------------------------------------------------------

int MatchSetupSheet::SelectedTeam() const {
  const QListWidgetItem* item = teams_->currentItem();
  // Returns 0 when no team is current, the same id that robots without a team carry.
  return item ? item->data(kRobotRole).toInt() : 0;
}

void MatchSetupSheet::RefreshTeams() {
  const int current = SelectedTeam();
  const TeamTable& table = world_->arena().teams();
  {
    // Blocking stops currentRowChanged, which is connected back to this method, while the list is
    // refilled; the previously current team is made current again by its id.
    const QSignalBlocker block(teams_);
    teams_->clear();
    for (const auto& [id, team] : table.teams()) {
      auto* item = new QListWidgetItem(Q(team.name), teams_);
      item->setData(kRobotRole, id);
      if (id == current) teams_->setCurrentItem(item);
    }
  }
  const Team* team = table.Find(SelectedTeam());
  // Team id 0 counts as no team, so for it rename and remove are disabled and the member list
  // stays empty.
  const bool chosen = team != nullptr && team->id != 0;
  renameTeam_->setEnabled(chosen);
  removeTeam_->setEnabled(chosen);
  membersLabel_->setText(chosen ? Q(team->name) + QStringLiteral(" members") : QStringLiteral("Team members"));
  auto fill = [](QListWidget* list, const std::vector<Robot*>& robots) {
    list->clear();
    for (Robot* r : robots) {
      auto* item = new QListWidgetItem(Q(r->Name()), list);
      item->setData(kRobotRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(r)));
    }
  };
  // The free list always holds every robot without a team, whichever team is chosen.
  fill(members_, chosen ? team->members : std::vector<Robot*>{});
  std::vector<Robot*> loose;
  for (Robot* r : world_->robots())
    if (r->team_id() == 0) loose.push_back(r);
  fill(free_, loose);
}

void MatchSetupSheet::MoveToTeam(bool into) {
  const int id = SelectedTeam();
  // Nothing moves unless a team is chosen.
  if (id == 0) return;
  // Moving into the team takes the selection from the free list; moving out takes the members'
  // selection and sends those robots to team 0.
  for (QListWidgetItem* item : (into ? free_ : members_)->selectedItems())
    world_->JoinTeam(*reinterpret_cast<Robot*>(item->data(kRobotRole).value<quintptr>()), into ? id : 0);
  RefreshTeams();
  // The robots are refreshed too, because their Team column changes.
  RefreshRobots();
}

// ---- Checks --------------------------------------------------------------------------------

bool MatchSetupSheet::ValidateMatchPage() {
  struct Field {
    QLineEdit* edit;
    const char* label;
    std::int64_t low, high;
  };
  // Each field is checked against its range in this order, and the first failure stops the check:
  // the tab is shown, the user is warned, and the field is selected for retyping.
  const Field fields[] = {
      {width_, "Arena Width", kMinArenaSide, kMaxArenaSide},
      {height_, "Arena Height", kMinArenaSide, kMaxArenaSide},
      {games_, "Number of Games", 1, kMaxGames},
      {ceasefire_, "Cease Fire Turns", 0, kMaxTurns},
      {energy_, "Initial Energy", kMinStartEnergy, kMaxTurns},
  };
  for (const Field& f : fields) {
    if (std::optional<SheetMessage> refused = CheckRangeField(f.label, S(f.edit->text()), f.low, f.high)) {
      tabs_->setCurrentIndex(MatchPage);
      dialogs_->Warn(*refused);
      f.edit->setFocus();
      f.edit->selectAll();
      return false;
    }
  }
  // These parses read only texts the range checks above have accepted. The arena size is applied
  // first, and if it fails none of the other values are stored.
  if (!ApplyArenaSize(*ParseWholeInteger(S(width_->text())), *ParseWholeInteger(S(height_->text())))) return false;
  values_.Games = static_cast<std::uint32_t>(*ParseWholeInteger(S(games_->text())));
  values_.CeaseFire = static_cast<std::uint32_t>(*ParseWholeInteger(S(ceasefire_->text())));
  values_.StartEnergy = static_cast<std::uint32_t>(*ParseWholeInteger(S(energy_->text())));
  values_.MatchName = S(name_->text());
  // The radio buttons are read back as 0 or 1, the same coding ShowValues uses.
  values_.PositionMode = newEachGame_->isChecked() ? 0 : 1;
  values_.HeadingMode = zeroHeading_->isChecked() ? 0 : 1;
  return true;
}

bool MatchSetupSheet::ApplyArenaSize(std::int64_t width, std::int64_t height) {
  const double w = static_cast<double>(width), h = static_cast<double>(height);
  const double oldW = world_->arena().width(), oldH = world_->arena().height();
  // An unchanged size needs no resizing and no questions.
  if (w == oldW && h == oldH) return true;
  const std::vector<Robot*> outside = world_->RobotsOutside(w, h);
  // Robots outside the new size are listed and the user is asked whether to reposition them. If
  // the user declines or the world cannot fit them, the boxes get the size the world says fits,
  // and the check fails so the page stays open.
  if (!outside.empty()) {
    std::string text = "New arena size conflicts with Robots\t\n\n";
    for (const Robot* r : outside) text += "    " + r->Name() + "\n";
    text += "\nShould these robots be repositioned?";
    bool fitted = false;
    if (dialogs_->Ask({text, std::string(kResizeConflictCaption)})) {
      fitted = world_->Resize(w, h);
      if (!fitted) dialogs_->Warn({std::string(kRobotsDidNotFitText), std::string(kResizeConflictCaption)});
    }
    if (!fitted) {
      const auto [fitW, fitH] = world_->FittingSize(w, h);
      width_->setText(Q(FormatG(fitW)));
      height_->setText(Q(FormatG(fitH)));
      tabs_->setCurrentIndex(MatchPage);
      return false;
    }
  } else {
    // Nothing lies outside the new size, so the resize goes ahead without asking.
    world_->Resize(w, h);
    // When robots are loaded and the arena grows by more than kExpansionMargin in either
    // direction, the user may have them all repositioned over the larger arena.
    if (!world_->robots().empty() && (w - oldW > kExpansionMargin || h - oldH > kExpansionMargin) &&
        dialogs_->Ask({std::string(kArenaExpandedText), std::string(kArenaExpandedCaption)}))
      world_->RepositionAll();
  }
  // The sizes are stored only after the world has taken them; refreshing the selection shows
  // positions that may have moved.
  values_.ArenaWidth = static_cast<std::uint32_t>(width);
  values_.ArenaHeight = static_cast<std::uint32_t>(height);
  RefreshSelection();
  return true;
}

bool MatchSetupSheet::ValidateAdvancedPage() {
  struct Field {
    AdvancedField field;
    QLineEdit* edit;
    QCheckBox* off;  // "Infinite" (checked) or the switch (unchecked) that makes the number -1
    bool offWhenChecked;
    std::uint32_t* value;
    std::uint32_t* offFlag;
  };
  // Working copies of the four flags, so that neither the flags nor the numbers in values_ change
  // unless every active field passes.
  std::uint32_t timeoutOn = values_.AutoEnd, cookiesOn = values_.Cookies;
  std::uint32_t radarOff = values_.RadarInfinite, missileOff = values_.MissileInfinite;
  Field fields[] = {
      {AdvancedField::RadarRange, radarRange_, radarInfinite_, true, &values_.RadarRange, &radarOff},
      {AdvancedField::MissileRange, missileRange_, missileInfinite_, true, &values_.MissileRange, &missileOff},
      {AdvancedField::TimeoutTurns, timeoutTurns_, timeouts_, false, &values_.AutoEndTurns, &timeoutOn},
      {AdvancedField::CookieOdds, cookieOdds_, cookies_, false, &values_.CookieOdds, &cookiesOn},
  };
  for (const Field& f : fields) {
    // For ranges, off means Infinite is checked; for the switches, off means unchecked. Fields
    // that are off skip the check.
    const bool off = f.off->isChecked() == f.offWhenChecked;
    if (off) continue;
    if (std::optional<SheetMessage> refused = CheckAdvancedField(f.field, S(f.edit->text()))) {
      tabs_->setCurrentIndex(AdvancedPage);
      dialogs_->Warn(*refused);
      f.edit->setFocus();
      f.edit->selectAll();
      return false;
    }
  }
  // Second pass, reached only when every active field passed. A typed -1 turns the field off and
  // leaves its stored number unchanged. For example, radar with Infinite unchecked and -1 typed
  // gives RadarInfinite 1, timeouts on with -1 give AutoEnd 0, and timeouts on with 500 give
  // AutoEndTurns 500 and AutoEnd 1.
  for (Field& f : fields) {
    bool off = f.off->isChecked() == f.offWhenChecked;
    if (!off) {
      const std::int64_t v = *ParseWholeInteger(S(f.edit->text()));
      if (v == -1)
        off = true;
      else
        *f.value = static_cast<std::uint32_t>(v);
    }
    // The rule flags hold "infinite" for ranges and "on" for the switches.
    *f.offFlag = f.offWhenChecked ? (off ? 1 : 0) : (off ? 0 : 1);
  }
  values_.RadarInfinite = radarOff;
  values_.MissileInfinite = missileOff;
  values_.AutoEnd = timeoutOn;
  values_.Cookies = cookiesOn;
  values_.AllowSliding = sliding_->isChecked();
  values_.FastBullets = fastMissiles_->isChecked();
  values_.DecelStops = decelStops_->isChecked();
  values_.UpdateAccel = updatedAccel_->isChecked();
  values_.AdditiveRotation = additiveRotation_->isChecked();
  // Turn loss is stored as 1 for 1.3 mode and 0 for 1.4 mode, matching ShowRuleValues.
  values_.TurnMode = turnLoss13_->isChecked() ? 1 : 0;
  values_.AllowRadio = radio_->isChecked();
  return true;
}

// Validates the tab being left. Going back to it with setCurrentIndex raises currentChanged again,
// which switching_ turns aside, and lastPage_ ends as the tab actually shown.
void MatchSetupSheet::PageChanged(int index) {
  if (switching_) return;
  const int left = lastPage_;
  lastPage_ = index;
  bool ok = true;
  switching_ = true;
  if (left == MatchPage) ok = ValidateMatchPage();
  if (left == AdvancedPage) ok = ValidateAdvancedPage();
  if (!ok) {
    tabs_->setCurrentIndex(left);
    lastPage_ = left;
  }
  switching_ = false;
}

void MatchSetupSheet::accept() {
  // switching_ stops the tab changes made by a failed check from running PageChanged's own checks.
  // lastPage_ is then set to whichever tab is shown, and the dialog closes only if both tabs pass.
  switching_ = true;
  const bool ok = ValidateMatchPage() && ValidateAdvancedPage();
  switching_ = false;
  lastPage_ = tabs_->currentIndex();
  if (ok) QDialog::accept();
}

}  // namespace tw
