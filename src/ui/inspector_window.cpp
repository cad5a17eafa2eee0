/*
 * Builds the inspector dialog: one tab per page of variables, plus Print Output and Errors tabs
 * when all pages are built. Each page is a VariablePageWidget that pairs a DividedTree over an
 * InspectorTreeModel with an edit box and a Modify button. Inspect is the single path that
 * switches the shown object: it sets the caption and refreshes the pages, the output and the
 * errors from the robot's interpreter. The constructor picks the first object from its argument or
 * from the stored last robot, and the drop-down list calls Inspect for later choices. On close,
 * done writes each page's divider, the placement, the current tab and the robot's label to the
 * settings store, all within one SettingsStore::Update.
 */
#include "ui/inspector_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/settings_store.h"
#include "app/window_settings.h"
#include "arena/arena_object.h"
#include "arena/robot.h"
#include "language/error_list.h"
#include "language/interpreter.h"
#include "match/robot_dump.h"
#include "ui/inspector_tree_model.h"

namespace tw {
namespace {

constexpr int kMinWidth = 409;
constexpr int kMinHeight = 225;

QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

struct PageTab {
  VariablePage page;
  const char* title;
};

// The pages of variables in tab order; "Print Output" and "Errors" follow
// "Stored".
constexpr PageTab kVariableTabs[] = {
    {VariablePage::System, "System"},
    {VariablePage::User, "User"},
    {VariablePage::Stored, "Stored"},
    {VariablePage::Statistics, "Statistics"},
};

// Builds a settings key from the page's numeric enum value, so each page keeps its own divider.
std::string DividerName(VariablePage page) {
  return "VarsTabDiv" + std::to_string(static_cast<std::uint32_t>(page));
}

// The tree with the divider between its columns drawn the full height: a
// black line with a white line to its right.
class DividedTree final : public QTreeView {
 public:
  using QTreeView::QTreeView;

