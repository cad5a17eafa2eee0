/*
 * Tests how an error sink ranks reports by severity. Warnings and notes leave HasFatal false, a
 * fatal code sets it, and a code the sink does not know counts as fatal. Records forwarded from
 * one sink into another keep their fatal state.
 */
#include "language/compile_error_sink.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(CompileErrorSinkTest, OnlyAFatalErrorFailsTheLoad) {
  CollectingErrorSink sink;
  // These three codes give two Warn records and one Info record, as the counts below check.
  sink.Report(ErrorCode::UnusedCode, 3);
  sink.Report(ErrorCode::SetAccelUsed, 5);
  sink.Report(ErrorCode::LeadingUnderscore, 6, "bad name: \"_x\"");
  EXPECT_FALSE(sink.HasFatal());
  EXPECT_EQ(sink.Count(Severity::Warn), 2u);
  EXPECT_EQ(sink.Count(Severity::Info), 1u);

  sink.Report(ErrorCode::InvalidAssignment, 12);
  EXPECT_TRUE(sink.HasFatal());
  ASSERT_EQ(sink.Records().size(), 4u);
  EXPECT_EQ(sink.Records()[2].Detail(), "bad name: \"_x\"");
  EXPECT_EQ(sink.Records()[3].Line(), 12u);
  EXPECT_TRUE(sink.Has(ErrorCode::InvalidAssignment));
  EXPECT_FALSE(sink.Has(ErrorCode::NoInitSection));
}

TEST(CompileErrorSinkTest, AnUnknownCodeCountsAsFatal) {
  CollectingErrorSink sink;
  // 40400 is not a known code, yet the sink still treats the report as fatal.
  sink.Report(static_cast<ErrorCode>(40400), 1);
  EXPECT_TRUE(sink.HasFatal());
}

// A sink that only counts, as the error window's list would only store.
class CountingSink : public CompileErrorSink {
 public:
  int received = 0;

 protected:
  void Accept(ErrorRecord) override { ++received; }
};

TEST(CompileErrorSinkTest, ForwardedRecordsKeepTheirFatalFlag) {
  CollectingErrorSink inner;
  inner.Report(ErrorCode::FileNotFound, 0, "/robots/missing.prg");
  CountingSink outer;
  for (const ErrorRecord& record : inner.Records()) outer.Report(record);
  EXPECT_EQ(outer.received, 1);
  EXPECT_TRUE(outer.HasFatal());
}

}  // namespace
}  // namespace tw
