// Hands arbitrary text to evaluate( in a small robot whose variables include
// numbers, a string, an array and properties, so that the text can reach
// every kind of operand. The robot runs one turn; errors are reported, never
// fatal to the process.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "arena/robot.h"
#include "language/compile_error_sink.h"

namespace {

constexpr std::string_view kProgram = R"(init {
  a = 3
  b.x = 2
  b.y = -7.5
  c[1] = 5
  c[2] = "two"
  s = "text"
  z = 0
  evaluate(text)
  print(_result)
  evaluate(text)
}
)";

// Texts beyond this are refused by evaluate( before they are looked at.
constexpr std::size_t kLongestUsefulText = 270;

const std::filesystem::path& ProgramPath() {
  static const std::filesystem::path path = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("tarnwick_evaluate_fuzz_" + std::to_string(getpid()) + ".prg");
    std::ofstream(p) << kProgram;
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tw;
  if (size > kLongestUsefulText) size = kLongestUsefulText;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Robot robot;
  CollectingErrorSink sink;
  if (!robot.LoadProgramFile(ProgramPath(), sink)) std::abort();
  NameTable& globals = robot.globals().Globals();
  const NameId id = globals.FindOrCreate("text");
  globals.Get(id).AssignScalar(Value::String(text));
  robot.interpreter().RunTurn();
  return 0;
}
