/*
 * Tests for the built-in error catalog and for catalogs built from key and text pairs. For each
 * code, the title is stored under the code's number and the help text under the next number. Both
 * must fit the readers' limits, and each code carries a severity word. Other tests pin exact
 * titles, severities and help wording, and check the marker keys and the fallbacks for missing
 * entries. They also check that overlong texts are cut on reading and how SeverityFromWord and
 * SeverityName map the stored words.
 */
#include "language/error_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tw {
namespace {

TEST(ErrorCatalogTest, EveryErrorHasATitleAHelpTextAndASeverityWord) {
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  std::vector<ErrorCode> codes = catalog.Codes();
  ASSERT_EQ(codes.size(), 113u);  // the 112 of the catalog and our own 45295
  for (ErrorCode code : codes) {
    SCOPED_TRACE(static_cast<std::uint32_t>(code));
    // The title is read under the code's own number and the help text under the next number, both
    // through the raw Text lookup. If either is missing, the case fails before its sizes are
    // checked.
    auto title = catalog.Text(static_cast<std::uint32_t>(code));
    auto help = catalog.Text(static_cast<std::uint32_t>(code) + 1);
    ASSERT_TRUE(title && help);
    // Nothing may be cut by the readers' limits.
    EXPECT_FALSE(title->empty());
    EXPECT_LE(title->size(), ErrorCatalog::kTitleLimit);
    // A help text must hold at least 20 bytes, so a one-word placeholder would fail here.
    EXPECT_GE(help->size(), 20u);
    EXPECT_LE(help->size(), ErrorCatalog::kHelpLimit);
    // SeverityWord gives the stored word itself. Only the three exact upper-case words are
    // accepted here, although SeverityFromWord would map any other word to Info.
    auto word = catalog.SeverityWord(code);
    ASSERT_TRUE(word);
    EXPECT_TRUE(*word == "FATAL" || *word == "WARN" || *word == "INFO") << *word;
  }
  // Only the ends of the list returned by Codes are pinned: it opens with NoInitSection and closes
  // with MemoryBudgetExceeded.
  EXPECT_EQ(codes.front(), ErrorCode::NoInitSection);
  EXPECT_EQ(codes.back(), ErrorCode::MemoryBudgetExceeded);
}

TEST(ErrorCatalogTest, TitlesAndSeverities) {
  struct Case {
    ErrorCode code;
    const char* title;
    Severity severity;
  };
  // Two codes may share a title, as ExtraCode and ExtraCodeAfterSemicolon do. A title need not
  // follow the enum name either: MemoryBudgetExceeded is titled "Memory budget".
  const Case cases[] = {
      {ErrorCode::NoInitSection, "No init section", Severity::Fatal},
      {ErrorCode::UnusedCode, "Unused code", Severity::Warn},
      {ErrorCode::InvalidAssignment, "Invalid assignment", Severity::Fatal},
      {ErrorCode::ExtraCode, "Extra code", Severity::Fatal},
      {ErrorCode::ExtraCodeAfterSemicolon, "Extra code", Severity::Fatal},
      {ErrorCode::MismatchedSubscriptBrackets, "Mismatched subscript brackets", Severity::Fatal},
      {ErrorCode::SetAccelUsed, "SetAccel used", Severity::Info},
      {ErrorCode::XmlWriteFailed, "XML write error", Severity::Fatal},
      {ErrorCode::LeadingUnderscore, "Leading underscore", Severity::Warn},
      {ErrorCode::UnknownVariable, "Unknown variable", Severity::Warn},
      {ErrorCode::BadAcosAsinValue, "Bad acos/asin value", Severity::Fatal},
      {ErrorCode::AssertFalse, "Assert false", Severity::Info},
      {ErrorCode::BadAccelerationValue, "Bad acceleration value", Severity::Warn},
      {ErrorCode::RadioVariableTooLarge, "Radio variable too large", Severity::Warn},
      {ErrorCode::MemoryBudgetExceeded, "Memory budget", Severity::Fatal},
  };
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(catalog.Title(c.code), c.title);
    EXPECT_EQ(catalog.SeverityOf(c.code), c.severity);
  }
}

