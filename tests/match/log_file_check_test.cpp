/*
 * Checks TestOpenLogFile on three paths: an existing log is kept with its contents untouched, a
 * missing file is created, and a path inside a folder that does not exist returns false.
 */
#include "match/log_file_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/temp_folder.h"
#include "recording_dialogs.h"

namespace tw::testing {
namespace {

TEST(LogFileCheck, KeepsAnExistingLogCreatesAMissingOneAndReportsABadName) {
  TempFolder folder;
  RecordingDialogs dialogs;
  const std::string kept = (folder / "scores.txt").string();
  std::ofstream(kept) << "earlier matches\n";
  EXPECT_TRUE(TestOpenLogFile(kept, dialogs));
  EXPECT_EQ(ReadWholeFile(kept), "earlier matches\n");

  const std::string fresh = (folder / "stats.txt").string();
  EXPECT_TRUE(TestOpenLogFile(fresh, dialogs));
  EXPECT_TRUE(std::filesystem::exists(fresh));

  // The only dialog recorded in the whole test is the warning for this bad path; the two good
  // paths above show nothing.
  const std::string bad = (folder / "no" / "such.txt").string();
  EXPECT_FALSE(TestOpenLogFile(bad, dialogs));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"warning Invalid File Name| Can not open file:\n\n" + bad +
                                                    "\n\nFile is invalid or read-only"});
}

}  // namespace
}  // namespace tw::testing
