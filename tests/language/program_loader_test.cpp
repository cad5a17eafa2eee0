/*
 * Tests the robot program loader from source text to bound program. Compile splits and checks
 * lines and sections, Bind resolves arguments, names, registrations and jumps, and LoadRobot adds
 * file handling and distribution containers. Load runs Compile and then runs Bind only if no fatal
 * error was recorded; it keeps program, globals and error sink together in one heap object.
 * Parameterized tables check single errors by code, line and detail, or whole error lists in the
 * order the steps report them. Further tests cover line limits, comments, statement matching,
 * argument splitting, literal interning, jump targets and malformed input.
 */
#include "language/program_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "language/binding_pass.h"
#include "language/command_table.h"
#include "language/compiled_text.h"
#include "language/distribution_file.h"
#include "language/structural_pass.h"

namespace tw {
namespace {

// ok is true only when the sink holds no fatal record after the last step that ran.
struct Loaded {
  Program program;
  GlobalStore globals;
  CollectingErrorSink sink;
  bool ok = false;
};

// Compiles and, when that succeeded, binds a program given as text.
std::unique_ptr<Loaded> Load(const std::string& source, const CompileLimits& limits = {}) {
  auto l = std::make_unique<Loaded>();
  std::istringstream in(source);
  Compile(in, l->program, l->sink, limits);
  // Binding is skipped after a fatal compile error, so a test of binding must start from source
  // that compiles cleanly.
  if (!l->sink.HasFatal()) Bind(l->program, l->globals, l->sink);
  l->ok = !l->sink.HasFatal();
  return l;
}

// Renders each record as code@line and its detail, one per line, for failure messages.
std::string Records(const CollectingErrorSink& sink) {
  std::string s;
  for (const ErrorRecord& r : sink.Records()) {
    s += std::to_string(r.CodeNumber()) + "@" + std::to_string(r.Line()) + " " + r.Detail() + "\n";
  }
  return s;
}

// An empty detail matches any detail, but the code and the line must both match.
bool HasRecord(const CollectingErrorSink& sink, ErrorCode code, std::uint32_t line, const std::string& detail) {
  for (const ErrorRecord& r : sink.Records()) {
    if (r.Code() == code && r.Line() == line && (detail.empty() || r.Detail() == detail)) return true;
  }
  return false;
}

// A program whose init section holds `body`.
std::string InInit(const std::string& body) { return "init\n{\n" + body + "\n}\n"; }

struct ErrorCase {
  const char* what;
  std::string source;
  ErrorCode code;
  std::uint32_t line;
  std::string detail;  // empty: not checked