TEST(ErrorCatalogTest, HelpTextsKeepTheirWordingAndDoubleBlanks) {
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  // The expected texts keep two blanks after each full stop, so any reflow or trimming of the
  // stored help fails here.
  EXPECT_EQ(catalog.HelpText(ErrorCode::DuplicateNames),
            "Two sections had the same name.  Every section in a robot's instructions must have a unique "
            "name.  Remember, only the first 32 characters of a name are used.");
  EXPECT_EQ(catalog.HelpText(ErrorCode::GosubOverflow),
            "The robot's instructions have nested gosub calls too deeply.  Check the logic ensuring that "
            "sections do not unconditionally call themselves.  Only 2000 recursions are allowed.");
  // Only the ending is compared. The escaped quotes mean the stored text holds literal double
  // quotes around the example string.
  std::string_view string_overflow = catalog.HelpText(ErrorCode::StringOverflow);
  EXPECT_TRUE(string_overflow.ends_with(
            "the largest valid index for the string \"tw rocks\" is 7."));
}

TEST(ErrorCatalogTest, MarkerKeys) {
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  // These marker keys are read with raw Text like any other entry, so the built-in table stores
  // them alongside the error texts.
  EXPECT_EQ(catalog.Text(39999), "Error start. This should never be displayed!");
  EXPECT_EQ(catalog.Text(45000), "~~~~~~~~~~~~~~~Errors below this are run time~~~~~~~~~~~~~~~");
}

TEST(ErrorCatalogTest, MissingEntriesFallBack) {
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  // The built-in table has no entry under 45015, so every accessor takes its fallback.
  const auto unknown = static_cast<ErrorCode>(45015);
  EXPECT_FALSE(catalog.Contains(unknown));
  EXPECT_EQ(catalog.Title(unknown), "No name");
  EXPECT_EQ(catalog.HelpText(unknown), "Sorry, no description found");
  // With no severity word, SeverityWord gives an empty optional while SeverityOf still answers
  // Fatal, the same answer SeverityFromWord gives for nullopt.
  EXPECT_FALSE(catalog.SeverityWord(unknown));
  EXPECT_EQ(catalog.SeverityOf(unknown), Severity::Fatal);
}

TEST(ErrorCatalogTest, AMissingSeverityWordIsFatalAndLongTextsAreCut) {
  const std::string long_title(60, 't');
  const std::string long_help(600, 'h');
  // The catalog is built from key and text pairs: 50000 gets a 60-byte title, 50001 a 600-byte
  // help text, and 50005 only a title.
  ErrorCatalog catalog({{50000, long_title}, {50001, long_help}, {50005, "Only a title"}});
  EXPECT_EQ(catalog.SeverityOf(static_cast<ErrorCode>(50000)), Severity::Fatal);
  // Reading cuts rather than rejects. The 60-byte title comes back as its first 49 bytes, and the
  // 600-byte help text as its first 511.
  EXPECT_EQ(catalog.Title(static_cast<ErrorCode>(50000)), long_title.substr(0, 49));
  EXPECT_EQ(catalog.HelpText(static_cast<ErrorCode>(50000)), long_help.substr(0, 511));
  // 50005 has no entry after it, so its help text takes the fallback.
  EXPECT_EQ(catalog.HelpText(static_cast<ErrorCode>(50005)), "Sorry, no description found");
  // Codes lists 50000 and 50005 but not 50001, the key that holds 50000's help text.
  EXPECT_EQ(catalog.Codes(), (std::vector<ErrorCode>{static_cast<ErrorCode>(50000), static_cast<ErrorCode>(50005)}));
}

TEST(SeverityTest, WordsAreComparedWhole) {
  EXPECT_EQ(SeverityFromWord("FATAL"), Severity::Fatal);
  // An absent word and an empty word differ: absent counts as Fatal, while the empty string counts
  // as Info.
  EXPECT_EQ(SeverityFromWord(std::nullopt), Severity::Fatal);
  EXPECT_EQ(SeverityFromWord("WARN"), Severity::Warn);
  EXPECT_EQ(SeverityFromWord("INFO"), Severity::Info);
  // Anything that is not exactly one of the two words counts as information.
  EXPECT_EQ(SeverityFromWord("fatal"), Severity::Info);
  EXPECT_EQ(SeverityFromWord("WARNING"), Severity::Info);
  EXPECT_EQ(SeverityFromWord(""), Severity::Info);
  // The display names are separate from the stored words: WARN shows as "Warning" and INFO as
  // "Information".
  EXPECT_EQ(SeverityName(Severity::Fatal), "Fatal");
  EXPECT_EQ(SeverityName(Severity::Warn), "Warning");
  EXPECT_EQ(SeverityName(Severity::Info), "Information");
}

}  // namespace
}  // namespace tw
