#include "language/value.h"

#include <cmath>
#include <cstring>
#include <new>

#include "language/c_runtime.h"
#include "language/error_code.h"
#include "language/memory_budget.h"
#include "language/work_meter.h"

namespace tw {

std::uint64_t StringBody::ChargedBytes(std::size_t length) {
  return sizeof(StringBody) + length + kAllocationOverhead;
}

StringBody* Value::NewBody(std::size_t length) {
  if (length > kMaxStringLength) Raise(ErrorCode::StringOverflow);
  // Building the text costs its bytes; both checks come before the memory
  // is taken.
  WorkMeter::Charge(length);
  MemoryBudget* budget = MemoryBudget::Current();
  if (budget != nullptr) budget->Require(StringBody::ChargedBytes(length));
  void* memory = ::operator new(sizeof(StringBody) + length);
  auto* body = static_cast<StringBody*>(memory);
  body->refs = 1;
  body->length = static_cast<std::uint32_t>(length);
  body->budget = budget;
  if (budget != nullptr) budget->Take(StringBody::ChargedBytes(length));
  return body;
}

void Value::FreeBody(StringBody* body) noexcept {
  if (body->budget != nullptr) body->budget->Release(body->ChargedBytes());
  ::operator delete(body);
}

Value Value::String(std::string_view text) {
  const void* nul = text.empty() ? nullptr : std::memchr(text.data(), '\0', text.size());
  if (nul != nullptr) {
    text = text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
  }
  StringBody* body = NewBody(text.size());
  if (!text.empty()) std::memcpy(body->Bytes(), text.data(), text.size());
  Value r;
  r.kind_ = ValueKind::String;
  r.body_ = body;
  return r;
}

Value Value::Concat(std::string_view a, std::string_view b) {
  if (a.size() > kMaxStringLength || b.size() > kMaxStringLength - a.size()) {
    Raise(ErrorCode::StringOverflow);
  }
  StringBody* body = NewBody(a.size() + b.size());
  if (!a.empty()) std::memcpy(body->Bytes(), a.data(), a.size());
  if (!b.empty()) std::memcpy(body->Bytes() + a.size(), b.data(), b.size());
  Value r;
  r.kind_ = ValueKind::String;
  r.body_ = body;
  return r;
}

std::string NumberText(double v) { return FormatG(v); }

void AppendText(std::string& out, const Value& v) {
  if (v.IsString()) {
    out.append(v.Text());
  } else {
    char buffer[kFormatGBufferSize];
    out.append(buffer, FormatG(v.AsNumber(), buffer));
  }
}

std::string ToText(const Value& v) {
  std::string out;
  AppendText(out, v);
  return out;
}

bool IsTrue(const Value& v) noexcept {
  if (v.IsString()) return !v.Text().empty();
  return std::fabs(v.AsNumber()) > Eps;
}

bool ValuesEqual(const Value& a, const Value& b) noexcept {
  if (a.Kind() != b.Kind()) return false;
  if (a.IsString()) {
    if (a.Body() == b.Body() || a.Text().size() != b.Text().size()) return a.Body() == b.Body();
    WorkMeter::Note(a.Text().size());
    return a.Text() == b.Text();
  }
  return std::fabs(a.AsNumber() - b.AsNumber()) <= Eps;
}

namespace {

// Unsigned byte-wise comparison; a shorter prefix is smaller.
int CompareBytes(std::string_view a, std::string_view b) noexcept {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  if (n != 0) {
    WorkMeter::Note(n);
    int c = std::memcmp(a.data(), b.data(), n);  // memcmp compares as unsigned char
    if (c != 0) return c;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

[[noreturn]] void RaiseStringOperand() { Raise(ErrorCode::InvalidStringOperand); }

}  // namespace

bool Greater(const Value& a, const Value& b) noexcept {
  if (a.Kind() != b.Kind()) return a.IsString() && b.IsNumber();
  if (a.IsString()) return CompareBytes(a.Text(), b.Text()) > 0;
  return a.AsNumber() - b.AsNumber() > Eps;
}

bool LiteralLess(const Value& a, const Value& b) noexcept {
  if (a.IsString() != b.IsString()) return b.IsString();
  if (a.IsString()) return CompareBytes(a.Text(), b.Text()) < 0;
  double x = a.AsNumber(), y = b.AsNumber();
  // NaN sorts after every number so that the order stays strict and weak.
  bool xn = std::isnan(x), yn = std::isnan(y);
  if (xn || yn) return !xn && yn;
  return x < y;
}

Value Add(const Value& a, const Value& b) {
  if (!a.IsString() && !b.IsString()) return Value::Number(a.AsNumber() + b.AsNumber());
  char left[kFormatGBufferSize];
  char right[kFormatGBufferSize];
  std::string_view l = a.IsString() ? a.Text() : std::string_view(left, FormatG(a.AsNumber(), left));
  std::string_view r = b.IsString() ? b.Text() : std::string_view(right, FormatG(b.AsNumber(), right));
  return Value::Concat(l, r);
}

Value Subtract(const Value& a, const Value& b) {
  if (a.IsString() || b.IsString()) RaiseStringOperand();
  return Value::Number(a.AsNumber() - b.AsNumber());
}

Value Multiply(const Value& a, const Value& b) {
  if (a.IsString() || b.IsString()) RaiseStringOperand();
  return Value::Number(a.AsNumber() * b.AsNumber());
}

Value Divide(const Value& a, const Value& b) {
  if (a.IsString() || b.IsString()) RaiseStringOperand();
  if (b.AsNumber() == 0.0) Raise(ErrorCode::DividedByZero);
  return Value::Number(a.AsNumber() / b.AsNumber());
}

Value Remainder(const Value& a, const Value& b, bool absolute) {
  if (a.IsString() || b.IsString()) RaiseStringOperand();
  if (b.AsNumber() == 0.0) Raise(ErrorCode::DividedByZero);
  double r = std::fmod(a.AsNumber(), b.AsNumber());
  return Value::Number(absolute ? std::fabs(r) : r);
}

Value Negate(const Value& a) {
  if (a.IsString()) RaiseStringOperand();
  return Value::Number(-a.AsNumber());
}

std::uint32_t SubscriptIndex(const Value& subscript) {
  if (!subscript.IsNumber()) Raise(ErrorCode::InvalidNumericValue);
  double v = subscript.AsNumber();
  // Integral within the language's tolerance, so that a computed index such
  // as 0.1 * 30 still addresses element 3.
  double r = std::nearbyint(v);
  if (!(std::fabs(v - r) <= Eps) || r < 0.0 || r > 65535.0) Raise(ErrorCode::InvalidNumericValue);
  return static_cast<std::uint32_t>(r);
}

std::string_view PropertyKey(std::string_view name, char* buffer) {
  if (name.size() > kMaxPropertyNameLength) Raise(ErrorCode::PropertyNameLength);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    buffer[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return std::string_view(buffer, name.size());
}

void WriteValueRecord(BinaryWriter& out, const Value& v) {
  out.U32(static_cast<std::uint32_t>(v.Flags()));
  out.U32(static_cast<std::uint32_t>(v.Kind()));
  if (v.IsString()) {
    out.Text(v.Text());
  } else {
    out.F64(v.AsNumber());
  }
}

Value ReadValueRecord(BinaryReader& in) {
  std::uint32_t flags = in.U32();
  std::uint32_t kind = in.U32();
  if (flags > 7) throw StreamError("bad component flags");
  Value v;
  if (kind == static_cast<std::uint32_t>(ValueKind::String)) {
    std::uint32_t n = in.U32();
    std::string_view text = n == 0 ? std::string_view() : in.Raw(n - 1);
    if (text.size() > kMaxStringLength) throw StreamError("string too long");
    if (!text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr) throw StreamError("NUL in string");
    v = Value::String(text);
  } else if (kind == static_cast<std::uint32_t>(ValueKind::Number)) {
    v = Value::Number(in.F64());
  } else {
    throw StreamError("bad value kind");
  }
  v.SetFlags(static_cast<ComponentFlags>(flags));
  return v;
}

}  // namespace tw
