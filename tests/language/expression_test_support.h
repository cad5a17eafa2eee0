/*
 * Gives expression tests an EvalContext and turns readable expression source into the form the
 * evaluator reads. FakeContext keeps globals in its own GlobalStore, answers a few system
 * variables from its fields and the FakeStack, and records every error report. It throws
 * RobotKilled when a report matches kill_on. LoadArgument interns string literals into the store
 * it is given, so the context used to evaluate the result should be the one whose store was
 * passed.
 */
#pragma once
// A small stand-in for the interpreter (an EvalContext that records reports)
// and a stand-in for the loader's line pass, so that expression tests can be
// written as source text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/compiled_text.h"
#include "language/expression_evaluator.h"
#include "language/precedence_rewriter.h"
#include "language/sys_var_table.h"

namespace tw::testing_support {

// One call to FakeContext::ReportError; compared by value so a test can match the whole reports
// list.
struct Reported {
  ErrorCode code;
  std::string detail;
  bool operator==(const Reported&) const = default;
};

// `_stack` with two frames: reads 2; _stack[i] reads the section name and has
// the properties _event and _line.
class FakeStack : public SysVarObject {
 public:
  // Key 0 is the stack root, keys 1 and 2 are the two frames, and any other key is a property
  // node, which is a plain scalar.
  ComponentFlags Flags(std::uint64_t key) const override {
    if (key == 0) return ComponentFlags::Scalar | ComponentFlags::Array;
    if (key <= 2) return ComponentFlags::Scalar | ComponentFlags::Properties;
    return ComponentFlags::Scalar;
  }
  Value Scalar(std::uint64_t key) const override {
    switch (key) {
      case 0: return Value::Number(2);
      case 1: return Value::String("main");
      case 2: return Value::String("init");
      case 11: return Value::String("core");
      case 12: return Value::String("init");
      // _line nodes are keyed 20 + 7 * frame, so this gives 7 for frame 1 and 14 for frame 2.
      default: return Value::Number(static_cast<double>(key - 20));
    }
  }
  std::uint32_t Count(std::uint64_t key) const override { return key == 0 ? 2 : 0; }
  // Index i maps to key i + 1, so _stack[0] reads "main" and _stack[1] reads "init".
  SysNode ElementAt(std::uint64_t, std::uint32_t index) const override { return SysNode{this, index + 1}; }
  bool FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const override {
    if (key == 0 || key > 2) return false;
    // _event of frame k is key 10 + k: 11 reads "core" and 12 reads "init".
    if (name == "_event") out = SysNode{this, 10 + key};
    else if (name == "_line") out = SysNode{this, 20 + 7 * key};
    else return false;
    return true;
  }
};

class FakeContext : public EvalContext {
 public:
  // result needs the store's property names; store is declared before result, so it is built
  // first.
  FakeContext() : result(&store.PropertyNames()) {}

  GlobalStore& Globals() override { return store; }
  SysVarRead ReadSystemVariable(std::uint8_t id) override {
    ++system_reads;
    switch (static_cast<SysVarId>(id)) {
      case SysVarId::Energy: return SysVarRead::Of(Value::Number(energy));
      case SysVarId::Name: return SysVarRead::Of(Value::String("bot"));
      case SysVarId::Stack: return SysVarRead::Of(stack.Root());
      case SysVarId::Result: return SysVarRead::Of(result);
      default: return SysVarRead::Of(Value::Number(0));
    }
  }
  void ReportError(ErrorCode code, std::string detail) override {
    reports.push_back({code, std::move(detail)});
    // The report is stored before the throw, so reports still holds the error that killed the
    // robot.
    if (kill_on && *kill_on == code) throw RobotKilled{};
  }

  // Creates the global on first use, so tests can set variables before evaluating.
  Variable& Global(std::string_view name) { return store.Globals().Get(store.Globals().FindOrCreate(name)); }

  GlobalStore store;
  Variable result;
  FakeStack stack;
  double energy = 42;
  int system_reads = 0;
  std::vector<Reported> reports;
  std::optional<ErrorCode> kill_on;
};

// What the loader makes of an argument's source: string literals (written
// between single quotes here) interned and referenced, lower case, two-byte
// operators as single bytes, `and`/`or` as `&`/`|`, no blanks, functions and
// precedence parentheses rewritten, system-variable names as references.
inline std::string LoadArgument(std::string_view source, GlobalStore& store) {
  std::vector<std::string> literals;
  std::string line;
  for (std::size_t i = 0; i < source.size(); ++i) {
    // A quoted literal is lifted out whole and replaced by one marker byte, so its text escapes
    // lower-casing, blank removal and the rewrite passes.
    if (source[i] == '\'') {
      std::size_t end = source.find('\'', i + 1);
      literals.emplace_back(source.substr(i + 1, end - i - 1));
      line += '\x88';
      i = end;
      continue;
    }
    char c = source[i];
    line += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // " and " and " or " carry their blanks so they only match separate words, which is why this
  // pass runs before blanks are erased; "<>" and "!=" become the same byte.
  const std::pair<std::string_view, char> two_byte[] = {
      {"==", '\xAA'}, {"<=", '\xA5'}, {">=", '\xA4'}, {"<>", '\xA3'}, {"!=", '\xA3'},
      {" and ", '&'}, {" or ", '|'}, {"&&", '&'}, {"||", '|'}};
  for (const auto& [from, to] : two_byte) {
    // Each pattern is replaced again and again until none is left.
    for (std::size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, from.size(), 1, to);
  }
  std::erase(line, ' ');
  // These rewrites run on the compacted line, where each literal is still a single byte.
  RewriteFunctions(line);
  AddPrecedenceParentheses(line);
  std::string out;
  std::size_t literal = 0;
  for (std::size_t i = 0; i < line.size();) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    // Markers are met in source order, so the n-th marker takes the n-th literal, interned in the
    // store and written as a user reference.
    if (c == 0x88) {
      text::AppendUserReference(out, store.InternLiteral(Value::String(literals[literal++])));
      ++i;
      continue;
    }
    auto is_word = [](unsigned char b) { return b == '_' || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'); };
    // A word starts only where the previous byte is not a word byte; the whole word is then
    // scanned.
    if (is_word(c) && (i == 0 || !is_word(static_cast<unsigned char>(line[i - 1])))) {
      std::size_t end = i;
      while (end < line.size() && is_word(static_cast<unsigned char>(line[end]))) ++end;
      std::string word = line.substr(i, end - i);
      auto id = SysVarTable::Find(word);
      // A system-variable name right after '.' is a property name and stays as text; anywhere else
      // it becomes the reference byte followed by its id.
      if (id && (i == 0 || line[i - 1] != '.')) {
        out += static_cast<char>(text::kReference);
        out += static_cast<char>(*id);
      } else {
        out += word;
      }
      i = end;
      continue;
    }
    out += static_cast<char>(c);
    ++i;
  }
  return out;
}

}  // namespace tw::testing_support
