#include "files/load_list.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "arena/match_limits.h"
#include "files/schema_resources.h"
#include "files/xml_file.h"

namespace tw {
namespace {

// Attribute numbers are read like the C conversions (leading digits only, no
// digits reads 0). A number too large for its type saturates, as it does
// where long is 32 bits wide, so that no huge value wraps into the accepted
// range.
std::int64_t Clamp(long long v, std::int64_t lo, std::int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

std::optional<std::int64_t> SignedAttr(const XmlElement& e, std::string_view name) {
  auto text = e.Attribute(name);
  if (!text) return std::nullopt;
  long long v = std::strtoll(text->c_str(), nullptr, 10);
  return Clamp(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::optional<std::int64_t> UnsignedAttr(const XmlElement& e, std::string_view name) {
  auto text = e.Attribute(name);
  if (!text) return std::nullopt;
  // strtoul takes a minus sign and negates in unsigned arithmetic: "-5" reads
  // as a huge number, which no range accepts.
  unsigned long long v = std::strtoull(text->c_str(), nullptr, 10);
  return v > 0xFFFFFFFFull ? 0xFFFFFFFFll : static_cast<std::int64_t>(v);
}

// A coordinate; one too large for a double (1e999) names no place and counts
// as absent.
std::optional<double> RealAttr(const XmlElement& e, std::string_view name) {
  if (!e.HasAttribute(name)) return std::nullopt;
  const double v = e.RealAttribute(name, 0);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// The value when it lies in lo..hi (or is the "off" value -1 where the
// attribute has one), else the fallback.
template <typename T>
T InRange(std::optional<std::int64_t> v, std::int64_t lo, std::int64_t hi, T fallback, bool minusOne = false) {
  if (!v) return fallback;
  if ((*v >= lo && *v <= hi) || (minusOne && *v == -1)) return static_cast<T>(*v);
  return fallback;
}

constexpr std::int64_t kMaxCount = 2000000000;

void ReadRules(const XmlElement& m, MatchRules& r) {
  r.name = m.Attribute("name").value_or("");
  r.games = InRange<std::int32_t>(UnsignedAttr(m, "games"), 1, kMaxCount, r.games);
  r.width = InRange<double>(UnsignedAttr(m, "width"), 100, 32767, r.width);
  r.height = InRange<double>(UnsignedAttr(m, "height"), 100, 32767, r.height);
  if (auto v = SignedAttr(m, "zerostartheading")) r.zeroStartHeading = *v != 0;
  if (auto v = SignedAttr(m, "newstartpos")) r.newStartPos = *v != 0;
  r.startEnergy = InRange<std::int32_t>(UnsignedAttr(m, "startenergy"), 3, kMaxCount, r.startEnergy);
  r.ceasefire = InRange<std::int32_t>(UnsignedAttr(m, "ceasefire"), 0, kMaxCount, r.ceasefire);

  // compat comes before the rules it gives defaults to.
  const MatchRules base =
      LoadListRules(m.Attribute("compat") == "1.3" ? LoadListCompat::V13 : LoadListCompat::V14);
  r.legacyTurnMode = base.legacyTurnMode;
  if (auto v = UnsignedAttr(m, "turnmode")) r.legacyTurnMode = *v == 0;
  r.radarRange = InRange<double>(SignedAttr(m, "radarrange"), 25, kMaxCount, base.radarRange, true);
  r.missileRange = InRange<double>(SignedAttr(m, "missilerange"), 25, kMaxCount, base.missileRange, true);
  r.timeout = InRange<std::int32_t>(SignedAttr(m, "timeout"), 10, kMaxCount, r.timeout, true);
  r.cmrate = InRange<std::int32_t>(SignedAttr(m, "cmrate"), 10, kMaxCount, r.cmrate, true);
  auto flag = [&](std::string_view name, bool fallback) {
    auto v = SignedAttr(m, name);
    return v ? *v != 0 : fallback;
  };
  r.allowSliding = flag("allowsliding", base.allowSliding);
  r.fastMissiles = flag("fastmissiles", base.fastMissiles);
  r.decelStops = flag("decelstops", base.decelStops);
  r.updatedAccel = flag("updatedaccel", base.updatedAccel);
  r.additiveRotation = flag("additiverotation", base.additiveRotation);
  r.allowRadio = flag("allowradio", base.allowRadio);
}

class LoadListReader : public XmlReader {
 public:
  std::string_view SchemaName() const override { return kListSchemaName; }

  bool Load(const XmlElement& root) override {
    if (!Fits(root, "name", kMaxMatchTextBytes)) return false;
    ReadRules(root, list.rules);
    int unnamed = 0;
    int robots = 0;
    for (const XmlElement& e : root.Children()) {
      const std::string_view kind = e.Name();
      if (kind == "team") {
        if (!Fits(e, "name", kMaxMatchTextBytes) || !Fits(e, "color", kMaxMatchTextBytes)) return false;
        LoadListTeam team;
        if (auto name = e.Attribute("name")) {
          team.name = *name;
        } else {
          team.name = "team " + std::to_string(++unnamed);
        }
        team.colour = e.Attribute("color").value_or("");
        for (const XmlElement& r : e.Children("robot")) {
          if (!ReadRobot(r, ++robots, team.robots)) return false;
        }
        list.teams.push_back(std::move(team));
      } else if (kind == "robot") {
        if (!ReadRobot(e, ++robots, list.robots)) return false;
      } else if (kind == "cookie" || kind == "mine") {
        list.pickups.push_back({kind == "mine", RealAttr(e, "xpos"), RealAttr(e, "ypos")});
      }
    }
    return true;
  }

  LoadList list;

 private:
  // A list may not describe more than a match holds, nor texts that would
  // swell every log and title: the whole list is refused, with the line.
  bool Refuse(const XmlElement& e, const std::string& reason) const {
    Sink().Report(ErrorCode::UnrecognizedLine, static_cast<std::uint32_t>(e.Line()), reason);
    return false;
  }
  bool Fits(const XmlElement& e, std::string_view attribute, std::size_t limit) const {
    const std::optional<std::string> text = e.Attribute(attribute);
    if (!text || text->size() <= limit) return true;
    return Refuse(e, "attribute '" + std::string(attribute) + "' of <" + std::string(e.Name()) +
                         "> is longer than " + std::to_string(limit) + " bytes");
  }

  // Reads robot number `count` of the list into `into`.
  bool ReadRobot(const XmlElement& e, int count, std::vector<LoadListRobot>& into) const {
    if (count > kMaxMatchRobots)
      return Refuse(e, "robot " + std::to_string(count) + ": a match holds at most " +
                           std::to_string(kMaxMatchRobots) + " robots");
    if (!Fits(e, "color", kMaxMatchTextBytes) || !Fits(e, "style", kMaxMatchTextBytes)) return false;
    LoadListRobot robot;
    robot.line = e.Line();
    robot.colour = e.Attribute("color").value_or("");
    robot.style = e.Attribute("style").value_or("");
    robot.x = RealAttr(e, "xpos");
    robot.y = RealAttr(e, "ypos");
    if (auto h = SignedAttr(e, "heading")) robot.heading = static_cast<int>(*h);
    // Elements of our own or a later version may stand beside `file`.
    if (XmlElement file = e.FirstChild("file")) {
      robot.file = NormalizeRobotFile(file.Text());
      if (robot.file.size() > kMaxRobotPathBytes)
        return Refuse(file, "robot file name is longer than " + std::to_string(kMaxRobotPathBytes) + " bytes");
      if (!robot.file.empty()) robot.path = Resolve(robot.file);
    }
    into.push_back(std::move(robot));
    return true;
  }
};

std::optional<LoadList> Finish(bool ok, LoadListReader& reader) {
  if (!ok) return std::nullopt;
  return std::move(reader.list);
}

}  // namespace

MatchRules LoadListRules(LoadListCompat compat) {
  MatchRules r = MatchRules::LoadListDefaults();
  const bool now = compat == LoadListCompat::V14;
  r.radarRange = now ? 700 : -1;
  r.missileRange = now ? 700 : -1;
  r.legacyTurnMode = !now;
  r.allowSliding = true;
  r.fastMissiles = now;
  r.decelStops = now;
  r.updatedAccel = now;
  r.additiveRotation = now;
  r.allowRadio = now;
  return r;
}

std::string NormalizeRobotFile(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::optional<LoadList> ReadLoadListFile(const std::filesystem::path& path, CompileErrorSink& sink) {
  LoadListReader reader;
  return Finish(LoadXmlFile(path, reader, sink), reader);
}

std::optional<LoadList> ReadLoadListText(std::string_view text, const std::filesystem::path& path,
                                         CompileErrorSink& sink) {
  LoadListReader reader;
  return Finish(LoadXmlDocument(text, path, reader, sink), reader);
}

}  // namespace tw
