/*
 * Checks the global store: global variables and interned literals that share one id space, the
 * name order in which tables are walked, stored variables that are copied back at each new game
 * and after a reload, and the binary saved state of the whole store. The saved-state tests
 * round-trip a rich store byte for byte. They then feed it truncated, randomly damaged and
 * hand-built hostile input, and each rejection must throw StreamError and leave the target
 * unchanged or empty. Tests reach variables through the Global helper, which creates a name on
 * first use.
 */
#include "language/global_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "language/error_code.h"
#include "small_stack.h"
#include "value_test_support.h"

namespace tw {
namespace {

using testing::CodeOf;
using testing::N;
using testing::S;

// Creates the global on first use and returns its variable, so a test can write to a name without
// declaring it first. FindOrCreate hands out the next id when the name is new.
Variable& Global(GlobalStore& store, std::string_view name) {
  return store.Globals().Get(store.Globals().FindOrCreate(name));
}

TEST(NameTableTest, GlobalTableFindCreateAndNameOrder) {
  GlobalStore store;
  NameTable& globals = store.Globals();
  // A fresh table starts with 20 slots and nothing present, so looking up an unknown name gives -1
  // rather than throwing.
  EXPECT_EQ(globals.SlotCount(), 20u);
  EXPECT_EQ(globals.Find("x"), -1);
  NameId z = globals.FindOrCreate("zeta");
  NameId a = globals.FindOrCreate("alpha");
  NameId m = globals.FindOrCreate("mid");
  // Ids are handed out in creation order (zeta 0, alpha 1, mid 2), and asking for alpha again
  // returns its existing id.
  EXPECT_EQ(z, 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(globals.FindOrCreate("alpha"), a);
  EXPECT_EQ(globals.Find("mid"), m);
  EXPECT_EQ(globals.Get(m).Scalar().AsNumber(), 0);
  // Slot 7 was never created, so Get throws UnknownProperty instead of returning an empty
  // variable.
  EXPECT_EQ(CodeOf([&] { globals.Get(7); }), ErrorCode::UnknownProperty);

  std::vector<int> order;
  // Walking with FirstPresent and NextPresent follows name order, not id order: alpha (1), mid
  // (2), zeta (0).
  for (int id = globals.FirstPresent(); id >= 0; id = globals.NextPresent(static_cast<NameId>(id))) {
    order.push_back(id);
  }
  EXPECT_EQ(order, (std::vector<int>{a, m, z}));
  // NthPresent counts positions in that same name order, and a position past the three present
  // names gives -1.
  EXPECT_EQ(globals.NthPresent(1), m);
  EXPECT_EQ(globals.NthPresent(3), -1);

  // A name known to the dictionary but removed from the table is not found.
  globals.Remove(m);
  EXPECT_EQ(globals.Find("mid"), -1);
  // The dictionary still maps mid to id 2, so FindOrCreate refills the old slot instead of handing
  // out id 3.
  EXPECT_EQ(globals.FindOrCreate("mid"), m);
}

TEST(NameTableTest, NameOrderFollowsInsertionsAndRemovals) {
  NameDictionary names;
  Variable v(&names);
  // Lists the present properties by walking NthPresent over PropertyCount positions and turning
  // each id back into its name.
  auto order = [&] {
    std::string out;
    for (std::uint32_t i = 0; i < v.PropertyCount(); ++i) {
      out += names.NameOf(static_cast<NameId>(v.PropertyPart()->NthPresent(i)));
      out += ' ';
    }
    return out;
  };
  for (const char* n : {"m", "b", "z", "B", "a"}) v.CreateProperty(n);
  // Order is by byte value, so uppercase B sorts before every lowercase name.
  EXPECT_EQ(order(), "B a b m z ");
  v.PropertyPart()->Remove(static_cast<NameId>(names.Find("b")));
  v.CreateProperty("c");
  EXPECT_EQ(order(), "B a c m z ");
  EXPECT_EQ(v.PropertyPart()->NthPresent(5), -1);
  // NextPresent also works from an id whose slot was removed: by name, b sits between a and c, so
  // the next present one is c.
  EXPECT_EQ(v.PropertyPart()->NextPresent(static_cast<NameId>(names.Find("b"))), names.Find("c"));
  // Clearing drops every property, so only the one created afterwards is walked.
  v.ClearProperties();
  v.CreateProperty("only");
  EXPECT_EQ(order(), "only ");
}

TEST(NameTableTest, PropertyTablesGrowToExactlyTheLargestId) {
  GlobalStore store;
  Variable& v = Global(store, "v");
  for (int i = 0; i < 30; ++i) store.PropertyNames().FindOrAdd("n" + std::to_string(i));
  // Creating property id 25 grows the table to 26 slots, exactly enough to index it. The smaller
  // id 3 then fits and leaves the size alone.
  v.CreateProperty(static_cast<NameId>(25));
  EXPECT_EQ(v.PropertyPart()->SlotCount(), 26u);
  v.CreateProperty(static_cast<NameId>(3));
  EXPECT_EQ(v.PropertyPart()->SlotCount(), 26u);
  EXPECT_EQ(v.PropertyCount(), 2u);
  // Both properties also count toward the running sub-element total of the variable.
  EXPECT_EQ(v.SubElementTotal(), 2u);
}

TEST(NameTableTest, ClearAndResetKeepLiterals) {
  GlobalStore store;
  Global(store, "a").SetCount(3);
  NameId lit = store.InternLiteral(S("text"));
  Global(store, "b").CreateProperty("p");
  // Reset empties each global's elements and properties but keeps all three entries: a, the
  // literal and b.
  store.Globals().Reset();
  EXPECT_EQ(store.Globals().Count(), 3u);
  EXPECT_EQ(Global(store, "a").Count(), 0u);
  EXPECT_EQ(Global(store, "b").PropertyCount(), 0u);
  // The literal keeps its value through Reset.
  EXPECT_EQ(store.Globals().Get(lit).Scalar().Text(), "text");
  // Clear removes the named globals but keeps the literal, so one entry remains.
  store.Globals().Clear();
  EXPECT_EQ(store.Globals().Count(), 1u);
  EXPECT_TRUE(store.Globals().Has(lit));
}

TEST(GlobalStoreTest, LiteralsShareSlotsAndNumberWithTheNames) {
  GlobalStore store;
  NameId x = store.Globals().FindOrCreate("x");
  NameId one = store.InternLiteral(N(1));
  NameId text_one = store.InternLiteral(S("1"));
  NameId y = store.Globals().FindOrCreate("y");
  // Names and literals draw from one id sequence: x gets 0, the number 1 gets 1, the string "1"
  // gets 2 and y gets 3.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(text_one, 2);
  EXPECT_EQ(y, 3);
  // Interning the same value again returns the same id, while the number 1 and the string "1" stay
  // distinct entries.
  EXPECT_EQ(store.InternLiteral(N(1)), one);
  EXPECT_EQ(store.InternLiteral(S("1")), text_one);
  EXPECT_NE(store.InternLiteral(N(1 + 1e-12)), one);  // the pool is exact
  const Variable& slot = store.Globals().Get(one);
  EXPECT_TRUE(slot.IsLiteral());
  EXPECT_EQ(slot.Scalar().AsNumber(), 1);
  // A literal slot refuses any subscript, even for reading, with LiteralSubscript.
  EXPECT_EQ(CodeOf([&] { slot.ElementForRead(N(0)); }), ErrorCode::LiteralSubscript);
  // Numbers come before strings in the pool.
  std::vector<NameId> pool;
  for (const auto& [value, id] : store.Literals()) pool.push_back(id);
  EXPECT_EQ(pool.front(), one);
  EXPECT_EQ(pool.back(), text_one);
}

TEST(GlobalStoreTest, StoredVariablesComeBackEachGame) {
  GlobalStore store;
  Variable& kept = Global(store, "kept");
  kept.SetNumber(5);
  kept.ElementForWrite(N(2)).CreateProperty("p").SetNumber(6);
  Global(store, "plain").SetNumber(9);
  NameId lit = store.InternLiteral(N(12));
  // Store copies kept as it is at this moment: value 5, with element 2 holding property p. An id
  // with no slot, such as 200, throws UnknownProperty.
  store.Store(static_cast<NameId>(store.Globals().Find("kept")));
  EXPECT_EQ(CodeOf([&] { store.Store(200); }), ErrorCode::UnknownProperty);

  kept.SetNumber(77);  // changes after store( are not kept
  kept.SetCount(0);
  // A new game resets every global and then copies the stored variables back, so plain is 0 again
  // while kept returns to 5.
  store.ResetForNewGame();
  EXPECT_EQ(Global(store, "plain").Scalar().AsNumber(), 0);
  Variable& again = Global(store, "kept");
  EXPECT_EQ(again.Scalar().AsNumber(), 5);
  EXPECT_EQ(again.Element(2).FindProperty("p")->Scalar().AsNumber(), 6);
  // Writing element 2 made three elements, and property p on the last one adds one more, so the
  // restored total is 4.
  EXPECT_EQ(again.SubElementTotal(), 4u);
  // Literals survive the reset.
  EXPECT_EQ(store.Globals().Get(lit).Scalar().AsNumber(), 12);

  // A reload empties the table; the program defines its globals again.
  store.ClearForReload();
  EXPECT_EQ(store.Globals().Find("kept"), -1);
  // After the reload RestoreStored finds no global named kept, so it drops that copy instead of
  // bringing the name back.
  store.RestoreStored();
  EXPECT_EQ(store.StoredVariables().size(), 0u);  // its variable no longer exists
}

TEST(GlobalStoreTest, StoredCopiesSurviveAReloadWhenTheNameReturns) {
  GlobalStore store;
  Global(store, "k").SetNumber(3);
  store.Store(static_cast<NameId>(store.Globals().Find("k")));
  store.ClearForReload();
  // Recreating the name before RestoreStored lets the copy taken before the reload fill it again.
  Global(store, "k");  // the recompiled program uses the name again
  store.RestoreStored();
  EXPECT_EQ(Global(store, "k").Scalar().AsNumber(), 3);
  // DiscardStored drops every copy without restoring any.
  store.DiscardStored();
  EXPECT_TRUE(store.StoredVariables().empty());
}

// ---- saved state ----------------------------------------------------------------

GlobalStore RichStore() {
  // Builds a store that touches each part of the saved format. It has a nested array with a
  // string-subscript property, a named property, an empty string element, a very large number, a
  // number and a string literal, and one stored variable. It also has more ids than the 20 slots a
  // fresh table starts with, and removing g3 leaves a gap.
  GlobalStore store;
  Variable& a = Global(store, "arr");
  a.AssignScalar(S("top"));
  a.ElementForWrite(N(3)).ElementForWrite(S("Inner")).AssignScalar(N(-2.5));
  a.CreateProperty("name").AssignScalar(S("bob"));
  a.Element(1).PushTail(S(""));
  Global(store, "n").SetNumber(1e300);
  store.InternLiteral(N(42));
  // The string literal holds a byte above 0x7F, so the format has to carry raw bytes through.
  store.InternLiteral(S("lit\xff"));
  for (int i = 0; i < 25; ++i) Global(store, "g" + std::to_string(i)).SetNumber(i);
  store.Store(static_cast<NameId>(store.Globals().Find("arr")));
  store.Globals().Remove(static_cast<NameId>(store.Globals().Find("g3")));
  return store;
}

std::string Bytes(const GlobalStore& store) {
  // Serializes the whole store to a string so that two stores can be compared byte for byte.
  BinaryWriter out;
  store.Write(out);
  return out.Take();
}

TEST(SavedStateTest, VariableRecordLayout) {
  NameDictionary names;
  Variable v(&names);
  v.AssignScalar(S("ab"));
  v.PushTail(N(1));
  BinaryWriter out;
  v.Write(out);
  // Fixes the exact byte layout of one variable record, so any change to that layout fails here.
  const unsigned char expected[] = {
      7, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b',  // Value record: flags, kind, text
      0, 0,                                          // literal, has-properties
      1, 0, 0, 0, 1, 0, 0, 0,                        // capacity, count
      7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,  // element: Number 1
      0, 0, 0, 0, 0, 0,                              // literal, no properties, capacity 0
  };
  EXPECT_EQ(out.Bytes(), std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

TEST(SavedStateTest, WriteReadWriteGivesTheSameBytesAndStructure) {
  GlobalStore store = RichStore();
  std::string bytes = Bytes(store);
  GlobalStore back;
  BinaryReader in(bytes);
  // Reading into a fresh store must consume every byte, and writing the result again must
  // reproduce the same bytes.
  back.Read(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(Bytes(back), bytes);

  // The deep structural comparison must hold as well as the byte match.
  EXPECT_TRUE(back.Globals().Equal(store.Globals(), true));
  Variable& arr = Global(back, "arr");
  // Writing index 3 made four elements, Inner adds a property on element 3, name adds another
  // property, and the pushed empty string adds an element inside element 1. That is 7 in all, and
  // it must match a fresh count of the subtree.
  EXPECT_EQ(arr.SubElementTotal(), 4u + 1u + 1u + 1u);
  EXPECT_EQ(arr.SubElementTotal(), arr.SubtreeSize());
  // The string subscript written as Inner is found under inner.
  EXPECT_EQ(arr.Element(3).FindProperty("inner")->Scalar().AsNumber(), -2.5);
  EXPECT_EQ(back.InternLiteral(S("lit\xff")), store.InternLiteral(S("lit\xff")));
  // The dictionaries carry their next id across, so a name new to both stores gets the same id in
  // each.
  EXPECT_EQ(back.Globals().FindOrCreate("fresh"), store.Globals().FindOrCreate("fresh"));
  ASSERT_EQ(back.StoredVariables().size(), 1u);
  EXPECT_TRUE(back.StoredVariables().begin()->second.EqualsDeep(Global(store, "arr")));
  // The counters keep working after a read.
  EXPECT_EQ(CodeOf([&] { arr.SetCount(12500); }), ErrorCode::VariableTooLarge);
}

TEST(SavedStateTest, DeepestVariableAndItsStoredCopySaveOnASmallStack) {
  // Builds a variable kMaxSubElements levels deep, alternating element 0 and property p. It is
  // saved and read, along with its stored copy, on a small stack, so both directions must handle
  // the deepest allowed variable within that stack.
  testing::RunOnSmallStack([] {
    GlobalStore store;
    Variable* cur = &Global(store, "deep");
    for (std::uint32_t i = 0; i < kMaxSubElements; ++i) {
      cur = i % 2 == 0 ? &cur->ElementForWrite(N(0)) : &cur->CreateProperty("p");
    }
    cur->SetNumber(7);
    store.Store(static_cast<NameId>(store.Globals().Find("deep")));
    const std::string bytes = Bytes(store);
    GlobalStore back;
    BinaryReader in(bytes);
    back.Read(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_TRUE(back.Globals().Equal(store.Globals(), true));
    ASSERT_EQ(back.StoredVariables().size(), 1u);
    EXPECT_TRUE(back.StoredVariables().begin()->second.EqualsDeep(Global(store, "deep")));
  });
}

TEST(SavedStateTest, ReadingKeepsTheDictionaryThatOutsideVariablesUse) {
  GlobalStore store;
  Variable result(&store.PropertyNames());  // like the interpreter's `_result`
  std::string bytes = Bytes(RichStore());
  BinaryReader in(bytes);
  // Read must keep the same property dictionary object that result already points to, so result's
  // property and arr's property share one id for name.
  store.Read(in);
  result.CreateProperty("name").SetNumber(1);
  EXPECT_EQ(result.PropertyNames(), &store.PropertyNames());
  // The property id is the one the read store uses for "name".
  EXPECT_EQ(Global(store, "arr").FindProperty("name"),
            Global(store, "arr").FindProperty(static_cast<NameId>(store.PropertyNames().Find("name"))));
  EXPECT_NE(result.FindProperty(static_cast<NameId>(store.PropertyNames().Find("name"))), nullptr);
}

TEST(SavedStateTest, EveryTruncationIsRejected) {
  std::string bytes = Bytes(RichStore());
  // Every proper prefix, from empty up to one byte short, must throw StreamError.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    GlobalStore store;
    BinaryReader in(std::string_view(bytes).substr(0, n));
    EXPECT_THROW(store.Read(in), StreamError) << n;
  }
}

TEST(SavedStateTest, RandomDamageNeverCrashes) {
  std::string bytes = Bytes(RichStore());
  // The fixed seed makes each damaged input repeatable. Each round overwrites one to four random
  // positions with random bytes.
  std::mt19937 rng(12345);
  for (int round = 0; round < 2000; ++round) {
    std::string damaged = bytes;
    int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i) damaged[rng() % damaged.size()] = static_cast<char>(rng());
    GlobalStore store;
    BinaryReader in(damaged);
    try {
      store.Read(in);
      BinaryWriter out;
      store.Write(out);  // whatever was accepted is a consistent store
      for (int id = store.Globals().FirstPresent(); id >= 0; id = store.Globals().NextPresent(id)) {
        const Variable& v = store.Globals().Get(static_cast<NameId>(id));
        // For every present global, the running sub-element total must agree with a fresh count of
        // the subtree.
        ASSERT_EQ(v.SubElementTotal(), v.SubtreeSize());
      }
    } catch (const StreamError&) {
    }
  }
}

// Hand-made hostile records.
std::string ValueRecord(std::uint32_t flags = 7) {
  // Builds a value record with the given flags, kind 1 and an eight-byte number 0, the same shape
  // as the Number element in the layout test. Callers append the literal mark, the property flag
  // and the element counts.
  BinaryWriter w;
  w.U32(flags);
  w.U32(1);
  w.F64(0);
  return w.Take();
}

TEST(SavedStateTest, HostileVariableRecordsAreRejected) {
  // A rejection counts only if StreamError is thrown and the variable is left with no elements and
  // no sub-elements. A read that succeeds fails the check.
  auto rejects = [](const std::string& data) {
    NameDictionary names;
    Variable v(&names);
    BinaryReader in(data);
    try {
      v.Read(in);
    } catch (const StreamError&) {
      return v.SubElementTotal() == 0 && v.Count() == 0;  // nothing half-read stays
    }
    return false;
  };
  {  // a count of four billion elements with no data behind it
    BinaryWriter w;
    w.Raw(ValueRecord());
    // After the value record come the literal mark, the has-properties flag, the capacity and the
    // count.
    w.U8(0);
    w.U8(0);
    w.U32(0xFFFFFFFF);
    w.U32(0xFFFFFFFF);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // more elements than the capacity
    BinaryWriter w;
    w.Raw(ValueRecord());
    w.U8(0);
    w.U8(0);
    w.U32(1);
    w.U32(2);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // 12501 elements
    BinaryWriter w;
    w.Raw(ValueRecord());
    w.U8(0);
    w.U8(0);
    // Each element is a valid empty record, so only the count can cause the refusal, and 12501
    // must be refused.
    w.U32(12501);
    w.U32(12501);
    for (int i = 0; i < 12501; ++i) {
      w.Raw(ValueRecord());
      w.U8(0);
      w.U8(0);
      w.U32(0);
    }
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // a chain nested 100000 deep: refused long before the stack runs out
    BinaryWriter w;
    for (int i = 0; i < 100000; ++i) {
      w.Raw(ValueRecord());
      w.U8(0);
      w.U8(0);
      // Each record holds one element whose record follows, so the nesting grows by one level per
      // loop.
      w.U32(1);
      w.U32(1);
    }
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // properties nested deeply through tables of one slot
    BinaryWriter w;
    for (int i = 0; i < 100000; ++i) {
      w.Raw(ValueRecord());
      w.U8(0);
      // Has-properties is 1, followed by two 16-bit counts of one, a present mark of 1 and then
      // the nested record.
      w.U8(1);
      w.U16(1);
      w.U16(1);
      w.U8(1);
    }
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // bad flags, kind, literal mark, NUL in a string
    BinaryWriter w;
    w.Raw(ValueRecord(8));
    EXPECT_TRUE(rejects(w.Take()));
    BinaryWriter k;
    k.U32(7);
    k.U32(0);
    EXPECT_TRUE(rejects(k.Take()));
    BinaryWriter l;
    l.Raw(ValueRecord());
    l.U8(2);
    EXPECT_TRUE(rejects(l.Take()));
    BinaryWriter s;
    s.U32(7);
    s.U32(2);
    // Kind 2 marks a string record, and Text writes all three bytes, including the NUL.
    s.Text(std::string_view("a\0b", 3));
    EXPECT_TRUE(rejects(s.Take()));
  }
  {  // a present count that does not match the slots
    BinaryWriter w;
    w.Raw(ValueRecord());
    w.U8(0);
    w.U8(1);
    w.U16(2);
    w.U16(2);
    // Two slots are announced as present, but both present marks are 0.
    w.U8(0);
    w.U8(0);
    EXPECT_TRUE(rejects(w.Take()));
  }
}

TEST(SavedStateTest, HostileStoreRecordsAreRejected) {
  auto rejects = [](const std::string& data) {
    // Starts from a store that holds before, and a rejection counts only if that global survives
    // the failed read.
    GlobalStore store;
    Global(store, "before").SetNumber(1);
    BinaryReader in(data);
    try {
      store.Read(in);
    } catch (const StreamError&) {
      return store.Globals().Find("before") >= 0;  // a failed read leaves the store as it was
    }
    return false;
  };
  // Writes a name dictionary: the entry count, each name with its 16-bit id, and then the next id
  // to hand out.
  auto dictionary = [](BinaryWriter& w, std::vector<std::pair<std::string, int>> entries, int next) {
    w.U32(static_cast<std::uint32_t>(entries.size()));
    for (auto& [name, id] : entries) {
      w.Text(name);
      w.U16(static_cast<std::uint16_t>(id));
    }
    w.U16(static_cast<std::uint16_t>(next));
  };
  // Writes a global table with no slots and no present entries.
  auto empty_table = [](BinaryWriter& w) {
    w.U16(0);
    w.U16(0);
  };
  {  // duplicate ids in a dictionary
    BinaryWriter w;
    dictionary(w, {{"a", 0}, {"b", 0}}, 1);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // an id at or beyond the next id
    BinaryWriter w;
    dictionary(w, {{"a", 1}}, 1);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // a global slot with no id handed out
    BinaryWriter w;
    dictionary(w, {}, 0);
    dictionary(w, {}, 0);
    // After empty global and property dictionaries come one present global in slot 0 holding an
    // empty variable, no literals and no stored variables. Slot 0 is present although the global
    // dictionary's next id is 0.
    w.U16(1);
    w.U16(1);
    w.U8(1);
    w.Raw(ValueRecord());
    w.U8(0);
    w.U8(0);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // a literal pointing at no slot
    BinaryWriter w;
    dictionary(w, {}, 1);
    dictionary(w, {}, 0);
    empty_table(w);
    // One literal follows: a number record placed at id 0, where the empty table has no slot.
    w.U32(1);
    w.Raw(ValueRecord());
    w.U16(0);
    w.U32(0);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // a huge count of stored variables
    BinaryWriter w;
    dictionary(w, {}, 0);
    dictionary(w, {}, 0);
    empty_table(w);
    w.U32(0);
    // No data follows the stored count.
    w.U32(0x7FFFFFFF);
    EXPECT_TRUE(rejects(w.Take()));
  }
  {  // a global dictionary beyond the 14-bit ids
    BinaryWriter w;
    // The next id of 20000 is above 16384, the first value that 14 bits cannot hold.
    dictionary(w, {}, 20000);
    EXPECT_TRUE(rejects(w.Take()));
  }
}

TEST(GlobalStoreTest, NamesAreBounded) {
  NameDictionary names(NameDictionary::kGlobalIdLimit);
  // Allocating up to the limit uses every id, so one more name throws VariableTooLarge and leaves
  // no entry behind.
  for (std::uint32_t i = 0; i < NameDictionary::kGlobalIdLimit; ++i) names.AllocateId();
  EXPECT_EQ(CodeOf([&] { names.FindOrAdd("one_more"); }), ErrorCode::VariableTooLarge);
  EXPECT_EQ(names.Find("one_more"), -1);
}

}  // namespace
}  // namespace tw
