/*
 * Compiles the byte text of an expression, as rewritten at load time, into a flat
 * CompiledExpression: steps grouped into subexpressions, plus side tables of positions, tokens,
 * names and accessors. A recursive-descent Compiler parses one subexpression per ParseSub call.
 * ParseOperand handles groups, function calls, references, numbers and names, and ParseChain
 * handles subscripts and properties. Each nested group, argument or subscript becomes its own
 * subexpression, appended after its children, so the root comes last. Malformed input does not
 * stop the compile: it becomes Report steps in the step list, and nesting beyond kMaxNesting
 * replaces the whole result with a single overflow report.
 */
#include "language/expression_compiler.h"

#include <utility>

#include "language/c_runtime.h"
#include "language/compiled_text.h"
#include "language/sys_var_table.h"

namespace tw {
namespace {

// Deeper nesting than this can never be evaluated (every level takes a stack
// entry and there are 75); the limit only keeps hostile saved texts from
// exhausting the thread's stack while they are compiled.
constexpr int kMaxNesting = 1000;

// Thrown from ParseSub when nesting is too deep and caught only in Run, so every level unwinds at
// once.
struct TooDeep {};

bool IsFunctionByte(unsigned char c) {
  return c == text::kCos || c == text::kSin || c == text::kTan || c == text::kAcos ||
         c == text::kAsin || c == text::kAtan || c == text::kAtan2;
}

// The binary operators (and `-`, which is also the sign).
bool IsOperatorByte(unsigned char c) {
  switch (c) {
    case '%': case '&': case '*': case '+': case '-': case '/': case '<': case '>': case '^': case '|':
    case text::kNotEqual: case text::kGreaterEqual: case text::kLessEqual: case text::kEqual:
      return true;
    default:
      return false;
  }
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

class Compiler {
 public:
  explicit Compiler(std::string_view text) : text_(text) {}

  CompiledExpression Run() {
    try {
      out_.root = ParseSub(0);
    } catch (const TooDeep&) {
      // The partly built output is discarded and replaced by one subexpression of two steps: the
      // ExpressionOverflow report, followed by a default Step that serves as operand 0.
      out_ = CompiledExpression{};
      Step report;
      report.kind = StepKind::Report;
      report.code = ErrorCode::ExpressionOverflow;
      Step zero;
      out_.steps = {report, zero};
      out_.subs = {Subexpression{0, 2}};
      out_.root = 0;
    }
    return std::move(out_);
  }

 private:
  static constexpr int kEnd = -1;

  // Returns the byte at pos_ + ahead as 0..255, or kEnd (-1) past the end, so callers can compare
  // bytes without a range check of their own.
  int Peek(std::size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : kEnd;
  }
  // Terminators are not consumed here; whoever opened the group, call or subscript checks for and
  // steps over its own closing byte.
  bool AtTerminator() const {
    int c = Peek();
    return c == kEnd || c == ')' || c == ',' || c == ']';
  }
  std::uint32_t AddPosition(std::size_t offset) {
    out_.positions.push_back(static_cast<std::uint32_t>(offset));
    return static_cast<std::uint32_t>(out_.positions.size() - 1);
  }
  std::uint32_t AddToken(std::size_t offset, std::size_t length) {
    out_.tokens.push_back(TextToken{AddPosition(offset), static_cast<std::uint32_t>(length)});
    return static_cast<std::uint32_t>(out_.tokens.size() - 1);
  }
  std::uint32_t AddName(std::string_view name) {
    out_.names.emplace_back(name);
    return static_cast<std::uint32_t>(out_.names.size() - 1);
  }
  // Length of the run of bytes from the cursor up to the next delimiter.
  std::size_t WordLength() const {
    // Stops at any delimiter, function bytes included, and may return 0.
    std::size_t n = 0;
    while (pos_ + n < text_.size() && !IsExpressionDelimiter(static_cast<unsigned char>(text_[pos_ + n]))) ++n;
    return n;
  }

  Step Report(ErrorCode code, DetailKind detail = DetailKind::None, std::size_t at = 0) {
    Step s;
    s.kind = StepKind::Report;
    s.code = code;
    s.detail = detail;
    // A position is stored only for a report that carries a detail, so reports without one add
    // nothing to positions.
    if (detail != DetailKind::None) s.position = AddPosition(at);
    return s;
  }
  static Step OperatorStep(unsigned char op) {
    Step s;
    s.kind = StepKind::Operator;
    s.byte = op;
    return s;
  }

  // sub -> operands and operators up to a terminator (end, `)`, `,`, `]`),
  // which is left for the caller.
  std::uint32_t ParseSub(int depth) {
    // Steps are gathered locally and copied into out_.steps only after the loop, because nested
    // ParseSub calls append their own steps first. This keeps each subexpression a contiguous
    // range [begin, end).
    if (depth > kMaxNesting) throw TooDeep{};
    std::vector<Step> steps;
    // expect_operand alternates between operands and operators. negative holds one leading minus
    // for the next operand. first is true only until the first operand or operator, and a function
    // call is accepted without a report only in that position.
    bool expect_operand = true;
    bool negative = false;
    bool first = true;
    for (;;) {
      int c = Peek();
      if (!expect_operand) {
        if (AtTerminator()) break;
        if (IsOperatorByte(static_cast<unsigned char>(c))) {
          steps.push_back(OperatorStep(static_cast<unsigned char>(c)));
          ++pos_;
          expect_operand = true;
          continue;
        }
        if (c == '[' || c == '=' || c == '{' || c == '}') {  // a misplaced byte is passed over
          steps.push_back(Report(ErrorCode::ParseError));
          ++pos_;
          continue;
        }
        // A second operand takes the place of the one before it. Only a name
        // or number (in text form) is reported; a group, a reference (system
        // variable, string literal, resolved name) or a quote is not.
        bool reported = !(c == '(' || c == text::kReference || IsFunctionByte(static_cast<unsigned char>(c)) ||
                          c == '"');
        // two_values is set only for a name or number, so a second literal or name after an
        // operand is flagged, while a group or reference is simply added.
        ParseOperand(steps, false, false, reported, depth);
        continue;
      }
      // An operand is missing, as in "3+" or "()". A ParseError report and a zero operand are
      // added, so the operator still has a right operand.
      if (AtTerminator()) {
        steps.push_back(Report(ErrorCode::ParseError));
        steps.push_back(Step{});  // operand 0
        expect_operand = false;
        first = false;
        continue;
      }
      if (c == '[' || c == '=' || c == '{' || c == '}') {
        steps.push_back(Report(ErrorCode::ParseError));
        ++pos_;
        continue;
      }
      // Only one leading minus is taken as a sign. A second one, as in "--2", falls through to the
      // operator check below and is reported as TwoSigns.
      if (c == '-' && !negative) {
        negative = true;
        ++pos_;
        continue;
      }
      if (IsOperatorByte(static_cast<unsigned char>(c))) {
        // Still taken as an operator, after a missing (zero) operand.
        steps.push_back(Report(ErrorCode::TwoSigns, DetailKind::Subexpression, pos_ > 0 ? pos_ - 1 : 0));
        steps.push_back(OperatorStep(static_cast<unsigned char>(c)));
        ++pos_;
        negative = false;
        first = false;
        continue;
      }
      ParseOperand(steps, first, negative, false, depth);
      negative = false;
      expect_operand = false;
      first = false;
    }
    // The index of this subexpression is returned. Because children are pushed first, the root
    // compiled by Run is the last one.
    std::uint32_t begin = static_cast<std::uint32_t>(out_.steps.size());
    out_.steps.insert(out_.steps.end(), steps.begin(), steps.end());
    out_.subs.push_back(Subexpression{begin, static_cast<std::uint32_t>(out_.steps.size())});
    return static_cast<std::uint32_t>(out_.subs.size() - 1);
  }

  void ParseOperand(std::vector<Step>& steps, bool first, bool negate, bool two_values, int depth) {
    Step s;
    s.kind = StepKind::Operand;
    s.negate = negate;
    const std::size_t start = pos_;
    int c = Peek();
    if (c == '(') {
      ++pos_;
      s.operand = OperandKind::Group;
      s.sub = ParseSub(depth + 1);
      if (Peek() == ')') ++pos_;
      else s.missing_close = true;
    } else if (IsFunctionByte(static_cast<unsigned char>(c))) {
      // The load-time rewrite puts every call alone in its own parentheses.
      if (!first || negate) steps.push_back(Report(ErrorCode::ParseError));
      // The function byte is kept even when no '(' follows. In that case s.operand stays as
      // initialised and a ParseError report precedes the step.
      s.byte = static_cast<std::uint8_t>(c);
      ++pos_;
      if (Peek() != '(') {
        steps.push_back(Report(ErrorCode::ParseError));
      } else {
        ++pos_;
        s.operand = OperandKind::Function;
        s.sub = ParseSub(depth + 1);
        // Only atan2 reads a second argument after a comma. For other functions, as in sin(1,2),
        // the comma ends the argument, missing_close is set, and the caller then stops at the same
        // comma.
        if (c == text::kAtan2) {
          if (Peek() == ',') {
            ++pos_;
            s.sub2 = ParseSub(depth + 1);
          } else {
            s.missing_comma = true;
          }
        }
        if (Peek() == ')') ++pos_;
        else s.missing_close = true;
      }
    } else if (c == text::kReference) {
      // A user reference is four bytes: the reference byte, the user marker and two bytes that
      // DecodeUserReference turns into an id. The Peek(3) check makes sure all four are present.
      if (Peek(1) == text::kUserReference && Peek(3) != kEnd) {
        s.operand = OperandKind::Reference;
        s.id = text::DecodeUserReference(static_cast<unsigned char>(Peek(2)), static_cast<unsigned char>(Peek(3)));
        pos_ += 4;
        ParseChain(s, depth);
      } else if (Peek(1) != kEnd && Peek(1) != text::kUserReference &&
                 SysVarTable::IsId(static_cast<std::uint8_t>(Peek(1)))) {
        s.operand = OperandKind::System;
        s.byte = static_cast<std::uint8_t>(Peek(1));
        pos_ += 2;
        ParseChain(s, depth);
      } else {
        // A system-variable id without an accessor, or a cut reference.
        steps.push_back(Report(ErrorCode::ParseError));
        // The cursor skips the four or two bytes the reference would occupy, clamped to the end of
        // the text.
        pos_ = Peek(1) == text::kUserReference ? std::min(text_.size(), pos_ + 4) : std::min(text_.size(), pos_ + 2);
      }
    } else if (c == '"') {
      // String literals were all replaced by references when the program was
      // loaded; a quote here (evaluate() is an operand that cannot be read.
      steps.push_back(Report(ErrorCode::InvalidStringParameter));
      ++pos_;
      pos_ += WordLength();
    } else if (IsDigit(static_cast<unsigned char>(c)) || c == '.') {
      std::size_t length = NumberLength();
      // A number is valid only if a delimiter or the end follows it. "12ab" fails and is reported
      // as InvalidVariable, and the whole four-byte word is skipped.
      bool valid = length > 0 && (pos_ + length == text_.size() ||
                                  IsExpressionDelimiter(static_cast<unsigned char>(text_[pos_ + length])));
      if (valid) {
        s.operand = OperandKind::PendingNumber;
        s.number = Strtod(text_.substr(pos_, length));
        s.token = AddToken(pos_, length);
        pos_ += length;
      } else {
        if (two_values) {
          steps.push_back(Report(ErrorCode::TwoValues, DetailKind::TwoValues, start));
          // The flag is cleared after the TwoValues report so that the step is not marked again
          // below.
          two_values = false;
        }
        steps.push_back(Report(ErrorCode::InvalidVariable, DetailKind::Subexpression, start));
        // The cursor advances at least one byte, so a lone '.' (NumberLength 0, WordLength 0)
        // cannot stall the loop.
        pos_ += std::max<std::size_t>(1, WordLength());
      }
    } else {
      std::size_t length = WordLength();
      s.operand = OperandKind::Name;
      s.name = AddName(text_.substr(pos_, length));
      s.token = AddToken(pos_, length);
      pos_ += length;
      ParseChain(s, depth);
    }
    if (two_values) {
      s.two_values = true;
      s.position = AddPosition(start);
    }
    steps.push_back(s);
  }

  // Decimal digits with an optional fraction and exponent.
  std::size_t NumberLength() const {
    // In "1.5e+3x" the digits give i=3 and "e+3" is taken because it has a digit, so the length is
    // 6. In "2e" the bare e is left out and the length is 1, which then fails the delimiter check.
    std::size_t i = pos_;
    std::size_t digits = 0;
    while (i < text_.size() && IsDigit(static_cast<unsigned char>(text_[i]))) ++i, ++digits;
    if (i < text_.size() && text_[i] == '.') {
      ++i;
      while (i < text_.size() && IsDigit(static_cast<unsigned char>(text_[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
      std::size_t j = i + 1;
      if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
      std::size_t exponent_start = j;
      while (j < text_.size() && IsDigit(static_cast<unsigned char>(text_[j]))) ++j;
      if (j > exponent_start) i = j;
    }
    return i - pos_;
  }

  // Subscripts and dotted properties after a reference or a name.
  void ParseChain(Step& s, int depth) {
    std::vector<Accessor> chain;
    for (;;) {
      // Subscripts and properties may repeat in any order, as in a[1].b[2]; each subscript is its
      // own subexpression.
      if (Peek() == '[') {
        ++pos_;
        Accessor a;
        a.subscript = true;
        a.sub = ParseSub(depth + 1);
        if (Peek() == ']') ++pos_;
        else a.missing_close = true;
        chain.push_back(a);
      } else if (Peek() == '.') {
        ++pos_;
        Accessor a;
        // A property written as a resolved user reference stores its id; otherwise the bytes up to
        // the next delimiter are kept as a name, which may be empty.
        if (Peek() == text::kReference && Peek(1) == text::kUserReference && Peek(3) != kEnd) {
          a.property_id =
              text::DecodeUserReference(static_cast<unsigned char>(Peek(2)), static_cast<unsigned char>(Peek(3)));
          pos_ += 4;
        } else {
          std::size_t length = WordLength();
          a.name = AddName(text_.substr(pos_, length));
          a.token = AddToken(pos_, length);
          pos_ += length;
        }
        chain.push_back(a);
      } else {
        break;
      }
    }
    // Accessors are appended only after the loop, because nested subscripts add their own
    // accessors first. This keeps this step's range [accessors_begin, accessors_end) contiguous.
    s.accessors_begin = static_cast<std::uint32_t>(out_.accessors.size());
    out_.accessors.insert(out_.accessors.end(), chain.begin(), chain.end());
    s.accessors_end = static_cast<std::uint32_t>(out_.accessors.size());
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  CompiledExpression out_;
};

}  // namespace

// Names and numbers end at operators, brackets, braces, the comma, the dot and the function bytes.
// Because '.' is among them, a name stops before a dot and ParseChain sees the property.
bool IsExpressionDelimiter(unsigned char c) {
  switch (c) {
    case '-': case '+': case '*': case '/': case '=': case '(': case ')': case '<': case '>':
    case '%': case '^': case '&': case '|': case ',': case '{': case '}': case '[': case '.': case ']':
    case text::kNotEqual: case text::kGreaterEqual: case text::kLessEqual: case text::kEqual:
      return true;
    default:
      return IsFunctionByte(c);
  }
}

CompiledExpression CompileExpression(std::string_view text) { return Compiler(text).Run(); }

}  // namespace tw
