// Runs the built game headless with its settings and data folders in a
// temporary folder: tournament runs, load failures, and how SIGINT, SIGTERM, SIGHUP
// and SIGKILL leave the settings.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings_store.h"
#include "temp_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

const fs::path kFixtures = fs::path(TARNWICK_SOURCE_DIR) / "tests/app/fixtures/tournament";

struct Finished {
  int status = -1;  // exit status, or -1 when a signal ended the process
  int signal = 0;
  std::string out;
  std::string err;
};

class TournamentRun : public ::testing::Test {
 protected:
  // Two minutes of polls: far more than any run here needs on a busy machine.
  static constexpr int kPolls = 60000;
  static constexpr int kPollMicroseconds = 2000;

  // Starts the game with `args`; its folders are those of this test, its
  // standard output and error go to files.
  pid_t Start(const Args& args) {
    std::vector<std::string> argv = {TARNWICK_GAME};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string config = (temp_ / "config").string(), data = (temp_ / "data").string();
    const std::string out = (temp_ / "stdout.txt").string(), err = (temp_ / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(o, 1);
      dup2(e, 2);
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      execv(raw[0], raw.data());
      _exit(127);
    }
    return pid;
  }

  // Waits for the end of the process. A run that does not end (a signal that
  // was not heeded) is killed after a generous bound and reported as such.
  Finished Wait(pid_t pid) {
    int raw = 0;
    for (int i = 0; waitpid(pid, &raw, WNOHANG) == 0; ++i) {
      if (i == kPolls) {
        kill(pid, SIGKILL);
        waitpid(pid, &raw, 0);
        ADD_FAILURE() << "the game did not end";
        break;
      }
      usleep(kPollMicroseconds);
    }
    Finished f;
    if (WIFEXITED(raw)) f.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) f.signal = WTERMSIG(raw);
    f.out = testing::ReadWholeFile(temp_ / "stdout.txt");
    f.err = testing::ReadWholeFile(temp_ / "stderr.txt");
    return f;
  }

  Finished Run(const Args& args) { return Wait(Start(args)); }

  // Waits until `file` holds `text`. The match is known to be under way then;
  // the bound only keeps a broken build from hanging the test run.
  bool WaitForText(pid_t pid, const fs::path& file, const std::string& text) {
    for (int i = 0; i < kPolls; ++i) {
      if (testing::ReadWholeFile(file).find(text) != std::string::npos) return true;
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      usleep(kPollMicroseconds);
    }
    return false;
  }

  std::string Stored(const std::string& name) {
    FileSettingsStore store(temp_ / "config/tarnwick/settings.conf");
    auto value = store.Get(kSettingsKeyPath, name);
    return value ? value->AsText() : "(none)";
  }

  std::string Fixture(const std::string& name) const { return (kFixtures / name).string(); }
  std::string Temp(const std::string& name) const { return (temp_ / name).string(); }

  // The options of every unattended run here: the usual priority (a niced
  // test could starve on a busy machine) and logs in this test's folder.
  Args Tournament(const std::string& list, Args more = {}) {
    Args args = {Fixture(list), "/t", "/lp", "0", "/lf", Temp("scores.txt"), "/slf", Temp("stats.txt")};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  testing::TempFolder temp_;
};

