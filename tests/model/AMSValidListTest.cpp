// The AMS source validity rows of the program oscillator parameters.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/AMSValidList.h"

namespace Z6200 {
namespace {

// Collects the indexes whose flag is zero, in ascending order because v only counts up, so the
// expected lists must be sorted too. The row and its valid list are read without a check and must
// not be null.
std::vector<int> Forbidden(const SAMSValidRow* row) {
  std::vector<int> values;
  for (unsigned v = 0; v < kAMSSourceCount; ++v) {
    if (!row->valid[v]) values.push_back(int(v));
  }
  return values;
}

TEST(AMSValidList, LooksUpProgramEditRowsByParameterId) {
  EXPECT_EQ(GetAMSSRCList(eModeProgPlay, 0x108), nullptr);
  const SAMSValidRow* eg = GetAMSSRCList(eModeProgEdit, 0x108);
  ASSERT_NE(eg, nullptr);
  EXPECT_EQ(Forbidden(eg), (std::vector<int>{3, 4, 5, 6, 7, 47, 48, 49, 50}));

  const SAMSValidRow* pitch2 = GetAMSSRCList(eModeProgEdit, 0x1603);
  ASSERT_NE(pitch2, nullptr);
  EXPECT_EQ(Forbidden(pitch2), (std::vector<int>{3, 6, 7, 9, 10, 11, 12, 13, 47, 48, 49, 50}));
  // The step of 0x1000 is taken once: rows 8 to 57 have partners in rows 58 to 107, and 0x1603 has
  // none at 0x2603.
  EXPECT_EQ(GetAMSSRCList(eModeProgEdit, 0x2603), nullptr);

  const SAMSValidRow* reset2 = GetAMSSRCList(eModeProgEdit, 0x208);
  ASSERT_NE(reset2, nullptr);
  EXPECT_EQ(Forbidden(reset2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));  // gates allowed

  EXPECT_EQ(Forbidden(GetAMSSRCList(eModeProgEdit, 0x2114)), (std::vector<int>{2, 47, 48, 49, 50}));
}

TEST(AMSValidList, HasOneRowPerIdWithThirteenListsAndSourceZeroAlwaysAllowed) {
  std::set<int> ids;
  // Holds addresses, not contents, so the count below is of distinct arrays that rows share.
  std::set<const std::uint8_t*> lists;
  for (const SAMSValidRow& row : TABLE_ValidList) {
    ASSERT_NE(row.valid, nullptr);
    EXPECT_EQ(row.mode, eModeProgEdit);
    EXPECT_EQ(row.valid[0], 1);
    ids.insert(row.parameterId);
    lists.insert(row.valid);
  }
  EXPECT_EQ(ids.size(), 108u);
  EXPECT_EQ(lists.size(), 13u);
  // The first 8 rows have no partner, and 8 + 50 + 50 = 108 reaches the last index, 107.
  for (unsigned i = 8; i < 58; ++i) {
    EXPECT_EQ(TABLE_ValidList[i + 50].parameterId, TABLE_ValidList[i].parameterId + 0x1000);
    EXPECT_EQ(TABLE_ValidList[i + 50].valid, TABLE_ValidList[i].valid);
  }
}

}  // namespace
}  // namespace Z6200
