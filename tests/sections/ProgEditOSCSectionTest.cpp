// The program oscillator section with PCM programs: the table switch by oscillator mode, the
// oscillator-mode and multisample rules, start offsets and reverse by sample, multisample names
// from expansion banks, the second oscillator's rows, and the tone-adjust values that follow edits.

#include "ProgEditFixture.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200 {
namespace {

using test::ProgEditFixture;
using test::SParamChange;
using test::SPut;

// Edits the oscillator section and watches where each edit ends up: the stored value, the row
// descriptions, the MIDI changes sent, the events posted and the values put into the tone-adjust
// child. Bind() attaches the section to the image and clears the dispatcher and MIDI recordings,
// so a test that needs another starting program changes the image first. Much depends on the
// source of a change, since editor changes also reset and send dependent values that received ones
// leave alone. Plain reads go through the row's description and can differ from the stored value,
// which has its own getter.
class ProgEditOSCSectionTest : public ProgEditFixture {};

TEST_F(ProgEditOSCSectionTest, TableFollowsOscillatorModeAtReinitialisationOnly) {
  Bind();
  EXPECT_EQ(OscSection().RawSize(), 952u);
  EXPECT_EQ(OscSection().GetIndexByParamID(0x2600), kNoIndex);

  // Changes the image behind the section's back. The edit section reads the mode from the image
  // and reports 3 at once, but the parameter table waits for the reinitialisation.
  SetOscModeByte(3);
  EXPECT_EQ(OscSection().RawSize(), 952u) << "no switch before the reinitialisation";
  EXPECT_EQ(m_edit.GetOSCMode(), 3);
  m_edit.OnReinitialized(nullptr);
  EXPECT_EQ(OscSection().RawSize(), 416u);
  EXPECT_NE(OscSection().GetIndexByParamID(0x2600), kNoIndex);
  EXPECT_EQ(OscSection().GetIndexByParamID(0x302), kNoIndex);
  // Mode 3 is not a PCM mode, so the remembered one stays at 0.
  EXPECT_EQ(OscSection().RememberedPCMMode(), 0);

  SetOscModeByte(2);
  // Reinitialising the oscillator section by itself is enough to bring the PCM table back, and
  // mode 2 is now remembered.
  OscSection().OnReinitialized(nullptr);
  EXPECT_EQ(OscSection().RawSize(), 952u);
  EXPECT_EQ(OscSection().RememberedPCMMode(), 2);
}

TEST_F(ProgEditOSCSectionTest, RememberedModeStartsFromTheProgram) {
  // Has to come before Bind(), because the remembered mode is read while the section is being
  // initialised.
  SetOscModeByte(2);
  Bind();
  EXPECT_EQ(OscSection().RememberedPCMMode(), 2);
  // Drums to Single straight after Init is a change out of Drums: the kit number goes.
  OscSection().PutParamIEx(0x300, 1, kPutForce, eChgSourceEditor);
  OscSection().PutParamIEx(0x302, 5, kPutForce, eChgSourceEditor);
  // The previous mode comes from the remembered value. Had that started at 0, this would look like
  // Single to Single and the number 5 would survive.
  OscSection().PutParamI(0x0, 0);
  EXPECT_EQ(OscSection().GetParamI(0x302), 0);
}

TEST_F(ProgEditOSCSectionTest, EditedModeChangeResetsFirstNumberOnlyAcrossDrums) {
  Bind();
  OscSection().PutParamI(0x300, 1);
  OscSection().PutParamI(0x302, 7);
  // Drops what the two setup edits recorded, so the checks below see only the effects of the mode
  // changes.
  m_host.m_midi.ClearSent();
  m_host.m_dispatch.Clear();

  OscSection().PutParamI(0x0, 1);  // Single -> Double: not across Drums
  EXPECT_EQ(OscSection().GetParamI(0x302), 7);

  OscSection().PutParamI(0x0, 2);  // into Drums
  EXPECT_EQ(OscSection().GetParamI(0x302), 0);
  const auto sent = m_host.m_midi.ParamChanges();
  // The reset number is sent as a change of its own, not just stored.
  EXPECT_NE(std::find(sent.begin(), sent.end(), SParamChange{3, 0x302, 0}), sent.end());
  for (long id : {0x1A0B, 0x1B03, 0x5}) EXPECT_TRUE(Has(Events(&m_play, kSectionEventPropsChanged), id)) << id;
  const auto own = Events(&OscSection(), kSectionEventPropsChanged);
  // Row 0xF05 is open only in mode 2, so its description changes with this edit.
  EXPECT_TRUE(Has(own, 0xF05));
  EXPECT_FALSE(Has(own, 0x1C00)) << "the long list is for received changes";
}

TEST_F(ProgEditOSCSectionTest, ReceivedModeChangePostsTheLongListInstead) {
  Bind();
  OscSection().PutParamI(0x300, 1);
  OscSection().PutParamI(0x302, 7);
  m_host.m_midi.ClearSent();
  m_host.m_dispatch.Clear();

  m_edit.OnRcvMIDIParam(0x0, 2, eChgSourceRemote);
  // Reads the stored number directly, without the row's description. The change crosses into
  // Drums, yet a received change leaves the number at 7 and sends nothing.
  EXPECT_EQ(OscSection().GetParamI_AvoidToCallISectionsPrepareParamDesc(0x302), 7);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
  const auto own = Events(&OscSection(), kSectionEventPropsChanged);
  for (long id : {0x300L, 0x324L, 0x1300L, 0x1C10L, 0x2206L, 0xF05L}) EXPECT_TRUE(Has(own, id)) << std::hex << id;
  // The remembered mode follows received changes too; otherwise a later edit out of Drums would be
  // compared with the wrong mode.
  EXPECT_EQ(OscSection().RememberedPCMMode(), 2);
}

TEST_F(ProgEditOSCSectionTest, BankChangeResetsOffsetAndForEditsTheNumber) {
  struct SCase {
    eChgSource source;
    int numberAfter;
  };
  for (const SCase c : {SCase{eChgSourceEditor, 0}, SCase{eChgSourceRemote, 3}}) {
    // Clears the recordings for each source. The image keeps the values of the previous round,
    // which is why bank, number and offset are written again below.
    Bind();
    OscSection().PutParamI(0x306, 1);
    OscSection().PutParamIEx(0x307, 0, kPutForce, eChgSourceEditor);
    OscSection().PutParamIEx(0x308, 3, kPutForce, eChgSourceEditor);
    OscSection().PutParamIEx(0x30A, 1, kPutForce, eChgSourceEditor);
    m_host.m_midi.ClearSent();
    OscSection().PutParamIEx(0x307, 1, kPutForce | kPutNotify, c.source);
    EXPECT_EQ(OscSection().GetParamI_AvoidToCallISectionsPrepareParamDesc(0x308), c.numberAfter) << c.source;
    // The offset goes from 1 to 0 for both sources, while the number goes from 3 to 0 only for an
    // editor change.
    EXPECT_EQ(OscSection().GetParamI_AvoidToCallISectionsPrepareParamDesc(0x30A), 0) << c.source;
    for (const SParamChange& p : m_host.m_midi.ParamChanges()) EXPECT_NE(p.id, 0x30A) << "offset is never sent";
    const bool numberSent = !m_host.m_midi.ParamChanges().empty();
    EXPECT_EQ(numberSent, c.source == eChgSourceEditor);
  }
}

TEST_F(ProgEditOSCSectionTest, StartOffsetAndReverseFollowTheRomSample) {
  CStringConverterEnumMSDSROMMono rom;
  rom.Init(false);
  int noStart = -1;
  int withStart = -1;
  // The conditional picks which of the two variables is assigned, and the search runs until both
  // are set. The kind found first is overwritten by later samples of its kind: if samples 0 to 2
  // have no second start and sample 3 has one, the result is 2 and 3.
  for (int i = 0; i < rom.Range().second && (noStart < 0 || withStart < 0); ++i) {
    (rom.Use2ndStart(unsigned(i)) == 0 ? noStart : withStart) = i;
  }
  // Stops the test if the ROM list lacks either kind, since -1 would otherwise be used as a sample
  // number below.
  ASSERT_GE(noStart, 0);
  ASSERT_GE(withStart, 0);
  Bind();
  OscSection().PutParamI(0x300, 1);
  OscSection().PutParamI(0x301, 0);

  OscSection().PutParamIEx(0x302, withStart, kPutForce, eChgSourceEditor);
  OscSection().PutParamIEx(0x304, 1, kPutForce, eChgSourceEditor);
  // The highest offset is the sample's own count of alternative starts, so the range changes with
  // each sample chosen.
  EXPECT_EQ(Desc(0x304).maxValue, rom.Use2ndStart(unsigned(withStart)));
  EXPECT_EQ(Flags(0x304), 0u);
  EXPECT_EQ(Flags(0x305), rom.IsCompressSample(unsigned(withStart)) ? kParamFlagsLocked : 0u);

  // Choosing a sample without alternative starts writes the offset Off, unsent, though its row is locked.
  m_host.m_midi.ClearSent();
  OscSection().PutParamI(0x302, noStart);
  EXPECT_EQ(Flags(0x304), kParamFlagsLocked);
  EXPECT_EQ(OscSection().GetParamI_AvoidToCallISectionsPrepareParamDesc(0x304), 0);
  EXPECT_EQ(m_host.m_midi.ParamChanges().size(), 1u) << "the sample alone";

  // An offset stored with such a sample (a file, a dump) reads Off and stays as stored.
  const PARAMDESC offset = Desc(0x304);
  // Writes through the accessor and so bypasses the section's rules, which leaves an offset of 1
  // stored with a sample that has none.
  static_cast<const IAccessorI*>(offset.accessor)->PutRaw(offset.data, unsigned(offset.offset), 1);
  m_host.m_midi.ClearSent();
  // The description ends at 0, so the normal read gives 0 while the direct read still finds the
  // stored 1. Reading neither corrects the value nor sends anything.
  EXPECT_EQ(Desc(0x304).maxValue, 0);
  EXPECT_EQ(OscSection().GetParamI(0x304), 0);
  EXPECT_EQ(OscSection().GetParamI_AvoidToCallISectionsPrepareParamDesc(0x304), 1);
  EXPECT_TRUE(m_host.m_midi.ParamChanges().empty());
}

TEST_F(ProgEditOSCSectionTest, ExpansionBankNamesAndStartsComeFromTheBankList) {
  ASSERT_TRUE(m_list.AddExBank(77, "Exp1", "Expansion One", 3));
  CExBank* bank = m_list.GetExBankFromExId(77);
  // The second argument comes back as the highest start offset and the third locks the reverse
  // row. The two entries are opposites, so each row is seen both locked and open.
  bank->AddSampleEntry(0, 0, false, "Zero");
  bank->AddSampleEntry(1, 3, true, "One");
  Bind();
  OscSection().PutParamI(0x300, 1);
  EXPECT_EQ(Desc(0x301).maxValue, 4) << "two default banks and three listed";

  // Values 0 and 1 are the default banks, so 4 is list position 2, after the two RAM banks that
  // the fixture adds.
  OscSection().PutParamI(0x301, 4);  // list position 2
  OscSection().PutParamIEx(0x302, 1, kPutForce, eChgSourceEditor);
  const PARAMDESC number = Desc(0x302);
  EXPECT_EQ(number.converter, bank->m_pConverter.get());
  EXPECT_EQ(number.maxValue, number.converter->Range().second);
  EXPECT_EQ(Desc(0x304).maxValue, 3);
  EXPECT_EQ(Flags(0x305), kParamFlagsLocked) << "a compressed sample plays forwards only";

  OscSection().PutParamIEx(0x302, 0, kPutForce, eChgSourceEditor);
  EXPECT_EQ(Flags(0x304), kParamFlagsLocked);
  EXPECT_EQ(Flags(0x305), 0u);

  // A RAM bank whose names have not all arrived keeps its plain numbers.
  m_list.GetExBankFromExId(2)->AddSampleEntry(0, 0, false, "Ram0");
  m_list.GetExBankFromExId(2)->AddSampleEntry(1, 0, false, "Ram1");
  // 2 less the two default banks is list position 0, the mono RAM bank.
  OscSection().PutParamI(0x301, 2);
  EXPECT_NE(Desc(0x302).converter, m_list.GetExBankFromExId(2)->m_pConverter.get());
}

TEST_F(ProgEditOSCSectionTest, SecondOscillatorRowsOnlyInDouble) {
  Bind();
  for (int mode : {0, 1, 2}) {
    OscSection().PutParamIEx(0x0, mode, kPutForce, eChgSourceRemote);
    for (int id : {0x1300, 0x1600, 0x1700, 0x1C01, 0x2000, 0x2100, 0x2114}) {
      // Desc() reports a failure for an id the table does not have, so such rows are passed over
      // first.
      if (OscSection().GetIndexByParamID(id) == kNoIndex) continue;
      EXPECT_EQ((Flags(id) & kParamFlagsLocked) == kParamFlagsLocked, mode != 1) << mode << " " << std::hex << id;
    }
    // The opposite pattern to the rows above: open in mode 2 and locked in modes 0 and 1.
    EXPECT_EQ(Flags(0xF05) & kParamFlagsLocked, mode == 2 ? 0u : kParamFlagsLocked);
  }
}

TEST_F(ProgEditOSCSectionTest, DependentRowsFollowTheirControls) {
  Bind();
  struct SCase {
    int control, value, row;
    std::uint32_t flags;
  };
  // The cases run in order on one program, so a control keeps its last value for the rows after
  // it. Row 0x905 is open at 1 but locked at 0 and 3. 0xB03 and 0xB06 lock at opposite ends of
  // their controls, -100 and 100.
  const SCase cases[] = {
      {0x2, 1, 0x3, kParamFlagsLocked},
      {0x2, 0, 0x8, kParamFlagsLocked},
      {0x2, 1, 0x8, 0},
      {0x700, 0, 0x905, kParamFlagsLocked},
      {0x700, 1, 0x905, 0},
      {0x700, 3, 0x905, kParamFlagsLocked},
      {0x1000, 6, 0x1001, kParamFlagHidden},
      {0x1000, 2, 0x1005, 0},
      {0x1000, 3, 0x1005, kParamFlagHidden},
      {0xB04, -100, 0xB03, kParamFlagsLocked},
      {0xB04, 50, 0xB03, 0},
      {0xB05, 100, 0xB06, kParamFlagsLocked},
  };
  for (const SCase& c : cases) {
    OscSection().PutParamIEx(c.control, c.value, kPutForce, eChgSourceEditor);
    EXPECT_EQ(Flags(c.row), c.flags) << std::hex << c.control << "=" << std::dec << c.value << " row " << std::hex
                                     << c.row;
  }
  // The velocity zone bounds each other.
  OscSection().PutParamI(0x324, 90);
  OscSection().PutParamI(0x323, 20);
  // Each limit is the partner's stored value: 0x323 may rise to 90 and 0x324 may fall to 20.
  EXPECT_EQ(Desc(0x323).maxValue, 90);
  EXPECT_EQ(Desc(0x324).minValue, 20);
}

TEST_F(ProgEditOSCSectionTest, SendsFollowThePlaySectionsBus) {
  Bind();
  for (const auto& [bus, locked] : {std::pair{0, false}, std::pair{12, false}, std::pair{3, true}}) {
    // The bus is stored in the play section, not in the oscillator. The description reads it when
    // asked, so no event is needed between this write and the check.
    m_play.Set(0x3, bus);
    EXPECT_EQ(Flags(0xF03) == kParamFlagsLocked, locked) << bus;
  }
}

TEST_F(ProgEditOSCSectionTest, OscillatorEditsReachTheToneAdjustValues) {
  Bind();
  // Switch 0 (sub 0) targets voice-assign row 0x9, a two-state assignment of PCM programs.
  m_toneAdjust.Set(0x100, 31);
  // Slider 8 (sub 24) targets 0xC01.
  m_toneAdjust.Set(0x100 + 24, 45);
  // Switch 1 (sub 3) targets 0x8, switched off: the value waits in the shared buffer.
  m_toneAdjust.Set(0x103, 32);
  m_toneAdjust.ClearPuts();

  // Row 0x8 is locked while 0x2 is 0, so this has to come before the edits of 0x8 below.
  OscSection().PutParamIEx(0x2, 1, kPutForce, eChgSourceEditor);
  OscSection().PutParamI(0x9, 1);
  OscSection().PutParamI(0xC01, 20);
  OscSection().PutParamI(0x8, 4);
  // The two-state switch gets two puts, its on state at 0x101 and its value at 0x102. The slider
  // gets only its value at 0x119, one after its assignment at 0x118. The edit of 0x8 adds no put,
  // because switch 1 is off at 0x104.
  const std::vector<SPut> expected = {{0x101, 1, kPutForce, 0}, {0x102, 1, kPutForce, 0}, {0x119, 20, kPutForce, 0}};
  EXPECT_EQ(m_toneAdjust.Puts(), expected);
  // The index is the switch number: switch 1 has its assignment at 0x103, its state at 0x104 and
  // its value at 0x105.
  EXPECT_EQ(CToneAdjustUtil::sm_asProgSwitchValueBuffer[1], 4);

  // Switched on, the value row takes it.
  m_toneAdjust.Set(0x104, 1);
  m_toneAdjust.ClearPuts();
  OscSection().PutParamI(0x8, 5);
  EXPECT_EQ(m_toneAdjust.Puts(), (std::vector<SPut>{{0x105, 5, kPutForce, 0}}));

  // Rows no assignment targets leave every control alone, "Off" ones included.
  m_toneAdjust.Set(0x106, 0);
  m_toneAdjust.ClearPuts();
  OscSection().PutParamI(0x3, 1);
  EXPECT_TRUE(m_toneAdjust.Puts().empty());
}

}  // namespace
}  // namespace Z6200
