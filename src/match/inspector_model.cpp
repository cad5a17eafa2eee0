/*
 * Turns one page of an object's variables into inspector rows. ListVariables has the object
 * describe the page to an ItemCollector, which keeps plain values as read-only copies and refers
 * to robot-language variables and system nodes, then sorts the rows by name. An item reads its
 * value anew on each call and makes its children one at a time from ChildCount and Child. Only a
 * variable item takes edited text, which EditedValue turns into a value.
 */
#include "match/inspector_model.h"

#include <algorithm>
#include <cmath>

#include "arena/arena_object.h"
#include "arena/variable_visitor.h"
#include "language/c_runtime.h"
#include "language/name_table.h"
#include "language/variable.h"

namespace tw {
namespace {

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append("\"").append(text).append("\"");
  return out;
}

// Robot-language values read as their kind says: a string in double quotes, a number in FormatG's
// form.
std::string LanguageText(const Value& v) { return v.IsString() ? Quoted(v.Text()) : FormatG(v.AsNumber()); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only ASCII capitals, then compares bytes as unsigned, so "apple" sorts before "Banana" and
// bytes above 127 sort after all letters.
bool NameLess(const InspectorItem& a, const InspectorItem& b) {
  return std::lexicographical_compare(a.Name().begin(), a.Name().end(), b.Name().begin(), b.Name().end(),
                                      [](char x, char y) {
                                        return static_cast<unsigned char>(Lower(x)) <
                                               static_cast<unsigned char>(Lower(y));
                                      });
}

// Collects one page's variables as items.
class ItemCollector final : public VariableVisitor {
 public:
  ItemCollector(VariablePage page, bool readOnly) : page_(page), readOnly_(readOnly) {}

  // The page's single bit is the category mask the object lists for.
  std::uint32_t Categories() const override { return static_cast<std::uint32_t>(page_); }

  // Text and integer kinds keep their own flag; any other kind is shown as a real.
  void Visit(std::uint32_t, std::string_view name, Kind kind, const Value& value) override {
    std::uint32_t flag = kItemReal;
    if (kind == Kind::Text) flag = kItemText;
    else if (kind == Kind::Integer) flag = kItemInteger;
    items.push_back(InspectorItem::Copy(std::string(name), flag, value));
  }

  // A call with neither a variable nor a node adds no row.
  void VisitStructured(std::uint32_t, std::string_view name, const Variable* variable,
                       const SysNode* node) override {
    if (variable != nullptr) {
      // The listing lends read views of the object's own variables; the
      // inspector holds the object itself, not a const view of it, and edits
      // them in place while the match stands still.
      items.push_back(InspectorItem::OfVariable(std::string(name), const_cast<Variable&>(*variable), readOnly_));
    } else if (node != nullptr) {
      items.push_back(InspectorItem::OfNode(std::string(name), *node));
    }
  }

  std::vector<InspectorItem> items;

 private:
  VariablePage page_;
  bool readOnly_;
};

}  // namespace

bool PageEditable(VariablePage page) { return page != VariablePage::Statistics; }

InspectorItem InspectorItem::Copy(std::string name, std::uint32_t nativeFlag, Value value) {
  InspectorItem item;
  item.name_ = std::move(name);
  // Copies can never be edited, whatever the page.
  item.flags_ = nativeFlag | kItemReadOnly;
  item.value_ = std::move(value);
  return item;
}

InspectorItem InspectorItem::OfVariable(std::string name, Variable& variable, bool readOnly) {
  InspectorItem item;
  item.name_ = std::move(name);
  item.flags_ = kItemLanguage | (readOnly ? kItemReadOnly : 0u);
  item.variable_ = &variable;
  return item;
}

InspectorItem InspectorItem::OfNode(std::string name, const SysNode& node) {
  InspectorItem item;
  item.name_ = std::move(name);
  item.flags_ = kItemLanguage | kItemReadOnly;
  item.node_ = node;
  return item;
}

// A variable wins over a node, and a node over the stored copy, so each read sees the value of
// that moment.
Value InspectorItem::Current() const {
  if (variable_ != nullptr) return variable_->Scalar();
  if (node_.object != nullptr) return node_.Scalar();
  return value_;
}

std::string InspectorItem::ValueText() const {
  const Value v = Current();
  if (flags_ & kItemLanguage) return LanguageText(v);
  if (flags_ & kItemText) return Quoted(v.Text());
  const double d = v.AsNumber();
  // The cast drops the fraction toward zero: 3.9 shows "3" and -3.9 shows "-3". An unsigned item
  // clamps below zero first, so -2 shows "0".
  if (flags_ & kItemInteger) return std::to_string(static_cast<long long>(d));
  if (flags_ & kItemUnsigned) return std::to_string(static_cast<unsigned long long>(std::max(d, 0.0)));
  return FormatG(d);
}

ItemImage InspectorItem::Image() const {
  // Language items decide by the type their value has now, others by their flag.
  const bool text = (flags_ & kItemLanguage) ? Current().IsString() : (flags_ & kItemText) != 0;
  if (text) return ReadOnly() ? ItemImage::StringReadOnly : ItemImage::StringEditable;
  return ReadOnly() ? ItemImage::NumberReadOnly : ItemImage::NumberEditable;
}

std::uint32_t InspectorItem::ChildCount() const {
  if (variable_ != nullptr) return variable_->Count() + variable_->PropertyCount();
  if (node_.object == nullptr) return 0;
  // A node counts elements and properties only for the components its flags report.
  const ComponentFlags flags = node_.Flags();
  std::uint32_t n = 0;
  if (HasComponent(flags, ComponentFlags::Array)) n += node_.Count();
  if (HasComponent(flags, ComponentFlags::Properties)) n += node_.PropertyCount();
  return n;
}

InspectorItem InspectorItem::Child(std::uint32_t index) const {
  if (variable_ != nullptr) {
    const bool readOnly = ReadOnly();
    if (index < variable_->Count())
      return OfVariable(name_ + "[" + std::to_string(index) + "]", variable_->Element(index), readOnly);
    const NameTable& properties = *variable_->PropertyPart();
    // Indices past the elements pick the properties: with 3 elements, index 4 is present property
    // 1.
    const auto id = static_cast<NameId>(properties.NthPresent(index - variable_->Count()));
    return OfVariable(name_ + "." + std::string(properties.Keys().NameOf(id)), *variable_->FindProperty(id), readOnly);
  }
  const std::uint32_t elements = HasComponent(node_.Flags(), ComponentFlags::Array) ? node_.Count() : 0;
  if (index < elements) return OfNode(name_ + "[" + std::to_string(index) + "]", node_.object->ElementAt(node_.key, index));
  const std::uint32_t p = index - elements;
  return OfNode(name_ + "." + std::string(node_.object->PropertyNameAt(node_.key, p)),
                node_.object->PropertyAt(node_.key, p));
}

bool InspectorItem::Modify(std::string_view text) {
  if (ReadOnly() || variable_ == nullptr) return false;
  variable_->AssignScalar(EditedValue(text));
  return true;
}

Value EditedValue(std::string_view text) {
  if (!text.empty() && text.front() == '"') {
    std::string_view body = text.substr(1);
    // A text of a quote, abc, a quote and two blanks gives the string abc; the same text without
    // the closing quote gives abc too.
    while (!body.empty() && (body.back() == ' ' || body.back() == '\t' || body.back() == '\r'))
      body.remove_suffix(1);
    if (!body.empty() && body.back() == '"') body.remove_suffix(1);
    return Value::String(body);
  }
  if (text.empty()) return Value::Number(0);
  std::size_t used = 0;
  // Strtod reports how many characters it used: "12.5" converts whole to 12.5, while "12x" stops
  // early and stays the string 12x.
  const double number = Strtod(text, &used);
  if (used == text.size()) return Value::Number(number);
  return Value::String(text);
}

std::vector<InspectorItem> ListVariables(ArenaObject& object, VariablePage page, bool readOnly) {
  ItemCollector collector(page, readOnly);
  object.DescribeVariables(collector);
  // The stable sort keeps the object's listing order for names that are equal apart from case.
  std::stable_sort(collector.items.begin(), collector.items.end(), NameLess);
  return std::move(collector.items);
}

}  // namespace tw
