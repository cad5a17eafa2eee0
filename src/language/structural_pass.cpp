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

// The owner of a piece that lies outside every section.
constexpr int kOutside = -1;

// A statement, or stray text between sections: a piece of one line.
struct Piece {
  std::size_t line;        // index into the lines
  std::size_t begin, end;  // byte range in the line's text
  int section;             // index into the sections in brace order, or kOutside
};

struct SectionInfo {
  std::string name;
  std::uint32_t braceLine = 0;
  std::uint32_t nameLine = 0;
  bool nameReported = false;  // the brace itself was misplaced (no room for a name)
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

namespace {

// Where each statement of the program lies once the braces are read. Built
// even when the braces do not balance or names clash, so that the statements
// can still be checked; only a program without such errors is assembled.
struct Layout {
  std::vector<SectionInfo> sections;  // in the order of their opening braces
  std::vector<Piece> pieces;          // every statement and stray text, in line order
  bool anyBrace = false;
};

// The braces: which text opens, closes or belongs to which section.
Layout ReadBraces(std::vector<SourceLine>& lines, CompileErrorSink& sink) {
  Layout layout;
  std::vector<SectionInfo>& sections = layout.sections;
  std::vector<Piece>& pieces = layout.pieces;
  int open = -1;
  bool previousClosed = false;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const std::string& t = lines[li].text;
    const std::uint32_t number = lines[li].number;
    std::size_t segment = 0;
    bool closed = false, braces = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '{' && t[i] != '}') continue;
      braces = true;
      Piece piece{li, segment, i, open};
      if (t[i] == '{') {
        layout.anyBrace = true;
        if (open >= 0) sink.Report(ErrorCode::NoCloseBrace, sections[static_cast<std::size_t>(open)].braceLine);
        SectionInfo info;
        info.braceLine = number;
        info.nameLine = number;
        if (i == 0) {
          // The name is the whole previous line.
          if (li == 0 || previousClosed) {
            sink.Report(ErrorCode::NoSectionName, number);
            info.nameReported = true;
          } else if (!pieces.empty() && pieces.back().section == kOutside && pieces.back().line == li - 1 &&
                     pieces.back().begin == 0 && pieces.back().end == lines[li - 1].text.size()) {
            info.name = lines[li - 1].text;
            info.nameLine = lines[li - 1].number;
            lines[li - 1].used = true;
            pieces.pop_back();
          }
        } else {
          info.name = t.substr(segment, i - segment);
        }
        if (info.name.size() > kMaxSectionNameLength) info.name.resize(kMaxSectionNameLength);
        sections.push_back(std::move(info));
        open = static_cast<int>(sections.size()) - 1;
      } else {
        closed = true;
        if (open < 0) sink.Report(ErrorCode::NoOpenBrace, number);
        if (piece.end > piece.begin) pieces.push_back(piece);
        open = -1;
      }
      segment = i + 1;
    }
    if (segment < t.size()) pieces.push_back(Piece{li, segment, t.size(), open});
    if (braces || open >= 0) lines[li].used = true;
    previousClosed = closed;
  }
  if (open >= 0) sink.Report(ErrorCode::NoCloseBrace, sections[static_cast<std::size_t>(open)].braceLine);
  if (!layout.anyBrace) sink.Report(ErrorCode::NoSections, 0);
  return layout;
}

// The section names: init takes index 0, the others count from 1 in brace
// order. Returns the index of each name (a reused name keeps its first).
std::unordered_map<std::string, int> NameSections(std::vector<SectionInfo>& sections, CompileErrorSink& sink) {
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
    if (s.name.empty()) {
      if (!s.nameReported) sink.Report(ErrorCode::NoSectionName, s.braceLine);
      continue;
    }
    if (SysVarTable::Find(s.name)) sink.Report(ErrorCode::InvalidSection, s.nameLine, Quoted("bad name: ", s.name));
    // A name used again is reported once on each later section that reuses it.
    if (!indexByName.emplace(s.name, s.index).second) {
      sink.Report(ErrorCode::DuplicateNames, s.nameLine, Quoted("duplicate: ", s.name));
    }
  }
  if (!haveInit) sink.Report(ErrorCode::NoInitSection, 0);
  return indexByName;
}

// The string literals of a piece: those of its line from the piece's start on.
struct PieceLiterals {
  const std::string* first = nullptr;
  std::size_t count = 0;
};

PieceLiterals LiteralsOf(const SourceLine& line, const Piece& piece) {
  std::size_t before = 0;
  for (std::size_t i = 0; i < piece.begin; ++i) {
    before += static_cast<unsigned char>(line.text[i]) == text::kLiteralPlaceholder;
  }
  if (before >= line.literals.size()) return {};
  return {line.literals.data() + before, line.literals.size() - before};
}

// A statement recognised: its row and its compiled text.
struct Recognised {
  const CommandRow* row = nullptr;
  std::string text;
};

