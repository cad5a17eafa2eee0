/*
 * Parses the program's parameters against a fixed option table into a CommandLine that records
 * which options were given, their values and one file name. Parsing goes from left to right and
 * keeps one pending option that may take the next plain parameter. Errors are recorded with Fail,
 * and parsing goes on after them. The same table produces the help text, which leaves out entries
 * without an argument description or help.
 */
#include "app/command_line.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tw {
namespace {

// Marks an absent argument description or help text; entries with kNone in either field are left
// out of the help.
constexpr std::optional<std::string_view> kNone = std::nullopt;

// In the argument descriptions '*' marks the tournament default and '+' the
// interactive one.
constexpr std::array<CommandOption, kCommandOptionCount> kOptions = {{
    {"t", "", "tournament mode (default to *)"},
    {"i", "", "interactive mode (default to +)"},
    {"e", "+0|*1", "exit after match"},
    {"s", "0-17", "game speed (*17, +8)"},
    {"pg", "*+0|1", "pause before games"},
    {"pm", "*0|+1", "pause before matches"},
    {"sl", "*+0|1", "slow reload from disk"},
    {"lp", "+0|*1", "run TW at low priority"},
    {"a", "*0|+1", "animation"},
    {"eb", "*0|+1", "draw energy bar"},
    {"sb", "*0|+1", "draw selection box"},
    {"b", "*+0|1", "draw collision boxes"},
    {"gs", "0|*+1|2", "graphics size (0 sml - 2 lrg)"},
    {"snd", "*0|+1", "sound effects"},
    {"v", "0-255", "sound volume (*+127)"},
    {"sc", "*0|+1", "show score when complete"},
    {"sa", "*+0|1", "show score when aborted"},
    {"mb", "*0|+1", "show popup msgbox"},
    {"er", "*0|+1", "show errors"},
    {"ak", "*+0|1", "always kill on errors"},
    {"sr", "*0|+1", "save reminders"},
    {"hs", "*+0|1", "hover scroll"},
    {"hc", "*+0|1", "help cards"},
    {"lc", "+0|*1", "log score when complete"},
    {"la", "*+0|1", "log score when aborted"},
    {"lo", "*+0|1", "score mode (0 append, 1 overwrite)"},
    {"lf", "filename", "score log file"},
    {"slg", "*+0|1", "log games stats"},
    {"slm", "+0|*1", "log match stats"},
    {"slo", "*0|+1", "stats mode (0 append, 1 overwrite)"},
    {"slf", "filename", "stats log file"},
    {"?", "", "show this command help"},
    {"wipereg", "", kNone},
    {"spew", "file", kNone},
    {"dde", kNone, kNone},
    {"embedding", kNone, kNone},
    {"automation", kNone, kNone},
    {"unregister", kNone, kNone},
    {"unregserver", kNone, kNone},
    {"p", kNone, kNone},
    {"pt", kNone, kNone},
}};

// Lower-cases ASCII letters only, so "/T" matches "t".
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

int FindOption(std::string_view name) {
  std::string lower = Lower(name);
  for (int i = 0; i < kCommandOptionCount; ++i)
    if (kOptions[i].name == lower) return i;
  return -1;
}

// The name after the option prefix ("/", "-" or "--"), or nothing when the
// parameter does not look like an option.
std::optional<std::string_view> OptionName(std::string_view param) {
  // "--" is tested before "-", so "--t" yields "t" rather than "-t".
  if (param.starts_with("--")) return param.substr(2);
  if (param.starts_with('/') || param.starts_with('-')) return param.substr(1);
  return std::nullopt;
}

// Builds, for example, "Option '/s' missing arguments. Expecting: 0-17" from the option's argument
// description.
std::string MissingArguments(int index) {
  return "Option '/" + std::string(kOptions[index].name) + "' missing arguments. Expecting: " +
         std::string(*kOptions[index].argument);
}

// The error_code overloads make a path that cannot be checked count as absent instead of throwing.
bool FileSystemHas(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec);
}

