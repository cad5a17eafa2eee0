#include "language/precedence_rewriter.h"

#include <array>
#include <string_view>

#include "language/compiled_text.h"

namespace tw {
namespace {

using text::kAcos;
using text::kAsin;
using text::kAtan;
using text::kAtan2;
using text::kCos;
using text::kEqual;
using text::kGreaterEqual;
using text::kLessEqual;
using text::kNotEqual;
using text::kSin;
using text::kTan;

bool IsFunctionByte(unsigned char c) {
  return c == kCos || c == kSin || c == kTan || c == kAcos || c == kAsin || c == kAtan || c == kAtan2;
}

// The bytes that end a word in a loaded line.
bool IsWordDelimiter(unsigned char c) {
  switch (c) {
    case '-': case '+': case '*': case '/': case '=': case '(': case ')': case '<': case '>':
    case '%': case '^': case '&': case '|': case ',': case '{': case '}':
    case kNotEqual: case kGreaterEqual: case kLessEqual: case kEqual:
      return true;
    default:
      return IsFunctionByte(c);
  }
}

// Where the operand of a comparison or logic operator ends.
bool IsOperandStop(unsigned char c) {
  switch (c) {
    case '=': case ',': case '<': case '>': case '&': case '|': case '{': case '}':
    case kNotEqual: case kGreaterEqual: case kLessEqual: case kEqual:
      return true;
    default:
      return false;
  }
}

// Delimiters that separate a power's base from what stands before it.
bool IsBinaryStop(unsigned char c) {
  switch (c) {
    case '-': case '+': case '*': case '/': case '%': case '^': case '=': case ',':
      return true;
    default:
      return IsOperandStop(c) || IsFunctionByte(c);
  }
}

bool IsOpener(unsigned char c) { return c == '(' || c == '['; }
bool IsCloser(unsigned char c) { return c == ')' || c == ']'; }

unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Index of the opener matching the closer at `close`, or npos. Parentheses and
// square brackets are both kept balanced: a comparison inside a subscript
// (a[i<3]) stays inside it.
std::size_t MatchBackward(const std::string& s, std::size_t close) {
  int depth = 0;
  for (std::size_t i = close + 1; i-- > 0;) {
    if (IsCloser(At(s, i))) ++depth;
    else if (IsOpener(At(s, i)) && --depth == 0) return i;
  }
  return std::string::npos;
}

// Index of the closer matching the opener at `open`, or npos.
std::size_t MatchForward(const std::string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (IsOpener(At(s, i))) ++depth;
    else if (IsCloser(At(s, i)) && --depth == 0) return i;
  }
  return std::string::npos;
}

std::size_t MatchParenForward(const std::string& s, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '(') ++depth;
    else if (s[i] == ')' && --depth == 0) return i;
  }
  return std::string::npos;
}

struct FunctionName {
  std::string_view name;  // with its opening parenthesis
  unsigned char byte;
};

constexpr std::array<FunctionName, 7> kFunctions = {{
    {"atan2(", kAtan2},
    {"acos(", kAcos},
    {"asin(", kAsin},
    {"atan(", kAtan},
    {"cos(", kCos},
    {"sin(", kSin},
    {"tan(", kTan},
}};

bool TooLong(const std::string& line) { return line.size() > kMaxRewrittenLineLength; }

// Start of the left operand of the operator at `op`.
std::size_t LeftOperandStart(const std::string& s, std::size_t op) {
  std::size_t i = op;
  while (i > 0) {
    unsigned char c = At(s, i - 1);
    if (IsOperandStop(c) || IsOpener(c)) break;
    if (IsCloser(c)) {
      std::size_t open = MatchBackward(s, i - 1);
      if (open == std::string::npos) break;
      i = open;
      continue;
    }
    --i;
  }
  return i;
}

// End (exclusive) of the right operand of the operator at `op`.
std::size_t RightOperandEnd(const std::string& s, std::size_t op) {
  std::size_t i = op + 1;
  while (i < s.size()) {
    unsigned char c = At(s, i);
    if (IsOperandStop(c) || IsCloser(c)) break;
    if (IsOpener(c)) {
      std::size_t close = MatchForward(s, i);
      if (close == std::string::npos) return s.size();
      i = close + 1;
      continue;
    }
    ++i;
  }
  return i;
}

