/*
 * Turns one raw source line into the compact text later compiling works on. Comments are cut,
 * ASCII letters are lowered outside string literals, and each literal is moved into `out.literals`
 * with a placeholder byte left in its place. Tabs and non-breaking spaces then become spaces,
 * operators are fused into single bytes, and blanks are deleted. The function, bracket, length,
 * semicolon, dot and precedence steps all follow, each working in place on `out.text`. RunLinePass
 * fixes the order because later steps rely on earlier ones: word operators are found by the spaces
 * around them, and the bracket and semicolon checks expect blanks already gone.
 */
#include "language/line_pass.h"

#include <cctype>

#include "language/compiled_text.h"
#include "language/precedence_rewriter.h"

namespace tw {

namespace {

// 0xA0 is the Latin-1 non-breaking space; it counts as a blank.
constexpr unsigned char kNbsp = 0xA0;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == kNbsp; }
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// For a byte `x`, the detail reads "symbol: 'x'".
std::string SymbolDetail(unsigned char c) {
  std::string detail = "symbol: '";
  detail.push_back(static_cast<char>(c));
  detail.push_back('\'');
  return detail;
}

// Steps 1 and 2: comments, case and string literals. A literal runs from a
// double quote to the next double quote that is not preceded by a backslash;
// it keeps its case and its escapes, and leaves a placeholder byte behind.
bool StripCommentsAndLiterals(std::string_view raw, SourceLine& out, CompileErrorSink& sink) {
  std::string& text = out.text;
  text.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == '"') {
      std::size_t close = i + 1;
      while (close < raw.size() && !(raw[close] == '"' && raw[close - 1] != '\\')) ++close;
      // For an unclosed literal, the rest of the line is kept unchanged and false is returned;
      // RunLinePass still counts the line as having content.
      if (close >= raw.size()) {
        text.append(raw.substr(i));
        sink.Report(ErrorCode::MismatchingQuotes, out.number);
        return false;
      }
      // The stored literal keeps both of its quotes.
      out.literals.emplace_back(raw.substr(i, close - i + 1));
      text.push_back(static_cast<char>(text::kLiteralPlaceholder));
      i = close;
      continue;
    }
    if (c == '#') {
      // "#1.4" marks a line written for the newer language: it is kept.
      if (raw.substr(i + 1, 3) == "1.4") {
        // The four marker bytes become blanks, and compiling carries on with the rest of the line.
        // Any other '#' ends the line.
        text.append(4, ' ');
        i += 3;
        continue;
      }
      break;
    }
    if (c == '/' && i + 1 < raw.size() && raw[i + 1] == '/') {
      if (raw.substr(i + 2, 3) == "1.4") {
        // The same applies to "//1.4", whose five bytes become blanks.
        text.append(5, ' ');
        i += 4;
        continue;
      }
      break;
    }
    // The placeholder and reference-prefix bytes mean something else once the
    // line is compiled; written in the source they can only be refused.
    if (c == text::kLiteralPlaceholder || c == text::kUserReference) {
      text.push_back(static_cast<char>(c));
      sink.Report(ErrorCode::InvalidSymbol, out.number, SymbolDetail(c));
      return false;
    }
    // std::tolower is applied only below 0x80; higher bytes keep their value.
    text.push_back(static_cast<char>(c < 0x80 ? std::tolower(c) : c));
  }
  return true;
}

