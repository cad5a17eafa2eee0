// Two matches played at the same time on two threads of one process each give
// exactly what they give alone: a match keeps all of its run state (the
// robots' evaluation stacks, the id and turn-order shuffles, its seeds) to
// itself. The sanitizer build with ThreadSanitizer runs this test to show that
// nothing is shared unguarded (see the README).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/load_list_match.h"
#include "files/match_files.h"
#include "language/diagnostic_format.h"
#include "match/match_doc.h"
#include "match/score_log.h"

namespace tw {
namespace {

const char* const kRobots[] = {"classic", "collector", "crawler", "dodger", "gunner",
                               "memory",  "rammer",    "scout",   "sweeper", "turret"};

// Everything a match shows: each robot's id and printed lines and run-time
// errors as they come, and the score block at its end.
class Transcript final : public MatchListener {
 public:
  class Echo final : public OutputListener, public ErrorListener {
   public:
    Echo(Robot& robot, std::string& text) : robot_(robot), text_(text) {
      robot.interpreter().Output().set_listener(this);
      robot.interpreter().Errors().set_listener(this);
    }
    ~Echo() override {
      robot_.interpreter().Output().set_listener(nullptr);
      robot_.interpreter().Errors().set_listener(nullptr);
    }
    void LineAdded(const std::string& line) override { text_ += robot_.Name() + ": " + line + "\n"; }
    void ErrorAdded(const ErrorRecord& record) override {
      text_ += FormatRobotDiagnostic(robot_.Name(), record) + "\n";
    }

   private:
    Robot& robot_;
    std::string& text_;
  };

  void MatchEnding(MatchDoc& match) override { text += ScoreBlockText(match.MakeScoreRecord()); }

  std::string text;
};

std::string PlayAlone(std::int32_t seed) {
  MatchEnvironment env;
  env.seed = seed;
  env.clock = [] { return std::string("Tue Dec 15 12:00:00 2026\n"); };
  std::vector<std::string> robots;
  for (const char* name : kRobots) robots.push_back(std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/" + name + ".prg");
  LoadList setup = RobotProgramsList(robots);
  setup.rules.games = 3;
  MatchDoc match(env);
  CollectingErrorSink sink;
  StartLoadListMatch(match, setup, sink);
  Transcript transcript;
  std::vector<std::unique_ptr<Transcript::Echo>> echoes;
  for (Robot* r : match.allRobots()) {
    transcript.text += r->Name() + " id " + std::to_string(r->id()) + "\n";
    echoes.push_back(std::make_unique<Transcript::Echo>(*r, transcript.text));
  }
  match.AddListener(&transcript);
  while ((match.Step() & StepMatchOver) == 0) {
  }
  match.RemoveListener(&transcript);
  return transcript.text;
}

TEST(ConcurrentMatches, TwoMatchesOnTwoThreadsGiveTheirSoloResults) {
  const std::int32_t seeds[2] = {20261215, 7};
  const std::string alone[2] = {PlayAlone(seeds[0]), PlayAlone(seeds[1])};
  ASSERT_NE(alone[0], alone[1]);
  ASSERT_NE(alone[0].find("____Robots,10"), std::string::npos) << alone[0];

  std::string together[2];
  std::thread first([&] { together[0] = PlayAlone(seeds[0]); });
  std::thread second([&] { together[1] = PlayAlone(seeds[1]); });
  first.join();
  second.join();
  EXPECT_EQ(together[0], alone[0]);
  EXPECT_EQ(together[1], alone[1]);
}

}  // namespace
}  // namespace tw