 protected:
  // The lines are drawn after the base paint so they sit on top of the rows. x is where the value
  // column starts in viewport coordinates, so the lines follow horizontal scrolling and column
  // resizing.
  void paintEvent(QPaintEvent* event) override {
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    const int x = header()->sectionViewportPosition(1);
    const int bottom = viewport()->height();
    painter.setPen(Qt::black);
    painter.drawLine(x - 1, 0, x - 1, bottom);
    painter.setPen(Qt::white);
    painter.drawLine(x, 0, x, bottom);
  }
};

}  // namespace

// A null object leaves the quotes empty.
std::string InspectorCaption(const ArenaObject* object, bool readOnly) {
  std::string caption = "Inspector for \"" + (object ? object->Name() : std::string()) + "\"";
  if (readOnly) caption += "  [read only]";
  return caption;
}

// ---- A page of variables ---------------------------------------------------------

VariablePageWidget::VariablePageWidget(VariablePage page, SettingsStore& store, QWidget* parent)
    : QWidget(parent), page_(page), store_(store) {
  tree_ = new DividedTree(this);
  model_ = new InspectorTreeModel(this);
  tree_->setModel(model_);
  tree_->setObjectName("VariableTree");
  QFont courier("Courier", 10);
  courier.setStyleHint(QFont::TypeWriter);
  tree_->setFont(courier);
  // Sets the indent per level to two average character widths of the monospaced font set just
  // above, so this line must come after setFont.
  tree_->setIndentation(tree_->fontMetrics().averageCharWidth() * 2);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Values change only through the edit box below, never by editing cells.
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->header()->setStretchLastSection(true);
  tree_->header()->setSectionsMovable(false);

  edit_ = new QLineEdit(this);
  edit_->setObjectName("EditBox");
  modify_ = new QPushButton("&Modify", this);
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(edit_, 1);
  editRow->addWidget(modify_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tree_, 1);
  layout->addLayout(editRow);

  // Pages that cannot be edited hide the edit row. On other pages the box stays read-only and
  // Modify disabled until Selected finds a writable item.
  const bool editable = PageEditable(page_);
  edit_->setVisible(editable);
  modify_->setVisible(editable);
  edit_->setEnabled(editable);
  modify_->setEnabled(false);
  edit_->setReadOnly(true);

  // Must follow setModel, which creates the selection model this connects to.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { Selected(current); });
  connect(modify_, &QPushButton::clicked, this, [this] { Modify(); });
  connect(edit_, &QLineEdit::returnPressed, this, [this] { Modify(); });
}

void VariablePageWidget::Refresh(ArenaObject* object, bool readOnly) {
  if (!dividerRead_) {
    dividerRead_ = true;
    // Reads the divider the first time the page is refreshed rather than in the constructor,
    // passing -1 as the value to use when none is stored.
    divider_ = ReadWindowValue(store_, DividerName(page_), -1);
  }
  // While refreshing_ is set, Selected ignores the current-index changes that the model reset
  // causes. The first row is then selected explicitly.
  refreshing_ = true;
  edit_->clear();
  edit_->setReadOnly(true);
  modify_->setEnabled(false);
  model_->Reset(object ? ListVariables(*object, page_, readOnly) : std::vector<InspectorItem>{});
  refreshing_ = false;
  if (model_->rowCount() > 0) Select(model_->index(0, 0));
}

void VariablePageWidget::Select(const QModelIndex& index) {
  tree_->setCurrentIndex(index);
  // Selected is also called directly, because setCurrentIndex emits currentChanged only when the
  // index actually changes.
  Selected(index);
}

void VariablePageWidget::Selected(const QModelIndex& index) {
  if (refreshing_ || !PageEditable(page_)) return;
  const InspectorItem* item = model_->Item(index);
  edit_->setText(item ? Text(item->ValueText()) : QString());
  // Clearing the modified flag makes Modify ignore Enter or a click until the user types
  // something.
  edit_->setModified(false);
  const bool writable = item && !item->ReadOnly();
  edit_->setReadOnly(!writable);
  modify_->setEnabled(writable);
}

void VariablePageWidget::Modify() {
  // If nothing was typed since the box was last filled, nothing is written.
  if (!edit_->isModified()) return;
  edit_->setModified(false);
  const QModelIndex index = tree_->currentIndex();
  InspectorItem* item = model_->Item(index);
  // When Modify on the item returns false the row is left as it is; on success only this row's
  // cells are repainted.
  if (!item || !item->Modify(edit_->text().toStdString())) return;
  model_->ValueChanged(index);
}

void VariablePageWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  // Placed once the layout has given the tree its width.
  QTimer::singleShot(0, this, [this] {
    const int width = tree_->viewport()->width();
    // A stored divider is used only when it lies between 2 and the viewport width; otherwise the
    // name column takes half. For example, a width of 300 with 500 stored gives 150.
    tree_->header()->resizeSection(0, divider_ >= 2 && divider_ <= width ? divider_ : width / 2);
  });
}

void VariablePageWidget::SaveDivider() {
  // A page that was never shown never had its divider placed, so its stored value is left
  // untouched.
  if (shown_) WriteWindowValue(store_, DividerName(page_), tree_->header()->sectionSize(0));
}

// ---- The window ------------------------------------------------------------------

