#include <gtest/gtest.h>

#include <fstream>

#include "../app/temp_folder.h"
#include "presentation/style_file.h"
#include "presentation/resource_url.h"
#include "presentation/style_manager.h"
#include "test_art.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The body URL is padded with spaces so that readers must trim it.
std::string StyleText(const std::string& attributes, const std::string& body = "res://tximgs32.dll/bodya_hi.png",
                      bool withGun = true) {
  std::string text = "<style xmlns=\"x-schema:res://tarnex32.exe/styleschema.xml\" " + attributes + ">\n<body> " +
                     body + " </body>\n";
  // Passing withGun false drops the gun element, which lets a case check that reading then fails.
  if (withGun) text += "<gun>res://tximgs32.dll/guna_hi.png</gun>\n";
  return text + "<radar>res://tximgs32.dll/radara_hi.png</radar>\n</style>\n";
}

// Parent folders are created first, so nested paths such as deep/er/b.sty can be written directly.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// res maps to a size index without regard to case: small 0, med 1, Hi 2. A missing name falls back
// to the path's base name. A missing res, a missing gun, an empty body, a style without the schema
// namespace, and non-XML all fail to read.
TEST(StyleFile, ReadsNameSizeAssignAndImages) {
  const struct {
    std::string text;
    bool reads;
    std::string name;
    int size;
    bool assign;
  } cases[] = {
      {StyleText("res=\"Hi\""), true, "Viper_hi", 2, true},  // the name defaults to the file's base name
      {StyleText("name=\"Squat\" res=\"small\" assign=\"0\""), true, "Squat", 0, false},
      {StyleText("name=\"M\" res=\"med\""), true, "M", 1, true},
      {StyleText("name=\"NoRes\""), false, "", 0, true},
      {StyleText("res=\"hi\"", "res://tximgs32.dll/bodya_hi.png", false), false, "", 0, true},
      {StyleText("res=\"hi\"", ""), false, "", 0, true},
      {"<style res=\"hi\"><body>x</body><gun>x</gun><radar>x</radar></style>", false, "", 0, true},
      {"not xml", false, "", 0, true},
  };
  for (const auto& c : cases) {
    CollectingErrorSink sink;
    // A third argument of true checks the part images, which here resolve in the test resource
    // root.
    std::optional<Style> style = ReadStyleText(c.text, "/somewhere/Viper_hi.sty", true, sink);
    ASSERT_EQ(style.has_value(), c.reads) << c.text;
    if (!style) continue;
    EXPECT_EQ(style->name, c.name);
    EXPECT_EQ(style->size, c.size);
    EXPECT_EQ(style->assign, c.assign);
    EXPECT_EQ(style->Url(StylePart::Body), "res://tximgs32.dll/bodya_hi.png");  // trimmed, kept as written
  }
}

// At the small size the cell is 16, so a 32x288 body (2x18 cells) passes and a 48-wide one (3
// cells) does not.
TEST(StyleFile, ChecksOtherImagesWhenValidatingAndWritesWhatItReads) {
  testing::TempFolder folder;
  Surface two(32, 288, kMagentaPixel), odd(48, 288, kMagentaPixel);
  ASSERT_TRUE(testing::WriteImage(folder / "two.png", two));
  ASSERT_TRUE(testing::WriteImage(folder / "odd.png", odd));
  const std::string good = StyleText("name=\"Own\" res=\"lo\"", (folder / "two.png").string());
  const std::string bad = StyleText("name=\"Own\" res=\"lo\"", (folder / "odd.png").string());
  CollectingErrorSink sink;
  std::optional<Style> style = ReadStyleText(good, folder / "own.sty", true, sink);
  ASSERT_TRUE(style);
  EXPECT_EQ(style->Url(StylePart::Body), "file://" + (folder / "two.png").string());
  // With checking on, one badly sized part rejects the whole style.
  EXPECT_FALSE(ReadStyleText(bad, folder / "own.sty", true, sink));
  EXPECT_TRUE(ReadStyleText(bad, folder / "own.sty", false, sink));  // the style manager's own view

  // The written file carries the note text, and reading it back must give the same name, size 0
  // and part URLs.
  ASSERT_TRUE(WriteStyleFile(folder / "out.sty", *style, sink));
  EXPECT_NE(testing::ReadWholeFile(folder / "out.sty").find("It is OK to modify the contents of this file"),
            std::string::npos);
  std::optional<Style> again = ReadStyleFile(folder / "out.sty", true, sink);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "Own");
  EXPECT_EQ(again->size, 0);
  for (StylePart part : {StylePart::Body, StylePart::Gun, StylePart::Radar})
    EXPECT_EQ(again->Url(part), style->Url(part));
}

