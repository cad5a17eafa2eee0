#pragma once
// The command line: an optional file name (a load list or a saved match) and
// options written "/" + name, each followed by its value when it takes one.
// Names are matched without regard to case. "-name" and "--name" are accepted
// too; on Linux a parameter that begins with "/" but names no option is a file
// name when it contains a further "/" or names an existing file (an absolute
// path such as /home/ann/duel.ll). After an option that takes no value, a
// parameter that names a load list or a saved match (by its extension) or an
// existing file is the file to open while none has been given yet, so that
// "tarnwick /t duel.ll" plays duel.ll.
//
// Parsing never fails outright: every problem sets the error flag and replaces
// the message, so the last problem is the one the help box shows.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

struct CommandOption {
  std::string_view name;
  // Absent for rows that have no description at all; empty for rows that
  // have an empty one. Either way the option takes no argument then.
  std::optional<std::string_view> argument;
  std::optional<std::string_view> help;

  bool TakesArgument() const { return argument && !argument->empty(); }
};

inline constexpr int kCommandOptionCount = 41;

// The option table; the order fixes each option's index.
const std::array<CommandOption, kCommandOptionCount>& CommandOptions();

// Indexes into the option table.
namespace opt {
enum : int {
  t = 0, i, e, s, pg, pm, sl, lp, a, eb, sb, b, gs, snd, v, sc, sa, mb, er, ak, sr, hs, hc, lc, la, lo, lf,
  slg, slm, slo, slf, help, wipereg, spew, dde, embedding, automation, unregister, unregserver, p, pt
};
}  // namespace opt

class CommandLine {
 public:
  bool IsGiven(int index) const { return given_[index]; }
  // atoi of the value text; -1 when the option was not given.
  int IntValue(int index) const;
  // The value exactly as typed; empty when not given.
  const std::string& TextValue(int index) const { return values_[index]; }

  const std::string& FileName() const { return fileName_; }
  bool HasError() const { return error_; }
  const std::string& ErrorMessage() const { return message_; }

  // Whether start-up ends with the help box (option "?" or an error).
  bool ShowsHelp() const { return error_ || given_[opt::help]; }

 private:
  friend CommandLine ParseCommandLine(std::span<const std::string>, const std::function<bool(const std::string&)>&);
  void Fail(std::string message) {
    error_ = true;
    message_ = std::move(message);
  }

  std::array<bool, kCommandOptionCount> given_{};
  std::array<std::string, kCommandOptionCount> values_{};
  std::string fileName_;
  bool fileTaken_ = false;
  bool error_ = false;
  std::string message_;
};

// Parses the parameters after the executable's name. `fileExists` decides
// whether a "/..." parameter that is no option names a file; by default the
// file system is asked.
CommandLine ParseCommandLine(std::span<const std::string> params,
                             const std::function<bool(const std::string&)>& fileExists = {});
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The help box: its text (error message first when there was one) and caption.
std::string CommandLineHelpText(const CommandLine& line);
inline constexpr std::string_view kCommandLineHelpCaption = "Tarnwick Command Line";

}  // namespace tw