// One pass over the operators of one precedence level, left to right.
bool GroupLevel(std::string& line, std::string_view ops, RewriteErrors& errors) {
  std::size_t i = 0;
  while (i < line.size()) {
    unsigned char c = At(line, i);
    if (ops.find(static_cast<char>(c)) == std::string_view::npos) {
      ++i;
      continue;
    }
    if ((i > 0 && IsOperandStop(At(line, i - 1))) ||
        (i + 1 < line.size() && IsOperandStop(At(line, i + 1)))) {
      errors.push_back(ErrorCode::MissingOperand);
      return false;
    }
    std::size_t left = LeftOperandStart(line, i);
    std::size_t right_end = RightOperandEnd(line, i);
    std::string rewritten;
    rewritten.reserve(line.size() + 6);
    rewritten.append(line, 0, left);
    rewritten += "((";
    rewritten.append(line, left, i - left);
    rewritten += ')';
    rewritten += static_cast<char>(c);
    rewritten += '(';
    std::size_t resume = rewritten.size();
    rewritten.append(line, i + 1, right_end - i - 1);
    rewritten += "))";
    rewritten.append(line, right_end, std::string::npos);
    line = std::move(rewritten);
    if (TooLong(line)) {
      errors.push_back(ErrorCode::LineLength);
      return false;
    }
    // Continue inside the right operand, so that a chain groups from the left.
    i = resume;
  }
  return true;
}

// Start of the base of the power at `op`.
std::size_t BaseStart(const std::string& s, std::size_t op) {
  std::size_t i = op;
  while (i > 0) {
    unsigned char c = At(s, i - 1);
    if (IsOpener(c)) break;
    if (IsCloser(c)) {
      std::size_t open = MatchBackward(s, i - 1);
      if (open == std::string::npos) break;
      i = open;
      continue;
    }
    if (IsBinaryStop(c)) {
      // A sign directly after an operator (or at the start) belongs to the
      // base: the sign applies to the operand itself, so -2^2 is 4.
      if (c == '-' || c == '+') {
        std::size_t before = i - 1;
        if (before == 0 || IsBinaryStop(At(s, before - 1)) || IsOpener(At(s, before - 1))) {
          return before;
        }
      }
      break;
    }
    --i;
  }
  return i;
}

// End (exclusive) of the exponent of the power at `op`.
std::size_t ExponentEnd(const std::string& s, std::size_t op) {
  std::size_t i = op + 1;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size()) {
    unsigned char c = At(s, i);
    if (IsOpener(c)) {
      std::size_t close = MatchForward(s, i);
      if (close == std::string::npos) return s.size();
      i = close + 1;
      continue;
    }
    if (IsCloser(c) || IsWordDelimiter(c)) break;
    ++i;
  }
  return i;
}

bool GroupPowers(std::string& line, RewriteErrors& errors) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != '^') {
      ++i;
      continue;
    }
    std::size_t base = BaseStart(line, i);
    std::size_t end = ExponentEnd(line, i);
    line.insert(end, 1, ')');
    line.insert(base, 1, '(');
    if (TooLong(line)) {
      errors.push_back(ErrorCode::LineLength);
      return false;
    }
    i += 2;  // past the `^`, which moved one place right
  }
  return true;
}

}  // namespace

RewriteErrors RewriteFunctions(std::string& line) {
  RewriteErrors errors;
  std::size_t i = 0;
  while (i < line.size()) {
    const FunctionName* found = nullptr;
    // A function name is a whole word: at the start or after a delimiter (a
    // subscript's `[` included, so that a[sin(x)] works).
    if (i == 0 || IsWordDelimiter(At(line, i - 1)) || line[i - 1] == '[') {
      std::string_view rest(line.data() + i, line.size() - i);
      for (const FunctionName& f : kFunctions) {
        if (rest.substr(0, f.name.size()) == f.name) {
          found = &f;
          break;
        }
      }
    }
    if (!found) {
      ++i;
      continue;
    }
    std::size_t open = i + found->name.size() - 1;
    std::size_t close = MatchParenForward(line, open);
    if (close == std::string::npos) {
      errors.push_back(ErrorCode::MismatchingBrackets);
      return errors;
    }
    // f(args) -> (F(args))
    std::string rewritten;
    rewritten.reserve(line.size() + 2);
    rewritten.append(line, 0, i);
    rewritten += '(';
    rewritten += static_cast<char>(found->byte);
    rewritten.append(line, open, close + 1 - open);
    rewritten += ')';
    rewritten.append(line, close + 1, std::string::npos);
    line = std::move(rewritten);
    if (TooLong(line)) {
      errors.push_back(ErrorCode::LineLength);
      return errors;
    }
    i += 2;  // nested calls in the argument are rewritten next
  }
  return errors;
}

RewriteErrors AddPrecedenceParentheses(std::string& line) {
  RewriteErrors errors;
  const char relational[] = {'<', static_cast<char>(kLessEqual), '>', static_cast<char>(kGreaterEqual)};
  const char equality[] = {static_cast<char>(kEqual), static_cast<char>(kNotEqual)};
  if (!GroupLevel(line, std::string_view(relational, sizeof relational), errors)) return errors;
  if (!GroupLevel(line, std::string_view(equality, sizeof equality), errors)) return errors;
  if (!GroupLevel(line, "&", errors)) return errors;
  if (!GroupLevel(line, "|", errors)) return errors;
  GroupPowers(line, errors);
  return errors;
}

}  // namespace tw
