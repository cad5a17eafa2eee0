/*
 * Writes a LoadList as the XML of a list file, and builds a LoadList from a set-up arena so a
 * match can be saved as a list. Write first chooses the rule set, so that each version-dependent
 * rule is compared with that set's defaults. It then writes the teams with their robots, the loose
 * robots and the pickups in list order. LoadListFromArena collects teams from the team table and
 * the rest from the object list. SaveLoadList hands the writer to the XML file layer.
 */
#include "files/load_list_writer.h"

#include <charconv>
#include <cmath>

#include "arena/arena.h"
#include "arena/pickup.h"
#include "arena/robot.h"
#include "files/schema_resources.h"

namespace tw {
namespace {

std::string Integer(long long v) { return std::to_string(v); }
long long Rounded(double v) { return std::llround(v); }

// The shortest text that reads back as the same number.
std::string Real(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // On a conversion failure, such as the buffer being too small, the value is written rounded to
  // an integer instead.
  return ec == std::errc() ? std::string(buf, end) : Integer(Rounded(v));
}

void WriteRobot(XmlElement parent, const LoadListRobot& r) {
  XmlElement e = parent.AppendChild("robot");
  if (r.x) e.SetAttribute("xpos", Real(*r.x));
  if (r.y) e.SetAttribute("ypos", Real(*r.y));
  // A heading of 0 is written the same way as no heading at all.
  if (r.heading && *r.heading != 0) e.SetAttribute("heading", Integer(*r.heading));
  if (!r.style.empty()) e.SetAttribute("style", r.style);
  if (!r.colour.empty()) e.SetAttribute("color", r.colour);
  // Even a robot without a file gets its `file` element: without it the list
  // would not read back at all, with it only this robot is reported.
  e.AppendChild("file").SetText(r.path.empty() ? r.file : r.path.generic_string());
}

}  // namespace

// Each of the eight rules may match either set's default, both, or neither. For example, five
// matches for V14 against six for V13 picks V13, and five against five picks V14.
LoadListCompat ChooseCompat(const MatchRules& r) {
  const MatchRules now = LoadListRules(LoadListCompat::V14);
  const MatchRules old = LoadListRules(LoadListCompat::V13);
  int nowCount = 0;
  int oldCount = 0;
  // Member pointers let one lambda compare both the bool and the double rules; the doubles are
  // compared exactly here, unlike the rounded comparison used when writing.
  auto count = [&](auto member) {
    if (r.*member == now.*member) ++nowCount;
    if (r.*member == old.*member) ++oldCount;
  };
  count(&MatchRules::legacyTurnMode);
  count(&MatchRules::allowRadio);
  count(&MatchRules::fastMissiles);
  count(&MatchRules::decelStops);
  count(&MatchRules::updatedAccel);
  count(&MatchRules::additiveRotation);
  count(&MatchRules::missileRange);
  count(&MatchRules::radarRange);
  return nowCount >= oldCount ? LoadListCompat::V14 : LoadListCompat::V13;
}

std::string_view LoadListWriter::SchemaName() const { return kListSchemaName; }

bool LoadListWriter::Write(XmlDocument&, XmlElement root) {
  const MatchRules& r = list_.rules;
  const MatchRules plain = MatchRules::LoadListDefaults();
  root.SetAttribute("name", r.name);
  if (r.games != plain.games) root.SetAttribute("games", Integer(r.games));
  // Width and height are compared with 400 after rounding, so 400.4 is left out and 401 is
  // written.
  if (Rounded(r.width) != 400) root.SetAttribute("width", Integer(Rounded(r.width)));
  if (Rounded(r.height) != 400) root.SetAttribute("height", Integer(Rounded(r.height)));
  // Only the false value of these two flags is ever written.
  if (!r.zeroStartHeading) root.SetAttribute("zerostartheading", "0");
  if (!r.newStartPos) root.SetAttribute("newstartpos", "0");
  if (r.startEnergy != plain.startEnergy) root.SetAttribute("startenergy", Integer(r.startEnergy));
  if (r.ceasefire != plain.ceasefire) root.SetAttribute("ceasefire", Integer(r.ceasefire));

  const LoadListCompat compat = ChooseCompat(r);
  root.SetAttribute("compat", compat == LoadListCompat::V13 ? "1.3" : "1.4");
  const MatchRules base = LoadListRules(compat);
  // The attribute is the inverse of the flag: "0" stands for the legacy turn mode.
  if (r.legacyTurnMode != base.legacyTurnMode) root.SetAttribute("turnmode", r.legacyTurnMode ? "0" : "1");
  // Ranges are compared after rounding, so differences below half a unit are not written; a range
  // of -1 stays -1.
  if (Rounded(r.radarRange) != Rounded(base.radarRange))
    root.SetAttribute("radarrange", Integer(Rounded(r.radarRange)));
  if (Rounded(r.missileRange) != Rounded(base.missileRange))
    root.SetAttribute("missilerange", Integer(Rounded(r.missileRange)));
  if (r.timeout != base.timeout) root.SetAttribute("timeout", Integer(r.timeout));
  if (r.cmrate != base.cmrate) root.SetAttribute("cmrate", Integer(r.cmrate));
  auto flag = [&](const char* name, bool MatchRules::*member) {
    if (r.*member != base.*member) root.SetAttribute(name, r.*member ? "1" : "0");
  };
  // allowsliding is true under both rule sets.
  flag("allowsliding", &MatchRules::allowSliding);
  // Each flag is written only where it differs from the chosen set, as "1" or "0".
  flag("fastmissiles", &MatchRules::fastMissiles);
  flag("decelstops", &MatchRules::decelStops);
  flag("updatedaccel", &MatchRules::updatedAccel);
  flag("additiverotation", &MatchRules::additiveRotation);
  flag("allowradio", &MatchRules::allowRadio);

  for (const LoadListTeam& team : list_.teams) {
    XmlElement t = root.AppendChild("team");
    t.SetAttribute("name", team.name);
    if (!team.colour.empty()) t.SetAttribute("color", team.colour);
    for (const LoadListRobot& robot : team.robots) WriteRobot(t, robot);
  }
  for (const LoadListRobot& robot : list_.robots) WriteRobot(root, robot);
  for (const LoadListPickup& p : list_.pickups) {
    XmlElement e = root.AppendChild(p.mine ? "mine" : "cookie");
    if (p.x) e.SetAttribute("xpos", Real(*p.x));
    if (p.y) e.SetAttribute("ypos", Real(*p.y));
  }
  return true;
}

LoadList LoadListFromArena(const Arena& arena, const MatchRules& rules, bool positions) {
  LoadList list;
  list.rules = rules;
  // The arena's actual size replaces the size in the given rules.
  list.rules.width = arena.width();
  list.rules.height = arena.height();
  auto robot = [&](const ArenaObject& o) {
    LoadListRobot r;
    r.path = o.FilePath();
    // The file text mirrors the path, so the writer has the same text either way.
    r.file = r.path.generic_string();
    r.style = o.StyleName();
    if (positions) {
      r.x = o.x();
      r.y = o.y();
      r.heading = o.heading();
    }
    return r;
  };
  for (const auto& [id, team] : arena.teams().teams()) {
    // The colour is left empty.
    LoadListTeam t{team.name, "", {}};
    for (const Robot* member : team.members) t.robots.push_back(robot(*member));
    list.teams.push_back(std::move(t));
  }
  for (const ArenaObject* o = arena.first_object(); o != nullptr; o = o->next_in_list()) {
    // Robots in a team are skipped here because the team loop above already took them.
    if (o->kind() == ObjectKind::Robot && o->team_id() == 0) {
      list.robots.push_back(robot(*o));
    } else if (const auto* p = dynamic_cast<const Pickup*>(o)) {
      LoadListPickup pickup{p->IsMine(), std::nullopt, std::nullopt};
      if (positions) {
        pickup.x = p->x();
        pickup.y = p->y();
      }
      list.pickups.push_back(pickup);
    }
  }
  return list;
}

bool SaveLoadList(const std::filesystem::path& path, const LoadList& list, CompileErrorSink& sink) {
  LoadListWriter writer(list);
  // The list must outlive the writer, which keeps only a reference to it.
  return SaveXmlFile(path, writer, sink);
}

}  // namespace tw
