/*
 * Builds the info-panel table sources over a match document. Each source holds a snapshot of rows,
 * each with a key, name, version, colour and one number per column, taken by its subclass's
 * Snapshot. Rebuild replaces the titles and rows outright. RefreshRows copies fresh numbers into
 * the held rows by key and marks which cells moved, and NeedsRebuild tells the caller when the
 * rows or titles no longer match, so it should rebuild instead. Sort reorders the held rows in
 * place, so the shown order survives refreshes until the next rebuild.
 */
#include "ui/match_info_sources.h"

#include <algorithm>
#include <cstdint>
#include <strings.h>
#include <tuple>

#include "language/value.h"
#include "match/match_doc.h"
#include "presentation/robot_colour.h"

namespace tw {
namespace {

// A team without a colour of its own shows a grey swatch.
constexpr std::uint32_t kNoColour = 0xC0C0C0;

// One table row. Robot sources key by the robot's address and the team source by team id, so keys
// are only compared within one source. changed runs parallel to values and marks the cells whose
// number differed at the last refresh.
struct Row {
  std::uintptr_t key = 0;  // the robot, or the team id
  std::string name;
  std::string version;
  std::uint32_t colour = 0;
  std::vector<double> values;  // by column id - 1
  std::vector<bool> changed;

  // The identity leaves the numbers out: a row whose values move keeps its identity, while a new
  // name, version or colour forces a rebuild.
  auto Identity() const { return std::tie(key, name, version, colour); }
};

// A snapshot of the rows of the match; subclasses say which rows and values.
class MatchTableSource : public InfoSource {
 public:
  MatchTableSource(MatchDoc& doc, std::string title, int firstWidth)
      : doc_(doc), title_(std::move(title)), firstWidth_(firstWidth) {}

  std::string Title() const override { return title_; }
  int FirstWidth() const override { return firstWidth_; }
  // The two widths always add to 100; a source built with 25 leaves 75 for the rest.
  int RestWidth() const override { return 100 - firstWidth_; }

  // Column ids run 1, 2, ... in title order, matching the value index id - 1 that every cell
  // accessor uses.
  std::vector<InfoColumn> Columns() const override {
    std::vector<InfoColumn> columns;
    int id = 0;
    for (const std::string& title : titles_) columns.push_back({title, ++id, true});
    return columns;
  }

  int RowCount() const override { return static_cast<int>(rows_.size()); }

  // Rows are matched to the fresh snapshot by key. A row missing from it keeps its old numbers,
  // and new rows are not added here. Each compared cell's changed flag is rewritten, so a
  // highlight lasts one refresh: points going from 3 to 5 mark the cell, and a further refresh
  // still at 5 clears it. Returns true if any cell moved.
  bool RefreshRows() override {
    const std::vector<Row> now = Snapshot();
    bool any = false;
    for (Row& row : rows_) {
      const auto it = std::find_if(now.begin(), now.end(), [&](const Row& r) { return r.key == row.key; });
      if (it == now.end()) continue;
      for (std::size_t c = 0; c < row.values.size() && c < it->values.size(); ++c) {
        row.changed[c] = row.values[c] != it->values[c];
        any = any || row.changed[c];
        row.values[c] = it->values[c];
      }
    }
    return any;
  }

  // The name cell never counts as changed, and ids past the values give false.
  bool CellChanged(int row, int columnId) const override {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    const auto c = static_cast<std::size_t>(columnId - 1);
    return columnId != kNameColumnId && c < r.changed.size() && r.changed[c];
  }

  // Name cells are HTML built from the name and version; numeric cells past the end of the values
  // are empty.
  std::string CellText(int row, int columnId) const override {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    if (columnId == kNameColumnId) return NameCellHtml(r.name, r.version);
    const auto c = static_cast<std::size_t>(columnId - 1);
    return c < r.values.size() ? NumberText(r.values[c]) : std::string();
  }

  // Values for sorting and reading: the plain name for the name column, the number otherwise, and
  // 0 for an id past the values.
  CellValue Value(int row, int columnId) const override {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    if (columnId == kNameColumnId) return r.name;
    const auto c = static_cast<std::size_t>(columnId - 1);
    return c < r.values.size() ? r.values[c] : 0.0;
  }

  std::uint32_t RowColour(int row) const override { return rows_.at(static_cast<std::size_t>(row)).colour; }

