/*
 * Tests a list of output lines capped at 500 entries that drops its oldest line first. Its saved
 * form is a 32-bit count followed by one text per line; reading keeps only the newest 500, and
 * damaged data throws StreamError without touching the lines already held.
 */
#include "language/output_list.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(OutputListTest, KeepsTheMostRecent500Lines) {
  OutputList list;
  for (int i = 1; i <= 501; ++i) list.Add("line " + std::to_string(i));
  ASSERT_EQ(list.size(), 500u);
  EXPECT_EQ(list[0], "line 2");
  EXPECT_EQ(list[499], "line 501");
}

TEST(OutputListTest, SavedFormRoundTrips) {
  OutputList list;
  list.Add("   1: hello");
  list.Add("");
  BinaryWriter out;
  list.Write(out);

  BinaryWriter want;
  want.I32(2);
  want.Text("   1: hello");
  want.Text("");
  EXPECT_EQ(out.Bytes(), want.Bytes());

  OutputList back;
  BinaryReader in(out.Bytes());
  back.Read(in);
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], "   1: hello");
  EXPECT_EQ(back[1], "");
}

TEST(OutputListTest, AnOverlongSavedListKeepsTheMostRecent) {
  BinaryWriter out;
  out.I32(502);
  for (int i = 1; i <= 502; ++i) out.Text(std::to_string(i));
  OutputList list;
  BinaryReader in(out.Bytes());
  list.Read(in);
  ASSERT_EQ(list.size(), 500u);
  EXPECT_EQ(list[0], "3");
}

TEST(OutputListTest, ADamagedListIsRejectedAndLeavesTheListAlone) {
  BinaryWriter negative;
  negative.I32(-5);
  BinaryWriter huge;
  huge.I32(1000000);
  huge.Text("only one");
  BinaryWriter long_text;  // a text length beyond the data
  long_text.I32(1);
  long_text.U32(0xffffffff);
  long_text.Raw("abc");
  // A negative count, a count far beyond the texts present, and a text length past the remaining
  // bytes must each throw.
  for (const std::string& bytes : {negative.Bytes(), huge.Bytes(), long_text.Bytes()}) {
    OutputList list;
    list.Add("kept");
    BinaryReader in(bytes);
    EXPECT_THROW(list.Read(in), StreamError);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], "kept");
  }
}

}  // namespace
}  // namespace tw
