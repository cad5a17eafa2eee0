#include "language/line_reader.h"

#include <streambuf>

#include "language/source_line.h"

namespace tw {

LineReader::LineReader(std::istream& in, std::uint32_t lineLimit) : in_(in), lineLimit_(lineLimit) {}

bool LineReader::ReadRaw(Raw& raw) {
  raw.text.clear();
  raw.tooLong = false;
  std::streambuf* buf = in_.rdbuf();
  if (buf == nullptr) return false;
  bool any = false;
  for (;;) {
    int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    if (c == '\n') break;
    // One byte beyond the buffer is kept so that a carriage return in that
    // place can still be taken as part of the line end; a byte after it
    // fails the read at once, without reading the rest of the line.
    if (raw.text.size() == kMaxLineBytes + 1) {
      raw.tooLong = true;
      return true;
    }
    raw.text.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!raw.text.empty() && raw.text.back() == '\r') raw.text.pop_back();
  if (raw.text.size() > kMaxLineBytes) raw.tooLong = true;
  // A line is text up to its first NUL byte, as in the line buffer it is read into.
  if (std::size_t nul = raw.text.find('\0'); nul != std::string::npos) raw.text.resize(nul);
  return true;
}

void LineReader::Recognise() {
  Raw raw;
  for (int i = 0; i < kDistribMarkerLines && ReadRaw(raw); ++i) {
    bool marker = !raw.tooLong && raw.text.find(kDistribStartMarker) != std::string::npos;
    bool tooLong = raw.tooLong;
    replay_.push_back(std::move(raw));
    if (marker) {
      // The lines before the marker are ignored; the line after it holds the
      // start position of the key sequence. Neither is counted.
      replay_.clear();
      Raw position;
      int start = ReadRaw(position) ? DistribStartPosition(position.text) : 0;
      unscrambler_.emplace(start);
      mode_ = Mode::Distribution;
      return;
    }
    if (tooLong) break;
  }
  mode_ = Mode::Plain;
}

bool LineReader::Fail(ErrorCode code, std::uint32_t number, CompileErrorSink& sink) {
  sink.Report(code, number);
  mode_ = Mode::Done;
  replay_.clear();
  return false;
}

bool LineReader::Next(std::string& line, std::uint32_t& number, CompileErrorSink& sink) {
  if (mode_ == Mode::Unknown) Recognise();
  if (mode_ == Mode::Done) return false;

  Raw raw;
  if (!replay_.empty()) {
    raw = std::move(replay_.front());
    replay_.pop_front();
  } else if (!ReadRaw(raw)) {
    mode_ = Mode::Done;
    return false;
  }
  ++counter_;
  if (counter_ >= lineLimit_) return Fail(ErrorCode::FileLength, counter_, sink);
  if (raw.tooLong) return Fail(ErrorCode::FileReadFailed, counter_, sink);

  if (mode_ == Mode::Distribution) {
    if (raw.text.find(kDistribEndMarker) != std::string::npos) {
      mode_ = Mode::Done;
      return false;
    }
    if (!unscrambler_->Unscramble(raw.text)) return Fail(ErrorCode::UnscrambleFailure, counter_, sink);
  }
  line = std::move(raw.text);
  number = counter_;
  return true;
}

}  // namespace tw
