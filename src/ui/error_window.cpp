/*
 * Builds and runs the dialog that lists errors and explains the selected one. The constructor lays
 * out the widgets, adds the run-time buttons and pause box only for Variant::RunTime, and restores
 * size and place from the store. Add appends each record to entries_ and the list. The list's
 * current row drives Select, which fills the description and keeps the code and fatal flag that
 * MoreInfo and done use. Show runs the dialog modally or hands it to the hook, and the destructor
 * writes the placement back once the window has been shown.
 */
#include "ui/error_window.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/settings_store.h"
#include "app/window_settings.h"
#include "ui/message_box.h"

namespace tw {
namespace {

constexpr int kLineColumnWidth = 45;
constexpr int kNameMinWidth = 130;
constexpr int kNamePadding = 25;
constexpr int kTypeMinWidth = 70;
constexpr const char* kDataHeading = "\r\n\r\nAdditional Data\r\n-------------------------\r\n";

QString Q(const std::string& text) { return QString::fromStdString(text); }
// The texts keep Windows line ends; the boxes show plain ones.
QString Shown(const std::string& text) { return Q(text).replace("\r\n", "\n"); }

// One hook shared by every window, held in a function-local static so it exists from its first
// use.
std::function<void(ErrorWindow&)>& Hook() {
  static std::function<void(ErrorWindow&)> hook;
  return hook;
}

// Button looks buttons up by this object name. Auto-default is off so that Enter does not press
// whichever button has focus.
QPushButton* NewButton(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

std::string ErrorDescription(const ErrorRecord& record) {
  std::string text = record.HelpText();
  // The heading and the detail are added only when the record has a detail; otherwise the help
  // text stands alone.
  if (record.HasDetail()) text += kDataHeading + record.Detail();
  return text;
}

// Example: "bots/a.rbt" becomes "\r\nbots/a.rbt", which the two-line header shows as an empty line
// followed by the path.
std::string RobotFileHeader(const std::string& path) { return "\r\n" + path; }

QUrl ErrorDescriptionUrl(const std::filesystem::path& docsFolder, std::uint32_t code) {
  QUrl url = QUrl::fromLocalFile(Q((docsFolder / "errors.html").string()));
  // The query is the bare decimal code, so code 42 gives errors.html?42.
  url.setQuery(QString::number(code));
  return url;
}

ErrorWindow::ErrorWindow(const std::string& caption, const std::string& header, Variant variant,
                         ErrorWindowOptions options, QWidget* parent)
    : QDialog(parent), variant_(variant), options_(std::move(options)) {
  setObjectName("Robot Error");
  setWindowTitle(Q(caption));
  setMinimumSize(kErrorMinWidth, kErrorMinHeight);

  header_ = new QPlainTextEdit(Shown(header), this);
  header_->setObjectName("Header");
  header_->setReadOnly(true);
  header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  header_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Fixed at two text lines plus a margin, with both scroll bars off, so a header longer than two
  // lines is cut.
  header_->setFixedHeight(QFontMetrics(font()).lineSpacing() * 2 + 12);
  list_ = new QTreeWidget(this);
  list_->setHeaderLabels({"Line", "Name", "Type"});
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setAllColumnsShowFocus(true);
  list_->header()->setStretchLastSection(false);
  auto* info = new QGroupBox("Error Information", this);
  description_ = new QPlainTextEdit(info);
  description_->setReadOnly(true);
  description_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* infoLayout = new QVBoxLayout(info);
  infoLayout->addWidget(description_);

  auto* moreInfo = NewButton("&More Info", "More Info", this);
  auto* doneButton = NewButton("&Done", "Done", this);
  auto* help = NewButton("&Help", "Help", this);
  help->setEnabled(static_cast<bool>(options_.help));

  // Header and list stretch across; the buttons beside them follow the right
  // edge; the description takes the rest; Done, Help and the pause box sit at
  // the bottom right, the inspector button at the bottom left.
  auto* grid = new QGridLayout(this);
  grid->addWidget(header_, 0, 0);
  grid->addWidget(list_, 1, 0);
  grid->addWidget(info, 2, 0);
  auto* side = new QVBoxLayout;
  side->addWidget(moreInfo);
  auto* bottom = new QHBoxLayout;
  if (variant_ == Variant::RunTime) {
    auto* kill = NewButton("&Kill Robot", "Kill Robot", this);
    auto* ignore = NewButton("&Ignore Error", "Ignore Error", this);
    auto* inspector = NewButton("I&nspector...", "Inspector", this);
    inspector->setEnabled(static_cast<bool>(options_.inspector));
    side->addWidget(ignore);
    side->addWidget(kill);
    pause_ = new QCheckBox("&Pause game when closed", this);
    // Checked when there is no store, otherwise when the stored value is non-zero.
    pause_->setChecked(!options_.store || ReadWindowValue(*options_.store, "ErrorPauseGame") != 0);
    bottom->addWidget(inspector);
    // Kill and Ignore end the dialog with their own result codes, while Done rejects.
    connect(kill, &QPushButton::clicked, this, [this] { done(kKillRobotResult); });
    connect(ignore, &QPushButton::clicked, this, [this] { done(kIgnoreErrorResult); });
    connect(inspector, &QPushButton::clicked, this, [this] {
      if (options_.inspector) options_.inspector();
    });
  }
  side->addStretch(1);
  grid->addLayout(side, 0, 1, 2, 1);
  if (pause_) grid->addWidget(pause_, 3, 0, 1, 2, Qt::AlignRight);
  bottom->addStretch(1);
  bottom->addWidget(doneButton);
  bottom->addWidget(help);
  grid->addLayout(bottom, 4, 0, 1, 2);
  grid->setRowStretch(1, 2);
  grid->setRowStretch(2, 3);

  connect(moreInfo, &QPushButton::clicked, this, [this] { MoreInfo(); });
  connect(doneButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(help, &QPushButton::clicked, this, [this] {
    if (options_.help) options_.help();
  });
  // With no current item, such as when the list empties, the row is -1, which clears the
  // description.
  connect(list_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { Select(item ? list_->indexOfTopLevelItem(item) : -1); });

  int width = kErrorMinWidth, height = kErrorMinHeight;
  if (SettingsStore* store = options_.store) {
    // Stored sizes below the minimum are raised to it. The position is restored only when ErrorX
    // is stored at all, so a first window stays where Qt places it.
    width = std::max(kErrorMinWidth, ReadWindowValue(*store, "ErrorWidth"));
    height = std::max(kErrorMinHeight, ReadWindowValue(*store, "ErrorHeight"));
    if (store->Get(kSettingsKeyPath, "ErrorX"))
      move(ReadWindowValue(*store, "ErrorX"), ReadWindowValue(*store, "ErrorY"));
  }
  resize(width, height);
}

ErrorWindow::~ErrorWindow() {
  SettingsStore* store = options_.store;
  // A window that never went through Show, or that has no store, writes nothing.
  if (!store || !shown_) return;
  SettingsStore::Update batch(*store);
  WriteWindowValue(*store, "ErrorX", x());
  WriteWindowValue(*store, "ErrorY", y());
  WriteWindowValue(*store, "ErrorWidth", width());
  WriteWindowValue(*store, "ErrorHeight", height());
  if (pause_) WriteWindowValue(*store, "ErrorPauseGame", pause_->isChecked() ? 1 : 0);
}

// Returns null for a name not made here, such as "Ignore Error" in a report.
QPushButton* ErrorWindow::Button(const char* name) const { return findChild<QPushButton*>(name); }

bool ErrorWindow::Add(const ErrorRecord& record) {
  entries_.push_back(record);
  auto* item = new QTreeWidgetItem(list_, {QString::number(record.Line()), Q(record.Title()),
                                           Q(std::string(record.SeverityName()))});
  // Labels cut short by the column show whole in their tool tips.
  for (int c = 0; c < 3; ++c) item->setToolTip(c, item->text(c));
  // Making the first record current fires currentItemChanged, so its description shows at once;
  // later records leave the selection alone.
  if (entries_.size() == 1) list_->setCurrentItem(item);
  FitColumns();
  return true;
}

int ErrorWindow::Count(Severity severity) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [severity](const ErrorRecord& r) { return r.SeverityOf() == severity; }));
}

void ErrorWindow::Select(int row) {
  if (row < 0 || row >= static_cast<int>(entries_.size())) {
    description_->clear();
    return;
  }
  const ErrorRecord& record = entries_[static_cast<std::size_t>(row)];
  description_->setPlainText(Shown(ErrorDescription(record)));
  selectedCode_ = record.CodeNumber();
  // The code and fatal flag are kept past this call for MoreInfo and done.
  selectedFatal_ = record.IsFatal();
  // A fatal error cannot be ignored. A report has no Ignore button, so the lookup gives null and
  // is skipped.
  if (QPushButton* ignore = Button("Ignore Error")) ignore->setEnabled(!selectedFatal_);
}

void ErrorWindow::FitColumns() {
  const QFontMetrics metrics(list_->font());
  int widest = 0;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(list_->topLevelItem(i)->text(1)));
  // Example: a widest name of 90 px and a 360 px viewport give Name max(130, 115) = 130 and Type
  // max(70, 360 - 45 - 130) = 185.
  const int name = std::max(kNameMinWidth, widest + kNamePadding);
  const int type = std::max(kTypeMinWidth, list_->viewport()->width() - kLineColumnWidth - name);
  list_->setColumnWidth(0, kLineColumnWidth);
  list_->setColumnWidth(1, name);
  list_->setColumnWidth(2, type);
}

void ErrorWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The Type column takes the remaining viewport width, so the columns are refit on every resize
  // and again on show, when the viewport has its real size.
  FitColumns();
}

void ErrorWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitColumns();
}

void ErrorWindow::MoreInfo() {
  // Does nothing with no current row, where selectedCode_ would be stale or 0.
  if (list_->currentItem() == nullptr) return;
  const QUrl url = ErrorDescriptionUrl(options_.docsFolder, selectedCode_);
  if (options_.openUrl)
    options_.openUrl(url);
  else
    QDesktopServices::openUrl(url);
}

// Done, the close box and Escape all arrive here as Rejected, and so do the buttons a hook clicks,
// so the conversion sits here rather than on the button.
void ErrorWindow::done(int result) {
  // Done and closing kill the robot after a fatal run-time error.
  if (variant_ == Variant::RunTime && result == QDialog::Rejected && selectedFatal_) result = kKillRobotResult;
  QDialog::done(result);
}

int ErrorWindow::Show() {
  ModalScope modal;
  // Set first, so the destructor saves the placement even when a hook stands in for the player.
  shown_ = true;
  if (Hook()) {
    // If the hook leaves the result untouched, Show returns Rejected. A button the hook clicks
    // goes through done, so the fatal rule still applies.
    setResult(QDialog::Rejected);
    Hook()(*this);
    return result();
  }
  return exec();
}

void SetErrorWindowHook(std::function<void(ErrorWindow&)> hook) { Hook() = std::move(hook); }

bool ErrorWindow::PauseChecked() const { return pause_ && pause_->isChecked(); }

void ShowErrorReport(const std::string& caption, const std::string& header, const std::vector<ErrorRecord>& records,
                     ErrorWindowOptions options, QWidget* parent) {
  if (records.empty()) return;
  // The window lives only for this call, so its placement is saved when ShowErrorReport returns.
  ErrorWindow window(caption, header, ErrorWindow::Variant::Report, std::move(options), parent);
  for (const ErrorRecord& record : records) window.Add(record);
  window.Show();
}

}  // namespace tw