InspectorWindow::InspectorWindow(std::vector<Robot*> robots, ArenaObject* object, bool readOnly,
                                 InspectorServices services, QWidget* parent)
    : QDialog(parent), robots_(std::move(robots)), readOnly_(readOnly), services_(std::move(services)) {
  setObjectName("Inspector");
  setSizeGripEnabled(true);
  setMinimumSize(kMinWidth, kMinHeight);

  tabs_ = new QTabWidget(this);
  robotList_ = new QComboBox(this);
  robotList_->setObjectName("RobotList");
  for (std::size_t i = 0; i < robots_.size(); ++i)
    robotList_->addItem(Text(DumpObjectLabel(*robots_[i])), static_cast<int>(i));
  robotList_->setMinimumContentsLength(16);
  auto* done = new QPushButton("&Done", this);
  fileDump_ = new QPushButton("&File Dump...", this);
  auto* help = new QPushButton("&Help", this);
  done->setDefault(true);
  // File Dump and Help are enabled only when the matching callback was supplied.
  fileDump_->setEnabled(static_cast<bool>(services_.fileDump));
  help->setEnabled(static_cast<bool>(services_.help));

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(robotList_);
  bottom->addStretch(1);
  bottom->addWidget(done);
  bottom->addWidget(fileDump_);
  bottom->addWidget(help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addLayout(bottom);

  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  connect(fileDump_, &QPushButton::clicked, this, [this] {
    if (object_) services_.fileDump(*object_);
  });
  connect(help, &QPushButton::clicked, this, [this] { services_.help(); });

  // A robot, or no object at all, gets every tab; any other object gets the System page only,
  // which leaves output_ and errors_ null.
  BuildPages(object == nullptr || dynamic_cast<Robot*>(object) != nullptr);
  RestorePlacement();
  const int tab = ReadWindowValue(services_.store, "InspectorTab");
  // A stored tab outside the range of the tabs built here falls back to the first. For example, a
  // stored 4 is ignored when only System exists.
  tabs_->setCurrentIndex(tab >= 0 && tab < tabs_->count() ? tab : 0);

  if (object == nullptr && !robots_.empty()) {
    // Without an object, the robot whose label exactly matches the stored one, case included, is
    // chosen, else the first robot.
    const int entry = robotList_->findText(Text(services_.store.ReadString("InspectorBot", "")), Qt::MatchExactly | Qt::MatchCaseSensitive);
    robotList_->setCurrentIndex(entry >= 0 ? entry : 0);
    object = robots_[static_cast<std::size_t>(robotList_->currentData().toInt())];
  } else {
    // An object that is no robot has no entry: the list shows none.
    robotList_->setCurrentIndex(-1);
    // The list stays at no entry unless object is one of robots_.
    for (std::size_t i = 0; i < robots_.size(); ++i)
      if (robots_[i] == object) robotList_->setCurrentIndex(static_cast<int>(i));
  }
  Inspect(object);
  // Maps the chosen entry back to robots_ through its stored index.
  connect(robotList_, &QComboBox::activated, this, [this](int entry) {
    Inspect(robots_[static_cast<std::size_t>(robotList_->itemData(entry).toInt())]);
  });
}

void InspectorWindow::BuildPages(bool allPages) {
  for (const PageTab& tab : kVariableTabs) {
    if (!allPages && tab.page != VariablePage::System) continue;
    auto* page = new VariablePageWidget(tab.page, services_.store, tabs_);
    pages_.push_back(page);
    tabs_->addTab(page, tab.title);
    // When only the System page is wanted, the loop stops once it has been added.
    if (!allPages) return;
    // Output and Errors are added right after Stored, so they sit between Stored and Statistics.
    if (tab.page != VariablePage::Stored) continue;

    // "Print Output" and "Errors" follow "Stored".
    auto* outputPage = new QWidget(tabs_);
    output_ = new QListWidget(outputPage);
    output_->setObjectName("PrintOutput");
    clearOutput_ = new QPushButton("&Clear", outputPage);
    auto* outputLayout = new QVBoxLayout(outputPage);
    outputLayout->addWidget(output_, 1);
    outputLayout->addWidget(clearOutput_, 0, Qt::AlignRight);
    tabs_->addTab(outputPage, "Print Output");
    connect(clearOutput_, &QPushButton::clicked, this, [this] {
      // Clears the interpreter's own list, then rebuilds the tab from it.
      if (Robot* robot = InspectedRobot()) robot->interpreter().Output().Clear();
      RefreshOutput();
    });

    auto* errorPage = new QWidget(tabs_);
    errors_ = new QTreeWidget(errorPage);
    errors_->setObjectName("Errors");
    errors_->setHeaderLabels({"Line", "Name", "Type"});
    errors_->setRootIsDecorated(false);
    errors_->setColumnWidth(0, 45);
    errors_->setColumnWidth(1, 180);
    clearErrors_ = new QPushButton("&Clear", errorPage);
    // Errors cannot be cleared in a read-only inspector.
    clearErrors_->setEnabled(!readOnly_);
    auto* errorRow = new QHBoxLayout;
    errorRow->addWidget(new QLabel("*double click errors for details", errorPage), 1);
    errorRow->addWidget(clearErrors_);
    auto* errorLayout = new QVBoxLayout(errorPage);
    errorLayout->addWidget(errors_, 1);
    errorLayout->addLayout(errorRow);
    tabs_->addTab(errorPage, "Errors");
    connect(clearErrors_, &QPushButton::clicked, this, [this] {
      if (Robot* robot = InspectedRobot()) robot->interpreter().Errors().Clear();
      RefreshErrors();
    });
    connect(errors_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
      Robot* robot = InspectedRobot();
      const int row = errors_->indexOfTopLevelItem(item);
      // A widget row matches the error's position in the interpreter list, since RefreshErrors
      // adds errors in order; rows past the current list's end are ignored.
      if (!robot || !services_.showError || row < 0) return;
      const auto& list = robot->interpreter().Errors();
      if (static_cast<std::size_t>(row) >= list.size()) return;
      services_.showError(*robot, list[static_cast<std::size_t>(row)], robot->Name() + "\r\n" + robot->FilePath());
    });
  }
}

