// The texts the player's references are generated from: every row of the
// command table and every system-variable id has one, and each agrees with
// its table row.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "language/command_docs.h"
#include "language/command_table.h"
#include "language/sys_var_docs.h"
#include "language/sys_var_table.h"

namespace tw {
namespace {

TEST(CommandDocsTest, EveryRowIsDocumentedAndAgreesWithItsRow) {
  for (const CommandRow& row : CommandTable()) {
    SCOPED_TRACE(std::string(row.keyword));
    const CommandDoc* doc = FindCommandDoc(row.keyword);
    ASSERT_NE(doc, nullptr) << "add a row for this command to command_docs.cpp";
    EXPECT_FALSE(doc->effect.empty());
    // The syntax shows the keyword as it is written, and as many arguments
    // as the row takes.
    if (row.keyword.ends_with('(')) EXPECT_TRUE(doc->syntax.starts_with(row.keyword)) << doc->syntax;
    else if (!row.keyword.empty()) EXPECT_NE(doc->syntax.find(row.keyword), std::string_view::npos) << doc->syntax;
    EXPECT_EQ(doc->arguments.empty(), row.argCount == 0) << doc->arguments;
    if (row.keyword.ends_with('(')) {
      const auto commas = static_cast<int>(std::count(doc->syntax.begin(), doc->syntax.end(), ','));
      EXPECT_EQ(row.argCount == 0 ? 0 : commas + 1, row.argCount) << doc->syntax;
    }
  }
}

TEST(CommandDocsTest, DocumentsNoKeywordTwiceNorOneTheTableLacks) {
  std::set<std::string_view> keywords;
  for (const CommandRow& row : CommandTable()) keywords.insert(row.keyword);
  std::set<std::string_view> seen;
  for (const CommandDoc& doc : CommandDocs()) {
    EXPECT_TRUE(keywords.contains(doc.keyword)) << doc.keyword;
    EXPECT_TRUE(seen.insert(doc.keyword).second) << "twice: " << doc.keyword;
  }
}

TEST(SysVarDocsTest, EveryIdIsDocumentedOnceAndNoOtherId) {
  std::set<SysVarId> ids;
  for (const SysVarRow& row : SysVarTable::Rows()) {
    ids.insert(row.id);
    const SysVarDoc* doc = FindSysVarDoc(row.id);
    ASSERT_NE(doc, nullptr) << row.name << ": add a row for it to sys_var_docs.cpp";
    EXPECT_FALSE(doc->meaning.empty()) << row.name;
    EXPECT_FALSE(doc->topic.empty()) << row.name;
  }
  std::set<SysVarId> seen;
  for (const SysVarDoc& doc : SysVarDocs()) {
    EXPECT_TRUE(ids.contains(doc.id)) << static_cast<int>(doc.id);
    EXPECT_TRUE(seen.insert(doc.id).second) << "twice: " << SysVarTable::NameOf(doc.id);
  }
}

}  // namespace
}  // namespace tw
