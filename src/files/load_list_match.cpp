/*
 * Opens a load list as a match. It reads the list, resets the match document to the list's rules
 * and lets SetUpLoadList drive the placing through MatchDocTarget. That target turns each team,
 * robot and pickup request into calls on the document and its arena. A list that starts nothing
 * leaves the document emptied; otherwise the match starts from the built arena.
 */
#include "files/load_list_match.h"

#include <memory>

#include "arena/named_colour_map.h"
#include "arena/pickup.h"
#include "match/match_doc.h"

namespace tw {
namespace {

// Builds the match's own arena through the document's adoption interface.
class MatchDocTarget final : public LoadListTarget {
 public:
  explicit MatchDocTarget(MatchDoc& doc) : doc_(doc) {}

  Arena& SetupArena() override { return doc_.arena(); }

  // A colour text that names no colour leaves the team the default colour of its id.
  int CreateTeam(const std::string& name, const std::string& colour) override {
    // The returned id is the one later passed to AddRobot as its team.
    return doc_.arena().teams().CreateTeam(name, static_cast<int>(Colour(colour))).id;
  }
  void DeleteTeam(int id) override { doc_.arena().teams().Delete(id); }

  RobotResult AddRobot(const LoadListRobot& entry, Point start, int heading, int team) override {
    // The robot is only adopted by the document once its program has loaded; on failure the
    // unique_ptr discards it.
    std::unique_ptr<Robot> robot = doc_.NewRobot();
    CollectingErrorSink messages;
    const bool ok = robot->LoadProgramFile(entry.path, messages);
    // Reports go out only when the environment has a receiver and there were messages or the load
    // failed; a clean load is not reported.
    if (!messages.Records().empty() || !ok) {
      if (RobotLoadReports* reports = doc_.environment().loadReports)
        reports->RobotLoaded(entry.path.string(), messages.Records(), ok);
    }
    if (!ok) return RobotResult::kFailed;
    Robot& r = doc_.AdoptRobot(std::move(robot));
    if (!entry.style.empty()) r.SetStyleName(entry.style);
    // An empty colour name gives kNoColour, so the robot's attribute is left as it is.
    if (const std::int64_t colour = Colour(entry.colour); colour != kNoColour) r.SetAttributeA(static_cast<int>(colour));
    r.SetPosition(start.x, start.y);
    r.SetAllHeadings(heading);
    r.set_move_heading(heading);
    doc_.arena().AddFront(&r);
    // Joining the team after the arena holds the robot gives it the team's id, name and colour.
    doc_.arena().teams().AddMember(team, r);
    return messages.Records().empty() ? RobotResult::kLoaded : RobotResult::kLoadedWithMessages;
  }

  void AddPickup(bool mine, Point where) override {
    auto pickup = std::make_unique<Pickup>(mine ? Pickup::kMine : Pickup::kCookie);
    pickup->SetPosition(where.x, where.y);
    doc_.LinkGameObject(std::move(pickup), true);
  }

 private:
  std::int64_t Colour(const std::string& text) {
    if (text.empty()) return kNoColour;
    // The environment's colour map when there is one, else this target's own built-in map.
    NamedColourMap& map = doc_.environment().colours ? *doc_.environment().colours : builtInColours_;
    return map.Resolve(text);
  }

  MatchDoc& doc_;
  NamedColourMap builtInColours_;
};

}  // namespace

LoadListOpening StartLoadListMatch(MatchDoc& doc, const LoadList& list, CompileErrorSink& sink) {
  LoadListOpening opening;
  opening.read = true;
  // A fresh arena: its generator starts anew, so a seeded run places the
  // same list the same way every time.
  doc.BeginSetup(list.rules);
  MatchDocTarget target(doc);
  const LoadListOutcome outcome = SetUpLoadList(list, target, sink);
  opening.arenaFull = outcome.arenaFull;
  if (!outcome.Started()) {
    // Nothing started, so the partly built arena is discarded; arenaFull is still passed back to
    // the caller.
    doc.DeleteContents();
    return opening;
  }
  doc.StartMatchFromArena();
  opening.started = true;
  return opening;
}

LoadListOpening OpenLoadList(MatchDoc& doc, const std::filesystem::path& path, CompileErrorSink& sink) {
  std::optional<LoadList> list = ReadLoadListFile(path, sink);
  // A list the XML layer refused yields a default opening, with read still false.
  if (!list) return {};
  return StartLoadListMatch(doc, *list, sink);
}

bool IsLoadListPath(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  // OR-ing with 0x20 turns 'L' into 'l', so ".ll", ".LL" and ".lL" all match. The size check rules
  // out longer extensions such as ".lll".
  return ext.size() == 3 && ext[0] == '.' && (ext[1] | 0x20) == 'l' && (ext[2] | 0x20) == 'l';
}

}  // namespace tw
