// The drum-kit section: key selections told once per change, what edits send, the layer rules that
// follow the sample bank and the layer switch, and changes received for another kit.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "FakeSectionHost.h"
#include "ProcessState.h"
#include "SectionSandbox.h"
#include "model/ExBank.h"
#include "sections/DrumKitSection.h"

namespace Z6200 {
namespace {

using test::CFakeSectionHost;
using test::SDrumkitChange;

constexpr unsigned kKitSize = 12824;

class DrumKitSectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetProcessState();
    m_list.AddExBank(2, "RamM", "RAM Mono", 0);
    m_list.AddExBank(3, "RamS", "RAM Stereo", 0);
    m_kits.Init(&m_host, Kit(0), nullptr, &m_list);
  }

  std::uint8_t* Kit(unsigned kit) { return m_image.data() + CDrumKitSectionImpl::kImageOffset + kKitSize * kit; }
  // Byte of key k's record at offset o in kit n.
  std::uint8_t& KeyByte(unsigned kit, unsigned key, unsigned offset) { return Kit(kit)[24 + 100 * key + offset]; }
  std::uint32_t Flags(int id) {
    PARAMDESC desc{};
    EXPECT_TRUE(m_kits.GetParamDesc(id, &desc)) << std::hex << id;
    return desc.flags & kParamFlagsLocked;
  }
  // Layer n of key k switched on, playing sample `sample` of bank `bank` with second start `start`.
  void SetLayer(unsigned kit, unsigned key, unsigned n, int bank, int sample, int start) {
    KeyByte(kit, key, 20 * n) |= 1;
    KeyByte(kit, key, 20 * n + 1) = std::uint8_t(bank);
    KeyByte(kit, key, 20 * n + 2) = std::uint8_t(sample >> 8);
    KeyByte(kit, key, 20 * n + 3) = std::uint8_t(sample);
    KeyByte(kit, key, 20 * n + 5) = std::uint8_t(start);
  }

  std::vector<std::uint8_t> m_image = test::MakeGlobalSideImage();
  CFakeSectionHost m_host;
  CExBankList m_list;
  CDrumKitSectionImpl m_kits;
};

TEST_F(DrumKitSectionTest, KeySelectionIsToldOncePerChange) {
  m_kits.Select(0, 0);  // the first selection after Init always tells
  m_kits.Select(5, 60);
  m_kits.Select(5, 60);
  m_kits.Select(5, 61);
  EXPECT_EQ(m_kits.Select(500, 300), MakeSelection(143, 127));
  EXPECT_EQ(m_kits.GetParamI(1), 143);
  EXPECT_EQ(m_kits.GetParamI(2), 127);
  EXPECT_EQ(m_kits.PutCurSel(unsigned(-1)), MakeSelection(143, 0));
  EXPECT_EQ(
      m_host.m_midi.DrumkitChanges(),
      (std::vector<SDrumkitChange>{{0, 0, 2, 0}, {5, 60, 2, 60}, {5, 61, 2, 61}, {143, 127, 2, 127}, {143, 0, 2, 0}}));
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_kits).size(), 6u);
}

TEST_F(DrumKitSectionTest, EditsSendKitKeyAndParameterButNeverTheKitSelector) {
  m_kits.Select(4, 0);
  m_host.m_midi.ClearSent();
  m_kits.PutParamI(3 * 256 + 1, 9);    // kit selector: kept in the section, never sent
  m_kits.PutParamI(3 * 256 + 2, 40);   // key selector of key 3: parameter 2 with the new value
  m_kits.PutParamI(10 * 256 + 8, 77);  // a key-wide setting of key 10
  EXPECT_EQ(m_host.m_midi.DrumkitChanges(), (std::vector<SDrumkitChange>{{4, 3, 2, 40}, {4, 10, 8, 77}}));
  EXPECT_EQ(KeyByte(4, 10, 94), 77);  // row 8 lies at key offset 94
  EXPECT_EQ(m_kits.GetParamI(3 * 256 + 1), 9);
}

