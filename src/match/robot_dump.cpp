/*
 * Builds the text of a robot data dump and writes it to the dump file. WriteDump writes a centred
 * title, the match and time lines, then each selected section. Variable sections come from the
 * object's DescribeVariables feeding a DumpVisitor limited to one category. The print and error
 * sections come from the robot's interpreter. DumpText captures this as a string, and SaveDump
 * stores that string whole, replacing or appending, and reports failures through MatchDialogs. The
 * remaining functions serve the dialog: testing the file, narrowing the options for non-robots,
 * building captions and labels, and choosing the stored entry.
 */
#include "match/robot_dump.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "arena/arena_object.h"
#include "arena/robot.h"
#include "arena/variable_visitor.h"
#include "language/c_runtime.h"
#include "language/escaped_text.h"
#include "language/name_table.h"
#include "language/output_file.h"
#include "language/sys_var_object.h"
#include "language/variable.h"
#include "language/variable_walk.h"
#include "match/match_dialogs.h"

namespace tw {
namespace {

// Non-delimited lines pad the name with dots so that values start in column 46.
constexpr std::size_t kValueColumn = 45;

// Every floating value in the dump goes through this one formatter, so flat numbers and structured
// scalars print alike.
std::string NumberText(double v) { return FormatG(v); }

// The text of a structured value's own line: its string, else its number.
std::string ScalarText(const Value& v) { return v.IsString() ? std::string(v.Text()) : NumberText(v.AsNumber()); }

// Writes one category of an object's variables as lines, names and values
// with their control characters escaped so that each stays on its line. Nested elements and
// properties are written depth first under their whole path, which is built
// in one buffer and cut back after each branch.
class DumpVisitor final : public VariableVisitor {
 public:
  // Categories() hands back the category; WriteSection passes exactly one VariableVisitor category
  // constant per section.
  DumpVisitor(std::ostream& out, std::uint32_t category, bool delimited)
      : out_(out), category_(category), delimited_(delimited) {}

  std::uint32_t Categories() const override { return category_; }

  void Visit(std::uint32_t, std::string_view name, Kind kind, const Value& value) override {
    path_.assign(name);
    std::string text;
    switch (kind) {
      case Kind::Text: text.assign(value.Text()); break;
      // The cast truncates toward zero, so 3.7 prints as 3 and -3.7 as -3.
      case Kind::Integer: text = std::to_string(static_cast<long long>(value.AsNumber())); break;
      case Kind::Number:
      case Kind::Structured: text = NumberText(value.AsNumber()); break;
    }
    Line(0, text);
  }

  // The Variable is walked when both are given, the SysNode only when the Variable is null, and
  // nothing is written when both are null.
  void VisitStructured(std::uint32_t, std::string_view name, const Variable* variable,
                       const SysNode* node) override {
    // The path restarts at the bare name for every top-level variable, so nothing of the previous
    // variable's path is kept.
    path_.assign(name);
    if (variable != nullptr) Walk(*variable, 0);
    else if (node != nullptr) Walk(*node, 0);
  }

 private:
  // With indent 2 and a one-character name, used is 3 and 42 dots follow, so the value starts
  // after 45 characters, in column 46.
  void Line(std::size_t indent, std::string_view value) {
    const std::string name = EscapeControls(path_);
    if (delimited_) {
      out_ << name << ',' << EscapeControls(value) << '\n';
      return;
    }
    const std::size_t used = indent + name.size();
    // The guard leaves at least one dot and keeps the unsigned subtraction from wrapping when
    // indent plus name reaches 44 or more.
    const std::size_t dots = used >= kValueColumn - 1 ? 1 : kValueColumn - used;
    out_ << std::string(indent, ' ') << name << std::string(dots, '.') << EscapeControls(value) << '\n';
  }

  // WalkVariable reports each node with its depth, and each depth level adds two columns of indent
  // below the root's indent.
  void Walk(const Variable& root, std::size_t indent) {
    WalkVariable(root, path_, [&](const Variable& v, int depth) {
      Line(indent + 2 * static_cast<std::size_t>(depth), ScalarText(v.Scalar()));
    });
  }

