#include "language/precedence_rewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tw {
namespace {

// Writes a line the way the loader hands it over, with readable stand-ins:
// "<=" ">=" "==" "<>" for the operator bytes, upper-case COS, SIN, TAN, ACOS,
// ASIN, ATAN, ATAN2 for the function bytes and ' for a string literal.
std::string Line(std::string_view readable) {
  static const std::pair<std::string_view, char> kTokens[] = {
      {"<=", '\xA5'}, {">=", '\xA4'}, {"==", '\xAA'}, {"<>", '\xA3'},
      {"ATAN2", '\xC6'}, {"ACOS", '\xAB'}, {"ASIN", '\xAC'}, {"ATAN", '\xAD'},
      {"COS", '\xA7'}, {"SIN", '\xA8'}, {"TAN", '\xA9'}, {"'", '\x88'},
  };
  std::string out;
  for (std::size_t i = 0; i < readable.size();) {
    bool matched = false;
    for (const auto& [token, byte] : kTokens) {
      if (readable.substr(i, token.size()) == token) {
        out += byte;
        i += token.size();
        matched = true;
        break;
      }
    }
    if (!matched) out += readable[i++];
  }
  return out;
}

struct RewriteCase {
  std::string_view input;
  std::string_view expected;
};

class FunctionRewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(FunctionRewrite, WrapsEachCallInParentheses) {
  std::string line = Line(GetParam().input);
  EXPECT_TRUE(RewriteFunctions(line).empty());
  EXPECT_EQ(line, Line(GetParam().expected)) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FunctionRewrite,
    testing::Values(RewriteCase{"x=cos(90)", "x=(COS(90))"},
                    RewriteCase{"x=atan2(a,b)+atan(c)", "x=(ATAN2(a,b))+(ATAN(c))"},
                    RewriteCase{"x=acos(asin(y))", "x=(ACOS((ASIN(y))))"},
                    RewriteCase{"x=sin((a+1)*2)", "x=(SIN((a+1)*2))"},
                    RewriteCase{"x=a[tan(y)]", "x=a[(TAN(y))]"},
                    // Only whole words: a name ending in a function name stays.
                    RewriteCase{"x=mycos(1)", "x=mycos(1)"},
                    RewriteCase{"x=a.sin(1)", "x=a.sin(1)"},
                    RewriteCase{"print(sin)", "print(sin)"}));

TEST(FunctionRewriteErrors, UnclosedArgumentIs40005) {
  std::string line = "x=sin(1+2";
  EXPECT_EQ(RewriteFunctions(line), RewriteErrors{ErrorCode::MismatchingBrackets});
}

class PrecedenceRewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(PrecedenceRewrite, AddsParentheses) {
  std::string line = Line(GetParam().input);
  EXPECT_TRUE(AddPrecedenceParentheses(line).empty()) << GetParam().input;
  EXPECT_EQ(line, Line(GetParam().expected)) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrecedenceRewrite,
    testing::Values(
        RewriteCase{"x=a<b", "x=((a)<(b))"},
        RewriteCase{"if(a+1>=b*2)", "if(((a+1)>=(b*2)))"},
        // Chains group from the left.
        RewriteCase{"x=1<2<3", "x=((((1)<(2)))<(3))"},
        // Comparisons before equality before and before or.
        RewriteCase{"x=a==b<c", "x=((a)==(((b)<(c))))"},
        RewriteCase{"if(a==1&b==2|c==3)",
                    "if(((((((a)==(1)))&(((b)==(2)))))|(((c)==(3)))))"},
        // Balanced groups belong to the operand; an unmatched one ends it.
        RewriteCase{"x=(a+1)*2<>b", "x=(((a+1)*2)<>(b))"},
        RewriteCase{"x=min(a<b,c)", "x=min(((a)<(b)),c)"},
        RewriteCase{"x='<b", "x=((')<(b))"},
        // A comparison inside a subscript stays inside it.
        RewriteCase{"x=a[i<3]", "x=a[((i)<(3))]"},
        RewriteCase{"x=a<-1", "x=((a)<(-1))"},
        // Powers: base back to the previous operator, exponent with one sign.
        RewriteCase{"x=a*b^2", "x=a*(b^2)"},
        RewriteCase{"x=2^3^2", "x=((2^3)^2)"},
        RewriteCase{"x=2^-1", "x=(2^-1)"},
        RewriteCase{"x=-2^2", "x=(-2^2)"},
        RewriteCase{"x=a-2^2", "x=a-(2^2)"},
        RewriteCase{"x=2*-3^2", "x=2*(-3^2)"},
        RewriteCase{"x=(a+1)^(b-1)+c", "x=((a+1)^(b-1))+c"},
        RewriteCase{"x=a[i+1]^b[j]", "x=(a[i+1]^b[j])"},
        RewriteCase{"x=2^(COS(1))", "x=(2^(COS(1)))"},
        RewriteCase{"x=a^2<b", "x=(((a^2))<(b))"},
        RewriteCase{"ahead(5)", "ahead(5)"}));

struct ErrorCase {
  std::string_view input;
  ErrorCode code;
};

class PrecedenceErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(PrecedenceErrors, Reported) {
  std::string line = Line(GetParam().input);
  EXPECT_EQ(AddPrecedenceParentheses(line), RewriteErrors{GetParam().code}) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Table, PrecedenceErrors,
                         testing::Values(ErrorCase{"x=<5", ErrorCode::MissingOperand},
                                         ErrorCase{"x=min(a<,b)", ErrorCode::MissingOperand},
                                         ErrorCase{"if(a<&b)", ErrorCode::MissingOperand},
                                         ErrorCase{"x=a,==b", ErrorCode::MissingOperand},
                                         ErrorCase{"x=a&|b", ErrorCode::MissingOperand}));

TEST(PrecedenceErrors, LineBeyond259BytesIs40015) {
  // Each comparison adds six bytes.
  std::string too_long = "x=" + std::string(250, 'a') + "<b";  // 254 + 6 = 260
  EXPECT_EQ(AddPrecedenceParentheses(too_long), RewriteErrors{ErrorCode::LineLength});
  std::string at_limit = "x=" + std::string(249, 'a') + "<b";  // 253 + 6 = 259
  EXPECT_TRUE(AddPrecedenceParentheses(at_limit).empty());
  EXPECT_EQ(at_limit.size(), 259u);
}

}  // namespace
}  // namespace tw
