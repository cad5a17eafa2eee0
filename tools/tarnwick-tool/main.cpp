// tarnwick-tool: the command-line companion of the game for robot authors and
// tournament organisers. Usage: tarnwick-tool COMMAND ARGS...

#include <array>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "language/escaped_text.h"

namespace tw::tool {
namespace {

// Each entry pairs a command name with its handler, usage text and summary; this order is the
// order of the help listing and of the name search. Every line break inside a usage or summary
// text is followed by six spaces, so continuation lines line up under the indent that PrintUsage
// writes.
constexpr std::array kCommands = {
    Command{"check", RunCheck, "[--explain] FILE...",
            "compile robot programs and print their errors;\n"
            "      --explain prints the catalogue's help text under each error as a note"},
    Command{"explain", RunExplain, "CODE",
            "print an error code's title, severity and help text from the catalogue;\n"
            "      exit 1 when there is no such code"},
    Command{"docs", RunDocs, "OUTDIR",
            "write the generated reference pages (commands.html, sysvars.html,\n"
            "      errors.html) of docs/ into OUTDIR"},
    Command{"scramble", RunScramble, "[--start N] IN OUT",
            "write the robot program IN as the distribution file OUT"},
    Command{"run", RunRun, "[--seed N] [--games N] [--dump FILE] [--save-after STEPS OUT.mch] FILE...",
            "play a match of the robot programs FILE... (or of one load list .ll)\n"
            "      headless and print it:\n"
            "      compile errors, every printed line as NAME: LINE, every run-time error\n"
            "      as NAME: LINE: KIND: TITLE [CODE], then the score block;\n"
            "      --seed N seeds every random draw (as TARNWICK_SEED does),\n"
            "      --games N plays N games (default 10), --dump FILE appends the data\n"
            "      dump of every robot at the end of the first game to FILE;\n"
            "      FILE may be one saved match (.mch), played on from where it was saved;\n"
            "      --save-after STEPS OUT.mch saves the match after that many steps and exits;\n"
            "      exit 0 when a match was played, 1 when no robot could enter it\n"
            "      or the dump or the save could not be written"},
    Command{"render", RunRender, "[--seed N] [--graphics lo|med|hi] [--turns K] [--every M] FILE... OUT.png",
            "set the match of FILE... up as run does, play K turns (default 0) and write\n"
            "      the whole arena image to OUT.png; --every M writes one image every M turns\n"
            "      instead, as OUT-TTTTTT.png with the six-digit turn number;\n"
            "      exit 0 when written, 1 when the match or an image failed"},
    Command{"league",
            RunLeague,
            "[--seed N] [--games G] [--rounds R] [--size K] [--jobs J] [--csv FILE] [--html FILE]\n"
            "      [--plan FILE] ROBOT... | --merge [--csv FILE] [--html FILE] RESULTS...",
            "play every group of K robots (default 2: every pair) R rounds (default 1) of\n"
            "      G games (default 10) on J threads (default: every core) and print the ranking;\n"
            "      each match is seeded from N and its index, so any J gives the same table;\n"
            "      --csv and --html also write it to files; --plan FILE writes one job line per\n"
            "      match instead of playing; --merge ranks the result lines of play-match"},
    Command{"play-match", RunPlayMatch, "LINE",
            "play one job line of a league plan and print its result line"},
};

// Writes the general help and then two lines per command: the name with its usage, then the
// summary indented six spaces.
void PrintUsage(std::ostream& out) {
  out << "usage: tarnwick-tool COMMAND ARGS...\n"
         "       tarnwick-tool --help\n\n"
         "commands:\n";
  for (const Command& c : kCommands) {
    out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
  }
}

// Looks for an exact, case-sensitive match on the command name and returns the first entry that
// matches. It returns nullptr when no entry matches, and the caller then treats the command as
// unknown.
const Command* Find(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

// Builds a message of the form PATH:LINE: SEVERITY: TEXT and writes it to stderr. For example,
// ("a.rob", 12, "error", "bad") gives "a.rob:12: error: bad".
void Diagnostic(std::string_view path, int line, std::string_view severity, std::string_view text) {
  std::string message(path);
  // A line of zero or less leaves out the ":LINE" part, so ("tarnwick-tool", 0, "error", "x")
  // gives "tarnwick-tool: error: x".
  if (line > 0) message += ':' + std::to_string(line);
  message.append(": ").append(severity).append(": ").append(text);
  // The whole message, path included, goes through EscapeControls before it reaches the terminal.
  std::fputs((EscapeControls(message) + "\n").c_str(), stderr);
}

}  // namespace tw::tool

int main(int argc, char** argv) {
  using namespace tw::tool;
  // A file-size limit makes a write fail (EFBIG) and be reported, rather than
  // end the tool.
  std::signal(SIGXFSZ, SIG_IGN);
  // With no command at all, the general usage goes to stderr and the tool exits with the
  // usage-error status.
  if (argc < 2) {
    PrintUsage(std::cerr);
    return kUsageError;
  }
  const std::string name = argv[1];
  // Asking for help on purpose prints the same listing to stdout and exits 0, unlike the error
  // paths, which print it to stderr.
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  const Command* command = Find(name);
  if (!command) {
    std::cerr << "tarnwick-tool: unknown command '" << name << "'\n";
    PrintUsage(std::cerr);
    return kUsageError;
  }
  // The handler sees only the arguments after the command name.
  const std::vector<std::string> args(argv + 2, argv + argc);
  // A "--help" or "-h" anywhere among the arguments prints this command's usage and summary and
  // exits 0 without running the command.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << "usage: tarnwick-tool " << command->name << ' ' << command->usage << '\n'
                << command->summary << '\n';
      return 0;
    }
  }
  // Readers report bad input as errors; anything still thrown ends the
  // command with a message and a failure status, never with an abort.
  int status = 1;
  // The status starts at 1, so a handler that throws still ends the tool with a failure status.
  try {
    status = command->run(args);
  } catch (const std::exception& e) {
    // An exception is reported as, for example, "tarnwick-tool: error: run: WHAT".
    Diagnostic("tarnwick-tool", 0, "error", name + ": " + e.what());
  }
  // When the handler returns the usage-error status, its own usage line is added to stderr after
  // whatever the handler printed.
  if (status == kUsageError)
    std::cerr << "usage: tarnwick-tool " << command->name << ' ' << command->usage << '\n';
  return status;
}