  // Returns whether the order actually changed, by comparing each position's key before and after;
  // sorting an already sorted table gives false.
  bool Sort(int columnId, bool descending) override {
    std::vector<std::uintptr_t> before;
    for (const Row& r : rows_) before.push_back(r.key);
    // Names compare without regard to case, then by version; equal rows keep
    // their order.
    auto less = [columnId](const Row& a, const Row& b) {
      if (columnId == kNameColumnId) {
        const int names = strcasecmp(a.name.c_str(), b.name.c_str());
        if (names != 0) return names < 0;
        return strcasecmp(a.version.c_str(), b.version.c_str()) < 0;
      }
      const auto c = static_cast<std::size_t>(columnId - 1);
      const double x = c < a.values.size() ? a.values[c] : 0.0;
      const double y = c < b.values.size() ? b.values[c] : 0.0;
      return x < y;
    };
    // Descending swaps the arguments instead of negating less, so equal rows still compare equal
    // and the stable sort keeps their order.
    if (descending)
      std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return less(b, a); });
    else
      std::stable_sort(rows_.begin(), rows_.end(), less);
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].key != before[i]) return true;
    return false;
  }

  // Both sides are sorted by key before comparing, so an order changed by Sort alone never asks
  // for a rebuild. Different column titles (Places after a robot joins), a different row count, or
  // any changed row identity does.
  bool NeedsRebuild() const override {
    if (ColumnTitles() != titles_) return true;
    std::vector<Row> now = Snapshot();
    if (now.size() != rows_.size()) return true;
    std::vector<Row> held = rows_;
    auto byKey = [](const Row& a, const Row& b) { return a.key < b.key; };
    std::sort(now.begin(), now.end(), byKey);
    std::sort(held.begin(), held.end(), byKey);
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i].Identity() != held[i].Identity()) return true;
    return false;
  }

  // Takes the snapshot's order, dropping any sort, with every changed flag false.
  void Rebuild() override {
    titles_ = ColumnTitles();
    rows_ = Snapshot();
  }

 protected:
  virtual std::vector<std::string> ColumnTitles() const = 0;
  // The rows as the match now has them, values filled, nothing changed.
  virtual std::vector<Row> Snapshot() const = 0;

  // Keyed by the robot's address, so the same robot object must stay in place between refreshes
  // for its row to match.
  Row RobotRow(const Robot& robot, std::vector<double> values) const {
    Row row{reinterpret_cast<std::uintptr_t>(&robot), robot.Name(), robot.Version(), RobotDrawColour(robot),
            std::move(values), {}};
    row.changed.assign(row.values.size(), false);
    return row;
  }

  MatchDoc& doc_;

 private:
  std::string title_;
  int firstWidth_;
  std::vector<std::string> titles_;
  std::vector<Row> rows_;
};

// One value per robot: its points, or its energy.
class RobotValueSource final : public MatchTableSource {
 public:
  RobotValueSource(MatchDoc& doc, std::string title, std::string column, double (*value)(const Robot&))
      : MatchTableSource(doc, std::move(title), 50), column_(std::move(column)), value_(value) {
    // Each concrete source rebuilds in its own constructor, since the base cannot reach the pure
    // virtuals while it is still being built.
    Rebuild();
  }

 protected:
  std::vector<std::string> ColumnTitles() const override { return {column_}; }
  std::vector<Row> Snapshot() const override {
    std::vector<Row> rows;
    for (const Robot* robot : doc_.allRobots()) rows.push_back(RobotRow(*robot, {value_(*robot)}));
    return rows;
  }

 private:
  std::string column_;
  double (*value_)(const Robot&);
};

double PointsOf(const Robot& robot) { return robot.stats().match_points(); }
double EnergyOf(const Robot& robot) { return robot.energy(); }

class RobotPlacesSource final : public MatchTableSource {
 public:
  explicit RobotPlacesSource(MatchDoc& doc) : MatchTableSource(doc, "Robot Places", 25) { Rebuild(); }

 protected:
  // One Points column, then one column per place, with as many places as robots. With three robots
  // the titles are Points and three place titles, and each row holds four numbers.
  std::vector<std::string> ColumnTitles() const override {
    std::vector<std::string> titles{"Points"};
    const int places = static_cast<int>(doc_.allRobots().size());
    for (int place = 1; place <= places; ++place) titles.push_back(PlaceTitle(place));
    return titles;
  }
  std::vector<Row> Snapshot() const override {
    std::vector<Row> rows;
    const int places = static_cast<int>(doc_.allRobots().size());
    for (const Robot* robot : doc_.allRobots()) {
      std::vector<double> values{PointsOf(*robot)};
      for (int place = 1; place <= places; ++place) values.push_back(robot->stats().Places(place));
      rows.push_back(RobotRow(*robot, std::move(values)));
    }
    return rows;
  }
};

class TeamScoreSource final : public MatchTableSource {
 public:
  explicit TeamScoreSource(MatchDoc& doc) : MatchTableSource(doc, "Team Score", 50) { Rebuild(); }

 protected:
  std::vector<std::string> ColumnTitles() const override { return {"Points"}; }
  // A team's points are the sum of its members' match points; a negative team colour means none
  // and shows grey.
  std::vector<Row> Snapshot() const override {
    std::vector<Row> rows;
    for (const auto& [id, team] : doc_.arena().teams().teams()) {
      double points = 0;
      for (const Robot* member : team.members) points += PointsOf(*member);
      Row row{static_cast<std::uintptr_t>(id), team.name, "unspecified",
              team.colour < 0 ? kNoColour : static_cast<std::uint32_t>(team.colour), {points}, {false}};
      rows.push_back(std::move(row));
    }
    return rows;
  }
};

}  // namespace

// Returns null only for a panel value outside the four cases.
std::unique_ptr<InfoSource> MakeMatchInfoSource(InfoPanel panel, MatchDoc& doc) {
  switch (panel) {
    case InfoPanel::Score: return std::make_unique<RobotValueSource>(doc, "Robot Score", "Points", PointsOf);
    case InfoPanel::TeamScore: return std::make_unique<TeamScoreSource>(doc);
    case InfoPanel::Energy: return std::make_unique<RobotValueSource>(doc, "Robot Energy", "Energy", EnergyOf);
    case InfoPanel::Places: return std::make_unique<RobotPlacesSource>(doc);
  }
  return nullptr;
}

}  // namespace tw
