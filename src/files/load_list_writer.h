#pragma once
// Writing a load list. Only what differs from the defaults is written, so a
// list stays short enough to read and edit by hand: the match name and the
// rule set (`compat`) always, every other rule only when it deviates from the
// defaults of that rule set.

#include <filesystem>

#include "files/load_list.h"
#include "files/xml_file.h"

namespace tw {

class Arena;

// The rule set a list is written with: the one whose defaults more of the
// version-dependent rules keep ("1.4" on a tie).
LoadListCompat ChooseCompat(const MatchRules& rules);

class LoadListWriter : public XmlWriter {
 public:
  explicit LoadListWriter(const LoadList& list) : list_(list) {}
  std::string_view SchemaName() const override;
  std::string_view RootName() const override { return "match"; }
  std::string_view Comment() const override { return kLoadListComment; }
  // Robots get xpos, ypos and heading (when not 0) where the list gives them,
  // and their program's absolute path where it is known.
  bool Write(XmlDocument& document, XmlElement root) override;

 private:
  const LoadList& list_;
};

// What an arena set up for a match holds, as a list: its teams in id order
// with their members, then the robots without a team and the cookies and mines
// in the order of the object list (missiles are never written). Places and
// headings only when `positions` is set. Colours are left out: they are
// written by name and the arena holds none.
LoadList LoadListFromArena(const Arena& arena, const MatchRules& rules, bool positions);

bool SaveLoadList(const std::filesystem::path& path, const LoadList& list, CompileErrorSink& sink);

}  // namespace tw
