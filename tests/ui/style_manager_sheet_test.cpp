/*
 * Exercises the style manager dialog with its hooks replaced: warn, askName and saveErrors record
 * into fixture fields instead of showing anything. Tests can therefore click buttons and check
 * what would have been asked or reported. The fixture points XDG_DATA_HOME at a temporary folder
 * for each test's lifetime, so styles saved by accept land in tarnwick/styles below it, where a
 * fresh StyleManager reads them back. The tests cover the image box checks, a bad box blocking a
 * command, saving, reloading, deleting and cancelling, and a styles path that cannot be created.
 */
#include "ui/style_manager_sheet.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <cstdlib>

#include "../app/temp_folder.h"

namespace tw {
namespace {

class StyleManagerSheetTest : public ::testing::Test {
 protected:
  StyleManagerSheetTest() {
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) oldDataHome_ = old;
    // Redirects XDG_DATA_HOME into the temporary folder, remembering any earlier value so the
    // destructor can restore or unset it.
    setenv("XDG_DATA_HOME", temp_.Path().c_str(), 1);
  }
  ~StyleManagerSheetTest() override {
    if (oldDataHome_)
      setenv("XDG_DATA_HOME", oldDataHome_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // A picture of w x h pixels in the temporary folder.
  std::string Picture(const std::string& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const std::string path = (temp_ / name).string();
    image.save(QString::fromStdString(path));
    return path;
  }

  std::unique_ptr<StyleManagerSheet> Sheet() {
    auto sheet = std::make_unique<StyleManagerSheet>(StyleManager::DefaultFolder());
    // Stored as caption then text, the reverse of the hook's argument order, so
    // warnings_.back().first is the caption.
    sheet->warn = [this](const std::string& text, const std::string& caption) { warnings_.push_back({caption, text}); };
    // Counts each request and answers with name_, which stays empty unless a test sets it.
    sheet->askName = [this](const std::string&) -> std::optional<std::string> {
      ++asked_;
      return name_;
    };
    sheet->saveErrors = [this](QWidget*, const std::string&, const std::vector<ErrorRecord>& errors) {
      saveErrors_ += static_cast<int>(errors.size());
    };
    return sheet;
  }

  static QWidget& Page(StyleManagerSheet& sheet, GraphicSize size) {
    // The tab of the sheet's Pages widget that SizeIndex assigns to the given graphic size.
    return *sheet.Pages().widget(SizeIndex(size));
  }
  static QStringList Listed(QWidget& page) {
    QStringList names;
    // Collects the names shown in the page's list widget named Styles, top to bottom.
    auto* list = page.findChild<QListWidget*>("Styles");
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }

  testing::TempFolder temp_;
  std::optional<std::string> oldDataHome_;
  std::vector<std::pair<std::string, std::string>> warnings_;
  std::optional<std::string> name_;
  int asked_ = 0;
  int saveErrors_ = 0;
};

TEST_F(StyleManagerSheetTest, ImageBoxesAcceptOnlyImagesOfThePagesSize) {
  // Pictures 64 and 48 pixels wide, both 288 high; only the 64-wide one passes the small page's
  // size check below.
  const std::string small64 = Picture("wide.png", 64, 288);
  const std::string small48 = Picture("narrow.png", 48, 288);
  struct Case {
    std::string text;
    GraphicSize size;
    std::string caption;  // empty: valid
  };
  const Case cases[] = {
      {"res://tximgs32.dll/bodya_med.png", GraphicSize::Medium, ""},
      {"  " + small64 + " ", GraphicSize::Small, ""},  // animated: two frames
      {small48, GraphicSize::Small, "Invalid Size"},
      {"res://tximgs32.dll/bodya_med.png", GraphicSize::Large, "Invalid Size"},
      {(temp_ / "missing.png").string(), GraphicSize::Small, "Invalid Image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ImageBoxCheck check = CheckImageBox(c.text, c.size);
    // A case is valid exactly when no caption is expected, and the caption itself is compared too,
    // so the kind of error matters.
    EXPECT_EQ(check.valid, c.caption.empty());
    EXPECT_EQ(check.caption, c.caption);
  }
  EXPECT_EQ(CheckImageBox(small48, GraphicSize::Small).message,
            "The size of the specified image is wrong. Allowed\nsizes for this graphic size are:\n\n"
            "    32x288  and  64x288\n\nPlease correct the image or select another one.");
  EXPECT_EQ(CheckImageBox("nowhere.png", GraphicSize::Small).message,
            "The image resource you typed in not valid:\n\n   nowhere.png\n\n"
            "Please correct the name or select an existing image.");
  EXPECT_EQ(ImageBoxText("file://" + small64), small64);
}

// A bad image box stops "&New" before it asks for a name, keeps the focus on
// the box and leaves the style as it was.
TEST_F(StyleManagerSheetTest, AnInvalidImageBoxStopsTheCommand) {
  auto sheet = Sheet();
  sheet->show();
  QWidget& page = Page(*sheet, GraphicSize::Small);
  auto* body = page.findChild<QComboBox*>("BodyImage");
  body->lineEdit()->setText("nowhere.png");
  // setText alone does not emit textEdited, which Qt sends only for user edits, so the test emits
  // it to make the sheet react as if the text were typed.
  emit body->lineEdit()->textEdited("nowhere.png");
  page.findChild<QPushButton*>("New")->click();
  ASSERT_FALSE(warnings_.empty());
  EXPECT_EQ(warnings_.back().first, "Invalid Image");
  // No name request shows the image check stopped New before askName.
  EXPECT_EQ(asked_, 0);
  EXPECT_EQ(sheet->Styles().Find(GraphicSize::Small, "built-in")->Url(StylePart::Body),
            "res://tximgs32.dll/bodyc_lo.png");
}

TEST_F(StyleManagerSheetTest, SavedStylesComeBackAndCancelledChangesDoNot) {
  // A picture the medium page accepts, since New succeeds with it below.
  const std::string body = Picture("body.png", 66, 594);
  {
    auto sheet = Sheet();
    EXPECT_EQ(sheet->windowTitle(), "Style Manager");
    QWidget& small = Page(*sheet, GraphicSize::Small);
    EXPECT_EQ(Listed(small), QStringList{"built-in"});
    // Restore replaces the lone built-in style with the eight named ones, listed in alphabetical
    // order.
    small.findChild<QPushButton*>("Restore")->click();
    EXPECT_EQ(Listed(small), (QStringList{"Bertha", "Dread", "Dune", "Lancer", "Omicron", "Squat", "Stinger",
                                          "Viper"}));
    QWidget& medium = Page(*sheet, GraphicSize::Medium);
    auto* bodyBox = medium.findChild<QComboBox*>("BodyImage");
    bodyBox->lineEdit()->setText(QString::fromStdString(body));
    emit bodyBox->lineEdit()->textEdited(QString::fromStdString(body));
    medium.findChild<QComboBox*>("GunImage")->setCurrentText("");
    // The surrounding spaces are trimmed, so the new style is listed as Mine.
    name_ = "  Mine ";
    medium.findChild<QPushButton*>("New")->click();
    EXPECT_EQ(Listed(medium), (QStringList{"built-in", "Mine"}));
    medium.findChild<QSlider*>("Heading")->setValue(20);  // the preview turns
    // Accepting saves the styles of every size into the redirected folder, here with no warnings
    // and no error records.
    sheet->accept();
    EXPECT_TRUE(warnings_.empty());
    EXPECT_EQ(saveErrors_, 0);
  }
  const auto folder = temp_ / "tarnwick" / "styles";
  EXPECT_TRUE(std::filesystem::exists(folder / "Viper_lo.sty"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Mine_med.sty"));
  StyleManager loaded;
  loaded.Load(true);
  // Looked up as "mine" though saved as "Mine", so Find matches names without regard to case.
  const Style* mine = loaded.Find(GraphicSize::Medium, "mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Url(StylePart::Body), "file://" + body);
  EXPECT_EQ(mine->Url(StylePart::Gun), "res://tximgs32.dll/guna_med.png");  // an empty box: frame "a"
  // Restore replaced the small page's built-in style, so the reload no longer has one.
  EXPECT_EQ(loaded.Find(GraphicSize::Small, "built-in"), nullptr);

  {
    auto sheet = Sheet();
    QWidget& medium = Page(*sheet, GraphicSize::Medium);
    EXPECT_EQ(Listed(medium), QStringList{"Mine"});  // a saved style: no fallback any more
    medium.findChild<QPushButton*>("Delete")->click();
    EXPECT_EQ(Listed(medium), QStringList{});
    // Rejecting discards the deletion, so the saved file survives.
    sheet->reject();
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "Mine_med.sty"));
}

TEST_F(StyleManagerSheetTest, AStylesFolderThatCannotBeMadeIsReported) {
  std::filesystem::create_directories(temp_ / "tarnwick");
  // A plain file sits where the styles folder must go, so creating that directory fails on accept.
  std::ofstream(temp_ / "tarnwick" / "styles") << "in the way";
  auto sheet = Sheet();
  Page(*sheet, GraphicSize::Large).findChild<QPushButton*>("Restore")->click();
  sheet->accept();
  // Exactly one warning, whose text names the folder that could not be made.
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0].second, "Could not save styles. The directory below could not be created:\n\n" +
                                     (temp_ / "tarnwick" / "styles").string());
}

}  // namespace
}  // namespace tw
