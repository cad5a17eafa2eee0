/*
 * Tests the File Dump dialog on a game opened by the fixture's SetUp. Each fixture test selects a
 * robot, runs the File Dump command and fills the modal dialog from a zero-delay timer queued
 * before the command. The fixture's settings store, temporary folder and recorded message dialogs
 * are shared across a test's dumps, so choices saved by one dump are seen when the dialog opens
 * again. The mine test instead builds the dialog directly with DumpDialogServices, so the Browse
 * button's file chooser can be replaced.
 */
#include "ui/dump_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "arena/pickup.h"
#include "arena/robot.h"
#include "game_fixture.h"
#include "ui/command_table.h"

namespace tw::testing {
namespace {


// Copies the whole stream buffer, so the text keeps NUL bytes and line ends exactly as written.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one past each match's start, so overlapping matches count too; for example,
// "aa" is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class DumpDialogTest : public GameFixture {
 protected:
  // Every fixture test starts from the game this opens.
  void SetUp() override { OpenAndStep(kProbe, 3); }

  // Runs File Dump on the selected robot with `choose` filling the dialog,
  // then "Save to File"; false when the dialog did not close.
  bool Dump(const std::string& robot, const std::function<void(DumpDialog&)>& choose) {
    // The last robot whose base name matches wins; a name that matches none leaves nullptr
    // selected, so the dialog has to fall back to what it stored.
    Robot* chosen = nullptr;
    for (Robot* r : Game().Doc().allRobots())
      if (r->base_name() == robot) chosen = r;
    Game().SelectRobot(chosen);
    bool closed = false;
    // Queued before the command runs, this fires inside the dialog's modal loop; `closed` is read
    // only after Run returns, which happens once the dialog has closed.
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<DumpDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        ADD_FAILURE() << "no dump dialog";
        return;
      }
      choose(*dialog);
      // When accept() refuses the choices, the dialog stays visible; reject() then closes it so
      // Run can return, and Dump reports false.
      dialog->accept();
      closed = !dialog->isVisible();
      if (!closed) dialog->reject();
    });
    EXPECT_TRUE(frame_.Run(cmd::FileDump));
    return closed;
  }

  // Every case writes to this one file, so appending builds on the previous case's dump.
  std::filesystem::path file_ = temp_ / "robots.txt";
};

