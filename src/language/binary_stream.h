#pragma once
// Little-endian binary records of saved matches: integers without padding and
// text records (u32 byte length + 1, 0 for no text, then the bytes).
//
// The reader never trusts a count: every read is checked against the bytes that
// remain, so a damaged or hostile record fails with StreamError instead of
// reading past the end or allocating more than the record can hold.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw {

struct StreamError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BinaryWriter {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Put(v, 2); }
  void U32(std::uint32_t v) { Put(v, 4); }
  void I32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
  void U64(std::uint64_t v) { Put(v, 8); }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
  }
  // A text record: n = length + 1, then the bytes without terminator.
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size() + 1));
    bytes_.append(text);
  }
  // The "no text" record (count 0).
  void NoText() { U32(0); }
  void OptionalText(const std::optional<std::string>& text) {
    if (text) Text(*text); else NoText();
  }
  void Raw(std::string_view data) { bytes_.append(data); }

  const std::string& Bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

 private:
  void Put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  std::string bytes_;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::string_view data) : data_(data) {}

  std::uint8_t U8() { return static_cast<std::uint8_t>(Get(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Get(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Get(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() { return Get(8); }
  double F64() {
    std::uint64_t bits = U64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // Reads a text record; "no text" (count 0) reads as an empty string.
  std::string Text() { return OptionalText().value_or(std::string()); }
  std::optional<std::string> OptionalText() {
    std::uint32_t n = U32();
    if (n == 0) return std::nullopt;
    return std::string(Raw(n - 1));
  }
  std::string_view Raw(std::size_t n) {
    Need(n);
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  // Checks that a count of records, each at least min_record_bytes long, can
  // still be present; call it before reserving or looping on a count read
  // from the stream.
  void CheckCount(std::uint64_t count, std::size_t min_record_bytes) const {
    if (min_record_bytes == 0) min_record_bytes = 1;
    if (count > Remaining() / min_record_bytes) throw StreamError("count exceeds the data");
  }

  std::size_t Remaining() const { return data_.size() - pos_; }
  std::size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ == data_.size(); }

 private:
  void Need(std::size_t n) const {
    if (n > Remaining()) throw StreamError("unexpected end of data");
  }
  std::uint64_t Get(int n) {
    Need(static_cast<std::size_t>(n));
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= std::uint64_t(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
    pos_ += static_cast<std::size_t>(n);
    return v;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace tw