VariablePageWidget* InspectorWindow::Page(VariablePage page) {
  for (VariablePageWidget* p : pages_)
    if (p->Kind() == page) return p;
  return nullptr;
}

Robot* InspectorWindow::InspectedRobot() const { return dynamic_cast<Robot*>(object_); }

void InspectorWindow::Inspect(ArenaObject* object) {
  object_ = object;
  setWindowTitle(Text(InspectorCaption(object_, readOnly_)));
  // The system page first, then output, errors, statistics, user and stored.
  if (VariablePageWidget* system = Page(VariablePage::System)) system->Refresh(object_, readOnly_);
  // A window without output_ was built with the System page only, so nothing else is refreshed.
  if (!output_) return;
  RefreshOutput();
  RefreshErrors();
  for (VariablePage page : {VariablePage::Statistics, VariablePage::User, VariablePage::Stored})
    Page(page)->Refresh(InspectedRobot(), readOnly_);
}

void InspectorWindow::RefreshOutput() {
  output_->clear();
  const Robot* robot = InspectedRobot();
  if (!robot) return;
  // One column: a line wider than the list scrolls sideways.
  for (const std::string& line : robot->interpreter().Output()) output_->addItem(Text(line));
  // Scrolls so that the latest printed line is visible.
  output_->scrollToBottom();
}

void InspectorWindow::RefreshErrors() {
  errors_->clear();
  const Robot* robot = InspectedRobot();
  if (!robot) return;
  for (const ErrorRecord& e : robot->interpreter().Errors()) {
    auto* row = new QTreeWidgetItem(errors_);
    row->setText(0, QString::number(e.Line()));
    row->setText(1, Text(e.Title()));
    row->setText(2, Text(std::string(e.SeverityName())));
  }
}

void InspectorWindow::RestorePlacement() {
  SettingsStore& store = services_.store;
  resize(ReadWindowValue(store, "InspectorWidth"), ReadWindowValue(store, "InspectorHeight"));
  // Width and height are always applied, but the position only when an X value exists in the
  // store; otherwise Qt's default placement stands.
  if (store.Get(kSettingsKeyPath, "InspectorX").has_value())
    move(ReadWindowValue(store, "InspectorX"), ReadWindowValue(store, "InspectorY"));
}

void InspectorWindow::SavePlacement() {
  SettingsStore& store = services_.store;
  WriteWindowValue(store, "InspectorX", x());
  WriteWindowValue(store, "InspectorY", y());
  WriteWindowValue(store, "InspectorWidth", width());
  WriteWindowValue(store, "InspectorHeight", height());
  WriteWindowValue(store, "InspectorTab", tabs_->currentIndex());
  // Stores only a robot's label, the same text the constructor matches against the list.
  if (const Robot* robot = InspectedRobot()) store.WriteString("InspectorBot", DumpObjectLabel(*robot));
}

void InspectorWindow::done(int result) {
  {
    // Every write happens while this Update object lives, and it is destroyed before QDialog::done
    // runs.
    SettingsStore::Update update(services_.store);
    for (VariablePageWidget* page : pages_) page->SaveDivider();
    SavePlacement();
  }
  QDialog::done(result);
}

}  // namespace tw
