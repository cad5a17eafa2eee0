#include "language/program_loader.h"

#include "language/binding_pass.h"
#include "language/input_file.h"
#include "language/line_pass.h"
#include "language/line_reader.h"
#include "language/structural_pass.h"

namespace tw {

void Compile(std::istream& in, Program& program, CompileErrorSink& sink, const CompileLimits& limits) {
  program = Program{};
  std::vector<SourceLine> lines;
  LineReader reader(in, limits.lineCounterLimit);
  std::string raw;
  std::uint32_t number = 0;
  SourceLine line;
  while (reader.Next(raw, number, sink)) {
    if (!RunLinePass(raw, number, line, sink)) continue;
    if (lines.size() >= limits.maxContentLines) {
      sink.Report(ErrorCode::FileLength, number, "lines: more than " + std::to_string(limits.maxContentLines));
      break;
    }
    lines.push_back(std::move(line));
  }
  // A read that failed leaves the program cut short: the caller reports the
  // failure, and the structure of the part that was read is not checked.
  if (in.bad() || sink.HasFatal()) return;
  RunStructuralPass(lines, program, sink);
}

bool LoadRobot(const std::filesystem::path& path, Program& program, GlobalStore& globals, CompileErrorSink& sink,
               const std::function<void(Program&)>& resetInterpreter) {
  InputFile file;
  if (!file.Open(path)) {
    sink.Report(ErrorCode::FileNotFound, 0, InputFileDetail(path, file));
    return false;
  }
  Compile(file.Stream(), program, sink);
  if (file.ReadFailed()) {
    sink.Report(ErrorCode::FileNotFound, 0, InputFileDetail(path, file));
    return false;
  }
  if (sink.HasFatal()) return false;
  Bind(program, globals, sink);
  if (sink.HasFatal()) return false;
  if (!program.name) program.name = path.filename().string();
  if (resetInterpreter) resetInterpreter(program);
  try {
    globals.Globals().FindOrCreate("death");
  } catch (const ScriptError&) {
    // Only when the program has used up every name a reference can carry.
    sink.Report(ErrorCode::FileLength, 0, "names: no room for \"death\"");
    return false;
  }
  globals.RestoreStored();
  return true;
}

}  // namespace tw
