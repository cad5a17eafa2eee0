/*
 * ErrorRecord keeps a code, a line and an optional detail. It fetches its title, help text and
 * severity from a catalog only when first asked, and caches each one separately. Its saved form
 * holds the code, the line and the detail. Next come a presence flag and text for the help and for
 * the title, then a severity number. Reading restores the saved texts instead of the current
 * catalog's, cuts overlong texts to the catalog limits, and throws StreamError on damaged bytes.
 */
#include "language/error_record.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

TEST(ErrorRecordTest, TextsAreLoadedOnceAndKept) {
  ErrorRecord record(ErrorCode::UnknownVariable, 12, "name: \"x\"");
  // This catalog holds different texts under 45005 and 45006 and the word FATAL under 45007.
  ErrorCatalog other({{45005, "Other title"}, {45006, "Other help"}, {45007, "FATAL"}});
  // Title and SeverityOf with no argument use the built-in catalog, where UnknownVariable is
  // titled "Unknown variable" and is Warn.
  EXPECT_EQ(record.Title(), "Unknown variable");
  EXPECT_EQ(record.SeverityOf(), Severity::Warn);
  // Once looked up, the record answers from its cache, whatever catalog is asked.
  EXPECT_EQ(record.Title(other), "Unknown variable");
  EXPECT_EQ(record.SeverityOf(other), Severity::Warn);
  EXPECT_EQ(record.SeverityName(), "Warning");
  // The help text was never asked for before, so it is loaded now from the other catalog: each
  // text is cached on its own first request.
  EXPECT_EQ(record.HelpText(other), "Other help");
}

TEST(ErrorRecordTest, UnknownCodeShowsFallbacks) {
  ErrorRecord record(static_cast<ErrorCode>(12345), 3);
  EXPECT_EQ(record.Title(), "No name");
  EXPECT_EQ(record.HelpText(), "Sorry, no description found");
  // An unknown code has no severity word, so it counts as Fatal and IsFatal holds.
  EXPECT_EQ(record.SeverityName(), "Fatal");
  EXPECT_TRUE(record.IsFatal());
}

TEST(ErrorRecordTest, SavedFormOfAFreshRecord) {
  BinaryWriter out;
  // A fresh record has cached nothing, so both text flags and the severity number are zero in its
  // saved form.
  ErrorRecord(ErrorCode::DividedByZero, 7, "ab").Write(out);
  BinaryWriter want;
  want.U32(45050);
  want.U32(7);
  want.U32(3);
  want.Raw("ab");
  want.U8(0);
  want.U8(0);
  want.U32(0);
  EXPECT_EQ(out.Bytes(), want.Bytes());
}

TEST(ErrorRecordTest, SavedFormWithCachedTextsAndNoDetail) {
  // Asking for all three texts fills the cache. Write then emits both presence flags set, both
  // texts, and severity number 3.
  ErrorRecord record(ErrorCode::AssertFalse, 0);
  record.Title();
  record.HelpText();
  record.SeverityOf();
  BinaryWriter out;
  record.Write(out);

  BinaryWriter want;
  want.U32(45165);
  want.U32(0);
  want.U32(0);  // no detail
  want.U8(1);
  want.Text(record.HelpText());
  want.U8(1);
  want.Text("Assert false");
  want.U32(3);
  EXPECT_EQ(out.Bytes(), want.Bytes());

  BinaryReader in(out.Bytes());
  ErrorRecord back = ErrorRecord::Read(in);
  EXPECT_TRUE(in.AtEnd());
  BinaryWriter again;
  back.Write(again);
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

TEST(ErrorRecordTest, ReadKeepsTheSavedTextsAndSeverity) {
  // A record saved with other texts shows them, not the current catalog's.
  BinaryWriter out;
  out.U32(45050);
  out.U32(9);
  out.Text("detail");
  out.U8(1);
  out.Text("saved help");
  out.U8(1);
  out.Text("saved title");
  // DividedByZero is Fatal in the built-in catalog, yet the saved severity number 2 makes this
  // record Warn.
  out.U32(2);
  BinaryReader in(out.Bytes());
  ErrorRecord record = ErrorRecord::Read(in);
  EXPECT_EQ(record.Code(), ErrorCode::DividedByZero);
  EXPECT_EQ(record.Line(), 9u);
  EXPECT_EQ(record.Detail(), "detail");
  EXPECT_EQ(record.Title(), "saved title");
  EXPECT_EQ(record.HelpText(), "saved help");
  EXPECT_EQ(record.SeverityOf(), Severity::Warn);
}

TEST(ErrorRecordTest, ReadRejectsDamagedRecords) {
  ErrorRecord record(ErrorCode::LineLength, 4, "detail");
  record.Title();
  record.SeverityOf();
  BinaryWriter out;
  record.Write(out);
  const std::string good = out.Bytes();
  // Every truncation fails cleanly.
  for (std::size_t n = 0; n < good.size(); ++n) {
    BinaryReader in(std::string_view(good).substr(0, n));
    EXPECT_THROW(ErrorRecord::Read(in), StreamError) << n;
  }

  auto with_byte = [&](std::size_t at, char value) {
    std::string bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // The byte at this offset is treated as the help presence flag. The saved forms shown write only
  // 0 or 1 there, so a 2 must be rejected.
  const std::size_t help_flag = 4 + 4 + 4 + 6;
  const std::string bad_flag = with_byte(help_flag, 2);
  // The severity number is the last four bytes; its first byte is overwritten with 4, which must
  // be rejected.
  const std::string bad_severity = with_byte(good.size() - 4, 4);
  const std::string huge_detail = with_byte(8 + 3, '\x7f');  // a detail length near 2 GiB
  for (const std::string* bytes : {&bad_flag, &bad_severity, &huge_detail}) {
    BinaryReader in(*bytes);
    EXPECT_THROW(ErrorRecord::Read(in), StreamError);
  }
}

TEST(ErrorRecordTest, OverlongSavedTextsAreCutLikeCatalogTexts) {
  BinaryWriter out;
  out.U32(45050);
  out.U32(1);
  out.NoText();
  out.U8(1);
  // A 1000-byte help text and a 100-byte title are cut to 511 and 49 bytes on reading.
  out.Text(std::string(1000, 'h'));
  out.U8(1);
  out.Text(std::string(100, 't'));
  out.U32(1);
  BinaryReader in(out.Bytes());
  ErrorRecord record = ErrorRecord::Read(in);
  EXPECT_EQ(record.HelpText().size(), 511u);
  EXPECT_EQ(record.Title().size(), 49u);
}

}  // namespace
}  // namespace tw