  // The detail may be left out, and HasRecord then accepts any detail.
  ErrorCase(const char* w, std::string s, ErrorCode c, std::uint32_t l, std::string d = {})
      : what(w), source(std::move(s)), code(c), line(l), detail(std::move(d)) {}
};

class LoaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LoaderErrors, ReportsCodeLineAndDetail) {
  const ErrorCase& c = GetParam();
  auto l = Load(c.source);
  EXPECT_TRUE(HasRecord(l->sink, c.code, c.line, c.detail))
      << c.what << ": expected " << static_cast<int>(c.code) << "@" << c.line << " " << c.detail << "\ngot:\n"
      << Records(l->sink);
}

// InvalidVariable details end with this text. In the section-name case, foo is shown as "1"
// because section names turn into their indexes, and foo is section 1 after init.
const std::string kHint = "\r\n\r\n*Name will be a number if a section name was used as a variable";

INSTANTIATE_TEST_SUITE_P(
    LinePass, LoaderErrors,
    ::testing::Values(
        ErrorCase{"unterminated literal", InInit("print(\"abc)"), ErrorCode::MismatchingQuotes, 3},
        ErrorCase{"unbalanced parentheses", InInit("if((a)"), ErrorCode::MismatchingBrackets, 3},
        ErrorCase{"empty inner parentheses", InInit("ahead(( ))"), ErrorCode::BracketsEmpty, 3},
        ErrorCase{"nested subscript", InInit("x=a[[1]]"), ErrorCode::NestedSubscript, 3},
        ErrorCase{"nested subscript behind parenthesis", InInit("x=a[([1])]"), ErrorCode::NestedSubscript, 3},
        ErrorCase{"empty subscript", InInit("x=a[]"), ErrorCode::SubscriptEmpty, 3},
        ErrorCase{"closing parenthesis first", InInit("x=)a("), ErrorCode::InvalidBracketOrder, 3},
        ErrorCase{"closing bracket first", InInit("x=]a["), ErrorCode::InvalidSubscriptOrder, 3},
        ErrorCase{"text after the argument list", InInit("ahead(5)x"), ErrorCode::IncompleteBrackets, 3},
        ErrorCase{"unbalanced brackets", InInit("x=a[1"), ErrorCode::MismatchedSubscriptBrackets, 3},
        ErrorCase{"code after semicolon", InInit("x=5;y"), ErrorCode::ExtraCodeAfterSemicolon, 3},
        ErrorCase{"dot after operator", InInit("x=1+.a"), ErrorCode::InvalidVariableBeforeDot, 3},
        ErrorCase{"dot after parenthesis", InInit("x=(a).b"), ErrorCode::InvalidVariableBeforeDot, 3},
        ErrorCase{"dot before bracket", InInit("x=a.[1]"), ErrorCode::InvalidProperty, 3},
        ErrorCase{"missing operand", InInit("if(a<<b)\nendif"), ErrorCode::MissingOperand, 3},
        ErrorCase{"placeholder byte in source", InInit("x=a\x88"), ErrorCode::InvalidSymbol, 3}));

INSTANTIATE_TEST_SUITE_P(
    Structure, LoaderErrors,
    ::testing::Values(
        ErrorCase{"comments only", "# nothing\n// here\n\n", ErrorCode::EmptyFile, 0},
        ErrorCase{"no braces", "ahead(5)\n", ErrorCode::NoSections, 0},
        ErrorCase{"section left open", "init{\nfoo{\n}\n", ErrorCode::NoCloseBrace, 1},
        ErrorCase{"open at the end", "init{\nahead(5)\n", ErrorCode::NoCloseBrace, 1},
        ErrorCase{"close without open", "init{\n}\n}\n", ErrorCode::NoOpenBrace, 3},
        ErrorCase{"brace on line 1", "{\n}\n", ErrorCode::NoSectionName, 1},
        ErrorCase{"brace after a closing brace", "init{\n}\n{\n}\n", ErrorCode::NoSectionName, 3},
        ErrorCase{"duplicate section", "init{\n}\na{\n}\na{\n}\n", ErrorCode::DuplicateNames, 5,
                  "duplicate: \"a\""},
        ErrorCase{"system variable as section", "init{\n}\nenergy{\n}\n", ErrorCode::InvalidSection, 3,
                  "bad name: \"energy\""},
        ErrorCase{"no init", "main{\n}\n", ErrorCode::NoInitSection, 0},
        ErrorCase{"code outside sections", "junk\ninit{\n}\n", ErrorCode::UnusedCode, 1},
        ErrorCase{"opcode byte", InInit("x=a\xE9"), ErrorCode::InvalidSymbol, 3, "symbol: '\xE9'"},
        ErrorCase{"reference byte", InInit("x=a\x8A"), ErrorCode::InvalidSymbol, 3},
        ErrorCase{"two commands", InInit("if(while(1))"), ErrorCode::MultipleCommands, 3},
        ErrorCase{"command not at start", InInit("x=getrandom(5)"), ErrorCode::CommandUse, 3},
        ErrorCase{"assignment in condition", InInit("if(a=b)"), ErrorCode::InvalidAssignment, 3},
        ErrorCase{"keyword without parenthesis", InInit("stop"), ErrorCode::NoOperation, 3},
        ErrorCase{"no command", InInit("foo"), ErrorCode::NoOperation, 3},
        ErrorCase{"system variable starts", InInit("energy = 5"), ErrorCode::SystemVariable, 3,
                  "bad variable: \"energy=5\""},
        ErrorCase{"text after keyword", InInit("next+1"), ErrorCode::ExtraCode, 3}));

// The detail names the variable as bound, so pop(gunheat, a) reports "_gunheat". gosub(7) fails
// because the program has only its init section.
INSTANTIATE_TEST_SUITE_P(
    Binding, LoaderErrors,
    ::testing::Values(
        ErrorCase{"too many arguments", InInit("ahead(1,2)"), ErrorCode::ExtraParameters, 3},
        ErrorCase{"too few arguments", InInit("min(1)"), ErrorCode::MissingParameters, 3},
        ErrorCase{"system variable target", InInit("copy(_energy, a)"), ErrorCode::SystemVariable, 3,
                  "bad variable: \"_energy\""},
        ErrorCase{"older spelling as pop target", InInit("pop(gunheat, a)"), ErrorCode::SystemVariable, 3,
                  "bad variable: \"_gunheat\""},
        ErrorCase{"leading underscore", InInit("_x = 5"), ErrorCode::LeadingUnderscore, 3, "bad name: \"_x\""},
        ErrorCase{"section name as variable", "init{\n}\nfoo{\nfoo = 1\n}\n", ErrorCode::InvalidVariable, 4,
                  "bad name: \"1\"" + kHint},
        ErrorCase{"literal as push target", InInit("push(1, \"a\")"), ErrorCode::InvalidVariable, 3,
                  "bad name: \"\"a\"\"" + kHint},
        ErrorCase{"expression as target", InInit("x+1 = 5"), ErrorCode::InvalidExpression, 3},
        ErrorCase{"store of an element", InInit("store(a[1])"), ErrorCode::InvalidStore, 3},
        ErrorCase{"store of a property", InInit("store(a.b)"), ErrorCode::InvalidStore, 3},
        ErrorCase{"clear of a reading", InInit("clear(_energy)"), ErrorCode::WrongSystemVariable, 3},
        ErrorCase{"clear of an event element", InInit("clear(_radiocomm[1])"), ErrorCode::WrongSystemVariable, 3},
        ErrorCase{"setaccel", InInit("setaccel(1)"), ErrorCode::SetAccelUsed, 3},
        ErrorCase{"section number too big", InInit("gosub(7)"), ErrorCode::InvalidSection, 3, "number: 7"},
        ErrorCase{"negative section", InInit("regcore(-1)"), ErrorCode::InvalidSection, 3, "number: -1"},
        ErrorCase{"fractional section", InInit("gosub(0.5)"), ErrorCode::InvalidSection, 3, "number: 0.5"},
        ErrorCase{"unknown section", InInit("regdtcrobot(foo, 5)"), ErrorCode::InvalidSection, 3,
                  "name: \"foo\""},
        ErrorCase{"numeric version", InInit("version(5)"), ErrorCode::InvalidNumericParameter, 3}));

INSTANTIATE_TEST_SUITE_P(
    Control, LoaderErrors,
    ::testing::Values(
        ErrorCase{"while without end", InInit("x=1\nwhile(1)\nx=2"), ErrorCode::NoEnd, 4},
        ErrorCase{"elseif in while", InInit("while(1)\nelseif(1)\nendw"), ErrorCode::MisplacedElseif, 4},
        ErrorCase{"second else", InInit("if(1)\nelse\nelse\nendif"), ErrorCode::MisplacedElse, 5},
        ErrorCase{"endif after while", InInit("while(1)\nendif"), ErrorCode::MisplacedEndif, 4},
        ErrorCase{"endwhile after if", InInit("if(1)\nendwhile\nendif"), ErrorCode::MisplacedEndwhile, 4},
        ErrorCase{"break inside if only", InInit("if(1)\nbreak\nendif"), ErrorCode::MisplacedBreak, 4},
        ErrorCase{"next outside loop", InInit("next"), ErrorCode::MisplacedContinue, 3}));

// A program with several faults: the whole list the load reports, in order.
struct ErrorListCase {
  const char* what;
  std::string source;
  std::vector<std::pair<ErrorCode, std::uint32_t>> errors;  // code and line
};

class LoaderErrorLists : public ::testing::TestWithParam<ErrorListCase> {};

// The record list must match exactly, so an extra, missing or reordered record fails the case.
TEST_P(LoaderErrorLists, ReportsEveryErrorInStepOrder) {
  const ErrorListCase& c = GetParam();
  auto l = Load(c.source);
  std::vector<std::pair<ErrorCode, std::uint32_t>> got;
  for (const ErrorRecord& r : l->sink.Records()) got.emplace_back(r.Code(), r.Line());
  EXPECT_EQ(got, c.errors) << c.what << "\ngot:\n" << Records(l->sink);
  EXPECT_FALSE(l->ok) << c.what;
}

using EC = ErrorCode;

INSTANTIATE_TEST_SUITE_P(
    MultipleFaults, LoaderErrorLists,
    ::testing::Values(
        // Names, then statements, then text outside the sections.
        ErrorListCase{"duplicate section, bad statement, stray text",
                      "# a robot with errors\ninit {\nif(a=b)\nendif\n}\nfoo {\n}\n\nfoo {\n}\nz = 1\n",
                      {{EC::DuplicateNames, 9}, {EC::InvalidAssignment, 3}, {EC::UnusedCode, 11}}},
        ErrorListCase{"sections left open, statements still checked",
                      "init{\nfoo\nmain{\nx=getrandom(1)\n",
                      {{EC::NoCloseBrace, 1}, {EC::NoCloseBrace, 3}, {EC::NoOperation, 2}, {EC::CommandUse, 4}}},
        ErrorListCase{"three braces on one line", "init{x{y{\n",
                      {{EC::NoCloseBrace, 1}, {EC::NoCloseBrace, 1}, {EC::NoCloseBrace, 1}}},
        ErrorListCase{"closing brace first",
                      "}\ninit{\nif(a=b)\n}\njunk\n",
                      {{EC::NoOpenBrace, 1}, {EC::InvalidAssignment, 3}, {EC::UnusedCode, 5}}},
        // An unnamed brace inside an open section: the brace errors, then the name.
        ErrorListCase{"brace inside a section",
                      "init{\nx=1\n{\n}\n}\n",
                      {{EC::NoCloseBrace, 1}, {EC::NoOpenBrace, 5}, {EC::NoSectionName, 3}}},
        ErrorListCase{"braces without names and no init", "{\n}\n{\nahead(1)\n}\n",
                      {{EC::NoSectionName, 1}, {EC::NoSectionName, 3}, {EC::NoInitSection, 0}}},
        ErrorListCase{"no braces at all", "ahead(5)\nx=1\n",
                      {{EC::NoSections, 0}, {EC::NoInitSection, 0}, {EC::UnusedCode, 1}, {EC::UnusedCode, 2}}},
        // Each step over the whole program, so a later step's error on an
        // earlier line comes after.
        ErrorListCase{"every structural step once",
                      "init{\nnext+1\nstop\n}\nenergy{\nenergy=5\n}\ninit{\n}\nstray\n",
                      {{EC::InvalidSection, 5},
                       {EC::DuplicateNames, 8},
                       {EC::NoOperation, 3},
                       {EC::SystemVariable, 6},
                       {EC::UnusedCode, 10},
                       {EC::ExtraCode, 2}}},
        ErrorListCase{"reserved bytes and two commands",
                      "init{\nx=a\xE9\nif(while(1))\nx=a\x8A\n}\n",
                      {{EC::InvalidSymbol, 2}, {EC::MultipleCommands, 3}, {EC::InvalidSymbol, 4}}},
        // A fatal line error skips the structure; a fatal structural error
        // skips the binding.
        ErrorListCase{"line errors only", "init{\nprint(\"abc)\nfoo\nx=a[1\n",
                      {{EC::MismatchingQuotes, 2}, {EC::MismatchedSubscriptBrackets, 4}}},
        ErrorListCase{"no binding after a structural error", "init{\nahead(1,2)\n}\nmain{\n",
                      {{EC::NoCloseBrace, 4}}},
        // The binding goes by section index: init first, wherever it stands.
        ErrorListCase{"binding errors of every section", "a{\nahead(1,2)\nsetaccel(1)\n}\ninit{\nmin(1)\n}\n",
                      {{EC::MissingParameters, 6}, {EC::ExtraParameters, 2}, {EC::SetAccelUsed, 3}}}));

// LeadingUnderscore for _x = 5, the single record of setaccel(2), and UnusedCode for text before
// init all go to the sink without failing the load.
TEST(LoaderWarnings, WarningsAndInformationDoNotFailTheLoad) {
  for (const char* body : {"_x = 5", "setaccel(2)"}) {
    auto l = Load(InInit(body));
    EXPECT_TRUE(l->ok) << body << "\n" << Records(l->sink);
    EXPECT_EQ(l->sink.Records().size(), 1u) << body;
  }
  auto l = Load("junk\ninit{\n}\n");
  EXPECT_TRUE(l->ok);
}

// Uses at(), so an index past the section throws instead of reading past the vector.
const Instruction& At(const Loaded& l, int section, int index) {
  return l.program.sections.at(static_cast<std::size_t>(section)).instructions.at(static_cast<std::size_t>(index));
}

std::uint8_t Op(const Loaded& l, int section, int index) { return At(l, section, index).Opcode(); }

// The comment line is 259 bytes before its line feed and is read. One more byte makes a
// FileReadFailed record at that line.
TEST(LoaderLines, ReadsALineOf259BytesAndFailsAt260) {
  std::string pad259 = "#" + std::string(258, 'x');
  auto ok = Load("init{\n" + pad259 + "\n}\n");
  EXPECT_TRUE(ok->ok) << Records(ok->sink);

  auto bad = Load("init{\n" + pad259 + "x\n}\n");
  EXPECT_TRUE(HasRecord(bad->sink, ErrorCode::FileReadFailed, 2, "")) << Records(bad->sink);
  // Reading stops there: the closing brace is never seen.
  EXPECT_FALSE(bad->sink.Has(ErrorCode::NoOpenBrace));
}

TEST(LoaderLines, EndlessLineStopsTheReadAtOnce) {
  // A stream that never ends a line: the read fails after the buffer, it
  // does not wait for a line feed.
  struct Endless : std::streambuf {
    // Each underflow serves a single 'z', so served counts the bytes handed to the reader.
    int served = 0;
    int_type underflow() override {
      static char zero = 'z';
      // Ends the stream after 100000 bytes so that the test finishes even if the reader keeps
      // going.
      if (++served > 100000) return traits_type::eof();
      setg(&zero, &zero, &zero + 1);
      return 'z';
    }
  } endless;
  std::istream in(&endless);
  Program program;
  CollectingErrorSink sink;
  Compile(in, program, sink);
  EXPECT_TRUE(HasRecord(sink, ErrorCode::FileReadFailed, 1, "")) << Records(sink);
  // Fewer than 300 bytes served shows that the read stopped near the 259-byte line limit instead
  // of draining the stream.
  EXPECT_LT(endless.served, 300);
}

// The CR before the LF does not count toward the limit: 259 visible bytes plus CR still read.
TEST(LoaderLines, CrlfLineOf259VisibleBytesStillReads) {
  std::string pad259 = "#" + std::string(258, 'x');
  auto l = Load("init{\r\n" + pad259 + "\r\nahead(5)\r\n}\r\n");
  EXPECT_TRUE(l->ok) << Records(l->sink);
}

// Removes every CR from the fixture. The CRLF load must then give the same sections, opcodes,
// lines, jumps and argument texts as the LF copy.
TEST(LoaderLines, CrlfFixtureLoadsLikeItsLfCopy) {
  const std::string dir = std::string(TARNWICK_SOURCE_DIR) + "/tests/language/fixtures/";
  std::ifstream in(dir + "crlf_robot.prg", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(bytes.find("\r\n"), std::string::npos) << "the fixture must keep its CRLF line ends";
  std::string lf;
  for (char c : bytes) {
    if (c != '\r') lf.push_back(c);
  }
  auto crlf = Load(bytes);
  auto plain = Load(lf);
  ASSERT_TRUE(crlf->ok) << Records(crlf->sink);
  ASSERT_EQ(crlf->program.sections.size(), plain->program.sections.size());
  for (std::size_t s = 0; s < crlf->program.sections.size(); ++s) {
    const auto& a = crlf->program.sections[s].instructions;
    const auto& b = plain->program.sections[s].instructions;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].Opcode(), b[i].Opcode());
      EXPECT_EQ(a[i].line, b[i].line);
      EXPECT_EQ(a[i].jump, b[i].jump);
      ASSERT_EQ(a[i].args.size(), b[i].args.size());
      for (std::size_t k = 0; k < a[i].args.size(); ++k) EXPECT_EQ(a[i].args[k].text, b[i].args[k].text);
    }
  }
}

