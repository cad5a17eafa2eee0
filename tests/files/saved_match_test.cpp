// Saving and opening a match document: a match saved after any number of
// steps, in the middle of a turn too, and opened again plays on to the same
// printed lines and the same score block as the match played straight through.

#include "files/saved_match.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "files/match_state_io.h"
#include "files/saved_match_file.h"
#include "match/score_log.h"
#include "../match/match_doc_fixture.h"

namespace tw {
namespace {

// What a match shows: every printed line with its robot, and the score block.
struct Transcript : MatchListener {
  struct Echo : OutputListener {
    Echo(Transcript& t, Robot& r) : transcript(t), robot(r) { r.interpreter().Output().set_listener(this); }
    ~Echo() override { robot.interpreter().Output().set_listener(nullptr); }
    void LineAdded(const std::string& line) override { transcript.lines.push_back(robot.Name() + ": " + line); }
    Transcript& transcript;
    Robot& robot;
  };

  void Attach(MatchDoc& doc) {
    echoes.clear();
    for (Robot* r : doc.allRobots()) echoes.push_back(std::make_unique<Echo>(*this, *r));
    doc.AddListener(this);
  }
  void Detach(MatchDoc& doc) {
    echoes.clear();
    doc.RemoveListener(this);
  }
  void MatchEnding(MatchDoc& doc) override { score = ScoreBlockText(doc.MakeScoreRecord()); }

