/*
 * Implements the style manager dialog, with one tab per graphic size. Each StylePage lists that
 * size's styles from the dialog's StyleManager and edits their three image URLs through editable
 * combo boxes. Editing a box only marks it; ValidateBoxes later checks each marked box with
 * CheckImageBox, stores the normalised URL in the selected style, adds it to the box's list and
 * refreshes the StylePreview, which composes one cell of the three sheets at the slider's heading.
 * The commands change the collection and rebuild the page through Fill. Warnings, name prompts and
 * file choices go through the sheet's replaceable function members.
 */
#include "ui/style_manager_sheet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/error_window.h"
#include "presentation/resource_url.h"
#include "ui/image_file_chooser.h"

namespace tw {
namespace {

constexpr int kPreviewSide = 80;  // pixels: room for the largest cell (55)
// Set as the maximum length of each box's line edit.
constexpr int kMaxBoxText = 260;
constexpr QRgb kMagenta = 0xFFFF00FF;

// Trims by Qt's whitespace rules, round-tripping the text through QString as UTF-8.
std::string Trimmed(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// The image of a URL with magenta made transparent; null when it does not load.
QImage SheetImage(const std::string& url) {
  // An empty URL is never read; a null image means the part is left out of the preview.
  if (url.empty()) return {};
  const std::optional<std::string> bytes = ReadUrl(url);
  if (!bytes) return {};
  // Bytes that do not decode give a null image, which stays null after conversion, so the loops
  // below do nothing.
  QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()))
                     .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // OR-ing in 0xFF000000 forces full alpha before the compare, so magenta of any alpha becomes
    // fully transparent (0).
    for (int x = 0; x < image.width(); ++x)
      if ((row[x] | 0xFF000000) == kMagenta) row[x] = 0;
  }
  return image;
}

// The preview square: the three parts at one heading, body first, drawn
// over the page background with magenta transparent. The composed cell is
// kept and made again only when the heading or an image changes.
class StylePreview final : public QWidget {
 public:
  // The widget is a fixed square larger than any cell, and paintEvent centres the cell in it.
  explicit StylePreview(GraphicSize size) : size_(size) { setFixedSize(kPreviewSide, kPreviewSide); }

  // Only parts whose URL changed are read again, so repeated calls with the same URLs read no
  // files; the cell is still recomposed on every call.
  void SetImages(const std::array<std::string, 3>& urls) {
    for (int part = 0; part < 3; ++part)
      if (urls[part] != urls_[part]) {
        urls_[part] = urls[part];
        sheets_[part] = SheetImage(urls[part]);
      }
    Compose();
  }
  void SetHeading(int degrees) {
    heading_ = degrees;
    Compose();
  }
  const QImage& Cell() const { return cell_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage((width() - cell_.width()) / 2, (height() - cell_.height()) / 2, cell_);
  }

 private:
  void Compose() {
    const int c = SizeInfo(size_).cell;
    // The heading picks one of 36 frames 10 degrees apart: 127 degrees rounds to 13, and 355
    // rounds to 36, which wraps to 0.
    const int k = static_cast<int>(std::lround(heading_ / 10.0)) % 36;
    // Frames run down a column of 18 and then continue in a second column: frame 13 is column 0,
    // row 13, and frame 20 is column 1, row 2, each frame c pixels square.
    const QRect frame((k / 18) * c, (k % 18) * c, c, c);
    // The sheets' magenta is transparent already, so a missing body leaves
    // the cell as clear as a magenta fill drawn with magenta transparent.
    cell_ = QImage(c, c, QImage::Format_ARGB32);
    cell_.fill(Qt::transparent);
    QPainter painter(&cell_);
    // Sheets are drawn in part order (body, gun, radar), so later parts cover earlier ones.
    for (const QImage& sheet : sheets_)
      if (!sheet.isNull()) painter.drawImage(QPoint(0, 0), sheet, frame);
    painter.end();
    // Schedules a repaint so the new cell appears.
    update();
  }