  // A node writes its own scalar first, then its array elements as path[i], then its properties as
  // path.name, each recursively two columns deeper.
  void Walk(const SysNode& node, std::size_t indent) {
    Line(indent, ScalarText(node.Scalar()));
    const std::size_t length = path_.size();
    const ComponentFlags flags = node.Flags();
    if (HasComponent(flags, ComponentFlags::Array)) {
      const std::uint32_t count = node.Count();
      for (std::uint32_t i = 0; i < count; ++i) {
        path_.append("[").append(std::to_string(i)).append("]");
        Walk(node.object->ElementAt(node.key, i), indent + 2);
        // Cutting back to the saved length makes "pos[0]" turn back into "pos" before "pos[1]" is
        // built, so siblings never accumulate suffixes.
        path_.resize(length);
      }
    }
    if (HasComponent(flags, ComponentFlags::Properties)) {
      const std::uint32_t count = node.PropertyCount();
      for (std::uint32_t i = 0; i < count; ++i) {
        path_.append(".").append(node.object->PropertyNameAt(node.key, i));
        Walk(node.object->PropertyAt(node.key, i), indent + 2);
        path_.resize(length);
      }
    }
  }

  std::ostream& out_;
  std::uint32_t category_;
  bool delimited_;
  std::string path_;
};

void WriteSection(std::ostream& out, const ArenaObject& object, std::string_view title, std::uint32_t category,
             bool delimited) {
  // The blank line before the banner separates each section from whatever came before it.
  out << "\n------ " << title << " ------\n";
  DumpVisitor visitor(out, category, delimited);
  object.DescribeVariables(visitor);
}

// printf-style text of one error line (the title may be longer than its
// column; nothing is cut).
std::string ErrorLine(const ErrorRecord& e, bool delimited) {
  const int line = static_cast<int>(e.Line());
  const std::string& title = e.Title();
  const std::string severity(e.SeverityName());
  // Non-delimited lines right-align the line number in four columns, add six blanks, and
  // left-justify the title in 34 columns.
  const char* format = delimited ? "%d,%s,%s\n" : "%4d      %-34s%s\n";
  // The first call only measures: n is the length without the terminator. The buffer gets n+1
  // bytes, and the terminator is then popped. A negative n yields an empty string.
  const int n = std::snprintf(nullptr, 0, format, line, title.c_str(), severity.c_str());
  std::string text(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, line, title.c_str(), severity.c_str());
  text.pop_back();
  return text;
}

// Only A to Z are folded, so other bytes, including non-ASCII ones, must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void ReportOpenFailure(MatchDialogs& dialogs, const std::string& file, std::string_view tail,
                       const std::string& caption) {
  dialogs.Warning(" Can not open file:\n\n" + file + "\n\n" + std::string(tail), caption);
}

}  // namespace

// A 5-character name gives i=36 and r=0, which is 36 '=' plus " name " plus 36 '=', or 79
// characters. A 6-character name gives i=35 and r=1, so the extra '=' goes on the right. Names
// longer than 77 characters get no '=' at all.
std::string DumpTitleLine(std::string_view name) {
  const long long n = static_cast<long long>(name.size());
  const long long i = (77 - n) / 2;
  const long long r = (77 - n) - 2 * i;
  std::string line;
  if (i > 0) line.append(static_cast<std::size_t>(i), '=');
  line.append(" ").append(name).append(" ");
  if (i + r > 0) line.append(static_cast<std::size_t>(i + r), '=');
  return line;
}

// System variables count for any object; every other section counts only when the object is a
// Robot.
bool DumpSelectsAnything(const ArenaObject& object, const DumpOptions& o) {
  if (o.systemVariables) return true;
  if (dynamic_cast<const Robot*>(&object) == nullptr) return false;
  return o.userVariables || o.storedVariables || o.printOutput || o.errors || o.statistics;
}