  std::vector<std::string> lines;
  std::string score;
  std::vector<std::unique_ptr<Echo>> echoes;
};

std::string Source(const std::string& path) {
  std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/" + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SavedMatch : public testing::MatchDocTest {
 protected:
  SavedMatch() {
    env.clock = [] { return std::string("Tue Dec 15 06:00:00 2026\n"); };
    setup.teams = {{"pair"}};
    // Robots that draw no random numbers: scanning, firing, radio, walls.
    AddRobot(Source("examples/robots/scout.prg"), 80, 80, 1);
    AddRobot(Source("examples/robots/gunner.prg"), 160, 300, 1);
    AddRobot(Source("examples/robots/crawler.prg"), 320, 120);
    AddRobot(Source("examples/robots/memory.prg"), 300, 320);
    // Prints on every pass of its core section.
    AddRobot(Source("tests/arena/fixtures/roamer.prg"), 200, 200);
    path = dir_ / "saved.mch";
  }

  // Steps until the match is over, or `limit` steps.
  int PlayOn(MatchDoc& doc, int limit = 400000) {
    for (int i = 1; i <= limit; ++i) {
      if ((doc.Step() & StepMatchOver) != 0) return i;
    }
    return limit;
  }

  std::filesystem::path path;
};

TEST_F(SavedMatch, ResumesExactlyAfterAnyNumberOfSteps) {
  // Between turns and in the middle of them (six objects or more a turn), up
  // to the step before the end of the match. Each start shuffles the robot
  // ids anew, so every saved match is compared with its own original played
  // on straight through.
  for (int k : {1, 3, 52, 333, 1201, -2}) {
    Transcript straight;
    MatchDoc& original = Start();
    straight.Attach(original);
    if (k < 0) {
      k += PlayOn(original);
      straight.Detach(original);
      straight = Transcript();
      Start();
      straight.Attach(*match);
    }
    SCOPED_TRACE("saved after " + std::to_string(k) + " steps");
    for (int i = 0; i < k; ++i) match->Step();
    CollectingErrorSink sink;
    ASSERT_TRUE(SaveMatch(*match, path, sink));
    EXPECT_FALSE(match->state().modified);
    Transcript resumed;
    resumed.lines = straight.lines;
    PlayOn(*match);
    straight.Detach(*match);
    match.reset();
    ASSERT_FALSE(straight.score.empty());

    MatchDoc opened(env);
    ASSERT_TRUE(OpenMatch(opened, path, sink));
    EXPECT_TRUE(sink.Records().empty());
    resumed.Attach(opened);
    PlayOn(opened);
    resumed.Detach(opened);
    EXPECT_GT(straight.lines.size(), 50u);
    EXPECT_EQ(resumed.lines, straight.lines);
    EXPECT_EQ(resumed.score, straight.score);
  }
}

TEST_F(SavedMatch, AMatchSavedAfterItsEndReportsTheEndAtOnce) {
  MatchDoc& first = Start();
  PlayOn(first);
  CollectingErrorSink sink;
  ASSERT_TRUE(SaveMatch(first, path, sink));
  MatchDoc opened(env);
  ASSERT_TRUE(OpenMatch(opened, path, sink));
  EXPECT_EQ(opened.state().game, 0);
  EXPECT_NE(opened.Step() & StepMatchOver, 0u);
}

TEST_F(SavedMatch, DeadRobotsStayOutOfTheArenaWithTheirFinishedMark) {
  AddRobot(testing::kSuicide, 400, 60);
  MatchDoc& first = Start();
  for (int i = 0; i < 40; ++i) first.Step();
  CollectingErrorSink sink;
  ASSERT_TRUE(SaveMatch(first, path, sink));
  MatchDoc opened(env);
  ASSERT_TRUE(OpenMatch(opened, path, sink));
  ASSERT_EQ(opened.allRobots().size(), 6u);
  Robot* quitter = opened.allRobots().front();
  EXPECT_EQ(quitter->Name(), "Quitter");
  EXPECT_TRUE(quitter->Finished());
  EXPECT_FALSE(quitter->in_list());
  EXPECT_EQ(opened.arena().robot_count(), 5);
}

// A file that fails before its state leaves the open match alone; one whose
// state is damaged leaves the document empty.
TEST_F(SavedMatch, AFailedOpenLeavesTheMatchAsItsStageSays) {
  MatchDoc& first = Start();
  for (int i = 0; i < 30; ++i) first.Step();
  CollectingErrorSink saveSink;
  ASSERT_TRUE(SaveMatch(first, path, saveSink));

  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string good = s.str();
  std::string wrongDigest = good;
  const std::size_t zlib = wrongDigest.find("zlib=\"") + 6;
  wrongDigest[zlib] = wrongDigest[zlib] == '9' ? '8' : '9';

  // A state cut short behind a valid digest.
  std::string cut;
  {
    CollectingErrorSink sink;
    auto text = BuildMatchDocument([&](BinaryWriter& out) {
      BinaryWriter full;
      WriteMatchState(full, first);
      out.Raw(full.Bytes().substr(0, full.Bytes().size() / 2));
      return true;
    }, sink);
    ASSERT_TRUE(text);
    cut = *text;
  }

  // The state of `first` with a change made for the writing only.
  auto changed = [&](const std::function<void()>& change, const std::function<void()>& undo) {
    change();
    CollectingErrorSink sink;
    auto text = BuildMatchDocument(
        [&](BinaryWriter& out) {
          WriteMatchState(out, first);
          return true;
        },
        sink);
    undo();
    return text.value_or("");
  };
  // Texts no load list may give cannot come in through a saved match either.
  const std::string name = first.state().rules.name;
  const std::string longName = changed([&] { first.state().rules.name = std::string(1025, 'n'); },
                                       [&] { first.state().rules.name = name; });
  const std::string longTeamName = changed([&] { first.arena().teams().Rename(1, std::string(1025, 't')); },
                                           [&] { first.arena().teams().Rename(1, "pair"); });

  struct Case {
    const char* what;
    std::string text;
    ErrorCode code;
    bool emptied;
  };
  const Case cases[] = {
      {"wrong digest", wrongDigest, ErrorCode::BadDigest, false},
      {"state cut short", cut, ErrorCode::NoMatchData, true},
      {"match name too long", longName, ErrorCode::NoMatchData, true},
      {"team name too long", longTeamName, ErrorCode::NoMatchData, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path damaged = dir_ / "damaged.mch";
    std::ofstream(damaged, std::ios::binary) << c.text;
    MatchDoc doc(env);
    CollectingErrorSink sink;
    ASSERT_TRUE(OpenMatch(doc, path, sink));
    const int robots = static_cast<int>(doc.allRobots().size());
    EXPECT_FALSE(OpenMatch(doc, damaged, sink));
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Records()[0].Code(), c.code);
    if (c.emptied) {
      EXPECT_TRUE(doc.allRobots().empty());
      EXPECT_EQ(doc.state().game, 0);
      EXPECT_TRUE(doc.state().aborted);
    } else {
      EXPECT_EQ(static_cast<int>(doc.allRobots().size()), robots);
      EXPECT_EQ(doc.state().game, 1);
    }
  }
}

class SavedMatchLimits : public testing::MatchDocTest {};

TEST_F(SavedMatchLimits, AMatchOfMoreRobotsThanAMatchHoldsDoesNotOpen) {
  setup.rules.width = 32767;
  setup.rules.height = 32767;
  // A match of 257 can only be built here, behind the readers' backs.
  for (const int robots : {256, 257}) {
    SCOPED_TRACE(robots);
    setup.robots.clear();
    AddIdle(robots);
    MatchDoc& saved = Start();
    const std::filesystem::path path = dir_ / "crowd.mch";
    CollectingErrorSink saveSink;
    ASSERT_TRUE(SaveMatch(saved, path, saveSink));
    MatchDoc doc(env);
    CollectingErrorSink sink;
    const bool opened = OpenMatch(doc, path, sink);
    EXPECT_EQ(opened, robots == 256);
    if (opened) {
      EXPECT_EQ(doc.allRobots().size(), 256u);
    } else {
      ASSERT_EQ(sink.Records().size(), 1u);
      EXPECT_EQ(sink.Records()[0].Code(), ErrorCode::NoMatchData);
    }
  }
}

}  // namespace
}  // namespace tw
