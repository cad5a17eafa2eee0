// Files a hostile player might hand over, each given as a robot file, a load
// list and a saved match to `tarnwick-tool check`, `tarnwick-tool run` and a
// tournament run of the game: each gets its clear error and exit status 1.
// None may hang: every run is killed after a generous bound, which then
// shows as status 137.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings_store.h"
#include "tool_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const std::string kListHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<match xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";

class HostileFiles : public ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    // Standard input of every run: a FIFO that nobody writes to, opened for
    // reading and writing so that the shell's own open does not wait. A read
    // from it waits for ever.
    ASSERT_EQ(mkfifo(Path("stdin.fifo").c_str(), 0600), 0);
    Write("idle.prg", "init {\n  name(\"Idle\")\n}\n");
  }

  std::string Quiet() const { return " <>'" + Path("stdin.fifo") + "'"; }
  static constexpr const char* kBound = "timeout -s KILL 300";

  ToolRun Tool(const std::string& args) { return Run(args + Quiet(), kBound); }
  // A tournament run of `file`, with its settings, data and logs in the
  // test's folder.
  ToolRun Game(const std::string& file) {
    const std::string env =
        "XDG_CONFIG_HOME='" + Path("config") + "' XDG_DATA_HOME='" + Path("data") + "' " + kBound;
    return RunProgram(TARNWICK_GAME,
                      "'" + file + "' /t /lp 0 /lf '" + Path("scores.txt") + "' /slf '" + Path("stats.txt") + "'" +
                          Quiet(),
                      env);
  }

  // Whether the last run of the game left its settings marked clean, as an
  // orderly exit does (a crash leaves them in use, and the next start wipes them).
  std::string CleanShutdown() {
    FileSettingsStore store(Path("config") + "/tarnwick/settings.conf");
    const auto value = store.Get(kSettingsKeyPath, "CleanShutdown");
    return value ? value->AsText() : "(none)";
  }

  // A load list of the given match attributes and body.
  std::string List(const std::string& name, const std::string& attributes, const std::string& body) {
    return Write(name, kListHead + attributes + ">\n" + body + "</match>\n");
  }
  static std::string RobotElement(const std::string& file) { return "  <robot><file>" + file + "</file></robot>\n"; }

  // Expects the run to fail with status 1 and to print every part.
  static void ExpectFailure(const ToolRun& run, const std::string& printed,
                            std::initializer_list<std::string> parts) {
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    for (const std::string& part : parts) EXPECT_NE(printed.find(part), std::string::npos) << part << "\n" << printed;
  }
};

TEST_F(HostileFiles, UnusableFilesGiveTheirErrorAsRobotListOrSavedMatch) {
  fs::create_directory(Path("folder"));
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  const struct {
    std::string what;
    std::string target;  // what the files link to; empty: a name too long to open
    std::string reason;
  } cases[] = {
      {"a file the system cannot read", "/proc/self/mem", "Input/output error"},
      {"a folder", Path("folder"), "is a folder, not a file"},
      {"a FIFO", Path("pipe"), "not a regular file"},
      {"standard input, a FIFO here", "/dev/stdin", "not a regular file"},
      {"a name too long", "", "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto input = [&](const std::string& extension) {
      if (c.target.empty()) return Path(std::string(300, 'n') + extension);
      const std::string link = Path("hostile" + extension);
      fs::remove(link);
      fs::create_symlink(c.target, link);
      return link;
    };
    const std::string robot = input(".prg"), list = input(".ll"), saved = input(".mch");
    const std::string naming = List("naming.ll", "", RobotElement(robot));

    // One message, nothing about what the unreadable text might have held.
    ToolRun r = Tool("check '" + robot + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, robot + ":0: error: File not found [40200]: " + robot + ": " + c.reason + "\n");
    r = Tool("run '" + robot + "'");
    ExpectFailure(r, r.out, {"[40200]", c.reason});
    r = Tool("scramble '" + robot + "' '" + Path("out.dst") + "'");
    ExpectFailure(r, r.err, {robot + ": error: cannot ", c.reason});
    EXPECT_FALSE(fs::exists(Path("out.dst")));
    // A robot file that opens but cannot be read fails in the loader (40200),
    // the others before it (40260).
    const std::string robotError = "]: " + robot + ": " + c.reason;
    r = Tool("run '" + naming + "'");
    ExpectFailure(r, r.out, {robotError});
    r = Tool("run '" + list + "'");
    ExpectFailure(r, r.out, {"Unrecognized line [40235]", c.reason});
    r = Tool("run '" + saved + "'");
    ExpectFailure(r, r.out, {"Unrecognized line [40235]", c.reason});

    r = Game(naming);
    ExpectFailure(r, r.err, {robotError});
    EXPECT_EQ(CleanShutdown(), "1");
    for (const std::string& file : {list, saved}) {
      SCOPED_TRACE(file);
      r = Game(file);
      ExpectFailure(r, r.err, {file + ":0: error: Unrecognized line [40235]", c.reason});
      EXPECT_EQ(CleanShutdown(), "1");
    }
    EXPECT_FALSE(fs::exists(Path("scores.txt")));
  }
}