TEST_F(TournamentRun, PlaysTheListWritesTheLogsAndKeepsTheSettings) {
  Finished f = Run(Tournament("short.ll"));
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.out, "");
  const std::string scores = testing::ReadWholeFile(Temp("scores.txt"));
  EXPECT_NE(scores.find("==========================Short  [2 of 2]=========================="),
            std::string::npos)
      << scores;
  EXPECT_NE(scores.find("\nlastgame,2\n"), std::string::npos) << scores;
  // Match statistics: the header and one row per robot with game 0.
  const std::string stats = testing::ReadWholeFile(Temp("stats.txt"));
  EXPECT_NE(stats.find("____Robots,2\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("\n0,0,"), std::string::npos) << stats;
  EXPECT_NE(stats.find("\n0,1,"), std::string::npos) << stats;

  EXPECT_EQ(Stored("CleanShutdown"), "1");
  EXPECT_EQ(Stored("ScrLogFile"), Temp("scores.txt"));
  EXPECT_EQ(Stored("QuitAfterMatch"), "1");

  // The log file given once stays in effect.
  fs::remove(Temp("scores.txt"));
  f = Run({Fixture("short.ll"), "/t", "/lp", "0"});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_TRUE(fs::exists(Temp("scores.txt")));
}

TEST_F(TournamentRun, ASavedMatchPlaysOnToItsEnd) {
  const std::string saved = Temp("short.mch");
  const std::string save = std::string("'") + TARNWICK_TOOL + "' run --save-after 7 '" + saved + "' '" +
                           Fixture("short.ll") + "' >/dev/null";
  ASSERT_EQ(std::system(save.c_str()), 0);
  const Finished f = Run({saved, "/t", "/lp", "0", "/lf", Temp("scores.txt")});
  ASSERT_EQ(f.status, 0) << f.err;
  const std::string scores = testing::ReadWholeFile(Temp("scores.txt"));
  EXPECT_NE(scores.find("matchname,Short\n"), std::string::npos) << scores;
  EXPECT_NE(scores.find("\nlastgame,2\n"), std::string::npos) << scores;
}

TEST_F(TournamentRun, AFileThatCannotBeOpenedEndsTheRunWithItsErrors) {
  struct Case {
    std::string list;
    std::string error;  // part of standard error
  };
  const Case cases[] = {
      {"absent.ll", "absent.ll"},
      {"not_xml.ll", "not_xml.ll"},
      {"no_robot_file.ll", "[40260]"},
      {"crowded.ll", "Arena Full: No open space. You must either remove robots\nor increase the arena's size."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const Finished f = Run(Tournament(c.list));
    EXPECT_EQ(f.status, 1);
    EXPECT_NE(f.err.find(c.error), std::string::npos) << f.err;
    EXPECT_FALSE(fs::exists(Temp("scores.txt")));
    EXPECT_EQ(Stored("CleanShutdown"), "1");
  }
}

TEST_F(TournamentRun, ShutdownSignalsEndTheMatchAsAbortedAndKeepTheSettings) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    fs::remove(Temp("scores.txt"));
    fs::remove(Temp("stats.txt"));
    // Game rows show when the second game has begun; aborted matches are logged.
    const pid_t pid = Start(Tournament("endless.ll", {"/slg", "1", "/la", "1"}));
    ASSERT_TRUE(WaitForText(pid, Temp("stats.txt"), "\n1,1,"));
    kill(pid, signal);
    const Finished f = Wait(pid);
    EXPECT_EQ(f.status, 128 + signal) << f.err;

    const std::string scores = testing::ReadWholeFile(Temp("scores.txt"));
    EXPECT_NE(scores.find("matchname,Endless\n"), std::string::npos) << scores;
    EXPECT_NE(scores.find("\ntotalgames,2000000000\n"), std::string::npos) << scores;
    EXPECT_EQ(scores.find("\nlastgame,2000000000\n"), std::string::npos) << scores;
    EXPECT_EQ(Stored("CleanShutdown"), "1");
    EXPECT_EQ(Stored("ScrLogMatchAborted"), "1");
  }
  // The next start keeps everything.
  EXPECT_EQ(Run({"/?"}).status, 0);
  EXPECT_EQ(Stored("ScrLogFile"), Temp("scores.txt"));
}

// A robot's turn is bounded in work, so a signal that arrives in the middle
// of the heaviest turn a program can make is heeded at once.
TEST_F(TournamentRun, ASignalEndsARunOfHeavyTurnsWithinASecond) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    fs::remove(Temp("stats.txt"));
    const pid_t pid = Start(Tournament("heavy.ll", {"/slg", "1"}));
    ASSERT_TRUE(WaitForText(pid, Temp("stats.txt"), "\n1,1,"));
    usleep(100000);  // well into the heavy turns of later games
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, signal);
    const Finished f = Wait(pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(f.status, 128 + signal) << f.err;
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(Stored("CleanShutdown"), "1");
  }
}

TEST_F(TournamentRun, AKilledRunResetsEverySettingAtTheNextStart) {
  // A clean run stores the log files; the killed one then leaves the store in use.
  ASSERT_EQ(Run(Tournament("short.ll")).status, 0);
  const pid_t pid = Start(Tournament("endless.ll", {"/slg", "1"}));
  ASSERT_TRUE(WaitForText(pid, Temp("stats.txt"), "\n1,1,"));
  kill(pid, SIGKILL);
  EXPECT_EQ(Wait(pid).signal, SIGKILL);
  EXPECT_EQ(Stored("CleanShutdown"), "0");
  EXPECT_EQ(Stored("ScrLogFile"), Temp("scores.txt"));

  EXPECT_EQ(Run({"/?"}).status, 0);
  EXPECT_EQ(Stored("CleanShutdown"), "1");
  EXPECT_EQ(Stored("ScrLogFile"), (temp_ / "data/tarnwick/scores.txt").string());
  EXPECT_EQ(Stored("StatsLogGames"), "0");
}

}  // namespace
}  // namespace tw
