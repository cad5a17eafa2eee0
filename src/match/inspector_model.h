#pragma once
// What the inspector shows of one object, apart from its window: which
// variables each page lists, how a value reads in the tree and in the edit
// box, the children an item has when it is opened, and how the text of the
// edit box becomes the variable's new value.
//
// An item refers to the variable itself (a robot-language variable or a node
// of a read-only system object) or holds a copy of a plain value. The
// inspector is modal and the match stands still while it is open, so the
// references stay valid and every read gives the snapshot of that moment.
// Children are made one at a time on request: an array of thousands of
// elements costs nothing until its rows are shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/sys_var_object.h"
#include "language/value.h"

namespace tw {

class ArenaObject;
class Variable;

// The four pages of variables, by the kind the object is asked to list.
enum class VariablePage : std::uint32_t { User = 1, Stored = 2, System = 4, Statistics = 8 };

// Whether the page offers the edit box and "&Modify" (not the statistics).
bool PageEditable(VariablePage page);

// An item's flags word.
enum ItemFlag : std::uint32_t {
  kItemReadOnly = 1,
  kItemLanguage = 2,  // a robot-language value (a variable or a system node)
  kItemReal = 4,
  kItemInteger = 8,
  kItemUnsigned = 16,
  kItemText = 32,
};

// The item images of the tree.
enum class ItemImage : int { StringEditable = 3, StringReadOnly = 4, NumberEditable = 5, NumberReadOnly = 6 };

class InspectorItem {
 public:
  // A plain value reported as a copy: read-only.
  static InspectorItem Copy(std::string name, std::uint32_t nativeFlag, Value value);
  // A robot-language variable; read-only when asked.
  static InspectorItem OfVariable(std::string name, Variable& variable, bool readOnly);
  // A node of a read-only system object.
  static InspectorItem OfNode(std::string name, const SysNode& node);

  const std::string& Name() const { return name_; }
  std::uint32_t Flags() const { return flags_; }
  bool ReadOnly() const { return (flags_ & kItemReadOnly) != 0; }

  // The value column and the edit box: numbers "%g" (integers "%d", unsigned
  // "%u"), texts between double quotes.
  std::string ValueText() const;
  ItemImage Image() const;

  // Elements, then properties; an item with any gets an expand button.
  std::uint32_t ChildCount() const;
  bool Expandable() const { return ChildCount() > 0; }
  // Child `index` < ChildCount(): element i is named "NAME[i]", a property
  // "NAME.PROPERTY" (properties in the order of the property map). Children
  // inherit read-only.
  InspectorItem Child(std::uint32_t index) const;

  // "&Modify": the edit box's text becomes the variable's value (an
  // assignment: elements and properties stay). False, with nothing changed,
  // for a read-only item.
  bool Modify(std::string_view text);

 private:
  InspectorItem() = default;
  Value Current() const;

  std::string name_;
  std::uint32_t flags_ = 0;
  Value value_;                 // the copy of a plain value
  Variable* variable_ = nullptr;
  SysNode node_;                // object null when the item is no system node
};

// The items of one page at the top level, in alphabetical order of their
// names. Every item of a read-only inspector is read-only.
std::vector<InspectorItem> ListVariables(ArenaObject& object, VariablePage page, bool readOnly);

// The edit box's text as a robot-language value: a text that begins with a
// double quote is a string (trailing blanks, tabs and carriage returns
// dropped, then one closing quote); an empty text is the number 0; a text
// that converts completely to a real number is that number; anything else is
// a string of the whole text.
Value EditedValue(std::string_view text);

}  // namespace tw