TEST_F(HostileFiles, TenThousandRobotsAreRefusedAtOnce) {
  std::string body;
  for (int i = 0; i < 10000; ++i) body += RobotElement("idle.prg");
  const std::string list = List("crowd.ll", " width=\"32767\" height=\"32767\"", body);
  // The 257th robot element is on line 259 of the file.
  const std::string error = list + ":259: error: Unrecognized line [40235]: robot 257: a match holds at most 256 robots";
  ToolRun r = Tool("run '" + list + "'");
  ExpectFailure(r, r.out, {error});
  r = Game(list);
  ExpectFailure(r, r.err, {error});
  EXPECT_FALSE(fs::exists(Path("scores.txt")));

  // The same number of robot files on the command line.
  r = Tool("run $(yes '" + Path("idle.prg") + "' | head -n 10000)");
  ExpectFailure(r, r.err, {"10000 robot files: a match holds at most 256 robots"});
}

TEST_F(HostileFiles, AMatchAtTheRobotCapPlaysInBoundedMemory) {
  // Every robot sweeps its radar and scans, so that each turn looks at all
  // the others; games end by their timeout.
  const std::string looker = Write("looker.prg",
                                   "init {\n  name(\"Looker\")\n  regcore(look)\n}\n"
                                   "look {\n  radarright(45)\n  scan()\n}\n");
  std::string body;
  for (int i = 0; i < 256; ++i) body += RobotElement(looker);
  const std::string list = List("full.ll", " width=\"2000\" height=\"2000\" games=\"2\" timeout=\"30\"", body);
  const ToolRun r = Tool("run --seed 1 '" + list + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Looker (256)"), std::string::npos) << r.out.substr(0, 2000);
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "KiB at most";
}

TEST_F(HostileFiles, HugeTextsInALoadListAreRefused) {
  // A 120 MB match name would go into every score log block three times.
  {
    std::ofstream out(Path("huge.ll"), std::ios::binary);
    out << kListHead << " name=\"" << std::string(120 * 1024 * 1024, 'n') << "\">\n"
        << RobotElement("idle.prg") << "</match>\n";
  }
  const std::string error = Path("huge.ll") +
                            ":2: error: Unrecognized line [40235]: attribute 'name' of <match> is longer than "
                            "1024 bytes";
  ToolRun r = Tool("run '" + Path("huge.ll") + "'");
  ExpectFailure(r, r.out, {error});
  r = Game(Path("huge.ll"));
  ExpectFailure(r, r.err, {error});
  EXPECT_FALSE(fs::exists(Path("scores.txt")));
}

}  // namespace
}  // namespace tw