// Worked sizes: small cell 16 allows 32 or 64 by 288; medium cell 33 gives 66 by 594; large cell
// 55 gives 990 high, so 110 by 989 fails on height alone.
TEST(StyleImageCheck, AcceptsWholeMultiplesOfTwoCellsEighteenCellsHigh) {
  testing::TempFolder folder;
  const struct {
    int w, h;
    GraphicSize size;
    ImageCheck check;
  } cases[] = {
      {32, 288, GraphicSize::Small, ImageCheck::Valid},   {64, 288, GraphicSize::Small, ImageCheck::Valid},
      {48, 288, GraphicSize::Small, ImageCheck::WrongSize}, {66, 594, GraphicSize::Medium, ImageCheck::Valid},
      {220, 990, GraphicSize::Large, ImageCheck::Valid},  {110, 989, GraphicSize::Large, ImageCheck::WrongSize},
  };
  for (const auto& c : cases) {
    const fs::path file = folder / (std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    ASSERT_TRUE(testing::WriteImage(file, Surface(c.w, c.h)));
    EXPECT_EQ(CheckStyleImage(*NormaliseUrl(file.string()), c.size), c.check) << file;
  }
  // A res URL that names no file is reported as InvalidResource, not WrongSize.
  EXPECT_EQ(CheckStyleImage("res://tximgs32.dll/nothing.png", GraphicSize::Small), ImageCheck::InvalidResource);
  // The message lists the accepted sizes in a fixed layout, which this test matches exactly.
  EXPECT_NE(WrongImageSizeMessage(GraphicSize::Small).find("    32x288  and  64x288\n"), std::string::npos);
}

// A missing folder still leaves exactly three styles, one built-in per size, whose images are the
// built-in 'c' frames.
TEST(StyleManager, FallsBackToOneBuiltInStylePerSize) {
  testing::TempFolder folder;
  StyleManager styles;
  styles.Load(true, folder / "missing");
  ASSERT_EQ(styles.styles().size(), 3u);
  for (GraphicSize size : {GraphicSize::Small, GraphicSize::Medium, GraphicSize::Large}) {
    Style* s = styles.Find(size, "BUILT-IN");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Url(StylePart::Gun), BuiltInImageUrl(StylePart::Gun, 'c', size));
  }
}

// The later z.sty also names "a" (names compare without case), so it replaces A at index 0 and
// brings its own lower-case name and body. The STY extension is not scanned, and subfolders are. B
// has assign="0", so Choose skips it.
TEST(StyleManager, ScansSubFoldersReplacesSameNamesAndAssignsInTurn) {
  testing::TempFolder folder;
  Write(folder / "a.sty", StyleText("name=\"A\" res=\"hi\""));
  Write(folder / "deep" / "er" / "b.sty", StyleText("name=\"B\" res=\"hi\" assign=\"0\""));
  Write(folder / "c.sty", StyleText("name=\"C\" res=\"hi\""));
  Write(folder / "ignored.STY", StyleText("name=\"D\" res=\"hi\""));
  Write(folder / "z.sty", StyleText("name=\"a\" res=\"hi\"", "res://tximgs32.dll/bodyd_hi.png"));
  StyleManager styles;
  styles.Load(true, folder.Path());
  EXPECT_EQ(styles.Find(GraphicSize::Large, "d"), nullptr);
  ASSERT_NE(styles.Find(GraphicSize::Large, "b"), nullptr);
  Style* a = styles.Find(GraphicSize::Large, "A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Url(StylePart::Body), "res://tximgs32.dll/bodyd_hi.png");  // the later file replaced it in place
  EXPECT_EQ(a->index, 0);
  std::string order;
  // With no name asked for, Choose cycles through the assignable large styles in index order: a,
  // C, a, C.
  for (int i = 0; i < 4; ++i) order += styles.Choose(GraphicSize::Large, "").name;
  EXPECT_EQ(order, "aCaC");
  // A named request returns that style, matched without case.
  EXPECT_EQ(styles.Choose(GraphicSize::Large, "c").name, "C");
  // No style of the size takes part: the built-in images.
  EXPECT_EQ(styles.Choose(GraphicSize::Small, "").Url(StylePart::Body), BuiltInImageUrl(StylePart::Body, 'c', GraphicSize::Small));
}

// RestoreBuiltIns(Medium) replaces the medium built-in with named styles such as Viper and Dune.
// Save writes those files and writes none for built-ins.
TEST(StyleManager, SavesModifiedStylesAndDeletesRemovedOnes) {
  testing::TempFolder folder;
  StyleManager styles;
  styles.Load(false, folder / "styles");
  styles.RestoreBuiltIns(GraphicSize::Medium);
  EXPECT_EQ(styles.Find(GraphicSize::Medium, "built-in"), nullptr);
  StyleSaveMessages messages;
  ASSERT_TRUE(styles.Save(messages, folder / "styles"));
  EXPECT_TRUE(messages.saveErrors.empty());
  EXPECT_TRUE(fs::exists(folder / "styles" / "Viper_med.sty"));
  EXPECT_FALSE(fs::exists(folder / "styles" / "built-in_lo.sty"));

  // Removing and renaming take effect on the next Save, which deletes Viper's file and the old
  // Dune file. The slash in "../Sand" becomes an underscore in the file name only; the reread
  // style keeps the name "../Sand".
  styles.Remove(styles.Find(GraphicSize::Medium, "viper")->index);
  styles.Rename(styles.Find(GraphicSize::Medium, "Dune")->index, "../Sand");
  ASSERT_TRUE(styles.Save(messages, folder / "styles"));
  EXPECT_FALSE(fs::exists(folder / "styles" / "Viper_med.sty"));
  EXPECT_FALSE(fs::exists(folder / "styles" / "Dune_med.sty"));
  EXPECT_TRUE(fs::exists(folder / "styles" / ".._Sand_med.sty"));  // never outside the folder

  StyleManager reread;
  reread.Load(true, folder / "styles");
  EXPECT_EQ(reread.Find(GraphicSize::Medium, "viper"), nullptr);
  ASSERT_NE(reread.Find(GraphicSize::Medium, "../sand"), nullptr);

  // A plain file where the folder should be makes directory creation fail, so Save returns false
  // and sets the warning.
  Write(folder / "file", "a file where the folder should be");
  EXPECT_FALSE(styles.Save(messages, folder / "file" / "styles"));
  // rfind at position 0 returning 0 tests that the warning starts with this text.
  EXPECT_EQ(messages.warning.rfind("Could not save styles. The directory below could not be created:\n\n", 0), 0u);
}

}  // namespace
}  // namespace tw
