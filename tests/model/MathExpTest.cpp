#include "model/MathExp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "model/CommaLocale.h"

namespace {

struct Case {
  const char* text;
  double x;
  double expected;
};

// Valid expressions with their values; both overloads must agree.
const Case kValid[] = {
    {"v", 12.5, 12.5},  {"-1*v", 25, -25},  {"100-v", 30, 70}, {"(v-64)", 70, 6},    {"v*2", -3, -6},
    {"-v", 4, -4},      {"2+3*4", 0, 20},  // strictly left to right
    {"(2+3)*4", 0, 20}, {"2+(3*4)", 0, 14}, {"10-2-3", 0, 5},  {"1+-1", 0, 0},       {"1<2", 0, 1},
    {"2<1", 0, 0},      {"1<=1", 0, 1},     {"2>=3", 0, 0},    {"3>2", 0, 1},        {"1=1", 0, 1},
    {"1!=1", 0, 0},     {"1!=2", 0, 1},     {"0&5", 0, 0},     {"3&5", 0, 1},        {"3&0", 0, 0},
    {"0|0", 0, 0},      {"0|7", 0, 1},      {"4|0", 0, 1},     {"!0", 0, 1},         {"!5", 0, 0},
    {"!(v-64)", 64, 1}, {"1+!0", 0, 2},     {" v", 3, 3},      {"\r\n\tv \t", 3, 3}, {"( v - 1 ) * 2", 4, 6},
    {"((v))", 7, 7},    {"0x10+1", 0, 17},  {"1e2/4", 0, 25},  {".5*v", 8, 4},       {"-(v)", 2, -2},
};

TEST(MathExp, EvaluatesLeftToRightInBothPrecisions) {
  for (const auto& c : kValid) {
    SCOPED_TRACE(c.text);
    double d = -999;
    ASSERT_TRUE(mathexp::eval(c.text, c.x, d));
    EXPECT_DOUBLE_EQ(d, c.expected);
    float f = -999;
    ASSERT_TRUE(mathexp::eval(c.text, static_cast<float>(c.x), f));
    EXPECT_FLOAT_EQ(f, static_cast<float>(c.expected));
  }
}

TEST(MathExp, RejectsMalformedTextsAndLeavesResultUntouched) {
  const char* kInvalid[] = {
      "",   " \r\n\t", "v v", "(v",  "()",     "v+", "v)", "--1", "2!3",  "V", "x",       "1==1",
      "=1", "*2",      "1,2", "( )", "(1)(2)", "!",  "-",  "!-1", "1+(2", ")", "v-(--1)", "1 2",
  };
  for (const char* text : kInvalid) {
    SCOPED_TRACE(text);
    double d = 42;
    EXPECT_FALSE(mathexp::eval(text, 1.0, d));
    EXPECT_EQ(d, 42);
    float f = 42;
    EXPECT_FALSE(mathexp::eval(text, 1.0f, f));
    EXPECT_EQ(f, 42);
  }
  double d = 42;
  EXPECT_FALSE(mathexp::eval(nullptr, 1.0, d));
  float f = 42;
  EXPECT_FALSE(mathexp::eval(nullptr, 1.0f, f));
}

TEST(MathExp, DivisionByZeroAndNotANumberFollowIeee) {
  double d = 0;
  ASSERT_TRUE(mathexp::eval("1/0", 0.0, d));
  EXPECT_EQ(d, std::numeric_limits<double>::infinity());
  ASSERT_TRUE(mathexp::eval("0/0", 0.0, d));
  EXPECT_TRUE(std::isnan(d));
  ASSERT_TRUE(mathexp::eval("inf", 0.0, d));
  EXPECT_TRUE(std::isinf(d));

  // v is NaN: & and | treat it as non-zero, ! gives 0, ordered comparisons 0, != 1.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* text;
    double expected;
  } kNan[] = {{"v&1", 1}, {"v|0", 1},  {"0|v", 1},  {"1&v", 1}, {"!v", 0},   {"v<1", 0},
              {"v>1", 0}, {"v<=1", 0}, {"v>=1", 0}, {"v=v", 0}, {"v!=v", 1}, {"1!=v", 1}};
  for (const auto& c : kNan) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(mathexp::eval(c.text, nan, d));
    EXPECT_EQ(d, c.expected);
    float f = 0;
    ASSERT_TRUE(mathexp::eval(c.text, static_cast<float>(nan), f));
    EXPECT_EQ(f, c.expected);
  }
  ASSERT_TRUE(mathexp::eval("nan+1", 0.0, d));
  EXPECT_TRUE(std::isnan(d));
}

TEST(MathExp, FloatOverloadRoundsEveryStepToFloat) {
  // 2^24 + 1 is not a float: the float overload loses the 1, the double keeps it.
  float f = -1;
  ASSERT_TRUE(mathexp::eval("16777216+1-16777216", 0.0f, f));
  EXPECT_EQ(f, 0.0f);
  double d = -1;
  ASSERT_TRUE(mathexp::eval("16777216+1-16777216", 0.0, d));
  EXPECT_EQ(d, 1.0);
  // Numbers are read as double, then converted to float.
  ASSERT_TRUE(mathexp::eval("0.1", 0.0f, f));
  EXPECT_EQ(f, 0.1f);
}

TEST(MathExp, NumbersIgnoreTheHostLocale) {
  j7test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma available";
  double d = 0;
  ASSERT_TRUE(mathexp::eval("1.5*v", 2.0, d));
  EXPECT_EQ(d, 3.0);
  EXPECT_FALSE(mathexp::eval("1,5", 0.0, d));
}

// Random texts from the language's alphabet and junk: no crash, no sanitizer
// report, and the two overloads agree on which texts are valid.
TEST(MathExp, RandomTextsNeverCrash) {
  const std::string alphabet = "v0123456789.e+-*/()<>=!&| \t\r\nxVinfa,";
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  int valid = 0;
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    for (int n = length(rng); n > 0; --n) text.push_back(alphabet[pick(rng)]);
    double d = 0;
    float f = 0;
    const bool okDouble = mathexp::eval(text.c_str(), 1.25, d);
    const bool okFloat = mathexp::eval(text.c_str(), 1.25f, f);
    ASSERT_EQ(okDouble, okFloat) << text;
    valid += okDouble;
  }
  EXPECT_GT(valid, 100);  // the generator does reach valid texts
}

// Each level of parentheses is a recursion: 32 levels evaluate, anything deeper is refused before it
// can run the stack out, also when it is unbalanced or sits inside an operand.
TEST(MathExp, NestingDeeperThanThirtyTwoIsRefused) {
  const auto nested = [](int levels, const std::string& inner = "v") {
    return std::string(static_cast<std::size_t>(levels), '(') + inner +
           std::string(static_cast<std::size_t>(levels), ')');
  };
  const struct {
    std::string text;
    bool valid;
  } kCases[] = {
      {nested(32), true},         {"1+" + nested(31, "v*2") + "-1", true},          {nested(33), false},
      {"1+" + nested(33), false}, {nested(1, nested(2) + "+" + nested(32)), false},  // the deepest branch counts
      {nested(30000), false},     {std::string(30000, '(') + "v", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    double d = 0;
    EXPECT_EQ(mathexp::eval(c.text.c_str(), 3.0, d), c.valid);
    float f = 0;
    EXPECT_EQ(mathexp::eval(c.text.c_str(), 3.0f, f), c.valid);
    if (c.valid) {
      EXPECT_EQ(f, static_cast<float>(d));
    }
  }
}

}  // namespace
