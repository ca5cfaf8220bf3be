// The set of timbres with their Tessel part enabled: bits follow the timbres, the count covers
// timbres 0 to 15 only, and Initialize clears everything.

#include <gtest/gtest.h>

#include "sections/TimbreEnableTesselUtil.h"

namespace Z6200 {
namespace {

TEST(TimbreEnableTesselUtilTest, BitsFollowTheTimbresAndInitializeClears) {
  CTimbreEnableTesselUtil set;
  EXPECT_EQ(set.GetNumOfEnabledParams(), 0);
  for (int timbre : {0, 5, 15, 9, 5}) set.SetTimbreStatus(timbre, true);
  EXPECT_EQ(set.GetNumOfEnabledParams(), 4);
  EXPECT_TRUE(set.GetTimbreStatus(15));
  EXPECT_FALSE(set.GetTimbreStatus(1));
  set.SetTimbreStatus(5, false);
  EXPECT_FALSE(set.GetTimbreStatus(5));
  EXPECT_EQ(set.GetNumOfEnabledParams(), 3);
  set.Initialize();
  EXPECT_EQ(set.GetNumOfEnabledParams(), 0);
  EXPECT_FALSE(set.GetTimbreStatus(0));
}

TEST(TimbreEnableTesselUtilTest, TimbresPastTheSetChangeNothing) {
  CTimbreEnableTesselUtil set;
  for (int timbre : {16, 20, 31}) set.SetTimbreStatus(timbre, true);
  EXPECT_EQ(set.GetNumOfEnabledParams(), 0);
  EXPECT_FALSE(set.GetTimbreStatus(16));
  set.SetTimbreStatus(32, true);  // wraps to timbre 0
  EXPECT_TRUE(set.GetTimbreStatus(0));
  EXPECT_EQ(set.GetNumOfEnabledParams(), 1);
}

}  // namespace
}  // namespace Z6200
