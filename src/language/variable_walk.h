#pragma once
// A read-only walk over a user variable in its printed order: the node
// itself, then each element's subtree by index, then each property's subtree
// by property id. printdeep( and the data dump list a variable this way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "language/name_table.h"
#include "language/variable.h"

namespace tw {

// Calls visit(node, depth) for `root` (depth 0) and every node below it, with
// `path` extended by "[i]" or ".name" for each level below the root while the
// node is visited, and cut back to its length on entry when the walk ends. A
// variable may nest 12,500 levels, so the nodes begun but not finished wait on
// a list instead of the call stack; the path costs no more than the deepest
// node's.
template <class Visit>
void WalkVariable(const Variable& root, std::string& path, Visit&& visit) {
  struct Open {
    const Variable* v;
    std::size_t length;  // path length of this node
    std::uint32_t element;
    int property;  // last property visited, -1 before the first
    int depth;
  };
  std::vector<Open> open;
  auto start = [&](const Variable& v, int depth) {
    visit(v, depth);
    open.push_back(Open{&v, path.size(), 0, -1, depth});
  };
  start(root, 0);
  while (!open.empty()) {
    Open& top = open.back();
    path.resize(top.length);
    const Variable& v = *top.v;
    const int depth = top.depth + 1;
    if (top.element < v.Count()) {
      const std::uint32_t i = top.element++;
      path += '[';
      path += std::to_string(i);
      path += ']';
      start(v.Element(i), depth);  // `top` is stale from here
      continue;
    }
    const NameTable* props = v.PropertyPart();
    int id = -1;
    if (props != nullptr) {
      id = top.property < 0 ? props->FirstPresent() : props->NextPresent(static_cast<NameId>(top.property));
    }
    if (id < 0) {
      open.pop_back();
      continue;
    }
    top.property = id;
    path += '.';
    path += props->Keys().NameOf(static_cast<NameId>(id));
    start(props->Get(static_cast<NameId>(id)), depth);
  }
}

}  // namespace tw
