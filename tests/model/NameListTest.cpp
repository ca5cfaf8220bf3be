// Converters over live name lists read their counts and names on every call.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/ExBank.h"
#include "model/FactoryNames.h"
#include "model/StringConverterEnumLive.h"
#include "model/UserPatternName.h"

namespace Z6200 {
namespace {

std::string Pair(const std::string& full, const std::string& shortText) { return makemultisz(full, shortText); }
std::string Pair(const std::string& both) { return makemultisz(both, both); }
// Names may have at most 24 characters here, since the unsigned subtraction would wrap.
std::string Padded(const std::string& name) { return name + std::string(24 - name.size(), ' '); }

// Equal texts rank 5, equal but for case 4, one being the start of the other 3, the same ignoring
// case 2, and unrelated texts 0. Either text may be the longer one.
TEST(NameList, RankOfTwoTexts) {
  struct Case {
    const char *a, *b;
    int rank;
  };
  const Case cases[] = {{"abc", "abc", 5},  {"abc", "ABC", 4}, {"abc", "abcd", 3}, {"", "x", 3},
                        {"abc", "ABCD", 2}, {"abc", "abd", 0}, {"ABCD", "abc", 2}};
  for (const Case& c : cases) EXPECT_EQ(strcmprank(c.a, c.b), c.rank) << c.a << " / " << c.b;
}

TEST(NameList, RomSampleTablesFollowThePcmVersion) {
  struct Case {
    int version;
    bool drums;
    unsigned monoCount;
    const char* first;
  };
  // Version 1 has tables of its own; 2 gives the same count and first name as 0. The drum flag
  // selects another pair of tables.
  const Case cases[] = {{1, false, 1077, "Acoustic Piano mp -L"},
                        {0, false, 1032, "Acoustic Piano  mp -L"},
                        {2, false, 1032, "Acoustic Piano  mp -L"},
                        {1, true, 1609, "BD-01-amb  f -L"},
                        {0, true, 1606, "BD-01-amb  f -L"}};
  CStringConverterEnumMSDSROMMono mono;
  EXPECT_EQ(mono.Range(), std::make_pair(0, -1));  // unbound
  for (const Case& c : cases) {
    // The version is a static shared by the converters, so it is set before the refresh that picks
    // the table.
    CPCMVersionHolder::m_version = c.version;
    mono.RefreshPCM(c.drums);
    EXPECT_EQ(mono.Range().second, int(c.monoCount) - 1);
    EXPECT_EQ(mono.Format(0), Pair("0000:" + Padded(c.first)));
    // -1 and the count itself lie just outside the range and give an empty pair.
    EXPECT_EQ(mono.Format(-1), emptymultisz());
    EXPECT_EQ(mono.Format(int(c.monoCount)), emptymultisz());
  }
  CStringConverterEnumMSDSROMStereo stereo;
  CPCMVersionHolder::m_version = 0;
  stereo.Init(false);
  EXPECT_EQ(stereo.Format(3), Pair("0003:" + Padded("Acoustic Piano  ff")));
  EXPECT_EQ(stereo.Use2ndStart(6), 4);
  EXPECT_TRUE(stereo.IsCompressSample(6));
  EXPECT_EQ(stereo.Use2ndStart(7), 0);
  EXPECT_TRUE(stereo.IsCompressSample(7));
  CPCMVersionHolder::m_version = 1;
  stereo.Init(false);
  EXPECT_EQ(stereo.Format(3), Pair("0003:" + Padded("Piano Tailpiece")));
  EXPECT_EQ(stereo.Use2ndStart(6), 2);
  // The digits alone find the entry, as they start its text "0006:...". A text that matches
  // nothing gives 0, which is also a valid value.
  EXPECT_EQ(stereo.Parse("0006"), 6);
  EXPECT_EQ(stereo.Parse("nothing like it"), 0);
  // Puts the shared version back for the tests that follow.
  CPCMVersionHolder::m_version = 0;
}

TEST(NameList, DrumKitsOfTheImageThenTheFixedKits) {
  // 144 image kits and 9 fixed ones make 153 values, so the last is 152, and value 144 is the
  // first fixed kit.
  std::vector<std::uint8_t> kits(144 * kDrumKitRecordSize, ' '), fixed(9 * kDrumKitRecordSize, ' ');
  // Seven bytes include the NUL, which ends the name early: kit 31 shows without padding, while
  // the blank kits show all 24 spaces.
  std::memcpy(&kits[31 * kDrumKitRecordSize], "Kit 31\0", 7);
  std::memcpy(&fixed[0], "STANDARD", 8);
  CStringConverterEnumDKit dkit;
  dkit.Init(kits.data(), 144, 0, fixed.data());
  EXPECT_EQ(dkit.Range().second, 152);
  struct Case {
    int value;
    std::string text;
  };
  const Case cases[] = {{31, "031:(INT)Kit 31"},
                        {32, "032:(U-A)" + std::string(24, ' ')},
                        {143, "143:(U-G)" + std::string(24, ' ')},
                        {144, "144:(GM)" + Padded("STANDARD")}};
  for (const Case& c : cases) EXPECT_EQ(dkit.Format(c.value), Pair(c.text)) << c.value;
  // The converter reads the caller's buffer on each Format, so the buffer must outlive it.
  kits[31 * kDrumKitRecordSize] = 'B';  // renamed in the image: shown at once
  EXPECT_EQ(dkit.Format(31), Pair("031:(INT)Bit 31"));
}

TEST(NameList, MidiChannelsMarkTheSharedGlobalChannel) {
  // Both converters share one global channel, so the single call below changes what each of them
  // shows.
  CStringConverterEnumCombiMIDICh a, b;
  a.Init("Gch");
  // The text is taken as a printf format: "%%" comes out as a single percent sign.
  b.Init("100%% Global");
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(18);  // masked to 2
  // Channels count from 0 but are shown from 1, so 2 reads "3", with a G for being the global one.
  EXPECT_EQ(a.Format(2), Pair("3G"));
  EXPECT_EQ(b.Format(2), Pair("3G"));
  EXPECT_EQ(a.Format(3), Pair("4"));
  // Value 16 follows the 16 real channels. Its full text is fixed, and the text given to Init is
  // only the short one.
  EXPECT_EQ(a.Format(16), Pair("Global Channel", "Gch"));
  EXPECT_EQ(b.Format(16), Pair("Global Channel", "100% Global"));
  EXPECT_EQ(a.Parse("3G"), 2);
  EXPECT_EQ(a.Parse("Global Channel"), 16);
  EXPECT_EQ(a.Range(), std::make_pair(0, 16));
  // Resets the static so that no later test sees channel 2 marked.
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
}

TEST(NameList, BankListNamesDefaultBanksThenTheListsBanks) {
  CStringConverterEnumBankList banks;
  EXPECT_EQ(banks.Range().second, 1);  // no list: RAM Mono cannot be chosen
  CExBankList list;
  // Bound while still empty: the banks added afterwards count without another Init.
  banks.Init(&list);
  list.AddExBank(2, "RamM", "RAM Mono", 1000);
  list.AddExBank(3, "RamS", "RAM Stereo", 1000);
  // Two default banks come before the list, so two listed banks make 3 the last value and list
  // position 0 is value 2.
  EXPECT_EQ(banks.Range().second, 3);
  list.AddExBank(40, "Ex", "Expansion Forty", 10);  // counts are read on every call
  EXPECT_EQ(banks.Range().second, 4);
  EXPECT_EQ(banks.Format(2), Pair("RAM Mono"));
  // The full text is the short name padded to four, a space and the long name. The RAM bank above
  // shows its long name alone.
  EXPECT_EQ(banks.Format(4), Pair("Ex   Expansion Forty", "Ex  "));
  EXPECT_EQ(banks.Parse("ex"), 4);
}

TEST(NameList, ExpansionSamplesUseTheDigitsOfTheDeclaredCount) {
  struct Case {
    int declared;
    std::string prefix;
  };
  // The width fits the highest position of the declared count: 100 samples end at 99 and need two
  // digits, 101 end at 100 and need three, 1001 need four. The single entry really added plays no
  // part.
  for (const Case& c : {Case{100, "07:"}, Case{101, "007:"}, Case{1000, "007:"}, Case{1001, "0007:"}}) {
    CExBank bank(9, "Ex09", "Nine", c.declared);
    bank.AddSampleEntry(7, 3, false, "Snare");
    CStringConverterEnumExBankSampleName names;
    names.Init(&bank);
    // The prefix shows the sample number 7, not the position 0 that was asked for.
    EXPECT_EQ(names.Format(0), Pair(c.prefix + Padded("Snare"))) << c.declared;
    EXPECT_EQ(names.Use2ndStart(0), 3);
    EXPECT_FALSE(names.IsCompressSample(0));
    // Position 1 is past the only entry and gives 0.
    EXPECT_EQ(names.Use2ndStart(1), 0);
  }
  CStringConverterEnumExBankSampleName unbound;
  EXPECT_EQ(unbound.Range(), std::make_pair(0, -1));
}

TEST(NameList, UserPatternsAreEmptyUntilTheLinkMakesTheNames) {
  CStringConverterEnumUserDrumPattern user;
  // The range covers all 1000 slots even before names exist; only the texts are empty.
  EXPECT_EQ(user.Range(), std::make_pair(0, 999));
  EXPECT_EQ(user.Format(5), emptymultisz());
  EXPECT_EQ(user.Parse("U005"), 0);
  std::vector<CUserPatternName> names(1000);
  EXPECT_TRUE(names[5].SetString("Shuffle Groove"));
  // An empty name is refused and the earlier one stays, as the Format below shows.
  EXPECT_FALSE(names[5].SetString(""));
  CUserPatternNameHolder::theInstance = names.data();
  EXPECT_EQ(user.Format(5), Pair("U005:" + Padded("Shuffle Groove")));
  EXPECT_EQ(user.Parse("U005"), 5);
  // The holder points into the local vector, so it is cleared before the vector goes away.
  CUserPatternNameHolder::theInstance = nullptr;
  EXPECT_EQ(std::string(CUserPatternName("A name longer than twenty-four").GetString()), "A name longer than twent");
}

TEST(NameList, PresetPatternsAndAssignNames) {
  CStringConverterEnumPresetDrumPattern presets;
  // Empty until Init; afterwards 672 patterns run from 0 to 671.
  EXPECT_EQ(presets.Range().second, -1);
  presets.Init();
  EXPECT_EQ(presets.Range().second, 671);
  EXPECT_EQ(presets.Format(0), Pair("P000:" + Padded("Off")));
  EXPECT_EQ(presets.Parse("p001"), 1);  // rank 2, the first such
  EXPECT_EQ(presets.Format(1), Pair("P001:" + Padded("Pop & Balad 1 [Std]")));

  CStringConverterEnumPlexaRTCName rtc;
  EXPECT_EQ(rtc.Range(), std::make_pair(0, 571));
  // Only the number and the space after it are checked, not the name that follows.
  EXPECT_EQ(rtc.Format(3).substr(0, 5), "003: ");
  EXPECT_EQ(rtc.Format(572), emptymultisz());
  std::string name;
  // One past the last index and one before the first: the utility answers "Invalid" where Format
  // gives an empty pair.
  for (int index : {572, -1}) {
    PlexaUtility::GetRTCAssignName(index, name);
    EXPECT_EQ(name, "Invalid");
  }
}

// The shipped lists are placeholders; their sizes and the entries the editor relies on are kept.
TEST(FactoryNames, PlaceholderListsKeepTheirSizesAndTellingEntries) {
  // One total over the eight tables, counted in entries of SSampleNameEntry.
  EXPECT_EQ(sizeof SAMPLENAMES_MS_Z6200_MONO_V1 + sizeof SAMPLENAMES_MS_Z6200_MONO_V2 +
                sizeof SAMPLENAMES_MS_Z6200_STEREO_V1 + sizeof SAMPLENAMES_MS_Z6200_STEREO_V2 +
                sizeof SAMPLENAMES_DS_Z6200_MONO_V1 + sizeof SAMPLENAMES_DS_Z6200_MONO_V2 +
                sizeof SAMPLENAMES_DS_Z6200_STEREO_V1 + sizeof SAMPLENAMES_DS_Z6200_STEREO_V2,
            5570 * sizeof(SSampleNameEntry));
  const char* v1[] = {"Acoustic Piano  mp", "Acoustic Piano  mf", "Acoustic Piano   f", "Acoustic Piano  ff",
                      "Brass Ensemble 1",   "Brass Ensemble 4",   "Strings Ensemble 1"};
  const int v1Second[] = {1, 1, 1, 1, 3, 1, 4};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(SAMPLENAMES_MS_Z6200_STEREO_V1[i].name, Padded(v1[i]));
    EXPECT_EQ(SAMPLENAMES_MS_Z6200_STEREO_V1[i].secondStart, v1Second[i]);
    EXPECT_TRUE(SAMPLENAMES_MS_Z6200_STEREO_V1[i].compressed);
  }
  const auto contains = [](const SSampleNameEntry* t, size_t n, const std::string& name) {
    for (size_t i = 0; i < n; ++i)
      if (t[i].name == Padded(name)) return true;
    return false;
  };
  // The spelling differs between the tables, "Hart" in V1 and "Heart" in V2, which tells them
  // apart.
  EXPECT_TRUE(contains(SAMPLENAMES_MS_Z6200_MONO_V1, 1032, "Hart Beat"));
  EXPECT_TRUE(contains(SAMPLENAMES_MS_Z6200_MONO_V2, 1077, "Heart Beat"));
  for (const auto& e : SAMPLENAMES_DS_Z6200_STEREO_V2) EXPECT_TRUE(e.compressed);

  // A multiset keeps repeats, so count gives the patterns per tag; copying it into a set below
  // leaves the distinct tags.
  std::multiset<std::string> tags;
  for (const char* p : PRESETPATTERNNAMES) {
    ASSERT_EQ(std::strlen(p), 24u);
    const std::string s = p;
    // Takes the tag with both brackets, so "Pop & Balad 1 [Std]" yields "[Std]". Names without a
    // bracket, such as "Off", are skipped.
    if (s.find('[') != std::string::npos) tags.insert(s.substr(s.find('['), s.find(']') - s.find('[') + 1));
  }
  EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), 36u);
  EXPECT_EQ(tags.count("[Std]"), 190u);
  EXPECT_EQ(tags.count("[Dance]"), 73u);
  EXPECT_EQ(tags.count("[Orch]"), 43u);
  EXPECT_EQ(tags.count("[HipHop]"), 30u);
}

}  // namespace
}  // namespace Z6200
