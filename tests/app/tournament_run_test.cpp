// Runs the built game headless with its settings and data folders in a
// temporary folder: tournament runs, load failures, and how SIGINT, SIGTERM, SIGHUP
// and SIGKILL leave the settings.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// ---- Line checkers of the two logs ------------------------------------------

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

bool IsNumber(const std::string& text) {
  std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

bool AllNumbers(const std::vector<std::string>& fields, std::size_t from) {
  for (std::size_t i = from; i < fields.size(); ++i)
    if (!IsNumber(fields[i])) return false;
  return true;
}

// Reads "____Robots,N" at line i and the N robot lines after it (name,
// version, author, file, then numbers: points and N place counts in the
// score log, the id in the statistics log). Empty when all is there, else
// what was expected.
std::string RobotLines(const std::vector<std::string>& lines, std::size_t& i, bool withPlaces) {
  if (i == lines.size() || !lines[i].starts_with("____Robots,") || !IsNumber(lines[i].substr(11)))
    return "the robot count";
  const std::size_t n = std::stoul(lines[i++].substr(11));
  const std::size_t fields = 5 + (withPlaces ? n : 0);
  for (std::size_t k = 0; k < n; ++k, ++i) {
    if (i == lines.size() || Fields(lines[i]).size() != fields || !AllNumbers(Fields(lines[i]), 4))
      return "a robot line of " + std::to_string(fields) + " fields";
  }
  return {};
}

// Whether the score log is nothing but whole blocks, each line where the
// format puts it with its number of fields; `blocks` counts them.
::testing::AssertionResult WholeScoreBlocks(const std::string& log, int& blocks) {
  static const char* const kHead[] = {"matchname", "start", "end", "lastgame", "totalgames", "appversion", "matchname"};
  static const char* const kRules[] = {"width",        "height",       "zerostartheading", "newstartpos",
                                       "ceasefire",    "startenergy",  "allowsliding",     "fastmissiles",
                                       "decelstops",   "updatedaccel", "additiverotation", "allowradio",
                                       "turnmode",     "radarrange",   "missilerange",     "timeout",
                                       "cmrate"};
  blocks = 0;
  if (log.empty() || log.back() != '\n') return ::testing::AssertionFailure() << "no whole last line";
  const std::vector<std::string> lines = Lines(log);
  std::size_t i = 0;
  auto fail = [&](const std::string& expected) {
    return ::testing::AssertionFailure() << "line " << i + 1 << ": " << expected << " expected, got "
                                         << (i < lines.size() ? lines[i] : "the end");
  };
  const std::string rule(26, '=');
  while (i < lines.size()) {
    if (!lines[i].starts_with(rule) || !lines[i].ends_with(rule)) return fail("a banner");
    ++i;
    for (const char* key : kHead) {
      if (i == lines.size() || !lines[i].starts_with(std::string(key) + ",")) return fail(key);
      ++i;
    }
    for (const char* key : kRules) {
      if (i == lines.size()) return fail(key);
      const std::vector<std::string> f = Fields(lines[i]);
      if (f.size() != 2 || f[0] != key || !IsNumber(f[1])) return fail(key);
      ++i;
    }
    if (const std::string expected = RobotLines(lines, i, true); !expected.empty()) return fail(expected);
    if (i < lines.size() && lines[i].starts_with("____Teams,")) {
      if (!IsNumber(lines[i].substr(10))) return fail("the team count");
      const std::size_t teams = std::stoul(lines[i++].substr(10));
      for (std::size_t k = 0; k < teams; ++k, ++i) {
        if (i == lines.size()) return fail("a team");
        const std::vector<std::string> f = Fields(lines[i]);
        if (f.size() < 3 || !IsNumber(f[1]) || !IsNumber(f[2]) || f.size() != 3 + std::stoul(f[2]))
          return fail("a team with its members");
      }
    }
    ++blocks;
  }
  return ::testing::AssertionSuccess();
}

// Whether the statistics log is nothing but headers (the rule, the robot
// count, one line per robot, the column line) and rows of numbers with as
// many fields as the column line before them.
::testing::AssertionResult WholeStatisticsBlocks(const std::string& log, int& headers, int& rows) {
  headers = rows = 0;
  if (log.empty() || log.back() != '\n') return ::testing::AssertionFailure() << "no whole last line";
  const std::vector<std::string> lines = Lines(log);
  std::size_t i = 0, columns = 0;
  auto fail = [&](const std::string& expected) {
    return ::testing::AssertionFailure() << "line " << i + 1 << ": " << expected << " expected, got "
                                         << (i < lines.size() ? lines[i] : "the end");
  };
  while (i < lines.size()) {
    if (lines[i] == std::string(79, '=')) {
      ++i;
      if (const std::string expected = RobotLines(lines, i, false); !expected.empty()) return fail(expected);
      if (i == lines.size() || !lines[i].starts_with("game,id,")) return fail("the column line");
      columns = Fields(lines[i++]).size();
      ++headers;
      continue;
    }
    const std::vector<std::string> f = Fields(lines[i]);
    if (columns == 0 || f.size() != columns || !AllNumbers(f, 0))
      return fail("a row of " + std::to_string(columns) + " numbers");
    ++i;
    ++rows;
  }
  return ::testing::AssertionSuccess();
}

// Whether `pid` waits for the lock of `file`, by the kernel's list of locks,
// where a waiter's line reads "N: -> FLOCK ADVISORY WRITE PID MAJ:MIN:INODE ...".
bool WaitsForLock(pid_t pid, const fs::path& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream in(line);
    std::string number, arrow, kind, mode, access, owner, where;
    if (!(in >> number >> arrow >> kind >> mode >> access >> owner >> where) || arrow != "->") continue;
    if (owner == std::to_string(pid) && where.substr(where.rfind(':') + 1) == std::to_string(st.st_ino)) return true;
  }
  return false;
}

