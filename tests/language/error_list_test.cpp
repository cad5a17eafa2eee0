/*
 * ErrorList holds at most 500 records and drops the oldest when a record is added to a full list.
 * Its saved form is a 32-bit count followed by each record's own saved form. Reading an overlong
 * saved list keeps only its most recent 500 records. A damaged input throws StreamError and leaves
 * the list as it was.
 */
#include "language/error_list.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Builds a list of UnknownVariable records, a Warn code, for lines first to last inclusive. If
// first is greater than last, the list is empty.
ErrorList ListOfLines(std::uint32_t first, std::uint32_t last) {
  ErrorList list;
  for (std::uint32_t line = first; line <= last; ++line) list.Add(ErrorRecord(ErrorCode::UnknownVariable, line));
  return list;
}

TEST(ErrorListTest, The501stErrorDropsTheOldest) {
  ErrorList list = ListOfLines(1, 500);
  EXPECT_EQ(list.size(), 500u);
  EXPECT_EQ(list[0].Line(), 1u);
  list.Add(ErrorRecord(ErrorCode::DividedByZero, 501));
  ASSERT_EQ(list.size(), 500u);
  EXPECT_EQ(list[0].Line(), 2u);
  EXPECT_EQ(list[499].Line(), 501u);
  EXPECT_EQ(list.Count(Severity::Fatal), 1u);
  EXPECT_EQ(list.Count(Severity::Warn), 499u);
}

TEST(ErrorListTest, SavedFormRoundTrips) {
  ErrorList list;
  list.Add(ErrorRecord(ErrorCode::UnknownVariable, 4, "name: \"x\""));
  list.Add(ErrorRecord(ErrorCode::InfiniteLoop, 9));
  // Calling Title caches the second record's title, so the saved bytes include a cached text and
  // must still match each record's own Write output.
  list[1].Title();
  BinaryWriter out;
  list.Write(out);

  BinaryWriter want;
  // The saved list is a signed 32-bit count placed ahead of the records.
  want.I32(2);
  list[0].Write(want);
  list[1].Write(want);
  EXPECT_EQ(out.Bytes(), want.Bytes());

  ErrorList back;
  BinaryReader in(out.Bytes());
  back.Read(in);
  // AtEnd shows that Read consumed exactly the bytes Write produced.
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Detail(), "name: \"x\"");
  EXPECT_EQ(back[1].Code(), ErrorCode::InfiniteLoop);
  BinaryWriter again;
  back.Write(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST(ErrorListTest, AnOverlongSavedListKeepsTheMostRecent) {
  BinaryWriter out;
  out.I32(600);
  for (std::uint32_t line = 1; line <= 600; ++line) ErrorRecord(ErrorCode::UnknownVariable, line).Write(out);
  ErrorList list;
  BinaryReader in(out.Bytes());
  list.Read(in);
  ASSERT_EQ(list.size(), 500u);
  EXPECT_EQ(list[0].Line(), 101u);
}

TEST(ErrorListTest, ADamagedListIsRejectedAndLeavesTheListAlone) {
  BinaryWriter good;
  ListOfLines(1, 3).Write(good);
  const std::string truncated = good.Bytes().substr(0, good.Bytes().size() - 1);
  BinaryWriter negative;
  negative.I32(-1);
  BinaryWriter huge;  // a count far beyond the bytes that follow
  huge.I32(0x7fffffff);
  ErrorRecord(ErrorCode::UnknownVariable, 1).Write(huge);

  for (const std::string& bytes : {truncated, negative.Bytes(), huge.Bytes()}) {
    ErrorList list = ListOfLines(7, 8);
    BinaryReader in(bytes);
    EXPECT_THROW(list.Read(in), StreamError);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Line(), 7u);
  }
}

}  // namespace
}  // namespace tw
