#pragma once
// The scalar of the robot language: a number or a string.
//
// A Value is 16 bytes and cheap to copy: a number is held inline, a string is a
// pointer to an immutable body shared by every Value holding that text, with a
// plain (single-threaded) reference count. Robots never run concurrently, so no
// atomic counting is needed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "language/binary_stream.h"

namespace tw {

class MemoryBudget;

// Every comparison of doubles in the language and the simulation uses this
// tolerance: a < b means a - b < -Eps; a is zero when |a| <= Eps.
inline constexpr double Eps = 1e-9;

// The longest string a robot can build. Without a bound a doubling loop
// (s = s + s) would exhaust memory in a few dozen instructions; one megabyte
// is far beyond anything a robot legitimately needs. Any operation that would
// produce a longer string raises ErrorCode::StringOverflow.
inline constexpr std::size_t kMaxStringLength = 1048576;

enum class ValueKind : std::uint8_t { Unset = 0, Number = 1, String = 2 };

// What the object owning a Value offers. User variables offer all three.
enum class ComponentFlags : std::uint8_t {
  None = 0,
  Scalar = 1,
  Array = 2,
  Properties = 4,
  All = 7,
};
constexpr ComponentFlags operator|(ComponentFlags a, ComponentFlags b) {
  return static_cast<ComponentFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr ComponentFlags operator&(ComponentFlags a, ComponentFlags b) {
  return static_cast<ComponentFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasComponent(ComponentFlags flags, ComponentFlags part) {
  return (flags & part) == part && part != ComponentFlags::None;
}

// The shared text of string Values. Allocated with its bytes directly behind
// the header; never modified after creation. It is charged to the memory
// budget current when it was made, which it gives back when freed.
struct StringBody {
  std::uint32_t refs;
  std::uint32_t length;
  MemoryBudget* budget;
  std::uint64_t ChargedBytes() const { return ChargedBytes(length); }
  static std::uint64_t ChargedBytes(std::size_t length);
  char* Bytes() { return reinterpret_cast<char*>(this + 1); }
  const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
};

class Value {
 public:
  // Number 0, offering only a scalar.
  Value() noexcept : number_(0.0) {}
  ~Value() { Release(); }

  static Value Number(double v) noexcept {
    Value r;
    r.number_ = v;
    return r;
  }
  // A string Value. The text is cut at its first NUL byte (strings never hold
  // NUL); longer than kMaxStringLength raises StringOverflow.
  static Value String(std::string_view text);
  // The concatenation of two texts as one new string (45225 when too long).
  static Value Concat(std::string_view a, std::string_view b);
  // A new string of `length` bytes written by `fill(char* bytes)`, which
  // writes no NUL byte: charged as String charges it, without a copy of the
  // text made first.
  template <class Fill>
  static Value Filled(std::size_t length, Fill&& fill) {
    Value r;
    r.body_ = NewBody(length);
    r.kind_ = ValueKind::String;
    fill(r.body_->Bytes());
    return r;
  }
  // A slot that was created but never given a value. Never visible to a program.
  static Value Unset() noexcept {
    Value r;
    r.kind_ = ValueKind::Unset;
    return r;
  }

  Value(const Value& o) noexcept : kind_(o.kind_), flags_(o.flags_), literal_(o.literal_) {
    if (kind_ == ValueKind::String) {
      body_ = o.body_;
      ++body_->refs;
    } else {
      number_ = o.number_;
    }
  }
  Value(Value&& o) noexcept : kind_(o.kind_), flags_(o.flags_), literal_(o.literal_) {
    if (kind_ == ValueKind::String) {
      body_ = o.body_;
      o.kind_ = ValueKind::Number;
      o.number_ = 0.0;
    } else {
      number_ = o.number_;
    }
  }
  // A full copy: payload, component flags and literal flag.
  Value& operator=(const Value& o) noexcept {
    if (this != &o) {
      AssignPayload(o);
      flags_ = o.flags_;
      literal_ = o.literal_;
    }
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this != &o) {
      Release();
      kind_ = o.kind_;
      flags_ = o.flags_;
      literal_ = o.literal_;
      if (kind_ == ValueKind::String) {
        body_ = o.body_;
        o.kind_ = ValueKind::Number;
        o.number_ = 0.0;
      } else {
        number_ = o.number_;
      }
    }
    return *this;
  }

  // Copies only the kind and the number or shared string; the component flags
  // and the literal flag of this Value stay. This is what `=` does to a target.
  void AssignPayload(const Value& o) noexcept {
    if (o.kind_ == ValueKind::String) ++o.body_->refs;  // before Release: o may be *this
    Release();
    kind_ = o.kind_;
    if (kind_ == ValueKind::String) body_ = o.body_; else number_ = o.number_;
  }
  // A string is given back out of line: inlined where a number is at hand,
  // the call would make the caller keep the number aside around it.
  [[gnu::always_inline]] void SetNumber(double v) noexcept {
    if (kind_ == ValueKind::String) [[unlikely]] return SetNumberOverString(v);
    kind_ = ValueKind::Number;
    number_ = v;
  }
  // For a Value that holds a number: only the number changes.
  [[gnu::always_inline]] void ChangeNumber(double v) noexcept { number_ = v; }
  void SetString(std::string_view text) { AssignPayload(String(text)); }

  ValueKind Kind() const noexcept { return kind_; }
  bool IsNumber() const noexcept { return kind_ == ValueKind::Number; }
  bool IsString() const noexcept { return kind_ == ValueKind::String; }
  bool IsUnset() const noexcept { return kind_ == ValueKind::Unset; }
  // The number; 0 for a string or an unset Value.
  double AsNumber() const noexcept { return kind_ == ValueKind::Number ? number_ : 0.0; }
  // The text; empty for a number or an unset Value. Valid while a Value holds the body.
  std::string_view Text() const noexcept {
    return kind_ == ValueKind::String ? std::string_view(body_->Bytes(), body_->length)
                                      : std::string_view();
  }
  // Identity of the shared body (tests and diagnostics); null for non-strings.
  const StringBody* Body() const noexcept { return kind_ == ValueKind::String ? body_ : nullptr; }

  ComponentFlags Flags() const noexcept { return flags_; }
  void SetFlags(ComponentFlags f) noexcept { flags_ = f; }
  bool IsLiteral() const noexcept { return literal_ != 0; }
  std::uint8_t LiteralFlag() const noexcept { return literal_; }
  void SetLiteral(bool on) noexcept { literal_ = on ? 1 : 0; }

 private:
  [[gnu::always_inline]] void Release() noexcept {
    if (kind_ == ValueKind::String && --body_->refs == 0) FreeBody(body_);
  }
  [[gnu::noinline]] void SetNumberOverString(double v) noexcept;
  static void FreeBody(StringBody* body) noexcept;
  static StringBody* NewBody(std::size_t length);
  // The memory of a body whose charges were made (to `budget`) already.
  static StringBody* AllocateBody(std::size_t length, MemoryBudget* budget);
  friend Value AddList(const Value* const* operands, std::size_t count);

  union {
    double number_;
    StringBody* body_;
  };
  ValueKind kind_ = ValueKind::Number;
  ComponentFlags flags_ = ComponentFlags::Scalar;
  std::uint8_t literal_ = 0;
};

static_assert(sizeof(Value) == 16, "a Value is copied on every operand push");

// ---- Value operations -------------------------------------------------------
// They raise ScriptError (language/error_code.h) with the codes given.

// A number as text: printf "%g" with at least three exponent digits (1e+020).
std::string NumberText(double v);
// Appends the text of a Value (a number formatted as NumberText).
void AppendText(std::string& out, const Value& v);
// The text of a Value as a new string.
std::string ToText(const Value& v);

// A Number is true when |n| > Eps; a String when it is not empty.
bool IsTrue(const Value& v) noexcept;

// Different kinds are unequal; numbers within Eps are equal; strings byte-wise.
bool ValuesEqual(const Value& a, const Value& b) noexcept;
// a > b: kinds differ -> a is a String and b a Number; numbers a - b > Eps;
// strings unsigned byte-wise, a shorter prefix is smaller.
bool Greater(const Value& a, const Value& b) noexcept;
inline bool Less(const Value& a, const Value& b) noexcept { return Greater(b, a); }
inline bool GreaterEqual(const Value& a, const Value& b) noexcept { return !Greater(b, a); }
inline bool LessEqual(const Value& a, const Value& b) noexcept { return !Greater(a, b); }
// Strict order of the literal pool: numbers (by value, exactly) before strings
// (byte-wise). Not the language's tolerant order.
bool LiteralLess(const Value& a, const Value& b) noexcept;

// Number + Number is the sum; otherwise the concatenated texts (45225 when the
// result would exceed kMaxStringLength).
Value Add(const Value& a, const Value& b);
// operands[0] + operands[1] + ... + operands[count - 1], added from the left
// as Add adds each pair: the same value, and the same errors, work and memory
// charges at the same points as the steps made one by one, but a string is
// built once instead of once a step. The steps' strings would each be held
// until the next one is made: the memory budget is charged and given back in
// that order. The operands stay held by the caller; at least one, at most
// kMaxAddListOperands (one gives a copy of it).
inline constexpr std::size_t kMaxAddListOperands = 80;
Value AddList(const Value* const* operands, std::size_t count);
// Both Numbers, else 45120 "Invalid string operand".
Value Subtract(const Value& a, const Value& b);
Value Multiply(const Value& a, const Value& b);
// Also 45050 "Divided by zero" for a divisor exactly 0.
Value Divide(const Value& a, const Value& b);
// fmod (sign of the dividend), or its absolute value when `absolute` (a `%`
// inside a chain of products). 45120, 45050 as Divide.
Value Remainder(const Value& a, const Value& b, bool absolute = false);
// Only on Numbers (45120).
Value Negate(const Value& a);

// Subscripts: a Number must be integral and 0..65535 (45220 "Invalid numeric
// value"). Returns the index.
std::uint32_t SubscriptIndex(const Value& subscript);
// Longest property name (45215 "Property name length" beyond).
inline constexpr std::size_t kMaxPropertyNameLength = 45;
// Lower-cases a property name into `buffer` (at least kMaxPropertyNameLength
// bytes) and returns it; 45215 when it is too long. Allocation-free.
std::string_view PropertyKey(std::string_view name, char* buffer);

// Value record of saved state: u32 ComponentFlags, u32 ValueKind, then a text
// record for a String or an 8-byte double.
void WriteValueRecord(BinaryWriter& out, const Value& v);
// Rejects flags above 7, kinds other than Number and String, texts with a NUL
// byte or longer than kMaxStringLength (StreamError).
Value ReadValueRecord(BinaryReader& in);

}  // namespace tw
