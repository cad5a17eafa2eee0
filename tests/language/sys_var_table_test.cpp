/*
 * Checks the system-variable table: each name appears once and looks up its own id, the name an id
 * reports maps back to that id, and lookups are exact and case-sensitive. Exact numbers are pinned
 * for a few ids and for the count of names without a leading underscore.
 */
#include "language/sys_var_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tw {
namespace {

TEST(SysVarTableTest, OlderSpellingsShareTheUnderscoredId) {
  const auto& rows = SysVarTable::Rows();
  std::set<std::string_view> names;
  int older = 0;
  for (const SysVarRow& row : rows) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_EQ(SysVarTable::Find(row.name), row.id) << row.name;
    // A name without the leading underscore is an older spelling, and putting an underscore in
    // front of it must find the same id.
    if (!row.name.starts_with('_')) {
      ++older;
      std::string underscored = "_" + std::string(row.name);
      EXPECT_EQ(SysVarTable::Find(underscored), row.id) << row.name;
    }
    EXPECT_EQ(SysVarTable::Find(SysVarTable::NameOf(row.id)), row.id);
  }
  EXPECT_EQ(older, 31);
}

TEST(SysVarTableTest, LookupsOfKnownAndUnknownNames) {
  EXPECT_EQ(SysVarTable::Find("_energy"), SysVarId::Energy);
  EXPECT_EQ(static_cast<int>(*SysVarTable::Find("cldmissile")), 183);
  EXPECT_EQ(static_cast<int>(*SysVarTable::Find("gunrmn")), 15);
  EXPECT_EQ(static_cast<int>(*SysVarTable::Find("_scandistfc")), 254);
  EXPECT_FALSE(SysVarTable::Find("heading"));  // only the underscored spelling exists
  // Lookup does not fold case.
  EXPECT_FALSE(SysVarTable::Find("_ENERGY"));
  EXPECT_FALSE(SysVarTable::Find(""));
  EXPECT_EQ(SysVarTable::NameOf(SysVarId::True), "_true");
  EXPECT_TRUE(SysVarTable::IsId(229));
  EXPECT_FALSE(SysVarTable::IsId(0));
  EXPECT_FALSE(SysVarTable::IsId(0x89));  // the user-reference marker is never an id
  EXPECT_FALSE(SysVarTable::IsId(233));
}

}  // namespace
}  // namespace tw
