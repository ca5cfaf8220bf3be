// The pool hands one accessor to every row with the same layout, and distinct ones otherwise.

#include <gtest/gtest.h>

#include <thread>
#include <typeinfo>
#include <vector>

#include "model/AccessorBitField.h"
#include "model/AccessorExBank.h"
#include "model/AccessorMapped.h"
#include "model/AccessorPool.h"
#include "model/AccessorStr.h"

namespace Z6200 {
namespace {

// Lines without a number take their position as raw value, so this list stands for 0 and 1.
constexpr const char* kOffOn = "Off\nOn";

TEST(AccessorPool, BuildsTheClassOfEachStorageKind) {
  // The enumerated type is a pointer because a reference could not say that there is none, as for
  // storage kinds 21 and 25.
  struct Case {
    ATYPE atype;
    const std::type_info& continuous;
    const std::type_info* enumerated;  // null: no enumerated form
  };
  const std::vector<Case> cases = {
      {2, typeid(CAccessorUBF8), &typeid(CAccessorMapped<CAccessorUBF8>)},
      {3, typeid(CAccessorUBF8SF2), &typeid(CAccessorMapped<CAccessorUBF8SF2>)},
      {4, typeid(CAccessorCMBSTS), &typeid(CAccessorMapped<CAccessorCMBSTS>)},
      {5, typeid(CAccessorSBF8), &typeid(CAccessorMapped<CAccessorSBF8>)},
      {6, typeid(CAccessorSBF8C64), &typeid(CAccessorMapped<CAccessorSBF8C64>)},
      {7, typeid(CAccessorSBF8C2), &typeid(CAccessorMapped<CAccessorSBF8C2>)},
      {8, typeid(CAccessorUBF8TAdjPCM), &typeid(CAccessorMapped<CAccessorUBF8TAdjPCM>)},
      {9, typeid(CAccessorUBF8TAdjTessel), &typeid(CAccessorMapped<CAccessorUBF8TAdjTessel>)},
      {10, typeid(CAccessorUBF8WaveformTessel), &typeid(CAccessorMapped<CAccessorUBF8WaveformTessel>)},
      {11, typeid(CAccessorUBF8TesselVTRXWaveSelect), &typeid(CAccessorMapped<CAccessorUBF8TesselVTRXWaveSelect>)},
      {12, typeid(CAccessorSBF8FORMANTSFT), &typeid(CAccessorMapped<CAccessorSBF8FORMANTSFT>)},
      {13, typeid(CAccessorU8ExBank), &typeid(CAccessorMapped<CAccessorU8ExBank>)},
      {14, typeid(CAccessorU8ExBank), &typeid(CAccessorMapped<CAccessorU8ExBank>)},
      {15, typeid(CAccessorSI16ExBankForToneAdjust), &typeid(CAccessorMapped<CAccessorSI16ExBankForToneAdjust>)},
      {16, typeid(CAcccessorU16ExBankSampleNum), &typeid(CAccessorMapped<CAcccessorU16ExBankSampleNum>)},
      {17, typeid(CAcccessorU16ExBankSampleNum), &typeid(CAccessorMapped<CAcccessorU16ExBankSampleNum>)},
      {18, typeid(CAcccessorS16ExBankSampleNumForToneAdjust),
       &typeid(CAccessorMapped<CAcccessorS16ExBankSampleNumForToneAdjust>)},
      {19, typeid(CAccessorUBF16), &typeid(CAccessorMapped<CAccessorUBF16>)},
      {20, typeid(CAccessorSBF16), &typeid(CAccessorMapped<CAccessorSBF16>)},
      {21, typeid(CAccessorUBF24), nullptr},
      {22, typeid(CAccessorUBF32), &typeid(CAccessorMapped<CAccessorUBF32>)},
      {23, typeid(CAccessorUBF32SF4), &typeid(CAccessorMapped<CAccessorUBF32SF4>)},
      {24, typeid(CAccessorSBF32), &typeid(CAccessorMapped<CAccessorSBF32>)},
      {25, typeid(CAccessorBNKPGM), nullptr},
      {26, typeid(CAccessorUBF16L), &typeid(CAccessorMapped<CAccessorUBF16L>)},
      {27, typeid(CAccessorSBF16L), &typeid(CAccessorMapped<CAccessorSBF16L>)},
      {28, typeid(CAccessorUBF24L), &typeid(CAccessorMapped<CAccessorUBF24L>)},
      {29, typeid(CAccessorSBF24L), &typeid(CAccessorMapped<CAccessorSBF24L>)},
  };
  // One pool serves all cases, so a mix-up between the keys of two storage kinds would surface as
  // a wrong type.
  CAccessorPool pool;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atype);
    // These three row types give the plain class, while 6, 7 and 8 below wrap it in the position
    // list.
    for (PTYPE ptype : {5, 9, 10}) {
      IAccessor* accessor = pool.Get(0, ptype, c.atype, 0, 7, "");
      // Must come before the typeid, which throws when it is applied to a dereferenced null
      // pointer.
      ASSERT_NE(accessor, nullptr);
      // Dereferencing gives the type of the actual object rather than of the IAccessor interface.
      EXPECT_EQ(typeid(*accessor), c.continuous);
    }
    for (PTYPE ptype : {6, 7, 8}) {
      IAccessor* accessor = pool.Get(0, ptype, c.atype, 0, 7, kOffOn);
      if (c.enumerated == nullptr) {
        EXPECT_EQ(accessor, nullptr);
      } else {
        ASSERT_NE(accessor, nullptr);
        EXPECT_EQ(typeid(*accessor), *c.enumerated);
      }
    }
  }
}

