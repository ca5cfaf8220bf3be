// The generated-effect catalogue: numbering, preset names and ranges by PCM set, received user GE
// records and banks (sizes, text trimming, big-endian ranges), category counts, and the name source
// handed to the stored-data converter.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ProcessState.h"
#include "files/PlexaConverter.h"
#include "sections/PlexaGE.h"
#include "sections/PlexaGETables.h"

namespace Z6200 {
namespace {

using Bytes = std::vector<std::uint8_t>;

const ePCMSET kSet0 = ePCMSET(0);
const ePCMSET kSet1 = ePCMSET(1);
constexpr int kFirstUserGE = 2176;

// A received record with the given name, category bytes and parameter j = 0 named and ranged.
Bytes Record(const std::string& name, std::uint8_t category = 0, std::uint8_t sub = 0, const std::string& param0 = {},
             std::uint16_t min0 = 0, std::uint16_t max0 = 0) {
  Bytes data(PlexaGE::kUserGERecordSize, 0);
  std::copy(name.begin(), name.end(), data.begin());
  data[32] = category;
  data[33] = sub;
  std::copy(param0.begin(), param0.end(), data.begin() + 36);
  data[72] = std::uint8_t(min0 >> 8);
  data[73] = std::uint8_t(min0);
  data[74] = std::uint8_t(max0 >> 8);
  data[75] = std::uint8_t(max0);
  return data;
}

// Puts every user record back to its first state: the "User-" name, empty parameters, category 0.
void ResetUserGEs() {
  for (int bank = 0; bank < 8; ++bank) {
    Bytes data;
    for (int slot = 0; slot < 128; ++slot) {
      char name[24];  // room for any int the compiler assumes the slot may be
      std::snprintf(name, sizeof name, "User-%c %03d", 'A' + bank, slot);
      const Bytes record = Record(name);
      data.insert(data.end(), record.begin(), record.end());
    }
    PlexaGE::SetUserGEBank(bank, data);
  }
}

std::string Name(ePCMSET set, int ge) {
  std::string name = "unchanged";
  PlexaGE::GetGEName(set, ge, name);
  return name;
}

class PlexaGETest : public ::testing::Test {
protected:
  void SetUp() override {
    test::RegisterProcessStateReset("plexa user GEs", ResetUserGEs);
    test::ResetProcessState();
  }
};

TEST_F(PlexaGETest, NumbersPresetAndUserGEs) {
  EXPECT_EQ(PlexaGE::GetNumberOfPreloadGE(), 2176);
  EXPECT_EQ(PlexaGE::GetNumberOfUserGEBank(), 8);
  EXPECT_EQ(PlexaGE::GetNumberOfUserGEInBank(), 128);
  EXPECT_EQ(PlexaGE::GetNumberOfUserGE(), 1024);
  EXPECT_EQ(PlexaGE::GetNumberOfGE(), 3200);
  EXPECT_EQ(UserGE::get(0).m_parameters.size(), 32u);
  EXPECT_THROW(UserGE::get(1024), std::out_of_range);
  EXPECT_THROW(UserGE::get(-1), std::out_of_range);
}

TEST_F(PlexaGETest, NamesByNumberAndSet) {
  struct Case {
    ePCMSET set;
    int ge;
    const char* name;
  };
  const Case cases[] = {
      {kSet0, 0, "Arp Model 01 Up/Dn"},
      {kSet1, 3, "Arp Model 04 Dn"},
      {kSet1, 500, "Funk Factory"},
      {kSet0, 1500, "SlowDrum 1 [All Kits]"},
      {kSet1, 2175, "Initialized GE"},
      // Two bytes from 0x80 up read as two spaces.
      {kSet1, 157, "Wait for it   1"},
      {kSet1, kFirstUserGE, "User-A 000"},
      {kSet0, 3199, "User-H 127"},
      // A preset GE needs a known set; a user GE does not.
      {ePCMSET(2), 0, ""},
      {ePCMSET(2), 3199, "User-H 127"},
      {kSet1, 3200, ""},
      {kSet1, -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.set, c.ge), c.name) << c.ge;
}

TEST_F(PlexaGETest, PresetCategoriesAndCounts) {
  int category = -1, sub = -1;
  PlexaGE::GetGECategory(kSet1, 500, category, sub);
  EXPECT_EQ(category * 10 + sub, 21);
  PlexaGE::GetGECategory(kSet0, 1500, category, sub);
  EXPECT_EQ(category * 10 + sub, 82);
  PlexaGE::GetGECategory(ePCMSET(5), 1500, category, sub);
  EXPECT_EQ(category * 10 + sub, 0);

  EXPECT_EQ(PlexaGE::GetNumberOfGECatgory(kSet1), 12);
  const int subCounts[] = {2, 2, 2, 2, 2, 2, 3, 2, 8, 2, 2, 1};
  for (int c = 0; c < 12; ++c) EXPECT_EQ(PlexaGE::GetNumberOfGESubCatgory(kSet1, c), subCounts[c]) << c;
  EXPECT_EQ(PlexaGE::GetNumberOfGESubCatgory(kSet1, 12), 0);

  // A received user GE counts in the category numbers.
  PlexaGE::SetUserGE(5, Record("Mine", 14, 3));
  EXPECT_EQ(PlexaGE::GetNumberOfGECatgory(kSet1), 15);
  EXPECT_EQ(PlexaGE::GetNumberOfGESubCatgory(kSet1, 14), 4);
  // Under an unknown set only the user GEs have categories.
  EXPECT_EQ(PlexaGE::GetNumberOfGECatgory(ePCMSET(3)), 15);
  EXPECT_EQ(PlexaGE::GetNumberOfGESubCatgory(ePCMSET(3), 8), 0);
}

TEST_F(PlexaGETest, PresetParameterRangesAndNames) {
  struct Case {
    ePCMSET set;
    int ge, j;
    bool has;
    int min, max;
    const char* name;
  };
  const Case cases[] = {
      {kSet1, 0, 0, true, 0, 127, "Rhythm: Swing% 0~100,-+200"},
      {kSet1, 0, 1, true, 1, 16, "PH Param 131"},
      // GE 0 has three parameters.
      {kSet1, 0, 3, false, 0, 0, ""},
      // The two sets' records differ.
      {kSet0, 3, 20, true, 1, 15, "PH Param 157"},
      {kSet1, 3, 20, true, 1, 16, "PH Param 157"},
      // A record whose name is empty: the range is filled, the parameter does not exist.
      {kSet1, 8, 20, false, 0, 100, ""},
      {kSet1, 0, -1, false, 0, 0, ""},
      {kSet1, 0, 32, false, 0, 0, ""},
      {ePCMSET(2), 0, 0, false, 0, 0, ""},
      {kSet1, 2175, 0, false, 0, 0, ""},
      {kSet1, 3200, 0, false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    int min = 99, max = 99;
    EXPECT_EQ(PlexaGE::GetGEParamValueRange(c.set, c.ge, c.j, min, max), c.has) << c.ge << "/" << c.j;
    EXPECT_EQ(min, c.min) << c.ge << "/" << c.j;
    EXPECT_EQ(max, c.max) << c.ge << "/" << c.j;
    std::string name = "x";
    PlexaGE::GetGEParameterName(c.set, c.ge, c.j, name);
    EXPECT_EQ(name, c.name) << c.ge << "/" << c.j;
  }
  EXPECT_EQ(sGEIndexRecTable_V1[2].minimum, -500);
  EXPECT_EQ(sGEIndexRecTable_Ovarel[2].maximum, 5000);
  EXPECT_EQ(sGEIndexRecTable_Ovarel[2].nameNumber, 2);
  EXPECT_STREQ(sGEIndexNameTable_Ovarel[849], "Env: All Times [1] TR 1");
}

TEST_F(PlexaGETest, ReceivedRecordIsParsed) {
  // A name of 32 non-zero bytes keeps all of them; trailing spaces go; big-endian signed ranges.
  const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  PlexaGE::SetUserGE(1023, Record(full, 3, 1, "Swing   ", 0xFF38, 0x00C8));
  EXPECT_EQ(Name(kSet1, 3199), full);
  int category = 0, sub = 0;
  PlexaGE::GetGECategory(kSet1, 3199, category, sub);
  EXPECT_EQ(category * 10 + sub, 31);
  int min = 0, max = 0;
  EXPECT_TRUE(PlexaGE::GetGEParamValueRange(kSet1, 3199, 0, min, max));
  EXPECT_EQ(min, -200);
  EXPECT_EQ(max, 200);
  std::string name;
  PlexaGE::GetGEParameterName(ePCMSET(7), 3199, 0, name);
  EXPECT_EQ(name, "Swing");
  // Parameter 1 has no name: no parameter, however ranged.
  EXPECT_FALSE(PlexaGE::GetGEParamValueRange(kSet1, 3199, 1, min, max));

  // A parameter name of 36 bytes ends at the range; non-ASCII and control bytes read as spaces
  // but are stored as received.
  Bytes data =
      Record(std::string("Sp\x01"
                         "ce\xE9     ",
                         11));
  std::fill(data.begin() + 36, data.begin() + 72, 'n');
  PlexaGE::SetUserGE(0, data);
  EXPECT_EQ(UserGE::get(0).m_name,
            "Sp\x01"
            "ce\xE9");
  EXPECT_EQ(Name(kSet1, kFirstUserGE), "Sp ce ");
  PlexaGE::GetGEParameterName(kSet1, kFirstUserGE, 0, name);
  EXPECT_EQ(name, std::string(36, 'n'));

  // A name of spaces only becomes empty.
  PlexaGE::SetUserGE(1, Record("        "));
  EXPECT_EQ(Name(kSet1, kFirstUserGE + 1), "");
}

TEST_F(PlexaGETest, WrongSizesAndIndexesChangeNothing) {
  const Bytes good = Record("Changed");
  const std::vector<std::pair<int, Bytes>> refused = {
      {0, Bytes(good.begin(), good.end() - 1)},
      {0,
       [&] {
         Bytes b = good;
         b.push_back(0);
         return b;
       }()},
      {1024, good},
      {-1, good},
  };
  for (const auto& [index, data] : refused) PlexaGE::SetUserGE(index, data);
  EXPECT_EQ(Name(kSet1, kFirstUserGE), "User-A 000");
  EXPECT_EQ(Name(kSet1, 3199), "User-H 127");

  Bytes bank;
  for (int i = 0; i < 128; ++i) {
    const Bytes r = Record("Bank " + std::to_string(i));
    bank.insert(bank.end(), r.begin(), r.end());
  }
  ASSERT_EQ(bank.size(), 168448u);
  PlexaGE::SetUserGEBank(8, bank);
  PlexaGE::SetUserGEBank(-1, bank);
  PlexaGE::SetUserGEBank(7, Bytes(bank.begin(), bank.end() - 1));
  EXPECT_EQ(Name(kSet1, 3199), "User-H 127");

  PlexaGE::SetUserGEBank(7, bank);
  EXPECT_EQ(Name(kSet1, kFirstUserGE + 7 * 128), "Bank 0");
  EXPECT_EQ(Name(kSet1, 3199), "Bank 127");
  EXPECT_EQ(Name(kSet1, kFirstUserGE + 6 * 128 + 127), "User-G 127");
}

TEST_F(PlexaGETest, UserRecordAccessorsStayInBounds) {
  UserGE record("R");
  record.setValueRange(31, -70000, 40000);  // stored as 16-bit values
  record.setValueRange(32, 1, 2);
  record.setParameterName(-1, "x");
  record.setParameterName(31, "last");
  int min = 9, max = 9;
  record.getValueRange(31, min, max);
  EXPECT_EQ(min, std::int16_t(-70000));
  EXPECT_EQ(max, std::int16_t(40000));
  record.getValueRange(32, min, max);
  EXPECT_EQ(min + max, 0);
  std::string name = "y";
  record.getParameterName(32, name);
  EXPECT_EQ(name, "");
  record.getParameterName(31, name);
  EXPECT_EQ(name, "last");

  std::string text = "a\tb\x7f\x80 ";
  replaceNonAsciiCharToSpace(text);
  EXPECT_EQ(text, "a b   ");
  deleteBackSpaceChar(text);
  EXPECT_EQ(text, "a b");
}

// Banks arrive on the MIDI read thread while the main thread reads names and ranges: each read
// sees a whole record, either the old one or the new one.
TEST_F(PlexaGETest, BanksStoredWhileNamesAreRead) {
  Bytes bank;
  for (int i = 0; i < 128; ++i) {
    const Bytes r = Record("Received GE with a longer name", 1, 1, "Parameter", 0xFFFF, 0x0001);
    bank.insert(bank.end(), r.begin(), r.end());
  }
  std::thread receiver([&] {
    for (int round = 0; round < 20; ++round) PlexaGE::SetUserGEBank(round % 8, bank);
  });
  for (int round = 0; round < 2000; ++round) {
    const int ge = kFirstUserGE + round % 1024;
    const std::string name = Name(kSet1, ge);
    EXPECT_TRUE(name == "Received GE with a longer name" || name.rfind("User-", 0) == 0) << name;
    int min = 0, max = 0;
    PlexaGE::GetGEParamValueRange(kSet1, ge, 0, min, max);
    EXPECT_TRUE((min == 0 && max == 0) || (min == -1 && max == 1));
  }
  receiver.join();
}

// The stored-data converter names GE parameters through the catalogue: placeholder parameter
// names of the wave-sequence rows make it adapt a row's range between the PCM sets.
TEST_F(PlexaGETest, ConverterNamesParametersThroughTheCatalogue) {
  int ge = -1, k = -1;
  for (int g = 0; g < 2176 && ge < 0; ++g) {
    for (int j = 0; j < 32; ++j) {
      if (PlexaGE::ParameterName(0, g, j).rfind("WaveSeq: Row", 0) == 0) {
        ge = g;
        k = j;
        break;
      }
    }
  }
  ASSERT_GE(ge, 0);
  std::string name;
  PlexaGE::GetGEParameterName(kSet0, ge, k, name);
  EXPECT_EQ(PlexaGE::ParameterName(0, ge, k), name);

  const std::uint8_t original[8] = {255, 0, 0x7F, 0xFF, 0, 0, 0, 0};
  std::uint8_t entry[8];
  std::copy(std::begin(original), std::end(original), entry);
  PlexaConverter::setParameterNameSource(&PlexaGE::ParameterName);
  PlexaConverter::patchWaveSeqInGE(ge, k, entry, kPcmSet1, kPcmSet2);
  PlexaConverter::setParameterNameSource(nullptr);
  EXPECT_FALSE(std::equal(std::begin(original), std::end(original), entry));
}

}  // namespace
}  // namespace Z6200
