/*
 * Turns string bodies and values into the operations a running robot needs: allocation and
 * charging of shared text, text conversion, truth, equality and ordering, arithmetic, subscripts,
 * property keys, and the saved-state record. Each new string goes through NewBody or, for AddList,
 * AllocateBody, which checks the length limit, charges work and reserves the charge on the current
 * memory budget. FreeBody later gives back the same charge to the budget the body recorded.
 * Comparisons and concatenations note the bytes they touch with WorkMeter.
 */
#include "language/value.h"

#include <cmath>
#include <cstring>
#include <new>

#include "language/c_runtime.h"
#include "language/error_code.h"
#include "language/memory_budget.h"
#include "language/node_pool.h"
#include "language/work_meter.h"

namespace tw {

namespace {

// The memory of a body of `bytes` (header and text). A robot that builds
// strings makes and frees short bodies by the hundred every turn: up to
// 256 bytes they come in three block sizes kept for reuse.
void* BodyMemory(std::size_t bytes) {
  // Sizes include the header, so each pool block holds header and text together; anything over 256
  // bytes comes from the global heap.
  if (bytes <= 64) return NodePool<64>::Allocate();
  if (bytes <= 128) return NodePool<128>::Allocate();
  if (bytes <= 256) return NodePool<256>::Allocate();
  return ::operator new(bytes);
}

// Must be given the same byte count BodyMemory was given, so the block goes back to the pool it
// came from; FreeBody recomputes it from the stored length.
void FreeBodyMemory(void* memory, std::size_t bytes) noexcept {
  if (bytes <= 64) NodePool<64>::Release(memory);
  else if (bytes <= 128) NodePool<128>::Release(memory);
  else if (bytes <= 256) NodePool<256>::Release(memory);
  else ::operator delete(memory);
}

}  // namespace

// NewBody, AddList and FreeBody all use this one formula, so every charge taken is matched exactly
// by the release.
std::uint64_t StringBody::ChargedBytes(std::size_t length) {
  return sizeof(StringBody) + length + kAllocationOverhead;
}

StringBody* Value::NewBody(std::size_t length) {
  if (length > kMaxStringLength) Raise(ErrorCode::StringOverflow);
  // Building the text costs its bytes; both checks come before the memory
  // is taken.
  WorkMeter::Charge(length);
  // Require comes before the allocation and Take after it: if either the check or the allocation
  // throws, nothing stays charged. With no current budget nothing is charged, and the body records
  // null so FreeBody gives back nothing.
  MemoryBudget* budget = MemoryBudget::Current();
  if (budget != nullptr) budget->Require(StringBody::ChargedBytes(length));
  StringBody* body = AllocateBody(length, budget);
  if (budget != nullptr) budget->Take(StringBody::ChargedBytes(length));
  return body;
}

// Writes only the header with one reference; the caller fills the text bytes.
StringBody* Value::AllocateBody(std::size_t length, MemoryBudget* budget) {
  void* memory = BodyMemory(sizeof(StringBody) + length);
  auto* body = static_cast<StringBody*>(memory);
  body->refs = 1;
  body->length = static_cast<std::uint32_t>(length);
  body->budget = budget;
  return body;
}

void Value::SetNumberOverString(double v) noexcept {
  Release();
  kind_ = ValueKind::Number;
  number_ = v;
}

// The charge goes back to the budget recorded at creation, not to whichever budget is current now.
void Value::FreeBody(StringBody* body) noexcept {
  if (body->budget != nullptr) body->budget->Release(body->ChargedBytes());
  FreeBodyMemory(body, sizeof(StringBody) + body->length);
}

Value Value::String(std::string_view text) {
  // The empty check keeps memchr off a possibly null data pointer; "ab\0cd" becomes the two-byte
  // "ab".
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
  // The sum is checked by subtraction so it cannot wrap: a of 1048000 bytes and b of 600 give 600
  // > 576 and raise.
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
    // A number is formatted into a stack buffer, so appending it needs no heap string.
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
  // 1e-10 is false; 1e-8 is true.
  return std::fabs(v.AsNumber()) > Eps;
}

bool ValuesEqual(const Value& a, const Value& b) noexcept {
  if (a.Kind() != b.Kind()) return false;
  if (a.IsString()) {
    // One shared body is equal without reading it, and different lengths are unequal; only a real
    // byte comparison is counted as work.
    if (a.Body() == b.Body() || a.Text().size() != b.Text().size()) return a.Body() == b.Body();
    WorkMeter::Note(a.Text().size());
    return a.Text() == b.Text();
  }
  return std::fabs(a.AsNumber() - b.AsNumber()) <= Eps;
}

namespace {

// Unsigned byte-wise comparison; a shorter prefix is smaller.
int CompareBytes(std::string_view a, std::string_view b) noexcept {
  // "ab" against "abc": the two bytes compared match, so the shorter one is smaller (-1).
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
  // A string is greater than any number; any other mix of kinds is not greater.
  if (a.Kind() != b.Kind()) return a.IsString() && b.IsNumber();
  if (a.IsString()) return CompareBytes(a.Text(), b.Text()) > 0;
  // 1.0 is not greater than 1.0 - 1e-10, since the difference is within Eps.
  return a.AsNumber() - b.AsNumber() > Eps;
}

bool LiteralLess(const Value& a, const Value& b) noexcept {
  if (a.IsString() != b.IsString()) return b.IsString();
  if (a.IsString()) return CompareBytes(a.Text(), b.Text()) < 0;
  double x = a.AsNumber(), y = b.AsNumber();
  // NaN sorts after every number so that the order stays strict and weak.
  bool xn = std::isnan(x), yn = std::isnan(y);
  // Both NaN gives false (equivalent); only a number before a NaN is less.
  if (xn || yn) return !xn && yn;
  return x < y;
}

Value Add(const Value& a, const Value& b) {
  if (!a.IsString() && !b.IsString()) return Value::Number(a.AsNumber() + b.AsNumber());
  char left[kFormatGBufferSize];
  char right[kFormatGBufferSize];
  // The digit buffers live until Concat has copied them.
  std::string_view l = a.IsString() ? a.Text() : std::string_view(left, FormatG(a.AsNumber(), left));
  std::string_view r = b.IsString() ? b.Text() : std::string_view(right, FormatG(b.AsNumber(), right));
  return Value::Concat(l, r);
}

Value AddList(const Value* const* operands, std::size_t count) {
  // Numbers add up until the first string; from there on every step
  // appends the next operand's text.
  std::size_t first_string = 0;
  while (first_string < count && !operands[first_string]->IsString()) ++first_string;
  // No string at all, or a single operand: a plain sum or a copy. Example [1, 2, "a", 3]:
  // first_string is 2, the head is "3" (1 + 2), then "a" and "3", giving "3a3".
  if (first_string == count || count == 1) {
    if (count == 1) return *operands[0];
    double sum = operands[0]->AsNumber();
    for (std::size_t i = 1; i < count; ++i) sum += operands[i]->AsNumber();
    return Value::Number(sum);
  }
  // The texts: the head (the first string, or the text of the numbers'
  // sum), then one piece per further step. Left uninitialised: only the
  // pieces set are read.
  struct Piece {
    const char* bytes;
    std::size_t size;
  };
  // At most count pieces are used (head plus one per later operand), so these arrays fit any count
  // up to kMaxAddListOperands.
  char numbers[kMaxAddListOperands][kFormatGBufferSize];
  Piece pieces[kMaxAddListOperands];
  auto number_piece = [&](std::size_t n, double v) { pieces[n] = Piece{numbers[n], FormatG(v, numbers[n])}; };
  std::size_t i = first_string;
  if (first_string == 0) {
    pieces[0] = Piece{operands[0]->body_->Bytes(), operands[0]->body_->length};
    i = 1;
  } else {
    double sum = operands[0]->AsNumber();
    for (std::size_t k = 1; k < first_string; ++k) sum += operands[k]->AsNumber();
    number_piece(0, sum);
  }
  // Each step's string in turn: its length checked, its bytes counted as
  // work, its memory charged while the step before still holds its own,
  // which is given back once the next is made.
  MemoryBudget* budget = MemoryBudget::Current();
  std::size_t length = pieces[0].size;
  std::size_t n = 1;
  std::uint64_t held = 0;
  StringBody* body = nullptr;
  try {
    for (; i < count; ++i, ++n) {
      const Value& v = *operands[i];
      if (v.IsString()) pieces[n] = Piece{v.body_->Bytes(), v.body_->length};
      else number_piece(n, v.AsNumber());
      // The same wrap-free length check Concat makes at each pairwise step.
      if (length > kMaxStringLength || pieces[n].size > kMaxStringLength - length) {
        Raise(ErrorCode::StringOverflow);
      }
      length += pieces[n].size;
      // Each step is charged the full length of its intermediate string, as NewBody charges when
      // the steps are made one by one: for pieces of 3, 1 and 1 bytes, 4 then 5.
      WorkMeter::Charge(length);
      if (budget != nullptr) {
        const std::uint64_t charge = StringBody::ChargedBytes(length);
        budget->Require(charge);
        budget->Take(charge);
        // The new charge is taken before the previous one is released, matching the peak while
        // both intermediate strings would exist.
        if (held != 0) budget->Release(held);
        held = charge;
      }
    }
    // No further charge is made: the last held charge becomes the body's own charge, which
    // FreeBody releases later.
    body = Value::AllocateBody(length, budget);
  } catch (...) {
    // On any failure only the charge still held is returned; no body exists yet.
    if (held != 0) budget->Release(held);
    throw;
  }
  char* out = body->Bytes();
  // The number buffers are still in scope, so every piece is valid while it is copied.
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(out, pieces[i].bytes, pieces[i].size);
    out += pieces[i].size;
  }
  Value r;
  r.kind_ = ValueKind::String;
  r.body_ = body;
  return r;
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
  // Only exactly zero raises; a divisor of 1e-12 divides.
  if (b.AsNumber() == 0.0) Raise(ErrorCode::DividedByZero);
  return Value::Number(a.AsNumber() / b.AsNumber());
}

Value Remainder(const Value& a, const Value& b, bool absolute) {
  if (a.IsString() || b.IsString()) RaiseStringOperand();
  if (b.AsNumber() == 0.0) Raise(ErrorCode::DividedByZero);
  // fmod(-7, 3) is -1; with `absolute` the result is 1.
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
  // 0.1 * 30 rounds to 3 and differs by less than Eps, so it passes; 2.5 is 0.5 away from its
  // rounded value and raises, and NaN fails the comparison and raises as well.
  if (!(std::fabs(v - r) <= Eps) || r < 0.0 || r > 65535.0) Raise(ErrorCode::InvalidNumericValue);
  return static_cast<std::uint32_t>(r);
}

std::string_view PropertyKey(std::string_view name, char* buffer) {
  // Only ASCII capitals are lowered; `buffer` receives exactly name.size() bytes.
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
    // The count n covers n - 1 text bytes as read here; a count of 0 reads no text.
    std::string_view text = n == 0 ? std::string_view() : in.Raw(n - 1);
    if (text.size() > kMaxStringLength) throw StreamError("string too long");
    // A NUL byte is rejected instead of letting String cut the text short without notice.
    if (!text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr) throw StreamError("NUL in string");
    v = Value::String(text);
  } else if (kind == static_cast<std::uint32_t>(ValueKind::Number)) {
    v = Value::Number(in.F64());
  } else {
    throw StreamError("bad value kind");
  }
  // The flags are set after the assignment, because that assignment copies the temporary's default
  // flags.
  v.SetFlags(static_cast<ComponentFlags>(flags));
  return v;
}

}  // namespace tw