// Step 4: two-character operators and the words "and" and "or" become single bytes.
void MakeOperatorBytes(std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  // Reads past the end give 0, so the look-ahead at i + 1 needs no bounds check.
  auto at = [&](std::size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(text[i]) : 0; };
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = at(i), d = at(i + 1);
    unsigned char op = 0;
    // "a<=b" becomes 'a', kLessEqual, 'b'. "&&" fuses to a plain '&', so it reads the same as
    // "and".
    if (c == '=' && d == '=') op = text::kEqual;
    else if (c == '<' && d == '=') op = text::kLessEqual;
    else if (c == '>' && d == '=') op = text::kGreaterEqual;
    else if ((c == '<' && d == '>') || (c == '!' && d == '=')) op = text::kNotEqual;
    else if (c == '&' && d == '&') op = '&';
    else if (c == '|' && d == '|') op = '|';
    if (op != 0) {
      out.push_back(static_cast<char>(op));
      ++i;
      continue;
    }
    // A word operator needs a blank, ')' or ']' before it and a blank or '(' after it.
    if ((c == 'a' || c == 'o') && i > 0) {
      unsigned char before = at(i - 1);
      std::size_t len = c == 'a' ? 3 : 2;
      std::string_view word = c == 'a' ? "and" : "or";
      unsigned char after = at(i + len);
      if ((before == ' ' || before == ')' || before == ']') && (after == ' ' || after == '(') &&
          std::string_view(text).substr(i, len) == word) {
        out.push_back(c == 'a' ? '&' : '|');
        // This skips the rest of the word; the loop's own increment covers the last byte.
        i += len - 1;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  text = std::move(out);
}

// Step 7. Each kind of bracket fault is reported once per line.
bool CheckBrackets(const SourceLine& line, CompileErrorSink& sink) {
  const std::string& t = line.text;
  bool reported[6] = {};
  bool ok = true;
  auto report = [&](int slot, ErrorCode code) {
    ok = false;
    if (!reported[slot]) {
      reported[slot] = true;
      sink.Report(code, line.number);
    }
  };
  int depth = 0, squares = 0;
  std::size_t commandClose = std::string::npos;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    char next = i + 1 < t.size() ? t[i + 1] : '\0';
    if (c == '(') {
      ++depth;
      // "()" is allowed at depth 1, as in "foo()". A nested "(a())" is reported.
      if (next == ')' && depth > 1) report(0, ErrorCode::BracketsEmpty);
    } else if (c == ')') {
      if (depth == 0) {
        report(1, ErrorCode::InvalidBracketOrder);
      } else if (--depth == 0 && commandClose == std::string::npos) {
        // This marks the first ')' that brings the depth back to 0, which ends a command's
        // argument list.
        commandClose = i;
      }
    } else if (c == '[') {
      std::size_t j = i;
      while (j > 0 && t[j - 1] == '(') --j;
      if (j > 0 && t[j - 1] == '[') report(2, ErrorCode::NestedSubscript);
      if (next == ']') report(3, ErrorCode::SubscriptEmpty);
      ++squares;
    } else if (c == ']') {
      if (squares == 0) report(4, ErrorCode::InvalidSubscriptOrder);
      else --squares;
    }
  }
  // Only lines without '=' are checked here. In "print(a)b", the 'b' after the closing bracket is
  // reported once.
  if (commandClose != std::string::npos && t.find('=') == std::string::npos) {
    for (std::size_t i = commandClose + 1; i < t.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(t[i]);
      if (!(IsBlank(c) || c == ';' || c == '}')) {
        report(5, ErrorCode::IncompleteBrackets);
        break;
      }
    }
  }
  // Unclosed brackets are counted after the loop, so each of these two errors is reported at most
  // once per line.
  if (depth > 0) {
    ok = false;
    sink.Report(ErrorCode::MismatchingBrackets, line.number);
  }
  if (squares > 0) {
    ok = false;
    sink.Report(ErrorCode::MismatchedSubscriptBrackets, line.number);
  }
  return ok;
}

// Step 10: a property dot follows a name or a subscript and is followed by a name.
bool CheckPropertyDots(const SourceLine& line, CompileErrorSink& sink) {
  const std::string& t = line.text;
  bool badBefore = false, badAfter = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] != '.') continue;
    unsigned char after = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
    // A dot followed by a digit is a decimal point, as in "1.5", and is skipped.
    if (IsDigit(after)) continue;
    unsigned char before = i > 0 ? static_cast<unsigned char>(t[i - 1]) : 0;
    // "(a).x" fails this check, because ')' may not come before a property dot.
    if (i == 0 || !(before == ']' || IsLetter(before) || IsDigit(before) || before == '_')) badBefore = true;
    if (!(IsLetter(after) || after == '_')) badAfter = true;
  }
  if (badBefore) sink.Report(ErrorCode::InvalidVariableBeforeDot, line.number);
  if (badAfter) sink.Report(ErrorCode::InvalidProperty, line.number);
  return !badBefore && !badAfter;
}

// Every code is reported; the result is true only when the list is empty.
bool ReportAll(const RewriteErrors& errors, std::uint32_t number, CompileErrorSink& sink) {
  for (ErrorCode code : errors) sink.Report(code, number);
  return errors.empty();
}

}  // namespace

bool RunLinePass(std::string_view raw, std::uint32_t number, SourceLine& out, CompileErrorSink& sink) {
  // `out` is reset so that literals from its previous use do not carry over.
  out = SourceLine{};
  out.number = number;
  // 1, 2.
  if (!StripCommentsAndLiterals(raw, out, sink)) return true;
  bool content = false;
  for (unsigned char c : out.text) content = content || !IsBlank(c);
  // A line holding only blanks or a comment returns false.
  if (!content) return false;

  std::string& text = out.text;
  for (char& c : text) {
    // Tabs and non-breaking spaces must be spaces before operators are fused, because word
    // operators are found by the ' ' around them.
    if (c == '\t' || static_cast<unsigned char>(c) == kNbsp) c = ' ';
  }
  // 4, 5.
  MakeOperatorBytes(text);
  // Literals are single placeholder bytes at this point, so the spaces inside them are not
  // removed.
  std::erase_if(text, [](char c) { return c == ' ' || c == '\r'; });
  if (!ReportAll(RewriteFunctions(text), number, sink)) return true;
  if (!CheckBrackets(out, sink)) return true;
  // The length is measured after fusing operators and removing blanks, and a line of 250 bytes or
  // more is refused.
  if (text.size() >= kMaxCompiledLineBytes) {
    sink.Report(ErrorCode::LineLength, number);
    return true;
  }
  // With blanks already removed, any byte after the first ';' is an error, as in "a=1;b=2". The
  // text is cut at the ';' before the error is reported.
  if (std::size_t semicolon = text.find(';'); semicolon != std::string::npos) {
    bool restBlank = true;
    for (std::size_t i = semicolon + 1; i < text.size(); ++i) restBlank = restBlank && IsBlank(text[i]);
    text.resize(semicolon);
    if (!restBlank) {
      sink.Report(ErrorCode::ExtraCodeAfterSemicolon, number);
      return true;
    }
  }
  if (!CheckPropertyDots(out, sink)) return true;
  // Precedence parentheses are added last. Its errors are reported, but the line is still returned
  // as having content.
  ReportAll(AddPrecedenceParentheses(text), number, sink);
  return true;
}

}  // namespace tw
