#pragma once
// How serious a reported robot or file error is. The number is what saved
// records cache; the names are what the error window and the dump show.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw {

enum class Severity : std::uint32_t {
  Fatal = 1,  // the robot does not load, or is killed
  Warn = 2,   // the robot goes on; the failing operation takes its default
  Info = 3,
};

// The catalog's severity word: exactly "FATAL" and a missing word are fatal,
// exactly "WARN" is a warning, any other word is information.
inline Severity SeverityFromWord(std::optional<std::string_view> word) {
  if (!word || *word == "FATAL") return Severity::Fatal;
  if (*word == "WARN") return Severity::Warn;
  return Severity::Info;
}

// "Fatal", "Warning" or "Information".
inline std::string_view SeverityName(Severity severity) {
  switch (severity) {
    case Severity::Fatal: return "Fatal";
    case Severity::Warn: return "Warning";
    case Severity::Info: return "Information";
  }
  return "Information";
}

}  // namespace tw
