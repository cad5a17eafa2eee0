// Runs a robot program turn by turn until it sets `finished`, and prints the
// lines it printed and the wall-clock seconds the turns took. The robot has
// no arena: its host answers every robot quantity with 0.
#include <chrono>
#include <cstdio>
#include <string>

#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"
#include "language/global_store.h"
#include "language/interpreter.h"
#include "language/program_loader.h"

namespace {

// main advances turn after each RunTurn it makes. killed is set by KillByError and ends main's
// loop. path is what ProgramPath reports back to the interpreter.
class IdleHost : public tw::RobotHost {
 public:
  std::int32_t turn = 1;
  std::int32_t Turn() override { return turn; }
  std::int32_t EventState(tw::EventVariable) override { return 0; }
  void SetEventState(tw::EventVariable, std::int32_t) override {}
  void ClearRadioQueue() override {}
  std::int32_t WaitQuantity(tw::WaitCode) override { return 0; }
  tw::SysVarRead ReadSystemVariable(std::uint8_t) override { return tw::SysVarRead::Of(tw::Value()); }
  tw::ActionOutcome RunAction(std::uint8_t, const tw::ActionArguments&) override { return {}; }
  void SetStall(std::int32_t) override {}
  std::int32_t OtherRobotsAlive() override { return 0; }
  std::int32_t GameStatisticValue(tw::GameStatistic) override { return 0; }
  // Every random number the program draws is 0, so repeated runs take the same path.
  std::uint32_t NextRandom31() override { return 0; }
  void KillByError() override { killed = true; }
  void RequestPause() override {}
  std::string RobotName() override { return "Bench"; }
  std::string ProgramPath() override { return path; }
  bool killed = false;
  std::string path;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: interp_bench PROGRAM.prg\n");
    return 2;
  }
  tw::GlobalStore globals;
  IdleHost host;
  host.path = argv[1];
  tw::HeadlessRobotDialogs dialogs;
  tw::InterpreterSettings settings;
  settings.errorMode = true;
  tw::Interpreter interpreter(globals, host, dialogs, settings);
  tw::CollectingErrorSink sink;
  // LoadRobot fills the interpreter's own program and is given a callback that calls ProgramLoaded
  // on the interpreter.
  bool loaded = tw::LoadRobot(argv[1], interpreter.GetProgram(), globals, sink,
                              [&](tw::Program&) { interpreter.ProgramLoaded(); });
  // Diagnostics go to standard error even when loading succeeds, before the result is checked.
  for (const tw::ErrorRecord& record : sink.Records())
    std::fprintf(stderr, "%s\n", tw::FormatDiagnostic(argv[1], record).c_str());
  if (!loaded) return 1;

  // The clock starts after loading and compiling, so only the turns are timed.
  auto start = std::chrono::steady_clock::now();
  std::uint64_t instructions = 0;
  // The loop has no turn limit. It ends only when the robot is killed, or when a global named
  // finished exists and is true after a turn.
  for (;; ++host.turn) {
    interpreter.RunTurn();
    instructions += interpreter.InstructionsExecuted();
    // Find returns a negative id while the name does not exist. The lookup is repeated every turn,
    // since the program may first create finished in any turn.
    int id = globals.Globals().Find("finished");
    if (host.killed || (id >= 0 && tw::IsTrue(globals.Globals().Get(static_cast<tw::NameId>(id)).Scalar()))) break;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const std::string& line : interpreter.Output()) std::printf("%s\n", line.c_str());
  for (const tw::ErrorRecord& record : interpreter.Errors())
    std::printf("%s\n", tw::FormatRobotDiagnostic("Bench", record).c_str());
  // host.turn is the turn that ended the loop, because break comes before the increment. If
  // finished is set in the first turn, this prints "turns 1".
  std::printf("turns %d instructions %llu seconds %.6f\n", host.turn,
              static_cast<unsigned long long>(instructions), seconds);
  return host.killed ? 1 : 0;
}
