#pragma once
// Robots that enter a match under the same name and version are told apart by
// suffixes: the first of a group gets "(1)", its twins "(2)", "(3)", ... in
// match order. The display name is the base name, a blank and the suffix.

#include <string>
#include <vector>

namespace tw {

struct NamedEntry {
  std::string baseName;
  std::string version;
  std::string suffix;

  std::string DisplayName() const { return suffix.empty() ? baseName : baseName + " " + suffix; }
};

// Compares names and versions without regard to case. An entry that received
// a suffix in an earlier pass no longer matches the later ones.
void AssignDuplicateSuffixes(std::vector<NamedEntry*>& entries);

}  // namespace tw
