#pragma once
// Reads the lines of a robot program file, plain or distribution form.
//
// A line is read up to its line feed into a buffer of kMaxLineBytes
// characters; a longer line fails the read (40295) and ends reading, as does a
// line counter reaching its limit (40105). A carriage return directly before
// the line feed is part of the line end, so a program saved with CRLF line
// ends reads like one saved with LF. The reader holds at most one line at a
// time (plus the first twenty while it looks for the distribution marker), so
// a huge file costs time, not memory.

#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <string>

#include "language/compile_error_sink.h"
#include "language/distribution_file.h"

namespace tw {

class LineReader {
 public:
  // The line counter stops the read when it reaches this number.
  static constexpr std::uint32_t kLineLimit = 2147483647;

  explicit LineReader(std::istream& in, std::uint32_t lineLimit = kLineLimit);

  // The next line without its line end, and its number (scrambled lines of a
  // distribution file are numbered from 1). False at the end of the input or
  // once reading has failed; the failure is reported to the sink first.
  bool Next(std::string& line, std::uint32_t& number, CompileErrorSink& sink);

  bool IsDistribution() const { return mode_ == Mode::Distribution; }

 private:
  enum class Mode { Unknown, Plain, Distribution, Done };
  struct Raw {
    std::string text;
    bool tooLong = false;
  };
  // Reads one physical line; false at the end of the input.
  bool ReadRaw(Raw& raw);
  void Recognise();
  bool Fail(ErrorCode code, std::uint32_t number, CompileErrorSink& sink);

  std::istream& in_;
  std::uint32_t lineLimit_;
  Mode mode_ = Mode::Unknown;
  std::deque<Raw> replay_;  // the lines read while looking for the marker
  std::uint32_t counter_ = 0;
  std::optional<Unscrambler> unscrambler_;
};

}  // namespace tw