class TournamentRun : public ::testing::Test {
 protected:
  // Two minutes of polls: far more than any run here needs on a busy machine.
  static constexpr int kPolls = 60000;
  static constexpr int kPollMicroseconds = 2000;

  // Starts the game with `args`; its folders are those of this test, its
  // standard output and error go to files.
  pid_t Start(const Args& args, rlim_t fileSizeLimit = RLIM_INFINITY) {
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
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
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
  EXPECT_EQ(f.out, "Match \"Short\" played; score log " + Temp("scores.txt") + ", statistics log " +
                       Temp("stats.txt") + "\n");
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

TEST_F(TournamentRun, ARobotProgramGivenAsTheFileSaysHowToPlayIt) {
  const Finished f = Run(Tournament("idle.prg"));
  EXPECT_EQ(f.status, 1);
  const std::string path = Fixture("idle.prg");
  const std::vector<std::string> lines = Lines(f.err);
  ASSERT_EQ(lines.size(), 2u) << f.err;
  EXPECT_TRUE(lines[0].starts_with(path + ":1: error: Unrecognized line [40235]: Start tag expected")) << f.err;
  EXPECT_EQ(lines[1], path + ": note: a robot program is not a load list; to play robots directly: tarnwick-tool run " +
                          path + " ...");
}

// Results that cannot be recorded make the run fail (status 3) with the
// log's message, whichever log it is; the other log and the settings are
// still written.
TEST_F(TournamentRun, ALogThatCannotBeOpenedFailsTheRun) {
  fs::create_directory(Temp("folder"));
  struct Case {
    bool score;  // the score log is the bad one, else the statistics log
    std::string file;
  };
  const Case cases[] = {
      {true, Temp("folder")}, {true, Temp("missing/scores.txt")}, {true, "/dev/full"},
      {false, Temp("folder")}, {false, Temp("missing/stats.txt")}, {false, "/dev/full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.score ? " as score log" : " as statistics log"));
    fs::remove(Temp("scores.txt"));
    fs::remove(Temp("stats.txt"));
    const std::string scores = c.score ? c.file : Temp("scores.txt");
    const std::string stats = c.score ? Temp("stats.txt") : c.file;
    const Finished f = Run({Fixture("short.ll"), "/t", "/lp", "0", "/lf", scores, "/slf", stats});
    EXPECT_EQ(f.status, 3);
    const std::string message = c.score ? "Score not logged: Could not open score log:\n\n" + scores
                                        : "Statistics not logged: Could not open stats log:\n\n" + stats;
    EXPECT_NE(f.err.find(message + "\n\nFile is invalid or read-only\n"), std::string::npos) << f.err;
    EXPECT_EQ(f.out, "Match \"Short\" played; " +
                         (c.score ? "statistics log " + stats : "score log " + scores) + "\n");
    EXPECT_EQ(Stored("CleanShutdown"), "1");
  }
  EXPECT_TRUE(fs::is_directory(Temp("folder")));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A full disk, shown by a file-size limit that the logs have passed already:
// no block can be written, each log says so with the reason, neither file
// gets a cut block, and the run fails.
TEST_F(TournamentRun, ALogThatCannotBeWrittenFailsTheRunAndKeepsItsFile) {
  const std::string earlier(64 * 1024, 'x');
  testing::WriteWholeFile(Temp("scores.txt"), earlier);
  testing::WriteWholeFile(Temp("stats.txt"), earlier);
  const Finished f = Wait(Start(Tournament("short.ll"), 32 * 1024));
  EXPECT_EQ(f.status, 3) << f.err;
  EXPECT_NE(f.err.find("Score not logged: Could not write score log:\n\n" + Temp("scores.txt") +
                       "\n\nFile too large\n"),
            std::string::npos)
      << f.err;
  EXPECT_NE(f.err.find("Statistics not logged: Could not write stats log:\n\n" + Temp("stats.txt") +
                       "\n\nFile too large\n"),
            std::string::npos)
      << f.err;
  EXPECT_EQ(testing::ReadWholeFile(Temp("scores.txt")), earlier);
  EXPECT_EQ(testing::ReadWholeFile(Temp("stats.txt")), earlier);
  EXPECT_EQ(f.out, "Match \"Short\" played; no log written\n");
  EXPECT_EQ(Stored("CleanShutdown"), "1");
}

// Two runs append to the same logs. Both are held at the logs' locks until
// each waits there, then let go at once: their blocks still come one after
// the other, every line whole.
TEST_F(TournamentRun, TwoRunsSharingTheLogsNeverMixTheirLines) {
  const fs::path scores = Temp("scores.txt"), stats = Temp("stats.txt");
  testing::WriteWholeFile(scores, "");
  testing::WriteWholeFile(stats, "");
  const int scoreLock = open(scores.c_str(), O_RDONLY | O_CLOEXEC);
  const int statsLock = open(stats.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(scoreLock, LOCK_EX), 0);
  ASSERT_EQ(flock(statsLock, LOCK_EX), 0);

  // Game rows too: every game ends in a block of thirty rows.
  const Args args = Tournament("crowd.ll", {"/slg", "1"});
  const pid_t runs[] = {Start(args), Start(args)};
  auto bothWaitFor = [&](const fs::path& file) {
    for (int i = 0; i < kPolls; ++i) {
      if (WaitsForLock(runs[0], file) && WaitsForLock(runs[1], file)) return true;
      usleep(kPollMicroseconds);
    }
    return false;
  };
  // Without the kernel's list of locks the runs are let go as they come.
  const bool seen = fs::exists("/proc/locks");
  EXPECT_TRUE(!seen || bothWaitFor(stats));
  EXPECT_EQ(testing::ReadWholeFile(stats), "");
  close(statsLock);
  EXPECT_TRUE(!seen || bothWaitFor(scores));
  EXPECT_EQ(testing::ReadWholeFile(scores), "");
  close(scoreLock);
  for (pid_t run : runs) EXPECT_EQ(Wait(run).status, 0);

  int blocks = 0, headers = 0, rows = 0;
  EXPECT_TRUE(WholeScoreBlocks(testing::ReadWholeFile(scores), blocks));
  EXPECT_EQ(blocks, 2);
  EXPECT_TRUE(WholeStatisticsBlocks(testing::ReadWholeFile(stats), headers, rows));
  EXPECT_EQ(headers, 2);
  // Each run: thirty rows for each of the three games, and thirty match rows.
  EXPECT_EQ(rows, 2 * 4 * 30);
}

// Names, file names and printed texts with line breaks and other control
// characters: the logs keep their layout, the terminal sees escapes.
TEST_F(TournamentRun, ControlCharactersInNamesKeepTheLogsLaidOutAndTheTerminalClean) {
  const std::string idle = testing::ReadWholeFile(Fixture("idle.prg"));
  testing::WriteWholeFile(Temp("idle.prg"), idle);
  // Without name( a robot is named after its file.
  testing::WriteWholeFile(Temp("evil\nbot.prg"), "init {\n}\n");
  testing::WriteWholeFile(Temp("esc.prg"), "init {\n  name(\"Esc\x1b[2Jape\")\n}\n");
  testing::WriteWholeFile(Temp("bad\nprog.prg"), "init {\n  frobnicate(3)\n}\n");
  testing::WriteWholeFile(Temp("list.ll"),
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<match xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\" name=\"Line&#10;break\" "
                          "games=\"2\" timeout=\"10\" cmrate=\"-1\">\n"
                          "  <team name=\"Red&#13;Team\">\n"
                          "    <robot><file>evil&#10;bot.prg</file></robot>\n"
                          "    <robot><file>esc.prg</file></robot>\n"
                          "  </team>\n"
                          "  <robot><file>bad&#10;prog.prg</file></robot>\n"
                          "  <robot><file>idle.prg</file></robot>\n"
                          "</match>\n");
  const Finished f = Run({Temp("list.ll"), "/t", "/lp", "0", "/lf", Temp("scores.txt"), "/slf", Temp("stats.txt")});
  ASSERT_EQ(f.status, 0) << f.err;
  EXPECT_EQ(f.out, "Match \"Line\\nbreak\" played; score log " + Temp("scores.txt") + ", statistics log " +
                       Temp("stats.txt") + "\n");
  EXPECT_NE(f.err.find(Temp("bad\\nprog.prg") + ":2: error: "), std::string::npos) << f.err;
  for (const std::string* text : {&f.out, &f.err})
    for (char c : *text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);

  const std::string scores = testing::ReadWholeFile(Temp("scores.txt"));
  int blocks = 0, headers = 0, rows = 0;
  EXPECT_TRUE(WholeScoreBlocks(scores, blocks)) << scores;
  EXPECT_EQ(blocks, 1);
  EXPECT_NE(scores.find("\nmatchname,Line\\nbreak\n"), std::string::npos) << scores;
  EXPECT_NE(scores.find("\nRed\\rTeam,"), std::string::npos) << scores;
  EXPECT_NE(scores.find("\nevil\\nbot.prg,unspecified,unspecified," + Temp("evil\\nbot.prg") + ","),
            std::string::npos)
      << scores;
  EXPECT_NE(scores.find("\nEsc\\x1B[2Jape,"), std::string::npos) << scores;
  const std::string stats = testing::ReadWholeFile(Temp("stats.txt"));
  EXPECT_TRUE(WholeStatisticsBlocks(stats, headers, rows)) << stats;
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(rows, 3);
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