// Recognises one statement and rewrites it into compiled form: the row's
// opcode byte, the argument list, system variables as references. Nothing
// when the statement is refused (the error is reported).
std::optional<Recognised> RecogniseStatement(std::string_view s, const SourceLine& line, PieceLiterals literals,
                                              CompileErrorSink& sink) {
  // Bytes that stand for commands and system variables.
  const auto& reserved = ReservedBytes();
  for (unsigned char c : s) {
    if (c == text::kReference) {
      sink.Report(ErrorCode::InvalidSymbol, line.number);
      return std::nullopt;
    }
    if (reserved[c]) {
      std::string detail = "symbol: '";
      detail.push_back(static_cast<char>(c));
      detail.push_back('\'');
      sink.Report(ErrorCode::InvalidSymbol, line.number, std::move(detail));
      return std::nullopt;
    }
  }

  StatementMatch match = MatchStatement(s);
  if (match.failed) {
    sink.Report(match.error, line.number);
    return std::nullopt;
  }
  const CommandRow& row = CommandTable()[static_cast<std::size_t>(match.row)];

  // A system variable cannot start a statement: it cannot be assigned.
  std::size_t e = 0;
  while (e < s.size() && !IsNameDelimiter(static_cast<unsigned char>(s[e]))) ++e;
  if (e > 0 && SysVarTable::Find(s.substr(0, e))) {
    sink.Report(ErrorCode::SystemVariable, line.number,
                Quoted("bad variable: ", text::RestoreLiterals(s, literals.first, literals.count)));
    return std::nullopt;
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
  return Recognised{&row, std::move(compiled)};
}

// Whether anything but blanks follows the last closing parenthesis.
bool HasTextAfterArguments(std::string_view compiled) {
  std::size_t close = compiled.rfind(')');
  if (close == std::string_view::npos) return false;
  for (std::size_t i = close + 1; i < compiled.size(); ++i) {
    if (compiled[i] != ' ' && compiled[i] != '\r') return true;
  }
  return false;
}

}  // namespace

// Each step runs over the whole program before the next, so its errors come
// together in line order. A fatal error in one step does not stop the later
// steps: the author sees every problem of the program in one load. Only the
// assembly of the sections waits for a program without fatal errors, since a
// program with clashing or missing sections has no sound numbering.
void RunStructuralPass(std::vector<SourceLine>& lines, Program& program, CompileErrorSink& sink) {
  if (lines.empty()) {
    sink.Report(ErrorCode::EmptyFile, 0);
    return;
  }

  Layout layout = ReadBraces(lines, sink);
  const std::unordered_map<std::string, int> indexByName = NameSections(layout.sections, sink);

  // Statement recognition, for every piece inside a section.
  std::vector<std::optional<Recognised>> compiled(layout.pieces.size());
  for (std::size_t p = 0; p < layout.pieces.size(); ++p) {
    const Piece& piece = layout.pieces[p];
    if (piece.section == kOutside) continue;
    const SourceLine& line = lines[piece.line];
    std::string_view s = std::string_view(line.text).substr(piece.begin, piece.end - piece.begin);
    compiled[p] = RecogniseStatement(s, line, LiteralsOf(line, piece), sink);
  }

  // Text that belongs to no section.
  for (const Piece& piece : layout.pieces) {
    if (piece.section == kOutside) sink.Report(ErrorCode::UnusedCode, lines[piece.line].number);
  }

  // Nothing but blanks after the argument list.
  for (std::size_t p = 0; p < layout.pieces.size(); ++p) {
    if (compiled[p] && HasTextAfterArguments(compiled[p]->text)) {
      sink.Report(ErrorCode::ExtraCode, lines[layout.pieces[p].line].number);
      compiled[p].reset();
    }
  }

  if (sink.HasFatal()) return;

  program.sections.assign(layout.sections.size(), Section{});
  program.deadSection = -1;
  for (const SectionInfo& info : layout.sections) {
    Section& section = program.sections[static_cast<std::size_t>(info.index)];
    section.name = info.name;
    section.index = info.index;
    if (info.name == "dead") program.deadSection = info.index;
  }
  for (std::size_t p = 0; p < layout.pieces.size(); ++p) {
    if (!compiled[p]) continue;
    const Piece& piece = layout.pieces[p];
    const SourceLine& line = lines[piece.line];
    // Section names become their index; the literals go back in place.
    std::string withIndexes = ReplaceWords(compiled[p]->text, [&](std::string_view word) -> std::optional<std::string> {
      auto it = indexByName.find(std::string(word));
      if (it == indexByName.end()) return std::nullopt;
      return std::to_string(it->second);
    });
    const PieceLiterals literals = LiteralsOf(line, piece);
    Instruction instruction;
    instruction.row = compiled[p]->row;
    instruction.line = line.number;
    instruction.statement = text::RestoreLiterals(withIndexes, literals.first, literals.count);
    const int index = layout.sections[static_cast<std::size_t>(piece.section)].index;
    program.sections[static_cast<std::size_t>(index)].instructions.push_back(std::move(instruction));
  }
}

}  // namespace tw