TEST(AccessorPool, GivesNothingToRowsWithoutStorage) {
  CAccessorPool pool;
  struct Case {
    PTYPE ptype;
    ATYPE atype;
  };
  // The first five have a row type with no accessor. The others have a valid row type and a
  // storage kind that does not go with it: 0, 1, 30 and 33 are refused for numeric rows, and text
  // rows (type 4) accept only 1, 30, 31 and 32.
  for (const Case& c : std::vector<Case>{{0, 0},
                                         {1, 2},
                                         {3, 2},
                                         {11, 2},
                                         {-1, 2},
                                         {5, 0},
                                         {5, 1},
                                         {5, 30},
                                         {5, 33},
                                         {6, 0},
                                         {6, 30},
                                         {4, 0},
                                         {4, 2},
                                         {4, 29},
                                         {4, 34}}) {
    EXPECT_EQ(pool.Get(0, c.ptype, c.atype, 0, 7, kOffOn), nullptr) << c.ptype << "/" << c.atype;
  }
  // A refused request stores nothing: a later valid one still gets a fresh, working object.
  IAccessor* accessor = pool.Get(0, 5, 2, 0, 7, "");
  ASSERT_NE(accessor, nullptr);
}

TEST(AccessorPool, SharesOneObjectPerLayoutAndSeparatesEveryKeyField) {
  CAccessorPool pool;
  IAccessor* base = pool.Get(1, 5, 2, 0, 6, "");
  // A continuous row has no list, so its text must not become part of the key.
  EXPECT_EQ(pool.Get(1, 5, 2, 0, 6, "ignored for continuous rows"), base);
  EXPECT_NE(pool.Get(2, 5, 2, 0, 6, ""), base);  // PMID
  EXPECT_NE(pool.Get(1, 9, 2, 0, 6, ""), base);  // PTYPE 5 versus 9
  EXPECT_NE(pool.Get(1, 5, 5, 0, 6, ""), base);  // ATYPE
  EXPECT_NE(pool.Get(1, 5, 2, 1, 6, ""), base);  // first bit
  EXPECT_NE(pool.Get(1, 5, 2, 0, 7, ""), base);  // last bit
  // Kinds 13 and 14 build the same class, as do 16 and 17, yet each kind keeps its own object;
  // sharing by class alone would merge them.
  EXPECT_NE(pool.Get(1, 5, 13, 0, 7, ""), pool.Get(1, 5, 14, 0, 7, ""));
  EXPECT_NE(pool.Get(1, 5, 16, 0, 15, ""), pool.Get(1, 5, 17, 0, 15, ""));

  IAccessor* offOn = pool.Get(1, 6, 2, 0, 0, kOffOn);
  // What counts is the list of raw values, which is 0, 1 in both texts. Swapping the numbers gives
  // 1, 0 and a third line gives 0, 1, 2, so the next two requests need objects of their own.
  EXPECT_EQ(pool.Get(1, 6, 2, 0, 0, "0\tOff|-\n1\tOn|+"), offOn);  // same raw values, other labels
  EXPECT_NE(pool.Get(1, 6, 2, 0, 0, "1\tOff\n0\tOn"), offOn);
  EXPECT_NE(pool.Get(1, 6, 2, 0, 0, "Off\nOn\nAuto"), offOn);
}

