/*
 * Hosts one InfoTable in a modeless dialog and serves as its InfoPage, forwarding id-based writes
 * to an HtmlView. The constructor builds the controls, restores size, position and sort choices
 * from the settings store under keys prefixed by the source's title, and wires the signals. It
 * loads the table last. Header link clicks arrive as "event:<n>" addresses and go to the table;
 * the destructor writes the choices back.
 */
#include "ui/info_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/settings_store.h"
#include "ui/html_view.h"
#include "ui/message_box.h"

namespace tw {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

InfoWindow::InfoWindow(std::unique_ptr<InfoSource> source, SettingsStore* store, std::function<void()> help,
                       QWidget* parent)
    : QDialog(parent), view_(new HtmlView(this)), store_(store), table_(std::move(source), *this) {
  setObjectName("Info Window (change me)");
  setWindowTitle(Q(table_.Source().Title()));
  setModal(false);
  autoSort_ = new QCheckBox("&Auto Sort", this);
  auto* done = new QPushButton("&Done", this);
  auto* copy = new QPushButton("&Copy", this);
  help_ = new QPushButton("&Help", this);
  help_->setEnabled(static_cast<bool>(help));
  done->setAutoDefault(false);
  copy->setAutoDefault(false);
  help_->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(autoSort_);
  buttons->addStretch(1);
  for (QPushButton* b : {done, copy, help_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);

  int width = kInfoDefaultWidth, height = kInfoDefaultHeight;
  if (store_) {
    // The defaults 1 and 2 mean a descending sort on the first column after the name; RestoreSort
    // clamps out-of-range stored values.
    table_.RestoreSort(static_cast<int>(store_->ReadDword(Key("_IDSortIdx"), 1)),
                       static_cast<int>(store_->ReadDword(Key("_IDSorted"), 2)),
                       store_->ReadDword(Key("_IDAutoSort"), 0) != 0);
    // Stored width and height replace the defaults only when present.
    width = store_->ReadSignedDword(Key("_IDWidth"), width);
    height = store_->ReadSignedDword(Key("_IDHeight"), height);
    // The position only when one was kept; else the system places the window.
    if (store_->Get(kSettingsKeyPath, Key("_IDX")))
      move(store_->ReadSignedDword(Key("_IDX"), 0), store_->ReadSignedDword(Key("_IDY"), 0));
  }
  resize(width, height);
  // The box is set after RestoreSort, and its toggled signal is connected only later, so this does
  // not call SetAutoSort.
  autoSort_->setChecked(table_.AutoSort());

  connect(done, &QPushButton::clicked, this, &QDialog::close);
  connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
  connect(help_, &QPushButton::clicked, this, [help] {
    if (help) help();
  });
  connect(autoSort_, &QCheckBox::toggled, this, [this](bool on) { table_.SetAutoSort(on); });
  connect(view_, &HtmlView::linkClicked, this, [this](const QUrl& address) {
    // Only "event:" addresses are header links. For "event:3", path() is "3", and the table treats
    // it as a click on column 2.
    if (address.scheme() != "event") return;
    table_.HeaderClicked(address.path().toInt());
    view_->setFocus();
  });
  // Loaded after the stored sort is restored, so the first page already shows that order.
  table_.Load();
}

// The choices are written only when the window is destroyed, not when it merely hides.
InfoWindow::~InfoWindow() { SaveChoices(); }

std::string InfoWindow::Key(const char* suffix) const { return table_.Source().Title() + suffix; }

void InfoWindow::SaveChoices() {
  if (!store_) return;
  SettingsStore::Update batch(*store_);
  // A negative position is stored as its unsigned bit pattern and read back with ReadSignedDword.
  store_->WriteDword(Key("_IDX"), static_cast<std::uint32_t>(x()));
  store_->WriteDword(Key("_IDY"), static_cast<std::uint32_t>(y()));
  store_->WriteDword(Key("_IDWidth"), static_cast<std::uint32_t>(width()));
  store_->WriteDword(Key("_IDHeight"), static_cast<std::uint32_t>(height()));
  store_->WriteDword(Key("_IDAutoSort"), table_.AutoSort() ? 1 : 0);
  store_->WriteDword(Key("_IDSortIdx"), static_cast<std::uint32_t>(table_.SortIndex()));
  // An unsorted table is kept as descending.
  store_->WriteDword(Key("_IDSorted"), table_.Direction() == SortDirection::Ascending ? 1 : 2);
}

void InfoWindow::Copy() {
  // The clipboard gets the table without the sort arrow.
  table_.ShowArrows(false);
  // The arrows are hidden just for the copy, then shown again.
  view_->CopyAll();
  table_.ShowArrows(true);
  // With no store the confirmation always shows; otherwise the "InfoConfirm" value decides, and it
  // defaults to 1.
  const bool confirm = !store_ || store_->ReadDword("InfoConfirm", 1) != 0;
  if (!confirm) return;
  MessageBoxRequest box;
  box.text = kCopiedText;
  box.caption = "Confirmed";
  box.icon = QMessageBox::Information;
  box.checkBoxText = "Show confirmation";
  box.checked = true;
  const MessageBoxAnswer answer = ShowMessageBox(this, box);
  // The check box state is stored, so unticking it stops later confirmations.
  if (store_) store_->WriteDword("InfoConfirm", answer.checked ? 1 : 0);
}

void InfoWindow::SetTable(const std::string& tableHtml) {
  // The page's body holds the table; clicks never navigate (the view reports
  // them). The body has no id: the view would take it for an element.
  view_->SetPage(Q("<html><body style=\"margin:0px\">" + tableHtml + "</body></html>"));
}

bool InfoWindow::SetInnerText(const std::string& id, const std::string& text) {
  return view_->SetInnerText(Q(id), Q(text));
}

bool InfoWindow::SetInnerHtml(const std::string& id, const std::string& html) {
  return view_->SetInnerHtml(Q(id), Q(html));
}

bool InfoWindow::SetBackground(const std::string& id, std::uint32_t colorref) {
  // COLORREF bytes are unpacked low first, as red, green and blue.
  return view_->SetBackground(Q(id), QColor(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF));
}

}  // namespace tw