TEST_F(DrumKitSectionTest, SwitchedOffLayerLocksItsRowsOnly) {
  const unsigned key = 20;
  KeyByte(0, key, 20) &= 0xFE;  // layer 2 off
  for (int sub = 34; sub <= 49; ++sub) EXPECT_EQ(Flags(int(key) * 256 + sub), kParamFlagsLocked) << sub;
  for (int sub = 50; sub <= 52; ++sub) EXPECT_EQ(Flags(int(key) * 256 + sub), 0u) << sub;
  EXPECT_EQ(Flags(int(key) * 256 + 33), 0u);
}

TEST_F(DrumKitSectionTest, BankChangeResetsSecondStartAndForEditsTheSample) {
  const unsigned key = 36;
  const int id = int(key) * 256;
  SetLayer(0, key, 0, 0, 1, 3);  // ROM mono sample 1 has five second starts
  EXPECT_EQ(m_kits.GetParamI(id + 16), 3);

  // From the editor: second start to Off (not sent), sample to 0 (sent).
  m_kits.PutParamI(id + 14, 1);
  EXPECT_EQ(KeyByte(0, key, 5) & 0x0F, 0);
  EXPECT_EQ(KeyByte(0, key, 2) << 8 | KeyByte(0, key, 3), 0);
  EXPECT_EQ(m_host.m_midi.DrumkitChanges(), (std::vector<SDrumkitChange>{{0, key, 14, 1}, {0, key, 15, 0}}));

  // Received: only the second start follows.
  SetLayer(0, key, 0, 0, 1, 3);
  m_host.m_midi.ClearSent();
  m_kits.OnRcvMIDIGlobalArrayParam(id + 14, 0, 1, eChgSourceRemote);
  EXPECT_EQ(KeyByte(0, key, 1), 1);
  EXPECT_EQ(KeyByte(0, key, 5) & 0x0F, 0);
  EXPECT_EQ(KeyByte(0, key, 2) << 8 | KeyByte(0, key, 3), 1);
  EXPECT_TRUE(m_host.m_midi.DrumkitChanges().empty());

  // The editor chooses a sample without second starts: its locked second start is written Off all the same.
  SetLayer(0, key, 0, 0, 1, 3);
  m_host.m_midi.ClearSent();
  m_kits.PutParamI(id + 15, 0);
  EXPECT_EQ(KeyByte(0, key, 5) & 0x0F, 0);
  EXPECT_EQ(Flags(id + 16), kParamFlagsLocked);
  EXPECT_EQ(m_host.m_midi.DrumkitChanges(), (std::vector<SDrumkitChange>{{0, key, 15, 0}}));
}

TEST_F(DrumKitSectionTest, SampleRulesFollowTheRomTables) {
  const unsigned key = 40;
  const int id = int(key) * 256;
  SetLayer(0, key, 0, 0, 0, 4);  // ROM mono sample 0: no second start, not compressed
  EXPECT_EQ(Flags(id + 16), kParamFlagsLocked);
  EXPECT_EQ(m_kits.GetParamI(id + 16), 0) << "reads Off";
  EXPECT_EQ(KeyByte(0, key, 5) & 0x0F, 4) << "the kit keeps what it holds";
  EXPECT_EQ(Flags(id + 17), 0u);

  SetLayer(0, key, 0, 0, 1, 0);  // sample 1: five second starts, compressed
  PARAMDESC desc{};
  ASSERT_TRUE(m_kits.GetParamDesc(id + 16, &desc));
  EXPECT_EQ(desc.maxValue, 5);
  EXPECT_EQ(desc.flags & kParamFlagsLocked, 0u);
  EXPECT_EQ(Flags(id + 17), kParamFlagsLocked);

  // The sample row lists the bank's samples.
  ASSERT_TRUE(m_kits.GetParamDesc(id + 15, &desc));
  EXPECT_EQ(desc.ptype, 6);
  EXPECT_EQ(desc.minValue, 0);
  EXPECT_EQ(desc.maxValue, 1605);
}

