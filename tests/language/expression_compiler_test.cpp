/*
 * Checks that argument texts made of random bytes pass through value, variable and text evaluation
 * without leaving any evaluation-stack entry reserved. Very deep nesting must end in one
 * ExpressionOverflow report and a value of 0. CompileExpression must lay out a subexpression's
 * steps in reading order.
 */
#include "language/expression_compiler.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "expression_test_support.h"

namespace tw {
namespace {

using testing_support::FakeContext;
using testing_support::Reported;

// Saved matches carry argument texts from outside: any bytes must evaluate
// without crashing, hanging or leaving the stack reserved.
TEST(HostileArgumentTexts, AnyBytesEvaluate) {
  // The fixed seed keeps the 3000 random texts the same on every run. Each text is 0 to 23 bytes
  // long, drawn from the alphabet.
  std::mt19937 random(20261215);
  const std::string alphabet = std::string("ab1.e+-*/%^<>&|,()[]=\"_ ") + "\x8A\x89\xAA\xA3\xA7\xC6\xB2\x81\x0E";
  FakeContext ctx;
  ctx.Global("a").SetCount(3);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    Argument arg(text);
    // The same Argument is evaluated twice, so the second run sees whatever state the first left
    // in it.
    EvaluateValue(arg, ctx);
    EvaluateValue(arg, ctx);
    // Variable evaluation alternates between a creating context and a non-creating one from round
    // to round.
    EvaluateVariable(arg, ctx, round % 2 == 0);
    EvaluateText(text, ctx);
    // After each round no stack entry may stay reserved, whatever errors were reported along the
    // way.
    ASSERT_EQ(ReservedStackEntries(ctx), 0) << text;
  }
}

TEST(HostileArgumentTexts, DeepNestingIsAnOverflowNotACrash) {
  FakeContext ctx;
  // No closing parenthesis follows. Even so, the only report is one ExpressionOverflow with an
  // empty detail, not a parse error, and the value is 0.
  Argument arg(std::string(200000, '(') + "1");
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 0);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::ExpressionOverflow, ""}}));
}

TEST(CompiledForm, StepsFollowTheReadingOrder) {
  // 2*-x: operand 2, operator *, the negated name x.
  CompiledExpression code = CompileExpression("2*-x");
  const Subexpression& root = code.subs[code.root];
  // The root's steps run from steps_begin up to steps_end, and a name step holds an index into
  // code.names.
  ASSERT_EQ(root.steps_end - root.steps_begin, 3u);
  const Step* s = &code.steps[root.steps_begin];
  EXPECT_EQ(s[0].operand, OperandKind::PendingNumber);
  EXPECT_EQ(s[1].kind, StepKind::Operator);
  EXPECT_EQ(s[1].byte, '*');
  EXPECT_EQ(s[2].operand, OperandKind::Name);
  EXPECT_TRUE(s[2].negate);
  EXPECT_EQ(code.names[s[2].name], "x");
}

}  // namespace
}  // namespace tw