// A load list or a saved match by its extension (any case), or any file that
// exists.
bool NamesAFile(const std::string& param, const std::function<bool(const std::string&)>& exists) {
  // The extension is compared in lower case, so "DUEL.LL" gives ".ll" and counts as a file name.
  const std::string ext = Lower(std::filesystem::path(param).extension().string());
  return ext == ".ll" || ext == ".mch" || exists(param);
}

}  // namespace

const std::array<CommandOption, kCommandOptionCount>& CommandOptions() { return kOptions; }

// Returns -1 when the option was not given; atoi turns a value that is not a number into 0.
int CommandLine::IntValue(int index) const {
  return given_[index] ? std::atoi(values_[index].c_str()) : -1;
}

CommandLine ParseCommandLine(std::span<const std::string> params,
                             const std::function<bool(const std::string&)>& fileExists) {
  const auto& exists = fileExists ? fileExists : FileSystemHas;
  CommandLine line;
  int pending = -1;  // the option that may receive the next plain parameter
  for (std::size_t k = 0; k < params.size(); ++k) {
    const std::string& param = params[k];
    const bool last = k + 1 == params.size();

    std::optional<std::string_view> name = OptionName(param);
    int index = name ? FindOption(*name) : -1;
    if (name && index < 0) {
      // Not an option after all: an absolute path, or a negative value for
      // the option that waits for one.
      bool path = param.starts_with('/') &&
                  (param.find('/', 1) != std::string::npos || exists(param));
      bool negativeValue = param.starts_with('-') && pending >= 0 && kOptions[pending].TakesArgument();
      if (!path && !negativeValue) {
        line.Fail("Unrecognized option: '/" + std::string(*name) + "'");
        continue;
      }
      // Dropping the name sends the parameter down the plain-parameter path below.
      name.reset();
    }

    if (name) {
      // A new option while the previous one still waits for its argument reports that argument as
      // missing. So does an option that needs an argument when it comes last.
      if (pending >= 0 && kOptions[pending].TakesArgument()) line.Fail(MissingArguments(pending));
      if (kOptions[index].TakesArgument() && last) line.Fail(MissingArguments(index));
      // Set even for options without an argument, so the next plain parameter can be checked
      // against it below.
      pending = index;
      line.given_[index] = true;
      continue;
    }

    // "tarnwick /t duel.ll": after an option without argument, the file to
    // open is the file to open, not a stray value of the option.
    if (pending >= 0 && !kOptions[pending].TakesArgument() && !line.fileTaken_ && NamesAFile(param, exists))
      pending = -1;

    if (pending >= 0) {
      // The value is still stored after the error is recorded.
      if (!kOptions[pending].TakesArgument())
        line.Fail("Option '/" + std::string(kOptions[pending].name) + "' does not take arguments. Unexpected: '" +
                  param + "'");
      line.values_[pending] = param;
      pending = -1;
    } else if (line.fileTaken_) {
      // Only the first plain parameter becomes the file name; each later one is an error.
      line.Fail("Unexpected value: '" + param + "'");
    } else {
      line.fileName_ = param;
      line.fileTaken_ = true;
    }
  }
  return line;
}

// Starts at 1 to skip the program's name.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
  return ParseCommandLine(params);
}

std::string CommandLineHelpText(const CommandLine& line) {
  std::string text;
  // The error message comes first, separated from the option list by a blank line.
  if (line.HasError()) text = line.ErrorMessage() + "\n\n";
  text +=
      "For most options, 0 means off while 1 means on.\n"
      "* and + below indicate the default values for tournament\n"
      "or interactive mode and should not be typed.\n\n"
      "filename\t\tload list or saved match (first)\n";
  for (const CommandOption& o : kOptions) {
    if (!o.argument || !o.help) continue;
    text += "/";
    text += o.name;
    text += "\t";
    text += *o.argument;
    text += "\t";
    text += *o.help;
    text += "\n";
  }
  return text;
}

}  // namespace tw