TEST_F(DrumKitSectionTest, ExpansionBanksGiveRangeAndSampleData) {
  m_list.AddExBank(100, "Exp1", "Expansion 1", 2);
  CExBank* bank = m_list.GetExBankFromExId(100);
  bank->AddSampleEntry(500, 2, false, "Kick");
  bank->AddSampleEntry(501, 0, true, "Snare");
  const unsigned key = 50;
  const int id = int(key) * 256;

  PARAMDESC desc{};
  ASSERT_TRUE(m_kits.GetParamDesc(id + 14, &desc));
  EXPECT_EQ(desc.maxValue, 4);  // two ROM banks, two RAM banks, one expansion bank

  KeyByte(0, key, 0) |= 1;
  m_kits.PutParamI(id + 14, 4);
  EXPECT_EQ(KeyByte(0, key, 1), 100);  // stored as the bank's id
  ASSERT_TRUE(m_kits.GetParamDesc(id + 15, &desc));
  EXPECT_EQ(desc.maxValue, 1);
  m_kits.PutParamI(id + 15, 1);
  EXPECT_EQ(KeyByte(0, key, 2) << 8 | KeyByte(0, key, 3), 501);  // the entry's sample number
  EXPECT_EQ(Flags(id + 17), kParamFlagsLocked);                  // "Snare" is compressed
  m_kits.PutParamI(id + 15, 0);
  ASSERT_TRUE(m_kits.GetParamDesc(id + 16, &desc));
  EXPECT_EQ(desc.maxValue, 2);
  EXPECT_EQ(Flags(id + 17), 0u);

  // A RAM bank whose names have not arrived: the dependent rows lock, the stored values stay.
  SetLayer(0, key + 1, 0, 2, 7, 3);
  EXPECT_EQ(Flags(id + 256 + 16), kParamFlagsLocked);
  EXPECT_EQ(Flags(id + 256 + 17), kParamFlagsLocked);
  EXPECT_EQ(KeyByte(0, key + 1, 5), 3);
}

TEST_F(DrumKitSectionTest, ReceivedChangeForAnotherKitSwitchesKit) {
  m_kits.Select(3, 12);
  m_host.m_dispatch.Clear();
  const int id = 5 * 256 + 8;
  m_kits.OnRcvMIDIGlobalArrayParam(id, 7, 33, eChgSourceRemote);
  EXPECT_EQ(m_kits.GetSelection(), MakeSelection(7, 0));
  // The kit and key lists of any key show the switched selection.
  EXPECT_EQ(m_kits.GetParamI(5 * 256 + 1), 7);
  EXPECT_EQ(m_kits.GetParamI(5 * 256 + 2), 0);
  EXPECT_EQ(KeyByte(7, 5, 94), 33);
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_kits),
            (std::vector<std::pair<long, long>>{{kSectionEventReinitialized, 0}}));

  // Same kit: an ordinary change.
  m_host.m_dispatch.Clear();
  m_kits.OnRcvMIDIGlobalArrayParam(id, 7, 34, eChgSourceRemote);
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_kits),
            (std::vector<std::pair<long, long>>{{kSectionEventParamChanged, id}}));

  // A dropped value (its layer is off) still moves the pages to the new kit.
  KeyByte(9, 5, 0) &= 0xFE;
  m_host.m_dispatch.Clear();
  m_kits.OnRcvMIDIGlobalArrayParam(5 * 256 + 20, 9, 1, eChgSourceRemote);
  EXPECT_EQ(m_kits.GetCurSel(), 9u);
  EXPECT_EQ(m_host.m_dispatch.PostedFor(&m_kits),
            (std::vector<std::pair<long, long>>{{kSectionEventReinitialized, 0}}));

  // Kits past the last are ignored; nothing is ever sent back.
  m_kits.OnRcvMIDIGlobalArrayParam(id, 144, 1, eChgSourceRemote);
  EXPECT_EQ(m_kits.GetCurSel(), 9u);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

// The MIDI read thread applies received changes while the main thread selects: both go through the
// model lock, so every change lands in the kit it names.
TEST_F(DrumKitSectionTest, ReceivedChangesAndSelectionsInterleaveSafely) {
  m_host.m_dispatch.m_deliver = false;
  std::thread reader([this] {
    for (int i = 0; i < 500; ++i) m_kits.OnRcvMIDIGlobalArrayParam(6 * 256 + 8, 10 + i % 4, i & 0x7F, eChgSourceRemote);
  });
  for (int i = 0; i < 500; ++i) m_kits.Select(unsigned(i % 3), unsigned(i % 128));
  reader.join();
  for (unsigned kit = 10; kit < 14; ++kit) EXPECT_LT(KeyByte(kit, 6, 94), 128) << kit;
  EXPECT_EQ(KeyByte(13, 6, 94), 499 & 0x7F);
}

}  // namespace
}  // namespace Z6200
