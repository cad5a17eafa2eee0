/*
 * Checks HelpWindow against the shipped docs folder: topic names open their HTML pages, and an
 * unknown topic falls back to index.html. Search returns the file names of the pages that hold a
 * word, and an error's description address opens the error catalogue scrolled down to that error's
 * entry.
 */
#include "ui/help_viewer.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>

#include "ui/error_window.h"

namespace tw {
namespace {

// The pages are read from the source tree's docs folder.
const std::filesystem::path kDocs = std::filesystem::path(TARNWICK_SOURCE_DIR) / "docs";

TEST(HelpWindow, TopicsOpenTheirPagesOfTheDocs) {
  HelpWindow help(kDocs);
  const std::pair<const char*, const char*> topics[] = {
      {"welcome.htm", "index.html"},
      {"tutorial.htm", "tutorial.html"},
      {"commands_ref.htm", "commands.html"},
      {"systemvariables.htm", "sysvars.html"},
      {"no-such-topic.htm", "index.html"},
  };
  for (auto [topic, page] : topics) {
    help.ShowTopic(topic);
    // Only the file name of the shown source is compared, so the path of the docs folder does not
    // matter.
    EXPECT_EQ(help.Browser().source().fileName().toStdString(), page) << topic;
    // The page is there and has text: a missing file would leave it empty.
    EXPECT_GT(help.Browser().toPlainText().size(), 200) << topic;
  }
  // A name with no page gives an empty result.
  EXPECT_TRUE(HelpPageOf("tarnex32.chm").empty());
}

TEST(HelpWindow, SearchFindsThePagesThatHoldTheWords) {
  HelpWindow help(kDocs);
  const auto found = help.Search("regdtcrobot");
  EXPECT_NE(std::find(found.begin(), found.end(), "commands.html"), found.end());
  // The word is found in commands.html and not in sysvars.html.
  EXPECT_EQ(std::find(found.begin(), found.end(), "sysvars.html"), found.end());
  // A query of blanks finds nothing, as does a word that is in no page.
  EXPECT_TRUE(help.Search("  ").empty());
  EXPECT_TRUE(help.Search("xyzzy-nowhere-in-the-help").empty());
}

// The error window's "&More Info" address opens the catalogue at the entry.
TEST(HelpWindow, AnErrorsAddressShowsItsCatalogueEntry) {
  HelpWindow help(kDocs);
  // A fixed window size keeps the scroll positions below comparable.
  help.resize(600, 400);
  help.ShowAddress(ErrorDescriptionUrl(kDocs, 40000));
  EXPECT_EQ(help.Browser().source().fileName(), "errors.html");
  const int first = help.Browser().verticalScrollBar()->value();
  help.ShowAddress(ErrorDescriptionUrl(kDocs, 45290));
  // The second error's entry is far below the first, so the catalogue scrolled more than 1000
  // pixels further.
  EXPECT_GT(help.Browser().verticalScrollBar()->value(), first + 1000);
  // The text block at the viewport's top left should be the entry itself.
  const QTextCursor top = help.Browser().cursorForPosition(QPoint(5, 5));
  EXPECT_TRUE(top.block().text().contains("4529") || top.block().text().contains("Radio"))
      << top.block().text().toStdString();
}

}  // namespace
}  // namespace tw