  GraphicSize size_;
  std::array<std::string, 3> urls_;
  std::array<QImage, 3> sheets_;
  QImage cell_;
  int heading_ = 0;
};

// One page: the styles of one graphic size.
class StylePage final : public QWidget {
 public:
  StylePage(StyleManagerSheet& sheet, GraphicSize size) : sheet_(sheet), size_(size) {
    setObjectName(QString::fromUtf8(SizeInfo(size).res.data(), static_cast<int>(SizeInfo(size).res.size())));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Styles")));
    list_ = new QListWidget;
    list_->setObjectName("Styles");
    left->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    const char* texts[] = {"&New", "&Rename", "&Delete", "&Restore"};
    const char* names[] = {"New", "Rename", "Delete", "Restore"};
    // Member-function pointers, matched by index with texts and names, so button i calls
    // actions[i].
    void (StylePage::*actions[])() = {&StylePage::New, &StylePage::Rename, &StylePage::Delete, &StylePage::Restore};
    for (int i = 0; i < 4; ++i) {
      auto* button = new QPushButton(tr(texts[i]));
      button->setObjectName(names[i]);
      connect(button, &QPushButton::clicked, this, actions[i]);
      buttons->addWidget(button);
    }
    left->addLayout(buttons);
    layout->addLayout(left, 1);

    auto* right = new QGridLayout;
    const char* captions[] = {"Body Image", "Gun Image", "Radar Image"};
    // Each Browse button gets a different mnemonic letter, so the three do not clash on one page.
    const char* browseTexts[] = {"Br&owse...", "Bro&wse...", "Brow&se..."};
    const char* boxNames[] = {"BodyImage", "GunImage", "RadarImage"};
    for (int part = 0; part < 3; ++part) {
      right->addWidget(new QLabel(tr(captions[part])), part * 2, 0, 1, 2);
      QComboBox*& box = boxes_[part];
      box = new QComboBox;
      box->setObjectName(boxNames[part]);
      box->setEditable(true);
      // Typing never adds an entry; entries come only from AddToBox.
      box->setInsertPolicy(QComboBox::NoInsert);
      box->lineEdit()->setMaxLength(kMaxBoxText);
      box->setMinimumWidth(260);
      right->addWidget(box, part * 2 + 1, 0);
      auto* browse = new QPushButton(tr(browseTexts[part]));
      browse->setObjectName(QString(boxNames[part]) + "Browse");
      right->addWidget(browse, part * 2 + 1, 1);
      // Typing only marks the part as edited. The text is checked when editing finishes, when an
      // entry is picked or when a command runs.
      connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, part] { edited_[part] = true; });
      connect(box, &QComboBox::activated, this, [this, part] {
        edited_[part] = true;
        ValidateBoxes();
      });
      // Fires on Return or loss of focus; the edited flags decide whether anything is checked.
      connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this] { ValidateBoxes(); });
      connect(browse, &QPushButton::clicked, this, [this, part] {
        // The chooser returns an empty string when cancelled, and the box is then left as it was.
        const std::string file = sheet_.chooseImage(boxes_[part]->currentText().toStdString());
        if (file.empty()) return;
        boxes_[part]->setCurrentText(QString::fromStdString(file));
        edited_[part] = true;
        ValidateBoxes();
      });
    }
    preview_ = new StylePreview(size);
    preview_->setObjectName("Preview");
    right->addWidget(preview_, 6, 0, 1, 2, Qt::AlignHCenter);
    heading_ = new QSlider(Qt::Horizontal);
    heading_->setObjectName("Heading");
    // Steps 0..35 times ten give headings 0..350, one per frame.
    heading_->setRange(0, 35);
    right->addWidget(heading_, 7, 0, 1, 2);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel("0"));
    ends->addStretch();
    ends->addWidget(new QLabel("359"));
    right->addLayout(ends, 8, 0, 1, 2);
    right->setRowStretch(9, 1);
    layout->addLayout(right, 2);

    connect(heading_, &QSlider::valueChanged, this, [this](int step) { preview_->SetHeading(step * 10); });
    // Choosing another style reloads the boxes from it and drops any unchecked edits.
    connect(list_, &QListWidget::currentItemChanged, this, [this] { ShowSelected(); });
    Fill();
  }

  // Validates every edited box; false stops the command that asked.
  bool ValidateBoxes() {
    // The warning box takes the focus, which finishes the edit once more.
    if (validating_) return false;
    // The flag is set for the whole pass and cleared afterwards, because ValidateEachBox returns
    // normally both on success and at the first invalid box.
    validating_ = true;
    const bool valid = ValidateEachBox();
    validating_ = false;
    return valid;
  }

 private:
  // Stops at the first invalid box, which leaves that box and any later marked boxes marked, so
  // the next check tries them again. A box cleared to blank is unmarked, and the style is not
  // changed.
  bool ValidateEachBox() {
    for (int part = 0; part < 3; ++part) {
      if (!edited_[part]) continue;
      const std::string text = Trimmed(boxes_[part]->currentText().toStdString());
      if (text.empty()) {
        edited_[part] = false;
        continue;
      }
      const ImageBoxCheck check = CheckImageBox(text, size_);
      if (!check.valid) {
        sheet_.warn(check.message, check.caption);
        boxes_[part]->lineEdit()->selectAll();
        boxes_[part]->setFocus();
        return false;
      }
      edited_[part] = false;
      // With no style selected, a valid URL still joins the box's list but is stored in no style.
      if (Style* style = Selected()) style->SetUrl(static_cast<StylePart>(part), check.url);
      AddToBox(part, check.url);
      // The preview reads the style's URLs, not the box texts, so it changes only after a box
      // passes.
      UpdatePreview();
    }
    return true;
  }

  Style* Selected() {
    QListWidgetItem* item = list_->currentItem();
    // An item's UserRole holds the style's index in the collection, set by Fill.
    return item ? &sheet_.Styles().at(item->data(Qt::UserRole).toInt()) : nullptr;
  }

  void AddToBox(int part, const std::string& url) {
    const QString text = QString::fromStdString(ImageBoxText(url));
    // Boxes show file URLs as plain paths. A text is added only when no exact, case-sensitive
    // match is already listed, so no entry appears twice.
    if (boxes_[part]->findText(text) < 0) boxes_[part]->addItem(text);
  }

  // The list of styles and the boxes' lists, from the collection.
  void Fill(int select = -1) {
    // Blocking signals stops clear() and the new items from calling ShowSelected part way through;
    // it runs once at the end.
    list_->blockSignals(true);
    list_->clear();
    for (int part = 0; part < 3; ++part) {
      boxes_[part]->clear();
      // Each box lists this size's built-in images, frames a to d, ahead of any style URLs.
      for (char frame : {'a', 'b', 'c', 'd'}) AddToBox(part, BuiltInImageUrl(static_cast<StylePart>(part), frame, size_));
    }
    // The list is sorted by name without regard to case.
    std::vector<const Style*> shown;
    for (const Style& style : sheet_.Styles().styles())
      if (!style.deleted && style.size == SizeIndex(size_)) shown.push_back(&style);
    // stable_sort keeps collection order for names that differ only in case.
    std::stable_sort(shown.begin(), shown.end(), [](const Style* a, const Style* b) {
      return QString::fromStdString(a->name).compare(QString::fromStdString(b->name), Qt::CaseInsensitive) < 0;
    });
    for (const Style* entry : shown) {
      const Style& style = *entry;
      auto* item = new QListWidgetItem(QString::fromStdString(style.name), list_);
      item->setData(Qt::UserRole, style.index);
      for (int part = 0; part < 3; ++part)
        if (!style.Url(static_cast<StylePart>(part)).empty()) AddToBox(part, style.Url(static_cast<StylePart>(part)));
    }
    list_->blockSignals(false);
    // The style whose index equals select wins; otherwise the first row is chosen, or nothing when
    // the list is empty.
    QListWidgetItem* chosen = list_->count() > 0 ? list_->item(0) : nullptr;
    for (int i = 0; i < list_->count(); ++i)
      if (list_->item(i)->data(Qt::UserRole).toInt() == select) chosen = list_->item(i);
    list_->setCurrentItem(chosen);
    // Called directly, because signals were blocked when the current item changed.
    ShowSelected();
  }

  void ShowSelected() {
    const Style* style = Selected();
    for (int part = 0; part < 3; ++part) {
      // Showing a style discards unchecked edits in the boxes.
      edited_[part] = false;
      boxes_[part]->setCurrentText(
          style ? QString::fromStdString(ImageBoxText(style->Url(static_cast<StylePart>(part)))) : QString());
    }
    UpdatePreview();
  }

  void UpdatePreview() {
    std::array<std::string, 3> urls;
    if (const Style* style = Selected())
      for (int part = 0; part < 3; ++part) urls[part] = style->Url(static_cast<StylePart>(part));
    preview_->SetImages(urls);
  }

  void New() {
    // A bad unchecked edit stops the command before any prompt appears.
    if (!ValidateBoxes()) return;
    const std::optional<std::string> answer = sheet_.askName("");
    if (!answer) return;
    const std::string name = Trimmed(*answer);
    if (name.empty()) return;
    // A name already used for this size only selects that style; no second style is made.
    if (Style* existing = sheet_.Styles().Find(size_, name)) {
      Fill(existing->index);
      return;
    }
    Style style;
    style.name = name;
    style.size = SizeIndex(size_);
    style.modified = true;
    // The new style takes what the boxes show. A text that does not normalise is stored as typed.
    for (int part = 0; part < 3; ++part) {
      const std::string text = Trimmed(boxes_[part]->currentText().toStdString());
      const std::string url = UrlOf(text, part);
      style.SetUrl(static_cast<StylePart>(part), url);
    }
    // The index that Add returns is the one selected in the rebuilt list.
    Fill(sheet_.Styles().Add(std::move(style)));
  }

  // A box's text as a style URL: an empty box is the frame-"a" image.
  std::string UrlOf(const std::string& text, int part) const {
    // For example, an empty gun box gives the built-in gun image of frame a for this size.
    if (text.empty()) return BuiltInImageUrl(static_cast<StylePart>(part), 'a', size_);
    return NormaliseUrl(text).value_or(text);
  }

  void Rename() {
    Style* style = Selected();
    // With nothing selected, nothing happens: there is no prompt and no validation.
    if (!style || !ValidateBoxes()) return;
    const std::optional<std::string> answer = sheet_.askName(style->name);
    if (!answer) return;
    const std::string name = Trimmed(*answer);
    if (name.empty()) return;
    // Another style of that name would be hidden behind this one.
    const Style* other = sheet_.Styles().Find(size_, name);
    // Renaming to the style's own name passes, because Find then returns the style itself. A name
    // held by another style is refused without a message.
    if (other && other->index != style->index) return;
    // The index is kept so that Fill selects the renamed style again.
    const int index = style->index;
    sheet_.Styles().Rename(index, name);
    Fill(index);
  }

  void Delete() {
    // Deletes without asking and without checking the boxes; Fill then selects the first row.
    if (Style* style = Selected()) {
      sheet_.Styles().Remove(style->index);
      Fill();
    }
  }

  void Restore() {
    // The page is rebuilt afterwards and its first row is selected.
    sheet_.Styles().RestoreBuiltIns(size_);
    Fill();
  }

  StyleManagerSheet& sheet_;
  GraphicSize size_;
  QListWidget* list_ = nullptr;
  std::array<QComboBox*, 3> boxes_{};
  std::array<bool, 3> edited_{};
  bool validating_ = false;
  StylePreview* preview_ = nullptr;
  QSlider* heading_ = nullptr;
};

}  // namespace