TEST(LoaderLines, LengthLimitAfterRewriting) {
  // "x=" plus the name: 249 bytes are kept, 250 are too long.
  auto ok = Load(InInit("x=" + std::string(247, 'a')));
  EXPECT_FALSE(ok->sink.Has(ErrorCode::LineLength)) << Records(ok->sink);
  auto bad = Load(InInit("x=" + std::string(248, 'a')));
  EXPECT_TRUE(HasRecord(bad->sink, ErrorCode::LineLength, 3, "")) << Records(bad->sink);
}

TEST(LoaderLines, LineCounterLimitStopsReading) {
  CompileLimits limits;
  limits.lineCounterLimit = 5;
  auto l = Load("init{\n\n\n\n\n\n}\n", limits);
  EXPECT_TRUE(HasRecord(l->sink, ErrorCode::FileLength, 5, "")) << Records(l->sink);
}

TEST(LoaderLines, TooManyLinesFailInsteadOfGrowing) {
  CompileLimits limits;
  limits.maxContentLines = 10;
  std::string source = "init{\n";
  for (int i = 0; i < 20; ++i) source += "x=1\n";
  source += "}\n";
  auto l = Load(source, limits);
  EXPECT_TRUE(HasRecord(l->sink, ErrorCode::FileLength, 11, "")) << Records(l->sink);
  EXPECT_FALSE(l->ok);
}

