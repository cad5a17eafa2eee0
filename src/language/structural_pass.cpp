#include "language/structural_pass.h"

#include <array>
#include <string>
#include <unordered_map>

#include "language/command_table.h"
#include "language/statement_text.h"
#include "language/sys_var_table.h"

namespace tw {

namespace {

using text::IsKeywordDelimiter;
using text::IsNameDelimiter;

// A statement: a piece of a line inside a section.
struct Piece {
  std::size_t line;       // index into the lines
  std::size_t begin, end;  // byte range in the line's text
};

struct SectionInfo {
  std::string name;
  std::uint32_t braceLine = 0;
  std::uint32_t nameLine = 0;
  std::vector<Piece> pieces;
  int index = -1;
};

// Keyword -> first row with it. Keywords are unique, but the first row wins
// so that the table order decides, as it does for the matching itself.
const std::unordered_map<std::string_view, int>& KeywordRows() {
  static const std::unordered_map<std::string_view, int> rows = [] {
    std::unordered_map<std::string_view, int> m;
    const auto& table = CommandTable();
    for (int r = 1; r < kCommandRowCount; ++r) {
      if (r == kAssignRow) continue;
      m.emplace(table[static_cast<std::size_t>(r)].keyword, r);
    }
    return m;
  }();
  return rows;
}

// Bytes that a source line may not contain: they stand for commands and
// system variables in compiled text.
const std::array<bool, 256>& ReservedBytes() {
  static const std::array<bool, 256> reserved = [] {
    std::array<bool, 256> r{};
    for (const CommandRow& row : CommandTable()) {
      if (row.opcode > 1) r[row.opcode] = true;
    }
    for (int b = 0; b < 256; ++b) {
      if (SysVarTable::IsId(static_cast<std::uint8_t>(b))) r[static_cast<std::size_t>(b)] = true;
    }
    return r;
  }();
  return reserved;
}

// Calls f(begin, end) for every whole word of `s` bounded by `delim`.
template <class Delim, class F>
void ForEachWord(std::string_view s, Delim delim, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (delim(static_cast<unsigned char>(s[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && !delim(static_cast<unsigned char>(s[j]))) ++j;
    f(i, j);
    i = j;
  }
}

// Replaces every whole word for which `lookup` gives a replacement, except
// where the word follows a property dot (there it is a property name).
template <class Lookup>
std::string ReplaceWords(std::string_view s, Lookup&& lookup) {
  std::string out;
  out.reserve(s.size());
  std::size_t copied = 0;
  ForEachWord(s, IsNameDelimiter, [&](std::size_t b, std::size_t e) {
    if (b > 0 && s[b - 1] == '.') return;
    std::optional<std::string> replacement = lookup(s.substr(b, e - b));
    if (!replacement) return;
    out.append(s.substr(copied, b - copied));
    out.append(*replacement);
    copied = e;
  });
  out.append(s.substr(copied));
  return out;
}

std::string Quoted(std::string_view prefix, std::string_view body) {
  std::string d(prefix);
  d.push_back('"');
  d.append(body);
  d.push_back('"');
  return d;
}

}  // namespace

StatementMatch MatchStatement(std::string_view s) {
  const auto& keywords = KeywordRows();
  int first = -1;
  std::size_t firstPos = 0;
  int matches = 0;
  bool otherKeyword = false;
  auto consider = [&](int row, std::size_t pos) {
    ++matches;
    if (first < 0 || row < first) {
      if (first >= 0 && first != kAssignRow) otherKeyword = true;
      first = row;
      firstPos = pos;
    } else if (row != kAssignRow) {
      otherKeyword = true;
    }
  };
  ForEachWord(s, IsKeywordDelimiter, [&](std::size_t b, std::size_t e) {
    std::string_view word = s.substr(b, e - b);
    if (e < s.size() && s[e] == '(') {
      std::string withParen(word);
      withParen.push_back('(');
      if (auto it = keywords.find(withParen); it != keywords.end()) consider(it->second, b);
    }
    if (auto it = keywords.find(word); it != keywords.end()) consider(it->second, b);
  });
  std::size_t assign = s.find('=');
  if (assign != std::string_view::npos) consider(kAssignRow, assign);

  StatementMatch m;
  m.row = first;
  if (first < 0) {
    m.failed = true;
    m.error = ErrorCode::NoOperation;
  } else if (first != kAssignRow && firstPos != 0) {
    m.failed = true;
    m.error = ErrorCode::CommandUse;
  } else if (matches > 1) {
    m.failed = true;
    m.error = otherKeyword ? ErrorCode::MultipleCommands : ErrorCode::InvalidAssignment;
  }
  return m;
}

void RunStructuralPass(std::vector<SourceLine>& lines, Program& program, CompileErrorSink& sink) {
  if (lines.empty()) {
    sink.Report(ErrorCode::EmptyFile, 0);
    return;
  }

  // 1, 2. Braces, section names and the pieces of each section.
  std::vector<SectionInfo> sections;
  std::vector<Piece> outside;  // text outside every section, perhaps a section name
  int open = -1;
  bool anyBrace = false;
  bool previousClosed = false;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const std::string& t = lines[li].text;
    const std::uint32_t number = lines[li].number;
    std::size_t segment = 0;
    bool closed = false, braces = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '{' && t[i] != '}') continue;
      braces = true;
      Piece piece{li, segment, i};
      if (t[i] == '{') {
        anyBrace = true;
        if (open >= 0) sink.Report(ErrorCode::NoCloseBrace, sections[static_cast<std::size_t>(open)].braceLine);
        SectionInfo info;
        info.braceLine = number;
        info.nameLine = number;
        bool nameReported = false;
        if (i == 0) {
          // The name is the whole previous line.
          if (li == 0 || previousClosed) {
            sink.Report(ErrorCode::NoSectionName, number);
            nameReported = true;
          } else if (!outside.empty() && outside.back().line == li - 1 && outside.back().begin == 0 &&
                     outside.back().end == lines[li - 1].text.size()) {
            info.name = lines[li - 1].text;
            info.nameLine = lines[li - 1].number;
            lines[li - 1].used = true;
            outside.pop_back();
          }
        } else {
          info.name = t.substr(segment, i - segment);
        }
        if (info.name.size() > kMaxSectionNameLength) info.name.resize(kMaxSectionNameLength);
        if (info.name.empty() && !nameReported) sink.Report(ErrorCode::NoSectionName, number);
        sections.push_back(std::move(info));
        open = static_cast<int>(sections.size()) - 1;
      } else {
        closed = true;
        if (open < 0) {
          sink.Report(ErrorCode::NoOpenBrace, number);
          if (piece.end > piece.begin) outside.push_back(piece);
        } else {
          if (piece.end > piece.begin) sections[static_cast<std::size_t>(open)].pieces.push_back(piece);
          open = -1;
        }
      }
      segment = i + 1;
    }
    if (segment < t.size()) {
      Piece rest{li, segment, t.size()};
      if (open >= 0) sections[static_cast<std::size_t>(open)].pieces.push_back(rest);
      else outside.push_back(rest);
    }
    if (braces || open >= 0) lines[li].used = true;
    previousClosed = closed;
  }
  if (open >= 0) sink.Report(ErrorCode::NoCloseBrace, sections[static_cast<std::size_t>(open)].braceLine);
  if (!anyBrace) {
    sink.Report(ErrorCode::NoSections, 0);
    return;
  }