ImageBoxCheck CheckImageBox(const std::string& text, GraphicSize size) {
  ImageBoxCheck check;
  const std::string trimmed = Trimmed(text);
  const std::optional<std::string> url = NormaliseUrl(trimmed);
  // A text that does not normalise counts as an invalid resource, and no image is checked.
  const ImageCheck verdict = url ? CheckStyleImage(*url, size) : ImageCheck::InvalidResource;
  if (verdict == ImageCheck::InvalidResource) {
    check.message = InvalidImageMessage(trimmed);
    check.caption = "Invalid Image";
  } else if (verdict == ImageCheck::WrongSize) {
    check.message = WrongImageSizeMessage(size);
    check.caption = "Invalid Size";
  } else {
    // The url is filled only for a valid image; failures carry just the message and caption.
    check.valid = true;
    check.url = *url;
  }
  return check;
}

std::string ImageBoxText(const std::string& url) {
  // Only texts starting with "file:", in any case, are cracked. One that does not crack as a file
  // URL is shown unchanged.
  if (!QString::fromStdString(url).startsWith("file:", Qt::CaseInsensitive)) return url;
  const std::optional<CrackedUrl> cracked = CrackUrl(url);
  return cracked && cracked->scheme == UrlScheme::File ? cracked->path : url;
}