TEST_F(DumpDialogTest, TheChoicesMakeTheFileAndAreKept) {
  struct Case {
    const char* name;
    std::function<void(DumpDialog&)> choose;
    std::vector<std::string> present, absent;
    int dumps;  // in the file afterwards
  };
  // Unticks every section before ticking the listed ones, so the choices stored by an earlier case
  // do not carry over.
  auto only = [this](std::initializer_list<DumpDialog::Section> list, bool delimited, bool overwrite) {
    // The list's own array ends with this call: the choice keeps a copy.
    return [sections = std::vector<DumpDialog::Section>(list), delimited, overwrite, this](DumpDialog& d) {
      for (int i = 0; i < DumpDialog::kSections; ++i) d.SectionBox(static_cast<DumpDialog::Section>(i)).setChecked(false);
      for (DumpDialog::Section s : sections) d.SectionBox(s).setChecked(true);
      d.DelimitedBox().setChecked(delimited);
      (overwrite ? d.OverwriteButton() : d.AppendButton()).setChecked(true);
      d.FileName().setText(QString::fromStdString(file_.string()));
    };
  };
  // The cases run in order on the same file: the second one appends to the first, which gives two
  // dumps, and the third one writes over both, leaving one.
  const Case cases[] = {
      {"user vars delimited, written over",
       only({DumpDialog::User}, true, true),
       {"\n------ User Vars ------\nn,42\nword,abc\n", "\nbig[9999],1\n"},
       {"System Vars", "Print Output", "Statistics", "n...."},
       1},
      {"print and errors, appended",
       only({DumpDialog::Print, DumpDialog::Errors}, false, false),
       {"ready\n", "\n------ Error Output ------\n", "Warning\n"},
       {"User Vars", "System Vars"},
       2},
      {"system and stats dotted, written over",
       only({DumpDialog::System, DumpDialog::Statistics}, false, true),
       {"\n------ System Vars ------\n_energy....", "\n_name" + std::string(40, '.') + "Probe\n",
        "\n------ Statistics ------\n"},
       {"User Vars", "Error Output"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Dump("Probe", c.choose));
    const std::string text = ReadAll(file_);
    // An rfind starting at 0 checks a prefix: the file must open with the title line followed by
    // the match line.
    EXPECT_EQ(text.rfind(DumpTitleLine("Probe") + "\nMatch: [Probe] at [1 of 3] games\n", 0), 0u) << text.substr(0, 200);
    // Each dump ends with a NUL and a newline, so counting that pair counts the dumps in the file.
    EXPECT_EQ(Count(text, std::string(1, '\0') + "\n"), static_cast<std::size_t>(c.dumps));
    // Only the last dump is searched, since an appended file still holds the earlier dump's
    // sections.
    const std::string last = text.substr(text.rfind(DumpTitleLine("Probe")));
    for (const std::string& part : c.present) EXPECT_NE(last.find(part), std::string::npos) << part;
    for (const std::string& part : c.absent) EXPECT_EQ(last.find(part), std::string::npos) << part;
  }
  // The last choices open the dialog next time, on the robot last dumped.
  EXPECT_EQ(store_.ReadString("DumpBot", ""), "Probe 1.0");
  // With no robot selected, the dialog has to open on the robot stored under DumpBot.
  Game().SelectRobot(nullptr);
  Dump("", [&](DumpDialog& d) {
    EXPECT_EQ(d.windowTitle(), "File Dumper for \"Probe\"");
    EXPECT_TRUE(d.SectionBox(DumpDialog::System).isChecked());
    EXPECT_FALSE(d.SectionBox(DumpDialog::User).isChecked());
    EXPECT_TRUE(d.OverwriteButton().isChecked());
    EXPECT_EQ(d.FileName().text().toStdString(), file_.string());
    d.grab().save("/tmp/inspector-dump.png");
  });
}

// A folder cannot be opened as a file, so the dialog stays open, the message names the path, and
// DumpFile is never stored.
TEST_F(DumpDialogTest, AFileThatCannotBeOpenedKeepsTheDialogOpen) {
  const bool closed = Dump("Turret", [&](DumpDialog& d) {
    EXPECT_EQ(d.windowTitle(), "File Dumper for \"Turret\"");
    d.FileName().setText(QString::fromStdString(temp_.Path().string()));  // a folder
  });
  EXPECT_FALSE(closed);
  ASSERT_FALSE(dialogs_.messages.empty());
  EXPECT_EQ(dialogs_.messages.back(), "Invalid File Name:  Can not open file:\n\n" + temp_.Path().string() +
                                      "\n\nFile name is invalid or read-only");
  EXPECT_FALSE(store_.Get(kSettingsKeyPath, "DumpFile").has_value());
}

TEST_F(DumpDialogTest, AMineOffersOnlyItsSystemVariablesAndListsTheMinesByName) {
  // The pickups live on this stack frame and are added to the arena by pointer, so they are
  // removed again before the test returns.
  Pickup mine(Pickup::kMine), other(Pickup::kMine), cookie(Pickup::kCookie);
  mine.set_id(5);
  other.set_id(6);
  Arena& arena = Game().Doc().arena();
  for (Pickup* p : {&mine, &other, &cookie}) arena.AddBack(p);
  DumpDialogServices services(store_, temp_.Path(), Game());
  std::string browsedFrom;
  services.chooseFile = [&](const std::string& start) {
    browsedFrom = start;
    return std::string("/elsewhere/mines.txt");
  };
  // The last argument, the mine, is the object being dumped and names the dialog's title.
  DumpDialog d(DumpEntries({}, &arena, &mine), &mine, std::move(services));
  EXPECT_EQ(d.windowTitle(), "File Dumper for \"mine 5\"");
  // The match may have laid mines of its own; no cookie is offered.
  QStringList entries;
  for (int i = 0; i < d.ObjectList().count(); ++i) entries << d.ObjectList().itemText(i);
  EXPECT_TRUE(entries.contains("mine 6")) << entries.join(", ").toStdString();
  EXPECT_TRUE(entries.filter("cookie").isEmpty()) << entries.join(", ").toStdString();
  // For a mine, every section from User onward is greyed and unticked, which leaves System as the
  // only ticked section.
  for (int i = DumpDialog::User; i < DumpDialog::kSections; ++i) {
    EXPECT_FALSE(d.SectionBox(static_cast<DumpDialog::Section>(i)).isEnabled()) << i;
    EXPECT_FALSE(d.SectionBox(static_cast<DumpDialog::Section>(i)).isChecked()) << i;
  }
  EXPECT_TRUE(d.SectionBox(DumpDialog::System).isChecked());
  // With no file stored, the name defaults to dump.txt in the folder given to the services.
  EXPECT_EQ(d.FileName().text().toStdString(), (temp_ / "dump.txt").string());
  // "Browse..." starts in the file's folder and takes the chosen file.
  QTest::mouseClick(&d.BrowseButton(), Qt::LeftButton);
  EXPECT_EQ(browsedFrom, temp_.Path().string());
  EXPECT_EQ(d.FileName().text(), "/elsewhere/mines.txt");
  for (Pickup* p : {&mine, &other, &cookie}) arena.Remove(p);
}

// A bare name with no folder part is returned whole, even when it has an extension.
TEST(DumpBrowseStart, TheFolderOfANameWithExtensionElseTheNameItself) {
  EXPECT_EQ(DumpBrowseStart("/tmp/logs/dump.txt"), "/tmp/logs");
  EXPECT_EQ(DumpBrowseStart("/tmp/logs/dump"), "/tmp/logs/dump");
  EXPECT_EQ(DumpBrowseStart("dump.txt"), "dump.txt");
}

}  // namespace
}  // namespace tw::testing