  // Section indexes: init is 0, the others count from 1 in brace order.
  std::unordered_map<std::string, int> indexByName;
  int next = 1;
  bool haveInit = false;
  for (SectionInfo& s : sections) {
    if (s.name == "init" && !haveInit) {
      s.index = 0;
      haveInit = true;
    } else {
      s.index = next++;
    }
    if (!s.name.empty() && SysVarTable::Find(s.name)) {
      sink.Report(ErrorCode::InvalidSection, s.nameLine, Quoted("bad name: ", s.name));
    }
    // A name used again is reported once on each later section that reuses it.
    if (!s.name.empty() && !indexByName.emplace(s.name, s.index).second) {
      sink.Report(ErrorCode::DuplicateNames, s.nameLine, Quoted("duplicate: ", s.name));
    }
  }
  if (!haveInit) sink.Report(ErrorCode::NoInitSection, 0);

  // 4. Text that belongs to no section.
  for (const Piece& p : outside) sink.Report(ErrorCode::UnusedCode, lines[p.line].number);

  if (sink.HasFatal()) return;

  program.sections.assign(sections.size(), Section{});
  program.deadSection = -1;
  const auto& reserved = ReservedBytes();
  const auto& table = CommandTable();
  for (const SectionInfo& info : sections) {
    Section& section = program.sections[static_cast<std::size_t>(info.index)];
    section.name = info.name;
    section.index = info.index;
    if (info.name == "dead") program.deadSection = info.index;

    for (const Piece& piece : info.pieces) {
      const SourceLine& line = lines[piece.line];
      std::string_view s = std::string_view(line.text).substr(piece.begin, piece.end - piece.begin);
      std::size_t firstLiteral = 0;
      for (std::size_t i = 0; i < piece.begin; ++i) {
        firstLiteral += static_cast<unsigned char>(line.text[i]) == text::kLiteralPlaceholder;
      }
      const std::string* literals =
          firstLiteral < line.literals.size() ? line.literals.data() + firstLiteral : nullptr;
      const std::size_t literalCount = literals ? line.literals.size() - firstLiteral : 0;

      // 3. Bytes that stand for commands and system variables.
      bool bad = false;
      for (unsigned char c : s) {
        if (c == text::kReference) {
          sink.Report(ErrorCode::InvalidSymbol, line.number);
          bad = true;
          break;
        }
        if (reserved[c]) {
          std::string detail = "symbol: '";
          detail.push_back(static_cast<char>(c));
          detail.push_back('\'');
          sink.Report(ErrorCode::InvalidSymbol, line.number, std::move(detail));
          bad = true;
          break;
        }
      }
      if (bad) continue;

      StatementMatch match = MatchStatement(s);
      if (match.failed) {
        sink.Report(match.error, line.number);
        continue;
      }
      const CommandRow& row = table[static_cast<std::size_t>(match.row)];

      // A system variable cannot start a statement: it cannot be assigned.
      {
        std::size_t e = 0;
        while (e < s.size() && !IsNameDelimiter(static_cast<unsigned char>(s[e]))) ++e;
        if (e > 0 && SysVarTable::Find(s.substr(0, e))) {
          sink.Report(ErrorCode::SystemVariable, line.number,
                      Quoted("bad variable: ", text::RestoreLiterals(s, literals, literalCount)));
          continue;
        }
      }

      std::string compiled;
      compiled.push_back(static_cast<char>(row.opcode));
      if (match.row == kAssignRow) {
        std::size_t eq = s.find('=');
        compiled.push_back('(');
        compiled.append(s.substr(0, eq));
        compiled.push_back(',');
        compiled.append(s.substr(eq + 1));
        compiled.push_back(')');
      } else if (row.keyword.back() == '(') {
        compiled.append(s.substr(row.keyword.size() - 1));
      } else {
        compiled.append("()");
        compiled.append(s.substr(row.keyword.size()));
      }
      compiled = ReplaceWords(compiled, [](std::string_view word) -> std::optional<std::string> {
        std::optional<SysVarId> id = SysVarTable::Find(word);
        if (!id) return std::nullopt;
        std::string ref;
        ref.push_back(static_cast<char>(text::kReference));
        ref.push_back(static_cast<char>(*id));
        return ref;
      });

      // 5. Nothing but blanks after the argument list.
      if (std::size_t close = compiled.rfind(')'); close != std::string::npos) {
        bool extra = false;
        for (std::size_t i = close + 1; i < compiled.size(); ++i) {
          extra = extra || (compiled[i] != ' ' && compiled[i] != '\r');
        }
        if (extra) {
          sink.Report(ErrorCode::ExtraCode, line.number);
          continue;
        }
      }

      // 6, 7. Section names become their index; the literals go back in place.
      compiled = ReplaceWords(compiled, [&](std::string_view word) -> std::optional<std::string> {
        auto it = indexByName.find(std::string(word));
        if (it == indexByName.end()) return std::nullopt;
        return std::to_string(it->second);
      });

      // 8.
      Instruction instruction;
      instruction.row = &row;
      instruction.line = line.number;
      instruction.statement = text::RestoreLiterals(compiled, literals, literalCount);
      section.instructions.push_back(std::move(instruction));
    }
  }
}

}  // namespace tw