void WriteDump(std::ostream& out, const ArenaObject& object, const DumpOptions& o, const DumpMatchInfo& match,
               std::string_view time) {
  out << DumpTitleLine(EscapeControls(object.Name()));
  // When no game is running, the last game is shown, for example "[5 of 5]".
  const int g = match.game != 0 ? match.game : match.games;
  out << "\nMatch: [" << EscapeControls(match.name) << "] at [" << g << " of " << match.games << "] games\n";
  out << " Time: " << time << "\n";
  if (o.systemVariables) WriteSection(out, object, "System Vars", VariableVisitor::kSystemVariables, o.delimited);
  // Only a Robot has user, stored, print, error and statistics sections, so non-robots get system
  // variables alone, whatever the options say.
  if (const auto* robot = dynamic_cast<const Robot*>(&object)) {
    if (o.userVariables) WriteSection(out, object, "User Vars", VariableVisitor::kUserVariables, o.delimited);
    if (o.storedVariables) WriteSection(out, object, "Stored Vars", VariableVisitor::kSecondGroup, o.delimited);
    if (o.printOutput) {
      out << "\n------ Print Output ------\n";
      for (const std::string& line : robot->interpreter().Output()) out << EscapeControls(line) << '\n';
    }
    if (o.errors) {
      out << "\n------ Error Output ------\n";
      for (const ErrorRecord& e : robot->interpreter().Errors()) out << ErrorLine(e, o.delimited);
    }
    if (o.statistics) WriteSection(out, object, "Statistics", VariableVisitor::kStatistics, o.delimited);
  }
  // Every dump ends with a null character followed by a line feed.
  out << '\0' << '\n';
}

std::string DumpText(const ArenaObject& object, const DumpOptions& options, const DumpMatchInfo& match,
                     std::string_view time) {
  std::ostringstream out;
  WriteDump(out, object, options, match, time);
  return out.str();
}

bool SaveDump(const ArenaObject& object, const DumpOptions& options, const DumpMatchInfo& match,
              MatchDialogs& dialogs) {
  // With nothing selected, no file is touched and the call counts as a success.
  if (!DumpSelectsAnything(object, options)) return true;
  const std::string text = DumpText(object, options, match, CtimeText(std::time(nullptr)));
  // The overwrite option chooses ReplaceFile, otherwise AppendBlock; either result is tested as a
  // bool.
  if (options.overwrite ? ReplaceFile(options.file, text) : AppendBlock(options.file, text)) return true;
  // The dump is written whole or not at all, so a failed write saved nothing either.
  ReportOpenFailure(dialogs, options.file, "No data was saved.", "Error During Write");
  return false;
}

bool TestOpenDumpFile(const DumpOptions& options, MatchDialogs& dialogs) {
  if (CheckOutputFile(options.file)) return true;
  // A false check shows the "invalid or read-only" notice before returning false.
  ReportOpenFailure(dialogs, options.file, "File name is invalid or read-only", "Invalid File Name");
  return false;
}

// A robot's options pass through unchanged; any other object also loses the delimiter and
// overwrite mode.
DumpOptions OptionsForObject(const ArenaObject& object, DumpOptions options) {
  if (dynamic_cast<const Robot*>(&object) != nullptr) return options;
  options.userVariables = options.storedVariables = options.printOutput = false;
  options.errors = options.statistics = false;
  options.delimited = false;
  options.overwrite = false;
  return options;
}

std::string DumpDialogCaption(const ArenaObject& object) { return "File Dumper for \"" + object.Name() + "\""; }

std::string DumpObjectLabel(const ArenaObject& object) {
  const std::string version = object.Version();
  // An empty version and the literal "unspecified" both leave just the name; otherwise name and
  // version are joined by one blank.
  if (version.empty() || version == "unspecified") return object.Name();
  return object.Name() + " " + version;
}

// A return of 0 is also the fallback, so a match at entry 0 cannot be told apart from no match.
std::size_t SelectDumpEntry(std::span<const std::string> labels, std::string_view dumpBot) {
  if (dumpBot.empty()) return 0;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (EqualNoCase(labels[i], dumpBot)) return i;
  return 0;
}

}  // namespace tw