// A line that starts with #1.4 or //1.4 is kept as code without the mark. A plain # or // makes a
// comment, and a trailing // comment is cut, which leaves six instructions. Keywords and names
// ignore case, so IF(A==B) binds like if(a==b).
TEST(LoaderLines, CommentsCaseAndNewerLanguageMarks) {
  auto l = Load(InInit("#1.4 ahead(5)\n# ahead(6)\n//1.4 back(2) // no\nIF(A==B)\nprint(\"KeEp\")\nendif"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  const auto& init = l->program.sections[0].instructions;
  ASSERT_EQ(init.size(), 6u);  // marker, ahead, back, if, print, endif
  EXPECT_EQ(Op(*l, 0, 1), opcode::kAhead);
  EXPECT_EQ(init[1].args[0].text, "5");
  EXPECT_EQ(Op(*l, 0, 2), opcode::kBack);
  EXPECT_EQ(Op(*l, 0, 3), opcode::kIf);
  auto lower = Load(InInit("if(a==b)\nendif"));
  EXPECT_EQ(init[3].args[0].text, lower->program.sections[0].instructions[1].args[0].text);
  // The literal keeps its case: it is interned as written.
  ASSERT_EQ(init[4].args[0].text.size(), 4u);
  // Bytes 2 and 3 of the literal argument encode the id of the global that holds its interned
  // text.
  NameId id = text::DecodeUserReference(static_cast<unsigned char>(init[4].args[0].text[2]),
                                        static_cast<unsigned char>(init[4].args[0].text[3]));
  EXPECT_EQ(l->globals.Globals().Get(id).Scalar().Text(), "KeEp");
}

// The words "and" and "or" become the same operators as && and || when they stand between spaces
// or next to parentheses, so both loads give equal argument texts.
TEST(LoaderLines, WordOperatorsNeedTheirNeighbours) {
  auto words = Load(InInit("if(a and b or c)\nendif\nif((a)and(b))\nendif"));
  auto symbols = Load(InInit("if(a && b || c)\nendif\nif((a)&&(b))\nendif"));
  ASSERT_TRUE(words->ok) << Records(words->sink);
  ASSERT_TRUE(symbols->ok) << Records(symbols->sink);
  EXPECT_EQ(At(*words, 0, 1).args[0].text, At(*symbols, 0, 1).args[0].text);
  EXPECT_EQ(At(*words, 0, 3).args[0].text, At(*symbols, 0, 3).args[0].text);
  // Inside a name the letters are just letters.
  auto names = Load(InInit("band = sand + ore + a.or"));
  ASSERT_TRUE(names->ok) << Records(names->sink);
  EXPECT_EQ(At(*names, 0, 1).args[0].text, "band");
  EXPECT_EQ(At(*names, 0, 1).args[1].text, "sand+ore+a.or");
}

TEST(LoaderStatements, KeywordsWithAndWithoutParentheses) {
  auto l = Load(InInit("stop()\nif(1)\nendif()\nreturn()\nreturn\nwhile(0)\nendw\nendwhile"));
  EXPECT_TRUE(HasRecord(l->sink, ErrorCode::MisplacedEndwhile, 10, "")) << Records(l->sink);
  auto ok = Load(InInit("stop()\nif(1)\nendif()\nreturn()\nreturn"));
  ASSERT_TRUE(ok->ok) << Records(ok->sink);
  EXPECT_EQ(Op(*ok, 0, 1), opcode::kStop);
  EXPECT_EQ(Op(*ok, 0, 3), opcode::kEndif);
  EXPECT_EQ(Op(*ok, 0, 4), opcode::kReturn);
  EXPECT_EQ(Op(*ok, 0, 5), opcode::kReturn);
}

// Rows are tried in table order. endwhile sits before its prefix endw, so it is not taken for
// endw. A keyword followed by more name letters, or used after a dot, falls through to the
// assignment row.
TEST(LoaderStatements, MatchingFollowsTableOrder) {
  EXPECT_EQ(MatchStatement("if(a)").row, 35);
  EXPECT_EQ(MatchStatement("elseif(a)").row, 37);
  EXPECT_EQ(MatchStatement("endwhile").row, 122);
  EXPECT_EQ(MatchStatement("endw").row, 123);
  EXPECT_EQ(MatchStatement("x=1").row, kAssignRow);
  EXPECT_EQ(MatchStatement("a.next=1").row, kAssignRow);  // a property, not a keyword
  EXPECT_EQ(MatchStatement("ifx=1").row, kAssignRow);
  EXPECT_EQ(MatchStatement("abs(x)").row, 6);
}

// System variables written with or without the underscore become two-byte references, even inside
// a subscript. After a dot they stay text, as property names.
TEST(LoaderStatements, SystemVariablesBecomeReferencesExceptAsProperties) {
  auto l = Load(InInit("x = _energy + energy + a._energy + b[_gunheat]"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  const Instruction& in = At(*l, 0, 1);
  ASSERT_EQ(in.args.size(), 2u);
  EXPECT_EQ(in.args[0].text, "x");
  const std::string energy = "\x8A\xB2";
  EXPECT_EQ(in.args[1].text, energy + "+" + energy + "+a._energy+b[\x8A\x9C]");
  EXPECT_TRUE(l->globals.Globals().Find("x") >= 0) << "assignment targets exist from the start";
}

// init becomes section 0 wherever it stands, and the other sections keep file order. dead's index
// goes into deadSection, and section names in arguments become their index as text.
TEST(LoaderStatements, SectionNamesBecomeIndexes) {
  auto l = Load("main{\nreturn\n}\ninit\n{\nregcore(main)\ngosub(dead)\n}\ndead{\n}\ninit2{\n}\n");
  ASSERT_TRUE(l->ok) << Records(l->sink);
  ASSERT_EQ(l->program.sections.size(), 4u);
  EXPECT_EQ(l->program.sections[0].name, "init");
  EXPECT_EQ(l->program.sections[1].name, "main");
  EXPECT_EQ(l->program.sections[2].name, "dead");
  EXPECT_EQ(l->program.sections[3].name, "init2");
  EXPECT_EQ(l->program.deadSection, 2);
  EXPECT_EQ(At(*l, 0, 1).args[0].text, "1");
  EXPECT_EQ(At(*l, 0, 2).args[0].text, "2");
  // init's started counter is driven by the marker, which no text can write.
  EXPECT_EQ(Op(*l, 0, 0), opcode::kMarker);
  // main's single instruction is its return, so no marker is added outside init.
  EXPECT_EQ(l->program.sections[1].instructions.size(), 1u);
}

// Text after an opening brace or before a closing brace is a statement of that section, and it
// keeps the line number of its brace line.
TEST(LoaderStatements, StatementsOnBraceLines) {
  auto l = Load("init { ahead(5)\nback(1) }\nfoo{fire(1)}\n");
  ASSERT_TRUE(l->ok) << Records(l->sink);
  EXPECT_EQ(Op(*l, 0, 1), opcode::kAhead);
  EXPECT_EQ(At(*l, 0, 1).line, 1u);
  EXPECT_EQ(Op(*l, 0, 2), opcode::kBack);
  EXPECT_EQ(Op(*l, 1, 0), opcode::kFire);
  EXPECT_EQ(At(*l, 1, 0).line, 3u);
}

// Splitting starts after the command byte and its parenthesis. Commas inside nested parentheses or
// inside a literal do not split, empty parentheses give no arguments, and a leading comma gives an
// empty first argument.
TEST(LoaderBinding, ArgumentsSplitAtTopLevelCommasOutsideLiterals) {
  EXPECT_EQ(SplitArguments("\xC2(a,(b,c))"), (std::vector<std::string>{"a", "(b,c)"}));
  EXPECT_EQ(SplitArguments("\xEA(\"x,(y\")"), (std::vector<std::string>{"\"x,(y\""}));
  EXPECT_EQ(SplitArguments("\xCA()"), std::vector<std::string>{});
  EXPECT_EQ(SplitArguments("\xC2(,1)"), (std::vector<std::string>{"", "1"}));
  // Only the escaped quote is unescaped; backslash-n stays as two characters.
  EXPECT_EQ(UnescapeLiteral("\"a\\\"b\\n\""), "a\"b\\n");
}

// Equal literals share one interned global, so both prints get the same reference text. The header
// commands fill the program's name, author, version and style.
TEST(LoaderBinding, LiteralsAreInternedOnceAndHeaderTextsSet) {
  auto l = Load(InInit("name(\"Tin Can\")\nauthor(\"Ann\")\nversion(\"1.2\")\nstyle(\"Red\")\nprint(\"a\\\"b\")\n"
                       "print(\"a\\\"b\")"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  EXPECT_EQ(l->program.name, "Tin Can");
  EXPECT_EQ(l->program.author, "Ann");
  EXPECT_EQ(l->program.version, "1.2");
  EXPECT_EQ(l->program.style, "Red");
  EXPECT_EQ(At(*l, 0, 5).args[0].text, At(*l, 0, 6).args[0].text);
  const std::string& ref = At(*l, 0, 5).args[0].text;
  NameId id = text::DecodeUserReference(static_cast<unsigned char>(ref[2]), static_cast<unsigned char>(ref[3]));
  EXPECT_EQ(l->globals.Globals().Get(id).Scalar().Text(), "a\"b");
}

// A header argument is evaluated once as an expression. An unquoted name is not kept as written, a
// number becomes its text, string concatenation works, and a numeric result for author is
// InvalidNumericParameter.
TEST(LoaderBinding, HeaderArgumentsAreEvaluatedOnce) {
  auto bare = Load(InInit("name(Tin Can)"));
  ASSERT_TRUE(bare->ok) << Records(bare->sink);
  EXPECT_EQ(bare->program.name, "Tincan");
  auto number = Load(InInit("name(7)"));
  EXPECT_EQ(number->program.name, "7");

  auto built = Load(InInit("name(\"R\" + 2)\nversion(\"1.\" + 5)\nstyle((\"Blue\"))"));
  ASSERT_TRUE(built->ok) << Records(built->sink);
  EXPECT_EQ(built->program.name, "R2");
  EXPECT_EQ(built->program.version, "1.5");
  EXPECT_EQ(built->program.style, "Blue");

  auto numeric = Load(InInit("author(1 + 2)"));
  EXPECT_TRUE(HasRecord(numeric->sink, ErrorCode::InvalidNumericParameter, 3, "")) << Records(numeric->sink);
}

// The variable a command writes to is created as a global at load: the first argument of copy and
// pop, push's second, initialize's first, and an assignment target. Arguments only read, such as
// countarray's and the second arguments of copy and pop, are checked but not created.
TEST(LoaderBinding, TargetsAreCreatedOtherVariableArgumentsOnlyChecked) {
  auto l = Load(InInit("a[2].p = 1\ncopy(b, z1)\npop(c, z2)\npush(1, d)\ncountarray(e)\ninitialize(f, 0)"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  for (const char* created : {"a", "b", "c", "d", "f", "death"}) {
    if (std::string(created) == "death") continue;
    EXPECT_GE(l->globals.Globals().Find(created), 0) << created;
  }
  for (const char* checked : {"e", "z1", "z2"}) EXPECT_LT(l->globals.Globals().Find(checked), 0) << checked;
}

// Core goes to slot 1, and built-in events go to fixed slots such as 2, 7 and 15. A custom section
// goes to slot 16 plus its index: ev is section 2, so slot 18, while slot 17 for main stays empty.
TEST(LoaderBinding, RegistrationsOfEveryKind) {
  auto l = Load(
      "init{\nregcore(main)\nregdtcrobot(main, 10)\nregcldwall(main, 3)\nregascan(main,4)\n"
      "regcustom(ev, 5, _energy < 10)\n}\nmain{\n}\nev{\n}\n");
  ASSERT_TRUE(l->ok) << Records(l->sink);
  const auto& regs = l->program.registrations;
  ASSERT_EQ(regs.size(), static_cast<std::size_t>(kEventSlotCount) + 3);
  ASSERT_TRUE(regs[1].has_value());
  EXPECT_EQ(regs[1]->kind, SectionKind::Core);
  EXPECT_EQ(regs[1]->priority, 79999);
  EXPECT_EQ(regs[1]->condition.text, "\x8A\xAF");  // _true
  EXPECT_EQ(regs[1]->section, -1);
  ASSERT_TRUE(regs[7].has_value());
  EXPECT_EQ(regs[7]->condition.text, "\x8A\xBC");  // _dtcrobot
  EXPECT_EQ(regs[7]->priority, 80001);
  ASSERT_TRUE(regs[15].has_value());
  EXPECT_EQ(regs[15]->condition.text, "\x8A\xF1");  // _cldwall
  ASSERT_TRUE(regs[2].has_value());
  EXPECT_EQ(regs[2]->condition.text, "\x8A\xE1");  // _moving
  ASSERT_TRUE(regs[16 + 2].has_value());
  EXPECT_EQ(regs[16 + 2]->kind, SectionKind::Custom);
  EXPECT_FALSE(regs[3].has_value());
  EXPECT_FALSE(regs[16 + 1].has_value());
}

// The binder inserts a jump before each elseif and else, which carries the break opcode, and every
// such jump targets 13, the statement after endif. The if and each elseif jump to the next branch
// test at 4, 7 and 10.
TEST(ControlBinding, IfElseifElseChainTargets) {
  auto l = Load(InInit("if(a)\nx=1\nelseif(b)\nx=2\nelseif(c)\nx=3\nelse\nx=4\nendif\nx=5"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  // 0 marker, 1 if, 2 x=1, 3 jump, 4 elseif, 5 x=2, 6 jump, 7 elseif, 8 x=3, 9 jump, 10 else, 11 x=4, 12 endif
  const std::vector<std::uint8_t> ops = {opcode::kMarker, opcode::kIf,     opcode::kAssign, opcode::kBreak,
                                         opcode::kElseif, opcode::kAssign, opcode::kBreak,  opcode::kElseif,
                                         opcode::kAssign, opcode::kBreak,  opcode::kElse,   opcode::kAssign,
                                         opcode::kEndif,  opcode::kAssign};
  ASSERT_EQ(l->program.sections[0].instructions.size(), ops.size());
  for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(Op(*l, 0, static_cast<int>(i)), ops[i]) << i;
  EXPECT_EQ(At(*l, 0, 1).jump, 4);
  EXPECT_EQ(At(*l, 0, 4).jump, 7);
  EXPECT_EQ(At(*l, 0, 7).jump, 10);
  for (int jump : {3, 6, 9}) EXPECT_EQ(At(*l, 0, jump).jump, 13) << jump;
  // Inserted jumps keep the line of the statement they precede; lines stay with statements.
  EXPECT_EQ(At(*l, 0, 3).line, 5u);
  EXPECT_EQ(At(*l, 0, 4).line, 5u);
  EXPECT_EQ(At(*l, 0, 12).line, 11u);
}

// The inner if jumps to its elseif at 4, and both inner paths leave for 6, past the inner endif.
// The outer if targets 8, one past the last instruction, and the outer endif points back to the if
// at 1.
TEST(ControlBinding, EndifClosingAChainClosesItsFirstIf) {
  auto l = Load(InInit("if(a)\nif(b)\nelseif(c)\nendif\nx=1\nendif"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  // 0 marker, 1 if a, 2 if b, 3 jump, 4 elseif, 5 endif, 6 x=1, 7 endif
  EXPECT_EQ(At(*l, 0, 2).jump, 4);
  EXPECT_EQ(At(*l, 0, 3).jump, 6);
  EXPECT_EQ(At(*l, 0, 4).jump, 6);
  EXPECT_EQ(At(*l, 0, 1).jump, 8);
  EXPECT_EQ(At(*l, 0, 7).jump, 1);
}

// A while jumps one past its endwhile, and a break jumps to the same place as its own loop's exit.
// next and the loop's end jump back to the while, an if without else jumps past its endif, and a
// statement outside any block has jump -1.
TEST(ControlBinding, WhileBreakAndNextTargets) {
  auto l = Load(InInit("while(a)\nif(b)\nbreak\nendif\nif(c)\nnext\nendif\nwhile(d)\nbreak\nendw\nendwhile\nx=1"));
  ASSERT_TRUE(l->ok) << Records(l->sink);
  // 0 marker, 1 while a, 2 if b, 3 break, 4 endif, 5 if c, 6 next, 7 endif, 8 while d, 9 break, 10 endw,
  // 11 endwhile, 12 x=1
  EXPECT_EQ(At(*l, 0, 1).jump, 12);
  EXPECT_EQ(At(*l, 0, 2).jump, 5);
  EXPECT_EQ(At(*l, 0, 3).jump, 12);
  EXPECT_EQ(At(*l, 0, 5).jump, 8);
  EXPECT_EQ(At(*l, 0, 6).jump, 1);
  EXPECT_EQ(At(*l, 0, 8).jump, 11);
  EXPECT_EQ(At(*l, 0, 9).jump, 11);
  EXPECT_EQ(At(*l, 0, 10).jump, 8);
  EXPECT_EQ(At(*l, 0, 11).jump, 1);
  EXPECT_EQ(At(*l, 0, 12).jump, -1);
}

TEST(ControlBinding, BlocksAreBoundPerSection) {
  auto l = Load("init{\nif(1)\n}\nmain{\nendif\n}\n");
  EXPECT_TRUE(HasRecord(l->sink, ErrorCode::NoEnd, 2, "")) << Records(l->sink);
  EXPECT_TRUE(HasRecord(l->sink, ErrorCode::MisplacedEndif, 5, "")) << Records(l->sink);
}

// The name may stand before the brace on the same line or alone on the line before it. A 60-letter
// name is cut to 45.
TEST(LoaderSections, NameOnItsOwnLineOrBeforeTheBrace) {
  for (const char* source : {"init {\n}\n", "init\n{\n}\n", "init{}\n"}) {
    auto l = Load(source);
    EXPECT_TRUE(l->ok) << source << Records(l->sink);
    ASSERT_EQ(l->program.sections.size(), 1u);
    EXPECT_EQ(l->program.sections[0].name, "init");
  }
  auto l = Load("init{\n}\n" + std::string(60, 'q') + "{\n}\n");
  ASSERT_TRUE(l->ok) << Records(l->sink);
  EXPECT_EQ(l->program.sections[1].name, std::string(45, 'q'));
}

// 16400 distinct literals exceed the 16384-entry limit, and only one FileLength record is
// expected, not one per extra literal.
TEST(LoaderNames, TooManyNamesAndLiteralsIsAClearError) {
  std::string body;
  for (int i = 0; i < 16400; ++i) body += "print(\"s" + std::to_string(i) + "\")\n";
  auto l = Load(InInit(body));
  EXPECT_FALSE(l->ok);
  int count = 0;
  for (const ErrorRecord& r : l->sink.Records()) {
    if (r.Code() == ErrorCode::FileLength) {
      ++count;
      EXPECT_EQ(r.Detail(), "names: more than 16384 names and literals");
    }
  }
  EXPECT_EQ(count, 1);
}

// The fixed seed makes every run repeat the same inputs. Half the sources start with init{, and
// the alphabet mixes syntax characters with high bytes. Only finishing without a crash is checked,
// except for the 5000 random bytes, which must fail.
TEST(LoaderRobustness, ArbitraryBytesNeverCrash) {
  std::mt19937 random(12345);
  const std::string alphabet = "init{}()[]=<>!&|\"\\#/;.,_ +-*^%0123456789abcdefxyz\r\n\t\x88\x8A\xA0\xE9";
  for (int round = 0; round < 300; ++round) {
    std::string source = round % 2 ? "init{\n" : "";
    int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) source.push_back(alphabet[random() % alphabet.size()]);
    auto l = Load(source);
    (void)l;
  }
  std::string noise;
  for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>(random() % 256));
  auto l = Load(noise);
  EXPECT_FALSE(l->ok);
}

// With no name() in the source, the robot is named after its file, the reset callback runs, and
// the global death is created. Both a folder and a missing file give FileNotFound, and for the
// missing file the detail is its path.
TEST(LoadRobot, NamesTheRobotAfterItsFileAndCreatesDeath) {
  const auto dir = std::filesystem::temp_directory_path() / "tw_loader_test";
  std::filesystem::create_directories(dir);
  const auto path = dir / "walker.prg";
  {
    std::ofstream out(path, std::ios::binary);
    out << "init{\nahead(5)\n}\n";
  }
  Program program;
  GlobalStore globals;
  CollectingErrorSink sink;
  bool reset = false;
  ASSERT_TRUE(LoadRobot(path, program, globals, sink, [&](Program&) { reset = true; })) << Records(sink);
  EXPECT_TRUE(reset);
  EXPECT_EQ(program.name, "walker.prg");
  EXPECT_GE(globals.Globals().Find("death"), 0);

  CollectingErrorSink folder;
  Program other;
  // The folder itself is passed, not a file in it.
  EXPECT_FALSE(LoadRobot(dir, other, globals, folder));
  EXPECT_TRUE(folder.Has(ErrorCode::FileNotFound));

  CollectingErrorSink missing;
  EXPECT_FALSE(LoadRobot(dir / "nothing.prg", other, globals, missing));
  EXPECT_TRUE(HasRecord(missing, ErrorCode::FileNotFound, 0, (dir / "nothing.prg").string()));
  std::filesystem::remove_all(dir);
}

// Skipped when the examples folder is absent; otherwise every .prg file in it must load without a
// fatal error.
TEST(LoadRobot, ExampleRobotsLoad) {
  const std::filesystem::path dir = std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no example robots";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".prg") continue;
    Program program;
    GlobalStore globals;
    CollectingErrorSink sink;
    EXPECT_TRUE(LoadRobot(entry.path(), program, globals, sink)) << entry.path() << "\n" << Records(sink);
  }
}

// Scramble turns source lines into a distribution container. Loaded after a heading line, it must
// give the same program as the plain text, with line numbers taken from the scrambled lines.
TEST(LoadRobot, DistributionFilesReadLikeTheirSource) {
  const std::vector<std::string> source = {"init", "{", "name(\"Hidden\")", "if(_energy > 5)", "ahead(5)", "endif",
                                           "}"};
  ScrambleResult scrambled = Scramble(source, 7);
  ASSERT_TRUE(scrambled.ok) << scrambled.error;
  std::string plain;
  for (const std::string& line : source) plain += line + "\n";
  auto fromDst = Load("A robot for you\n" + scrambled.container);
  auto fromPrg = Load(plain);
  ASSERT_TRUE(fromDst->ok) << Records(fromDst->sink);
  EXPECT_EQ(fromDst->program.name, "Hidden");
  ASSERT_EQ(fromDst->program.sections[0].instructions.size(), fromPrg->program.sections[0].instructions.size());
  EXPECT_EQ(At(*fromDst, 0, 2).line, 4u);  // scrambled lines count from 1
  EXPECT_EQ(At(*fromDst, 0, 2).args[0].text, At(*fromPrg, 0, 2).args[0].text);

  // A container holding only its start marker, one line and its end marker yields EmptyFile.
  auto empty = Load(std::string(kDistribStartMarker) + "\n3\n" + std::string(kDistribEndMarker) + "\n");
  EXPECT_TRUE(empty->sink.Has(ErrorCode::EmptyFile)) << Records(empty->sink);
}

TEST(LoadRobot, DistributionMarkerMustBeWithinTwentyLines) {
  const std::vector<std::string> source = {"init{", "ahead(5)", "}"};
  ScrambleResult scrambled = Scramble(source, 3);
  ASSERT_TRUE(scrambled.ok) << scrambled.error;
  // The container opens with a heading line, so its marker is line 20 of this file.
  ASSERT_EQ(scrambled.container.find(kDistribStartMarker), scrambled.container.find('\n') + 1);
  std::string filler;
  for (int i = 0; i < 18; ++i) filler += "# about this robot\n";
  auto onTwenty = Load(filler + scrambled.container);
  EXPECT_TRUE(onTwenty->ok) << Records(onTwenty->sink);
  auto onTwentyOne = Load(filler + "\n" + scrambled.container);
  EXPECT_FALSE(onTwentyOne->ok) << "read as plain text, the scrambled lines make no program";
  EXPECT_FALSE(onTwentyOne->sink.Has(ErrorCode::UnscrambleFailure));

  // A container that went through a CRLF system still reads.
  std::string crlf;
  for (char c : scrambled.container) {
    if (c == '\n') crlf += "\r\n"; else crlf.push_back(c);
  }
  auto fromCrlf = Load(crlf);
  EXPECT_TRUE(fromCrlf->ok) << Records(fromCrlf->sink);
}

TEST(LoadRobot, UnreadableDistributionLineFails) {
  // A scrambled line that unscrambles to a control byte.
  std::string container = std::string(kDistribStartMarker) + "\n0\n";
  container.push_back('\x01');
  container += "\n";
  auto l = Load(container);
  EXPECT_TRUE(HasRecord(l->sink, ErrorCode::UnscrambleFailure, 1, "")) << Records(l->sink);
  EXPECT_FALSE(l->ok);
}

}  // namespace
}  // namespace tw
