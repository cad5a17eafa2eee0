/*
 * Exercises Variable, a tree in which each node holds a scalar, an array of element Variables and
 * a table of named properties, with property names resolved through a NameDictionary. The fixture
 * gives two root variables sharing one dictionary, and ExpectCounted checks after each change that
 * the sub-element total kept on the root matches a fresh count of the subtree. The tests cover
 * subscript rules and their error codes, the size limit shared by a whole tree, deep copy and
 * comparison, push and pop at both ends, and operands inside the same tree. They also cover moving
 * children out, chains as deep as the limit on a small stack, and read-only SysVarObject nodes
 * reached through SysElement and SysProperty.
 */
#include "language/variable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "language/error_code.h"
#include "small_stack.h"
#include "value_test_support.h"
#include "language/name_table.h"
#include "language/sys_var_object.h"

namespace tw {
namespace {

using testing::CodeOf;
using testing::N;
using testing::RunOnSmallStack;
using testing::S;

// Both variables take the address of names_, so they resolve property names through the same
// dictionary. That is why names_.Find can check which names a test has spent.
class VariableTest : public ::testing::Test {
 protected:
  // The counter must always equal a count made from scratch.
  void ExpectCounted(const Variable& root) {
    // The total is compared only on a root, so passing a child stops the test here instead of
    // comparing part of a tree.
    ASSERT_TRUE(root.IsRoot());
    EXPECT_EQ(root.SubElementTotal(), root.SubtreeSize());
  }
  // Members are destroyed in reverse order of declaration, so a_ and b_ go away before the
  // dictionary they point to.
  NameDictionary names_;
  Variable a_{&names_};
  Variable b_{&names_};
};

TEST_F(VariableTest, WritingBeyondTheCountGrowsTheArray) {
  // Writing index 3 into an empty array creates elements 0 to 3, giving a count of 4; the three
  // filler elements hold the number 0.
  a_.ElementForWrite(N(3)).AssignScalar(N(1));
  ASSERT_EQ(a_.Count(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a_.Element(i).Scalar().AsNumber(), 0);
  EXPECT_EQ(a_.ElementForRead(N(3)).Scalar().AsNumber(), 1);
  // Reading never grows the array, so index 4 (one past the count) overflows while a write to it
  // would succeed.
  EXPECT_EQ(CodeOf([&] { a_.ElementForRead(N(4)); }), ErrorCode::SubscriptOverflow);
  EXPECT_EQ(CodeOf([&] { a_.ElementForRead(N(-1)); }), ErrorCode::InvalidNumericValue);
  // 65536 and 0.5 are refused as values rather than as sizes, so nothing grows and the total stays
  // at the four elements made above.
  EXPECT_EQ(CodeOf([&] { a_.ElementForWrite(N(65536)); }), ErrorCode::InvalidNumericValue);
  EXPECT_EQ(CodeOf([&] { a_.ElementForWrite(N(0.5)); }), ErrorCode::InvalidNumericValue);
  EXPECT_EQ(a_.SubElementTotal(), 4u);
  ExpectCounted(a_);
}

TEST_F(VariableTest, StringSubscriptsAndDotNamesReachTheSameProperty) {
  // A string subscript creates a property, not an element, which is why the array count stays 0
  // below.
  a_.ElementForWrite(S("Speed")).AssignScalar(N(7));
  const Variable* dot = a_.FindProperty("speed");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->Scalar().AsNumber(), 7);
  // Property names ignore case: "Speed", "speed" and "SPEED" all reach the same Variable.
  EXPECT_EQ(&a_.ElementForRead(S("SPEED")), dot);
  EXPECT_EQ(CodeOf([&] { a_.ElementForRead(S("other")); }), ErrorCode::UnknownProperty);
  // 45 characters is the longest accepted name. A write creates the property even when nothing is
  // assigned to it, so it is the second property counted below.
  a_.ElementForWrite(S(std::string(45, 'q')));
  EXPECT_EQ(CodeOf([&] { a_.ElementForWrite(S(std::string(46, 'q'))); }), ErrorCode::PropertyNameLength);
  // The length check comes before the lookup, so a read reports PropertyNameLength rather than
  // UnknownProperty.
  EXPECT_EQ(CodeOf([&] { a_.ElementForRead(S(std::string(46, 'q'))); }), ErrorCode::PropertyNameLength);
  EXPECT_EQ(a_.PropertyCount(), 2u);
  EXPECT_EQ(a_.Count(), 0u);
  ExpectCounted(a_);
}

TEST_F(VariableTest, LiteralsCannotBeSubscripted) {
  a_.SetLiteral(true);
  EXPECT_EQ(CodeOf([&] { a_.ElementForRead(N(0)); }), ErrorCode::LiteralSubscript);
  EXPECT_EQ(CodeOf([&] { a_.ElementForWrite(S("x")); }), ErrorCode::LiteralSubscript);
}

TEST_F(VariableTest, TheWholeTreeSharesTheSubElementLimit) {
  // Elements and properties, at any depth, count on the root.
  a_.SetCount(12000);
  // The total so far is 12000 elements of a_. Element 5 then gets 400 elements of its own,
  // bringing the total to 12400.
  Variable& child = a_.Element(5);
  child.SetCount(400);
  // Each pass reuses element 0 of child and gives it one more property, p0 to p97, so the total
  // reaches 12000 + 400 + 98 = 12498.
  for (int i = 0; i < 98; ++i) child.ElementForWrite(N(0)).CreateProperty("p" + std::to_string(i));
  a_.CreateProperty("x");
  EXPECT_EQ(a_.SubElementTotal(), 12499u);
  a_.CreateProperty("y");  // the 12500th is accepted
  EXPECT_EQ(a_.SubElementTotal(), 12500u);
  ExpectCounted(a_);
  // Every way of adding one more fails.
  EXPECT_EQ(CodeOf([&] { a_.CreateProperty("z"); }), ErrorCode::VariableTooLarge);
  EXPECT_EQ(CodeOf([&] { child.ElementForWrite(S("new")); }), ErrorCode::VariableTooLarge);
  // Element 7 already exists inside the count, but writing its index 0 would create a new element
  // at depth two, which counts on the same root.
  EXPECT_EQ(CodeOf([&] { a_.Element(7).ElementForWrite(N(0)); }), ErrorCode::VariableTooLarge);
  EXPECT_EQ(CodeOf([&] { a_.PushTail(N(1)); }), ErrorCode::VariableTooLarge);
  EXPECT_EQ(CodeOf([&] { a_.PushHead(b_); }), ErrorCode::VariableTooLarge);
  // Growing the top array by a single element is refused just like creating a property.
  EXPECT_EQ(CodeOf([&] { a_.SetCount(12001); }), ErrorCode::VariableTooLarge);
  EXPECT_EQ(names_.Find("z"), -1);  // a refused property spends no name
  EXPECT_EQ(a_.SubElementTotal(), 12500u);
  ExpectCounted(a_);
  // Removing frees room again.
  child.ClearArray();
  EXPECT_EQ(a_.SubElementTotal(), 12500u - 400u - 98u);
  a_.CreateProperty("z");
  ExpectCounted(a_);
  // Clear removes both elements and properties, so the root counts nothing afterwards.
  a_.Clear();
  EXPECT_EQ(a_.SubElementTotal(), 0u);
  EXPECT_EQ(a_.PropertyCount(), 0u);
}

TEST_F(VariableTest, AssignmentCopiesTheScalarAndCopyDeepEverything) {
  a_.AssignScalar(S("top"));
  // This leaves a_ with two elements, because index 1 was written, and a property "inner" on
  // element 1.
  a_.ElementForWrite(N(1)).ElementForWrite(S("inner")).AssignScalar(N(5));
  a_.CreateProperty("name").AssignScalar(S("bob"));
  b_.ElementForWrite(N(9));
  b_.CreateProperty("old");

  // AssignScalar replaces only the scalar. b_ keeps its ten elements (from writing index 9) and
  // its "old" property, so the trees still differ.
  b_.AssignScalar(a_.Scalar());
  EXPECT_EQ(b_.Scalar().Text(), "top");
  EXPECT_EQ(b_.Count(), 10u);  // the target keeps its own parts
  EXPECT_NE(b_.FindProperty("old"), nullptr);
  EXPECT_FALSE(b_.EqualsDeep(a_));

  // CopyDeep replaces the whole tree: the count falls to a_'s 2 and "old" is gone.
  b_.CopyDeep(a_);
  EXPECT_TRUE(b_.EqualsDeep(a_));
  EXPECT_TRUE(a_.EqualsDeep(b_));
  EXPECT_EQ(b_.Count(), 2u);
  EXPECT_EQ(b_.FindProperty("old"), nullptr);
  EXPECT_EQ(b_.Element(1).FindProperty("inner")->Scalar().AsNumber(), 5);
  EXPECT_EQ(b_.Scalar().Body(), a_.Scalar().Body());  // strings are shared, not duplicated
  ExpectCounted(b_);

  b_.Element(1).FindProperty("inner")->SetNumber(6);  // a copy, not an alias
  EXPECT_EQ(a_.Element(1).FindProperty("inner")->Scalar().AsNumber(), 5);
  EXPECT_FALSE(b_.EqualsDeep(a_));
}

TEST_F(VariableTest, DeepEqualityComparesShapesAndNames) {
  // Each built variable holds scalar 1, three elements with "x" at index 2, and a property p
  // holding 3.
  auto build = [&](Variable& v) {
    v.Clear();
    v.SetNumber(1);
    v.ElementForWrite(N(2)).AssignScalar(S("x"));
    v.CreateProperty("p").AssignScalar(N(3));
  };
  struct Row {
    const char* what;
    void (*change)(Variable&);
    bool equal;
  } rows[] = {
      {"same", [](Variable&) {}, true},
      {"scalar within tolerance", [](Variable& v) { v.SetNumber(1 + 1e-10); }, true},
      {"scalar", [](Variable& v) { v.SetNumber(2); }, false},
      {"scalar kind", [](Variable& v) { v.AssignScalar(Value::String("1")); }, false},
      {"element", [](Variable& v) { v.Element(0).SetNumber(1); }, false},
      {"count", [](Variable& v) { v.SetCount(4); }, false},
      {"extra property", [](Variable& v) { v.CreateProperty("q"); }, false},
      {"other property", [](Variable& v) { v.ClearProperties(); v.CreateProperty("q").SetNumber(3); }, false},
      {"nested property", [](Variable& v) { v.Element(1).CreateProperty("p"); }, false},
  };
  // Both sides are rebuilt before each row, so only that row's change separates them, and equality
  // is checked in both directions.
  for (const Row& r : rows) {
    build(a_);
    build(b_);
    r.change(b_);
    EXPECT_EQ(a_.EqualsDeep(b_), r.equal) << r.what;
    EXPECT_EQ(b_.EqualsDeep(a_), r.equal) << r.what;
  }
  // An empty property table is no property at all.
  build(a_);
  build(b_);
  // Creating then removing "gone" through PropertyPart leaves a_ with only p, reached by a
  // different route than b_, which cleared its table and created p anew.
  a_.CreateProperty("gone");
  a_.PropertyPart()->Remove(static_cast<NameId>(names_.Find("gone")));
  b_.ClearProperties();
  b_.CreateProperty("p").SetNumber(3);
  EXPECT_TRUE(a_.EqualsDeep(b_));
}

TEST_F(VariableTest, InitializeSetsEveryScalarAndKeepsTheShape) {
  a_.SetCount(3);
  // This nests a two-element array under a property of an element, so the initial value must reach
  // scalars at depth three.
  a_.Element(1).CreateProperty("p").SetCount(2);
  // Every scalar becomes "z", while counts and property names stay as they were.
  a_.InitializeDeep(S("z"));
  EXPECT_EQ(a_.Scalar().Text(), "z");
  EXPECT_EQ(a_.Element(2).Scalar().Text(), "z");
  EXPECT_EQ(a_.Element(1).FindProperty("p")->Element(1).Scalar().Text(), "z");
  EXPECT_EQ(a_.Count(), 3u);
  ExpectCounted(a_);
}

TEST_F(VariableTest, PushAndPopAtBothEnds) {
  // PushTail takes a plain Value, whereas PushHead below copies a whole Variable, including its
  // properties.
  for (int i = 0; i < 3; ++i) a_.PushTail(N(i));  // 0 1 2
  b_.AssignScalar(S("h"));
  b_.CreateProperty("tag").SetNumber(9);
  a_.PushHead(b_);  // h 0 1 2
  ASSERT_EQ(a_.Count(), 4u);
  EXPECT_EQ(a_.Element(0).Scalar().Text(), "h");
  EXPECT_NE(a_.Element(0).FindProperty("tag"), nullptr);
  ExpectCounted(a_);

  Variable dst(&names_);
  // Pops remove from a_ in the order 2, h, 0, 1, each time replacing everything dst held.
  a_.PopTail(dst);
  EXPECT_EQ(dst.Scalar().AsNumber(), 2);
  a_.PopHead(dst);
  EXPECT_EQ(dst.Scalar().Text(), "h");
  EXPECT_EQ(dst.FindProperty("tag")->Scalar().AsNumber(), 9);
  a_.PopHead(dst);
  EXPECT_EQ(dst.Scalar().AsNumber(), 0);
  EXPECT_EQ(dst.PropertyCount(), 0u);  // dst is replaced, not merged
  a_.PopHead(dst);
  EXPECT_EQ(dst.Scalar().AsNumber(), 1);
  EXPECT_EQ(a_.SubElementTotal(), 0u);

  // Popping an empty array fails with InvalidPop and still resets the destination: its five
  // elements are dropped, and its number goes back to 0 on the second try.
  dst.SetCount(5);
  EXPECT_EQ(CodeOf([&] { a_.PopTail(dst); }), ErrorCode::InvalidPop);
  EXPECT_EQ(dst.Count(), 0u);  // cleared
  dst.SetNumber(3);
  EXPECT_EQ(CodeOf([&] { a_.PopHead(dst); }), ErrorCode::InvalidPop);
  EXPECT_EQ(dst.Scalar().AsNumber(), 0);
}

TEST_F(VariableTest, SetCountDropsAndAddsElements) {
  a_.SetCount(3);
  // Before shrinking, the total is 3 + 10 = 13. Dropping element 2 takes its ten children with it,
  // leaving 2.
  a_.Element(2).SetCount(10);
  a_.SetCount(2);
  EXPECT_EQ(a_.SubElementTotal(), 2u);
  // Regrowing creates fresh elements holding 0 rather than reviving the dropped one.
  a_.SetCount(4);
  EXPECT_EQ(a_.Element(3).Scalar().AsNumber(), 0);
  EXPECT_GE(a_.Capacity(), 4u);
  ExpectCounted(a_);
}

// The storage of a growing array keeps room to spare, but the capacity that
// saved state records is the largest count the array has had.
TEST_F(VariableTest, CapacityIsTheLargestCountWhateverTheStorageHolds) {
  // Five writes to indexes 0 to 4 give a count and a capacity of 5.
  for (int i = 0; i < 5; ++i) a_.ElementForWrite(Value::Number(i)).SetNumber(i);
  EXPECT_EQ(a_.Capacity(), 5u);
  a_.SetCount(2);
  EXPECT_EQ(a_.Capacity(), 5u);
  // Writing index 6 makes the count 7, which is above the old maximum of 5, so the capacity
  // follows it to 7.
  a_.ElementForWrite(Value::Number(6));
  EXPECT_EQ(a_.Capacity(), 7u);
  ExpectCounted(a_);
}

// copy(, push( and pop( may name parts of the same tree on both sides.
TEST_F(VariableTest, OperationsWithinOneTree) {
  // Each build makes a = 1 with elements [10, 11], where a[1] holds one element, 110.
  auto build = [&] {
    a_.Clear();
    a_.SetNumber(1);
    a_.SetCount(2);
    a_.Element(0).SetNumber(10);
    a_.Element(1).SetNumber(11);
    a_.Element(1).SetCount(1);
    a_.Element(1).Element(0).SetNumber(110);
  };
  build();
  // The source lies inside the target, so a takes a[1]'s scalar 11 and its single element 110.
  a_.CopyDeep(a_.Element(1));  // copy(a, a[1])
  EXPECT_EQ(a_.Scalar().AsNumber(), 11);
  ASSERT_EQ(a_.Count(), 1u);
  EXPECT_EQ(a_.Element(0).Scalar().AsNumber(), 110);
  ExpectCounted(a_);

  build();
  // The copy is of a as it was before, so a[1][1][0] is the old 110 rather than a copy of the
  // copy.
  a_.Element(1).CopyDeep(a_);  // copy(a[1], a)
  EXPECT_EQ(a_.Element(1).Scalar().AsNumber(), 1);
  EXPECT_EQ(a_.Element(1).Element(1).Element(0).Scalar().AsNumber(), 110);
  ExpectCounted(a_);

  build();
  a_.CopyDeep(a_);
  EXPECT_EQ(a_.Count(), 2u);

  build();
  // The pushed copy is a's two-element state before the push, so the new a[2] has count 2.
  a_.PushTail(a_);  // push(a, a)
  ASSERT_EQ(a_.Count(), 3u);
  EXPECT_EQ(a_.Element(2).Count(), 2u);
  EXPECT_EQ(a_.Element(2).Element(1).Element(0).Scalar().AsNumber(), 110);
  ExpectCounted(a_);

  build();
  // The head of a[1] gets a copy of a[0], so a[1] becomes [10, 110].
  a_.Element(1).PushHead(a_.Element(0));  // push(a[0], a[1]) at the head
  EXPECT_EQ(a_.Element(1).Element(0).Scalar().AsNumber(), 10);
  ExpectCounted(a_);

  build();
  // a[1]'s last element, 110, replaces all of a, including a[1] itself, leaving scalar 110 and no
  // elements.
  a_.Element(1).PopTail(a_);  // pop(a, a[1]): the destination holds the array
  EXPECT_EQ(a_.Scalar().AsNumber(), 110);
  EXPECT_EQ(a_.Count(), 0u);
  ExpectCounted(a_);

  build();
  // The destination lies inside the removed a[1], so only the removal is left to see: a has one
  // element.
  a_.PopTail(a_.Element(1).Element(0));  // pop(a[1][0], a): the destination goes with the element
  EXPECT_EQ(a_.Count(), 1u);
  ExpectCounted(a_);

  build();
  // After a[0] leaves, a[1] moves to index 0 and is then replaced by the popped 10, so its own
  // element 110 is gone.
  a_.PopHead(a_.Element(1));  // pop a[0] into a[1], which moves down to index 0
  ASSERT_EQ(a_.Count(), 1u);
  EXPECT_EQ(a_.Element(0).Scalar().AsNumber(), 10);
  EXPECT_EQ(a_.Element(0).Count(), 0u);
  ExpectCounted(a_);
}

TEST_F(VariableTest, ReferencesToElementsSurviveGrowth) {
  // The reference is held across growth to 5001 elements and a shift at the head. Element storage
  // must therefore not move existing Variables; after the push, first sits at index 1.
  Variable& first = a_.ElementForWrite(N(0));
  first.SetNumber(42);
  a_.ElementForWrite(N(5000));
  a_.PushHead(N(1));
  EXPECT_EQ(first.Scalar().AsNumber(), 42);
  EXPECT_EQ(&a_.Element(1), &first);
}

TEST_F(VariableTest, MovingAChildOutMakesItARoot) {
  a_.SetCount(2);
  a_.Element(1).SetCount(3);
  a_.Element(1).CreateProperty("p").SetCount(2);
  // Moving a[1] out takes its 3 elements, the property p and p's 2 elements: 3 + 1 + 2 = 6. a_
  // must drop those 6 from its own total.
  Variable moved(std::move(a_.Element(1)));
  EXPECT_TRUE(moved.IsRoot());
  EXPECT_EQ(moved.SubElementTotal(), 6u);
  ExpectCounted(moved);
  ExpectCounted(a_);
  // The moved variable counts on itself now, so growing it leaves a_'s total untouched.
  moved.PushTail(N(1));
  ExpectCounted(a_);
  Variable root(std::move(moved));
  EXPECT_EQ(root.SubElementTotal(), 7u);
  ExpectCounted(root);
}

TEST_F(VariableTest, CopiesBetweenRobotsMatchPropertiesByName) {
  NameDictionary other_names;
  // Spending a name first in the other dictionary makes the two dictionaries give different ids to
  // the same names.
  other_names.FindOrAdd("unrelated");
  Variable theirs(&other_names);
  a_.CreateProperty("alpha").SetNumber(1);
  a_.CreateProperty("beta").CreateProperty("gamma").SetNumber(2);
  theirs.CopyDeep(a_);
  EXPECT_EQ(theirs.FindProperty("beta")->FindProperty("gamma")->Scalar().AsNumber(), 2);
  EXPECT_TRUE(theirs.EqualsDeep(a_));
  EXPECT_TRUE(a_.EqualsDeep(theirs));
  // The ids differ, yet the copy and the comparisons succeeded, so properties are matched between
  // dictionaries by name, not by id.
  EXPECT_NE(other_names.Find("gamma"), names_.Find("gamma"));
}

// Chains as deep as the limit allows (through elements, through properties
// or alternating) must survive every whole-variable walk and a save, on a
// thread whose stack could not hold one call frame per level.
enum class Link { Element, Property, Alternating };

class DeepChainTest : public VariableTest, public ::testing::WithParamInterface<Link> {
 protected:
  static bool ByElement(std::uint32_t level) {
    // Alternating links start with an element at level 0 and switch to a property at each odd
    // level.
    return GetParam() == Link::Element || (GetParam() == Link::Alternating && level % 2 == 0);
  }
  // kMaxSubElements levels below `root`; returns the bottom.
  static Variable& Build(Variable& root) {
    Variable* cur = &root;
    for (std::uint32_t i = 0; i < kMaxSubElements; ++i) {
      // Each level adds exactly one sub-element to the root, so the chain uses the whole limit and
      // the root's total equals kMaxSubElements.
      cur = ByElement(i) ? &cur->ElementForWrite(N(0)) : &cur->CreateProperty("p");
    }
    return *cur;
  }
  // Follows the chain down; null when it is shorter than built.
  static Variable* Bottom(Variable& root) {
    Variable* cur = &root;
    for (std::uint32_t i = 0; i < kMaxSubElements && cur != nullptr; ++i) {
      // An element link counts as present only when the array holds exactly that one element.
      if (ByElement(i)) cur = cur->Count() == 1 ? &cur->Element(0) : nullptr;
      else cur = cur->FindProperty("p");
    }
    return cur;
  }
};

TEST_P(DeepChainTest, DeepestPossibleChainOnASmallStack) {
  RunOnSmallStack([&] {
    Build(a_).SetNumber(7);
    ExpectCounted(a_);

    b_.CopyDeep(a_);
    ExpectCounted(b_);
    EXPECT_TRUE(b_.EqualsDeep(a_));
    ASSERT_NE(Bottom(b_), nullptr);
    EXPECT_EQ(Bottom(b_)->Scalar().AsNumber(), 7);
    Bottom(b_)->SetNumber(8);  // the only difference, at the very bottom
    EXPECT_FALSE(a_.EqualsDeep(b_));
    EXPECT_FALSE(b_.EqualsDeep(a_));

    BinaryWriter out;
    // Writing the tree, reading it into c and writing c again must give the same bytes, and the
    // reader must use up the input exactly.
    a_.Write(out);
    Variable c(&names_);
    BinaryReader in(out.Bytes());
    c.Read(in);
    EXPECT_TRUE(in.AtEnd());
    BinaryWriter again;
    c.Write(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
    EXPECT_TRUE(c.EqualsDeep(a_));
    ExpectCounted(c);

    c.InitializeDeep(S("z"));
    ASSERT_NE(Bottom(c), nullptr);
    EXPECT_EQ(Bottom(c)->Scalar().Text(), "z");

    // The first link leaves its tree with everything below it.
    Variable& first = ByElement(0) ? c.Element(0) : *c.FindProperty("p");
    Variable moved(std::move(first));
    EXPECT_EQ(moved.SubElementTotal(), kMaxSubElements - 1);
    ExpectCounted(moved);
    EXPECT_EQ(c.SubElementTotal(), 1u);

    // Popped into its own bottom: the target goes away with the element.
    if (ByElement(0)) {
      // The destination is the bottom of the very element being popped, so a_ ends up with no
      // elements and a total of 0.
      a_.PopTail(*Bottom(a_));
      EXPECT_EQ(a_.Count(), 0u);
      EXPECT_EQ(a_.SubElementTotal(), 0u);
    }
    a_.Clear();

    // Destroying a tree destroys every Variable of it exactly once.
    const std::uint64_t destroyed = Variable::DestroyedCount();
    b_.Clear();
    // b_ is cleared but not itself destroyed, so exactly the kMaxSubElements Variables below it
    // are counted.
    EXPECT_EQ(Variable::DestroyedCount() - destroyed, kMaxSubElements);
    ExpectCounted(b_);
  });  // c and moved are destroyed on the small stack too
}

INSTANTIATE_TEST_SUITE_P(Links, DeepChainTest,
                         ::testing::Values(Link::Element, Link::Property, Link::Alternating));

// A read-only object in the shape of a statistic: match figure (element 0)
// and game figure (element 1), each an array over three opponents, plus one
// property.
class StatObject : public SysVarObject {
 public:
  ComponentFlags Flags(std::uint64_t key) const override {
    // Key 0 is the root. Keys 1 and 2 are its two figures, with an array but no properties, and
    // every other key is a bare scalar.
    if (key == 0) return ComponentFlags::Scalar | ComponentFlags::Array | ComponentFlags::Properties;
    if (key <= 2) return ComponentFlags::Scalar | ComponentFlags::Array;
    return ComponentFlags::Scalar;
  }
  Value Scalar(std::uint64_t key) const override { return Value::Number(static_cast<double>(key)); }
  // The root has 2 elements, the figures 3 each, and every other key none.
  std::uint32_t Count(std::uint64_t key) const override { return key == 0 ? 2 : (key <= 2 ? 3 : 0); }
  SysNode ElementAt(std::uint64_t key, std::uint32_t i) const override {
    // Root element i is key 1 + i, and element i of figure k is key 10k + i; for example, game
    // figure 2 with i = 2 gives key 22.
    return SysNode{this, key == 0 ? 1 + i : 10 * key + i};
  }
  std::uint32_t PropertyCount(std::uint64_t key) const override { return key == 0 ? 1 : 0; }
  std::string_view PropertyNameAt(std::uint64_t, std::uint32_t) const override { return "_msg"; }
  // The only property, "_msg", is key 99, whose scalar is therefore 99.
  SysNode PropertyAt(std::uint64_t, std::uint32_t) const override { return SysNode{this, 99}; }
  bool FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const override {
    if (key != 0 || name != "_msg") return false;
    out = SysNode{this, 99};
    return true;
  }
};

TEST_F(VariableTest, ReadOnlyObjectsFollowTheSubscriptRules) {
  StatObject stat;
  SysNode root = stat.Root();
  // root[1] is key 2 and its element [2] is key 22, whose scalar is the key itself.
  EXPECT_EQ(SysElement(SysElement(root, N(1)), N(2)).Scalar().AsNumber(), 22);
  // Property lookup through a string subscript ignores case, as it does for Variable.
  EXPECT_EQ(SysElement(root, S("_MSG")).Scalar().AsNumber(), 99);
  SysNode leaf;
  EXPECT_TRUE(SysProperty(root, "_msg", leaf));
  EXPECT_FALSE(SysProperty(root, "other", leaf));
  SysNode game = SysElement(root, N(1));
  SysNode hit = SysElement(game, N(0));
  struct Row {
    const char* what;
    std::function<void()> f;
    ErrorCode code;
  } rows[] = {
      {"beyond the size", [&] { SysElement(root, N(2)); }, ErrorCode::SubscriptOverflow},
      {"fraction", [&] { SysElement(root, N(0.5)); }, ErrorCode::InvalidNumericValue},
      {"string without properties", [&] { SysElement(game, S("x")); }, ErrorCode::UnknownProperty},
      {"unknown property", [&] { SysElement(root, S("x")); }, ErrorCode::UnknownProperty},
      {"long property", [&] { SysElement(root, S(std::string(46, 'x'))); }, ErrorCode::PropertyNameLength},
      {"subscript without array", [&] { SysElement(hit, N(0)); }, ErrorCode::InvalidVariableSubscript},
      {"dot without properties", [&] { SysProperty(game, "x", leaf); }, ErrorCode::InvalidVariableProperty},
      {"modify", [] { RaiseNotModifiable(); }, ErrorCode::NotModifiable},
      {"resize", [] { RaiseFixedSize(); }, ErrorCode::FixedSize},
  };
  for (const Row& r : rows) EXPECT_EQ(CodeOf(r.f), r.code) << r.what;
}

TEST_F(VariableTest, CopyAndCompareReadOnlyObjects) {
  StatObject stat;
  // The copy builds the root's 2 elements, 3 under each figure, and the property: 2 + 6 + 1 = 9
  // sub-elements.
  a_.CopyDeep(stat.Root());
  EXPECT_EQ(a_.Scalar().AsNumber(), 0);
  ASSERT_EQ(a_.Count(), 2u);
  EXPECT_EQ(a_.Element(1).Element(2).Scalar().AsNumber(), 22);
  EXPECT_EQ(a_.FindProperty("_msg")->Scalar().AsNumber(), 99);
  EXPECT_EQ(a_.SubElementTotal(), 2u + 6u + 1u);
  ExpectCounted(a_);
  EXPECT_TRUE(a_.EqualsDeep(stat.Root()));
  // Element 0 of figure 1 is key 10, so setting it to 5 makes the copy differ.
  a_.Element(0).Element(0).SetNumber(5);
  EXPECT_FALSE(a_.EqualsDeep(stat.Root()));
  a_.CopyDeep(stat.Root());
  // A fourth element under figure 1 is also a difference, even though the first three still match.
  a_.Element(0).PushTail(N(0));
  EXPECT_FALSE(a_.EqualsDeep(stat.Root()));
}

}  // namespace
}  // namespace tw
