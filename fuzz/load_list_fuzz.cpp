// Feeds arbitrary bytes to the load-list reader as a file, sets whatever it
// reads up in an arena, and writes it back: reading, placing and writing must
// never crash or hang, and a list that was read must read back from its
// written form with the same rules and the same entries.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena.h"
#include "arena/pickup.h"
#include "arena/robot.h"
#include "files/load_list.h"
#include "files/load_list_setup.h"
#include "files/load_list_writer.h"

namespace {

// Creates bare robots and pickups without reading any program.
class BareTarget : public tw::LoadListTarget {
 public:
  tw::Arena arena{400, 400, 1};
  std::vector<std::unique_ptr<tw::ArenaObject>> objects;

  tw::Arena& SetupArena() override { return arena; }
  int CreateTeam(const std::string&, const std::string&) override { return ++teams_; }
  void DeleteTeam(int) override {}
  RobotResult AddRobot(const tw::LoadListRobot&, tw::Point start, int heading, int) override {
    if (heading < 0 || heading > 359) std::abort();
    Link(std::make_unique<tw::Robot>(), start);
    return RobotResult::kLoaded;
  }
  void AddPickup(bool mine, tw::Point where) override {
    Link(std::make_unique<tw::Pickup>(mine ? tw::Pickup::kMine : tw::Pickup::kCookie), where);
  }

 private:
  void Link(std::unique_ptr<tw::ArenaObject> o, tw::Point where) {
    o->SetPosition(where.x, where.y);
    arena.AddFront(o.get());
    objects.push_back(std::move(o));
  }
  int teams_ = 0;
};

std::string Describe(const tw::LoadList& l) {
  const tw::MatchRules& r = l.rules;
  std::ostringstream out;
  out << r.name << '|' << r.games << ' ' << r.width << ' ' << r.height << ' ' << r.zeroStartHeading
      << r.newStartPos << ' ' << r.startEnergy << ' ' << r.ceasefire << ' ' << r.legacyTurnMode << ' '
      << r.radarRange << ' ' << r.missileRange << ' ' << r.timeout << ' ' << r.cmrate << ' ' << r.allowSliding
      << r.fastMissiles << r.decelStops << r.updatedAccel << r.additiveRotation << r.allowRadio;
  auto robot = [&](const tw::LoadListRobot& b) {
    out << " [" << b.path.generic_string() << '|' << b.colour << '|' << b.style << '|' << b.x.value_or(-0.5) << ','
        << b.y.value_or(-0.5) << ',' << (b.heading && *b.heading != 0 ? *b.heading : 0) << ']';
  };
  for (const auto& t : l.teams) {
    out << " team " << t.name << '|' << t.colour;
    for (const auto& b : t.robots) robot(b);
  }
  for (const auto& b : l.robots) robot(b);
  for (const auto& p : l.pickups) out << ' ' << p.mine << p.x.value_or(-0.5) << ',' << p.y.value_or(-0.5);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tw::CollectingErrorSink sink;
  std::optional<tw::LoadList> list = tw::ReadLoadListText(text, "/fuzz/lists/input.ll", sink);
  if (!list) return 0;

  // Keep arenas small enough to fill quickly; the rules are the list's.
  BareTarget target;
  tw::LoadList placed = *list;
  placed.rules.width = std::min(placed.rules.width, 1000.0);
  placed.rules.height = std::min(placed.rules.height, 1000.0);
  // Robot files are either this program or missing: the input must not make
  // the fuzzer open devices of the machine.
  auto remap = [](tw::LoadListRobot& r) {
    if (!r.path.empty()) r.path = r.file.size() % 2 ? "/proc/self/exe" : "/nonexistent/robot.prg";
  };
  for (auto& t : placed.teams)
    for (auto& r : t.robots) remap(r);
  for (auto& r : placed.robots) remap(r);
  tw::SetUpLoadList(placed, target, sink);

  tw::LoadListWriter writer(*list);
  tw::XmlDocument document;
  tw::CollectingErrorSink writeSink;
  if (!tw::BuildXmlDocument(writer, writeSink, document)) std::abort();
  std::optional<tw::LoadList> back = tw::ReadLoadListText(document.ToText(), "/elsewhere/written.ll", writeSink);
  if (!back || Describe(*back) != Describe(*list)) std::abort();
  return 0;
}