// ATYPE 27 (16 and up) shares its bit 4 with PTYPE bit 0 in a packed key: the analog-modelling VTRX row
// (PTYPE 5, ATYPE 11) and effect rows (PTYPE 5, ATYPE 27) over bits 0-7 must still get their own objects.
TEST(AccessorPool, RowsWhosePackedKeysWouldCollideGetTheirOwnAccessors) {
  // With the row type shifted left by four, 5 becomes 80, and both 80 | 11 and 80 | 27 are 91. In
  // the same way 8 and 9 with kind 26 both give 154. Keys therefore have to keep the fields apart.
  CAccessorPool pool;
  // Raw reads and writes belong to IAccessorI, not to the IAccessor that the pool returns; the
  // cast gives null if the object lacks them.
  auto* vtrx = dynamic_cast<IAccessorI*>(pool.Get(0, 5, 11, 0, 7, ""));
  auto* effect = dynamic_cast<IAccessorI*>(pool.Get(0, 5, 27, 0, 7, ""));
  ASSERT_NE(vtrx, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(vtrx, effect);
  EXPECT_EQ(typeid(*vtrx), typeid(CAccessorUBF8TesselVTRXWaveSelect));
  EXPECT_EQ(typeid(*effect), typeid(CAccessorSBF16L));

  // The 0x77 is the neighbour to watch. The field is bits 0-7 of a little-endian pair, so the 5
  // goes into byte 0, whereas the VTRX class would copy it into byte 1 too.
  uint8_t effectBlock[4] = {0x00, 0x77, 0x00, 0x00};
  effect->PutRaw(effectBlock, 0, 5);
  EXPECT_EQ(effectBlock[1], 0x77);  // an effect parameter does not copy itself into its neighbour

  // PTYPE 8 versus 9 with ATYPE 16 and up: an enumerated row with an empty list next to a continuous one.
  EXPECT_NE(pool.Get(0, 8, 26, 0, 7, ""), pool.Get(0, 9, 26, 0, 7, ""));
}

TEST(AccessorPool, EnumeratedRowsCarryTheirRawValues) {
  CAccessorPool pool;
  // The explicit numbers make positions 0 to 3 carry 2 to 5. Put with position 2 therefore stores
  // 4 and answers 2, while GetRaw shows the 4.
  auto* mapped = dynamic_cast<IAccessorI*>(pool.Get(0, 6, 2, 0, 7, "2\tIFX2\n3\tIFX3\n4\tIFX4\n5\tIFX5"));
  ASSERT_NE(mapped, nullptr);
  uint8_t byte = 0;
  EXPECT_EQ(mapped->Put(&byte, 0, 2), 2);
  EXPECT_EQ(byte, 4);
  EXPECT_EQ(mapped->GetRaw(&byte, 0), 4);
}

TEST(AccessorPool, TextRowsShareFourProcessWideAccessors) {
  CAccessorPool pool;
  CAccessorPool other;
  struct Case {
    ATYPE atype;
    const std::type_info& type;
  };
  for (const Case& c : std::vector<Case>{{1, typeid(CAccessorStr<16>)},
                                         {30, typeid(CAccessorStr<24>)},
                                         {31, typeid(CAccessorStrVZ<32>)},
                                         {32, typeid(CAccessorStrV<256>)}}) {
    IAccessor* text = pool.Get(0, 4, c.atype, 0, 0, "");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(typeid(*text), c.type);
    // Id, bit range and text all differ from the first request and must not matter, because a text
    // row is determined by its storage kind alone.
    EXPECT_EQ(pool.Get(7, 4, c.atype, 3, 9, "x"), text);
    // A second pool returns the same pointer, so the object belongs to neither of them.
    EXPECT_EQ(other.Get(0, 4, c.atype, 0, 0, ""), text);
  }
}

TEST(AccessorPool, ConcurrentRequestsForOneLayoutGetOneObject) {
  CAccessorPool pool;
  // Sized before the threads start, so each can write its own element without the vector moving.
  std::vector<IAccessor*> got(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) {
    // The index is captured by value because the loop goes on changing i while the thread runs.
    threads.emplace_back([&, i] {
      // Fills the shared pool with the kinds 2 to 29 while the other threads do the same, so
      // lookups and insertions overlap before the request that is compared. The results are not
      // needed, and two of them are null.
      for (int atype = 2; atype <= 29; ++atype) pool.Get(0, 6, atype, 0, 7, kOffOn);
      got[i] = pool.Get(0, 5, 2, 1, 4, "");
    });
  }
  // All threads must have ended before got is read, and before the pool they use goes out of
  // scope.
  for (auto& t : threads) t.join();
  for (IAccessor* a : got) EXPECT_EQ(a, got[0]);
}

}  // namespace
}  // namespace Z6200