void ShowStyleSaveErrors(QWidget* parent, const std::string& folder, const std::vector<ErrorRecord>& errors) {
  ShowErrorReport("Save Error", folder, errors, {}, parent);
}

StyleManagerSheet::StyleManagerSheet(std::filesystem::path folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)) {
  setWindowTitle(tr("Style Manager"));
  warn = [this](const std::string& text, const std::string& caption) {
    QMessageBox::warning(this, QString::fromStdString(caption), QString::fromStdString(text));
  };
  askName = [this](const std::string& start) -> std::optional<std::string> {
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Style Name"), tr("Style Name"), QLineEdit::Normal,
                                               QString::fromStdString(start), &ok);
    // Cancel gives nothing. OK with blank text gives an empty string, which the pages ignore after
    // trimming.
    if (!ok) return std::nullopt;
    return name.toStdString();
  };
  chooseImage = [this](const std::string& current) { return ChooseImageFile(this, current); };

  // Loaded before the tabs are built, because each page's constructor fills its list from the
  // collection.
  styles_.Load(false, folder_);
  tabs_ = new QTabWidget(this);
  for (int size = 0; size < 3; ++size) {
    const GraphicSize s = static_cast<GraphicSize>(size);
    tabs_->addTab(new StylePage(*this, s), QString::fromUtf8(SizeInfo(s).caption.data(),
                                                            static_cast<int>(SizeInfo(s).caption.size())));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The OK button keeps its accept wiring and only shows "&Save".
  buttons->button(QDialogButtonBox::Ok)->setText(tr("&Save"));
  connect(buttons, &QDialogButtonBox::accepted, this, &StyleManagerSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &StyleManagerSheet::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

void StyleManagerSheet::accept() {
  // The page shown may hold an edit not yet checked.
  if (auto* page = dynamic_cast<StylePage*>(tabs_->currentWidget()); page && !page->ValidateBoxes()) return;
  StyleSaveMessages messages;
  styles_.Save(messages, folder_);
  // A warning is shown but does not stop the dialog from closing. Save errors are passed on only
  // when a hook is set.
  if (!messages.warning.empty()) warn(messages.warning, "Style Manager");
  if (!messages.saveErrors.empty() && saveErrors) saveErrors(this, folder_.string(), messages.saveErrors);
  QDialog::accept();
}

}  // namespace tw
