// tarnwick-tool: the command-line companion of the game for robot authors and
// tournament organisers. Usage: tarnwick-tool COMMAND ARGS...

#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"

namespace tw::tool {
namespace {

constexpr std::array kCommands = {
    Command{"check", RunCheck, "FILE...", "compile robot programs and print their errors"},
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
            "      exit 0 when a match was played, 1 when no robot could enter it"},
    Command{"render", RunRender, "[--seed N] [--graphics lo|med|hi] [--turns K] [--every M] FILE... OUT.png",
            "set the match of FILE... up as run does, play K turns (default 0) and write\n"
            "      the whole arena image to OUT.png; --every M writes one image every M turns\n"
            "      instead, as OUT-TTTTTT.png with the six-digit turn number;\n"
            "      exit 0 when written, 1 when the match or an image failed"},
};

void PrintUsage(std::ostream& out) {
  out << "usage: tarnwick-tool COMMAND ARGS...\n"
         "       tarnwick-tool --help\n\n"
         "commands:\n";
  for (const Command& c : kCommands) {
    out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
  }
}

const Command* Find(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

void Diagnostic(std::string_view path, int line, std::string_view severity, std::string_view text) {
  std::string message(path);
  if (line > 0) message += ':' + std::to_string(line);
  message.append(": ").append(severity).append(": ").append(text).append("\n");
  std::fputs(message.c_str(), stderr);
}

}  // namespace tw::tool

int main(int argc, char** argv) {
  using namespace tw::tool;
  if (argc < 2) {
    PrintUsage(std::cerr);
    return kUsageError;
  }
  const std::string name = argv[1];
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
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << "usage: tarnwick-tool " << command->name << ' ' << command->usage << '\n'
                << command->summary << '\n';
      return 0;
    }
  }
  const int status = command->run(args);
  if (status == kUsageError)
    std::cerr << "usage: tarnwick-tool " << command->name << ' ' << command->usage << '\n';
  return status;
}
