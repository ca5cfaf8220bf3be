// Host values and parameter values: the six conversions, and that every parameter value comes
// back from its normalised form.

#include "plugin/CParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins the static conversions between a host's 0..1 float and an integer range given as a count
// and a lowest value. A table compares the two ways of turning a float into an integer, and single
// checks cover the opposite direction and the limits. A second test sends integers through
// RegulateFromInt and back through QuantizeToInt.
TEST(Parameter, ConversionsOfTheHostsValues) {
  struct Row {
    float x;
    int count, base;
    int quantized;  // QuantizeToInt
    int plain;      // Quantize
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // At 0.5 with 128 values the two part: 0.5 * 127 = 63.5 gives 63, while 0.5 * 128 gives 64.
  // Input outside 0..1 is clamped to the range, and NaN gives the base.
  for (const Row& row :
       {Row{0.f, 128, 0, 0, 0}, Row{1.f, 128, 0, 127, 127}, Row{0.5f, 128, 0, 63, 64},
        Row{64.f / 127.f, 128, 0, 64, 64}, Row{0.f, 25, -12, -12, -12}, Row{1.f, 25, -12, 12, 12},
        Row{-0.5f, 128, 0, 0, 0}, Row{1.5f, 128, 0, 127, 127}, Row{0.5f, 2, 0, 0, 1}, Row{0.75f, 2, 0, 1, 1},
        Row{nan, 128, 5, 5, 5}, Row{inf, 128, 0, 127, 127}, Row{-inf, 128, 0, 0, 0}}) {
    EXPECT_EQ(CParameter::QuantizeToInt(row.x, row.count, row.base), row.quantized) << row.x << " " << row.count;
    EXPECT_EQ(CParameter::Quantize(row.x, row.count, row.base), row.plain) << row.x << " " << row.count;
  }
  EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(64, 128, 0), 64.f / 127.f);
  EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(127, 128, 0), 1.f);
  EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(200, 128, 0), 1.f) << "above the range counts as the maximum";
  EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(-20, 25, -12), 0.f) << "below the minimum counts as 0";
  // count - 1 is 0 here, so an unguarded division would be 0 / 0.
  EXPECT_FLOAT_EQ(CParameter::RegulateFromInt(7, 1, 7), 0.f) << "a one-value range gives no NaN";
  EXPECT_FLOAT_EQ(CParameter::Regulate(5.f, 0.f, 10.f), 0.5f);
  EXPECT_FLOAT_EQ(CParameter::Convert(0.25f, 0.f, 8.f), 2.f);
  EXPECT_TRUE(CParameter::SwitchOn(0.5f));
  EXPECT_FALSE(CParameter::SwitchOn(0.49f));
}

TEST(Parameter, EveryValueSurvivesTheRoundTrip) {
  for (auto [minimum, maximum] : {std::pair{0, 1}, {0, 127}, {-64, 63}, {0, 1023}, {-12, 12}, {1, 16}, {0, 4095}}) {
    // Both ends count: -64..63 has 128 values.
    int count = maximum - minimum + 1;
    for (int value = minimum; value <= maximum; ++value)
      ASSERT_EQ(CParameter::QuantizeToInt(CParameter::RegulateFromInt(value, count, minimum), count, minimum), value)
          << minimum << ".." << maximum;
  }
}

}  // namespace
