// The drum-kit page on the page bench: its controls and sub-pages bound to key 0 of the drum-kit
// section; the key typed as a number or a note name; key chase from the host's and the
// synthesizer's notes, coalesced to one move per idle and deaf to bytes that are no keys; kits and
// keys chosen on the synthesizer; the drum program's kit taken when the page is shown in Program
// mode; the velocity zones following the key; the key strip; the menu.

#include <string>
#include <vector>

#include "BindingAudit.h"
#include "GlobalPageTestSupport.h"
#include "editor/base/ResourceManager.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/pages/global/CGlobalDrumkitTabPageLayer.h"
#include "editor/pages/global/GlobalDrumKitLayer.h"
#include "editor/pages/global/XEKeySelector.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEUtils.h"
#include "gui/CHfcBmp.h"
#include "tools/simsynth/SimMessages.h"

namespace Z6200::test {
namespace {

using Layer = GlobalDrumKitLayer;

class DrumKitPage : public GlobalPageTest {
protected:
  Layer& Open() { return Bench().Open(new Layer(&Bench().Synth())); }
  IGlobalArraySection* Kits() { return Bench().Synth().GetDrumKits(); }
  int SelectedKit() { return static_cast<int>(Kits()->GetSelection() & 0xFFFFFFFFu); }
  int SelectedKey() { return static_cast<int>(Kits()->GetSelection() >> 32); }
  // The key the page shows and edits: its field, its strip, the section's selection and the
  // bindings of the page and of each sub-page.
  void ExpectKey(Layer& page, int key) {
    SCOPED_TRACE(testing::Message() << "key " << key);
    CHfcControl* edit = Control(page, Layer::kKeyEditId);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetIntValue(), key);
    EXPECT_EQ(static_cast<const char*>(edit->GetPtrValue()), XEUtils::GetKeyNoteString(key));
    EXPECT_EQ(Control(page, Layer::kKeySelectorId)->GetIntValue(), key);
    EXPECT_EQ(SelectedKey(), key);
    EXPECT_EQ(page.GetParameterIdByControl(Control(page, Layer::kAssignIndex)).paramId, key << 8 | 3);
    const int probes[3] = {0x12, 0x19, 0x0A};  // High level, High drive, pan
    for (int i = 0; i < 3; ++i) {
      CGlobalDrumkitTabPageLayer* sub = page.GetSubPage(i);
      ASSERT_NE(sub, nullptr);
      EXPECT_EQ(sub->GetParameterIdByControl(Control(*sub, probes[i])).paramId, key << 8 | probes[i]) << i;
    }
  }
  void Type(Layer& page, const char* text) {
    std::string typed = text;
    page.OnHfcCtrlPtrValueChanged(Control(page, Layer::kKeyEditId), typed.data());
    Bench().Idle();
  }
  void SetChase(Layer& page, bool on) { Control(page, Layer::kKeyChaseId)->SetIntValue(on ? 1 : 0, false); }
  // The key-selection messages the synthesizer received since the mark: one per key moved to.
  std::vector<int> KeysSent(std::size_t from) {
    Bench().Received();
    const std::vector<sim::CSimSynth::Change> all = Bench().Sim().DrumkitParamChanges();
    std::vector<int> keys;
    for (std::size_t i = from; i < all.size(); ++i) keys.push_back(all[i].value);
    return keys;
  }
  std::size_t KeyMessages() {
    Bench().Received();
    return Bench().Sim().DrumkitParamChanges().size();
  }
  // Bytes from the synthesizer's MIDI output, as its link delivers them to the page.
  void FromSynth(std::vector<std::uint8_t> bytes) {
    Bench().Synth().OnRcvShortMsg(nullptr, 0, bytes.data(), static_cast<unsigned>(bytes.size()), eChgSourceRemote);
    Bench().Editor().Pump();
  }
};

TEST_F(DrumKitPage, BuildsItsControlsAndThreeFormSubPagesBoundToKeyZeroOfTheDrumKitSection) {
  Layer& page = Open();
  EXPECT_EQ(page.GetTargetMode(), eMode(8));
  EXPECT_FALSE(page.HasDumpSwitch());
  EXPECT_EQ(page.GetDumpSwitchId(), -1);
  const BindingAudit audit{{Layer::kKeyEditId, Layer::kKeyChaseId, Layer::kKeySelectorId, 0x12602}};
  EXPECT_EQ(audit.Check(page), std::vector<std::string>{});
  for (int id : {1, 3, 13, 14, 15, 33, 34, 35, 53, 54, 55, 73, 74, 75})
    EXPECT_EQ(page.GetParameterIdByControl(Control(page, id)), (SParamIdInfo{Kits(), id})) << id;
  for (int id : {Layer::kKeyEditId, Layer::kKeyChaseId, Layer::kKeySelectorId})
    EXPECT_FALSE(page.GetParameterIdByControl(Control(page, id)).Counts()) << std::hex << id;

  // The key strip: where the page puts it, as large as its pictures.
  CHfcControl* strip = Control(page, Layer::kKeySelectorId);
  CHfcBmp* keyboard = ResourceManager::LoadImageFromCache(XEKeySelector::kKeyboardImage);
  CHfcBmp* arrow = ResourceManager::LoadImageFromCache(XEKeySelector::kArrowImage);
  ASSERT_TRUE(strip && keyboard && arrow);
  EXPECT_EQ(strip->GetControlRect().left, 158);
  EXPECT_EQ(strip->GetControlRect().top, 49);
  EXPECT_EQ(strip->GetWidth(), keyboard->m_width + 4);
  EXPECT_EQ(strip->GetHeight(), keyboard->m_height + arrow->m_height + 1);

  CTabControl* tabs = page.GetSubTabControl();
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->GetTabPageCount(), 3);
  const int items[3] = {73, 49, 24};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CGlobalDrumkitTabPageLayer* sub = page.GetSubPage(i);
    ASSERT_EQ(sub, tabs->GetTabPageLayer(i));
    EXPECT_EQ(sub->GetTargetMode(), eMode(8));
    const UI_FORMINFO* form = UIFormManager::GetInstance()->GetLayerFormInfoById(Layer::kSubPageForms[i]);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->childCount, items[i]);
    EXPECT_EQ(audit.Check(*sub), std::vector<std::string>{});
    EXPECT_EQ(audit.CheckForm(*sub, *form), std::vector<std::string>{});
  }
  EXPECT_EQ(SelectedKit(), 0);
  ExpectKey(page, 0);
  EXPECT_EQ(MenuIds(page),
            (std::vector<int>{1046, 1047, 1048, 1049, -1, 1003, 1004, -1, 1005, -1, 1007, 1008, 1035, 1036}));
}

TEST_F(DrumKitPage, ATypedKeyIsANumberFrom1To127OrTheBestMatchingNoteName) {
  Layer& page = Open();
  struct Case {
    const char* typed;
    int key;
  };
  const Case cases[] = {
      {"60", 60}, {"C4", 60}, {"c4", 60}, {"C#4", 61}, {"g9", 127}, {"127", 127},
      {"1", 1},   {"0", 0},   {"xyz", 0}, {"128", 0},  {"-5", 0},   {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(page, "37");
    ExpectKey(page, 37);
    Type(page, c.typed);
    ExpectKey(page, c.key);
  }
  // Dragging or stepping the field proposes the key as a number.
  page.OnHfcCtrlIntValueChanged(Control(page, Layer::kKeyEditId), 99);
  Bench().Idle();
  ExpectKey(page, 99);
}

TEST_F(DrumKitPage, NotesBetweenTwoIdlesMoveTheKeyOnceToTheLastOne) {
  // The synthesizer hears of key moves in its global modes only.
  Bench().EnterMode(6);
  Layer& page = Open();
  SetChase(page, true);
  const std::size_t before = KeyMessages();
  page.OnMidiIn(0x90, 60, 100);
  page.OnMidiIn(0x91, 62, 100);
  FromSynth({0x90, 64, 90});
  ExpectKey(page, 0);
  Bench().Idle();
  ExpectKey(page, 64);
  EXPECT_EQ(KeysSent(before), std::vector<int>{64}) << "one move, one key told to the synthesizer";
  Bench().Idle();
  EXPECT_EQ(KeysSent(before), std::vector<int>{64});
}

TEST_F(DrumKitPage, OnlyNoteOnsOfRealKeysMoveTheKeyAndOnlyWhileShownAndChasing) {
  Layer& page = Open();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool fromSynth, chase, shown;
    int key;  // after the idle; 5 when nothing moved
  };
  const Case cases[] = {
      {"host note-on", {0x90, 48, 100}, false, true, true, 48},
      {"synthesizer note-on on channel 6", {0x95, 49, 100}, true, true, true, 49},
      {"velocity 0", {0x90, 50, 0}, true, true, true, 50},
      {"host key 200", {0x90, 200, 100}, false, true, true, 5},
      {"synthesizer key 200", {0x90, 200, 100}, true, true, true, 5},
      {"synthesizer key 128", {0x90, 128, 100}, true, true, true, 5},
      {"note-off", {0x80, 51, 0}, true, true, true, 5},
      {"control change", {0xB0, 52, 1}, false, true, true, 5},
      {"one byte", {0x90}, true, true, true, 5},
      {"chase off", {0x90, 53, 100}, true, false, true, 5},
      {"hidden", {0x90, 54, 100}, false, true, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Type(page, "5");
    SetChase(page, c.chase);
    if (!c.shown) page.Hide(false);
    if (c.fromSynth)
      FromSynth(c.bytes);
    else
      page.OnMidiIn(c.bytes[0], c.bytes[1], c.bytes[2]);
    if (!c.shown) page.Show(false);
    Bench().Idle();
    ExpectKey(page, c.key);
  }
  // Key Chase toggles with a click and keeps the press to itself.
  SetChase(page, false);
  CHfcControl* chase = Control(page, Layer::kKeyChaseId);
  Click(chase);
  EXPECT_EQ(chase->GetIntValue(), 1);
  Click(chase);
  EXPECT_EQ(chase->GetIntValue(), 0);
}

TEST_F(DrumKitPage, AKitOrKeyChosenOnTheSynthesizerIsFollowed) {
  Layer& page = Open();
  Type(page, "20");
  const int channel = Bench().Synth().GetGlobalChannel();
  // The synthesizer's current key.
  Bench().Sim().Send(sim::DrumkitParamChange(channel, 0, 33, 2, 33));
  Bench().Editor().Settle();
  Bench().Idle();
  Bench().Idle();
  ExpectKey(page, 33);
  // The kit selected: followed on the idle after the notification, at the same key.
  Bench().Sim().Send(sim::DrumkitParamChange(channel, 0, 0, 1, 12));
  Bench().Editor().Settle();
  Bench().Idle();
  Bench().Idle();
  EXPECT_EQ(SelectedKit(), 12);
  EXPECT_EQ(SelectedKey(), 33);
  EXPECT_EQ(Control(page, Layer::kKitIndex)->GetIntValue(), 12) << "the kit selector shows it";
}

TEST_F(DrumKitPage, ShownInProgramModeADrumProgramOutsideTheGMDrumBankSelectsItsKit) {
  struct Case {
    const char* what;
    int mode, bank, oscMode;
    bool kitKept;  // an earlier show in Program mode took a kit
    int kit;       // selected afterwards; 99 when left alone
  };
  const Case cases[] = {
      {"drum program in bank I-D", 3, 3, 2, false, 7}, {"drum program in bank U-A, kit kept", 2, 17, 2, true, 7},
      {"GM drum program", 3, 16, 2, false, 0},         {"GM drum program, kit kept", 3, 16, 2, true, 99},
      {"single program", 3, 3, 0, false, 0},           {"single program, kit kept", 3, 3, 0, true, 99},
      {"combination mode", 0, 3, 2, false, 99},
  };
  auto showAgain = [&](Layer& page) {
    page.Hide(false);
    page.Show(false);
    Bench().Idle();
    Bench().Idle();
  };
  Bench();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Created and first shown outside Program mode: no kit taken yet.
    Bench().EnterMode(0);
    Layer& page = Open();
    if (c.kitKept) {
      Bench().EnterMode(3);
      Bench().PrepareProgram({{0, 0}});
      showAgain(page);
    }
    Bench().EnterMode(c.mode);
    Bench().Synth().PutCurSound(SOUNDINDEX{static_cast<std::uint8_t>(c.bank), 0});
    // The program change on the synthesizer, which makes its stored program current there, before the test's own.
    Bench().Editor().SettleOutput();
    Bench().PrepareProgram({{0, c.oscMode}, {0x302, 7}});
    Kits()->Select(99, 0);
    Bench().Idle();
    showAgain(page);
    EXPECT_EQ(SelectedKit(), c.kit);
    page.Hide(false);
  }
}

TEST_F(DrumKitPage, TheVelocityZonesShowAndWriteTheKeyBeingEdited) {
  Layer& page = Open();
  Type(page, "60");
  CGlobalDrumkitTabPageLayer* samples = page.GetSubPage(0);
  ASSERT_NE(samples, nullptr);
  auto* zones = dynamic_cast<CXBCtrlVeloZoneGraph*>(samples->GetControlById(0x12602, 0));
  ASSERT_NE(zones, nullptr);
  Kits()->PutParamIEx(60 << 8 | 30, 70, kPutForce | kPutNotify, eChgSourceRemote);
  Kits()->PutParamIEx(30, 20, kPutForce | kPutNotify, eChgSourceRemote);
  page.SetActiveSublevelTabIndex(0, false);
  Bench().Idle();
  tagVeloZoneValue zone;
  ASSERT_TRUE(zones->GetVeloZoneValue(&zone, 0));
  EXPECT_EQ(zone.lowerBound, 70);

  const int keyZero = Kits()->GetParamI(50);
  tagVeloZoneValue edit{};
  ASSERT_TRUE(zones->GetVeloZoneValue(&edit, 1));
  edit.index = 1;
  edit.lowerBound = 44;
  samples->OnHfcCtrlPtrValueChanged(zones, &edit);
  EXPECT_EQ(Kits()->GetParamI(60 << 8 | 50), 44);
  EXPECT_EQ(Kits()->GetParamI(50), keyZero) << "key 0 keeps its zone";
}

TEST(DrumKeyStrip, TheArrowStandsOverTheMiddleOfItsKeyAndAPressTakesNoKey) {
  struct Case {
    int key, offset;
  };
  // C-1, C#-1, E-1, B-1, C0, C4, G9.
  const Case cases[] = {{0, 1}, {1, 5}, {4, 17}, {11, 45}, {12, 50}, {60, 246}, {127, 519}};
  for (const Case& c : cases) EXPECT_EQ(XEKeySelector::ArrowOffset(c.key), c.offset) << c.key;
}

TEST_F(DrumKitPage, APressOnTheKeyStripChangesNoKey) {
  Layer& page = Open();
  Type(page, "5");
  CHfcControl* strip = Control(page, Layer::kKeySelectorId);
  const int x = PageBench::kPageX + strip->GetControlRect().left + 400;
  const int y = PageBench::kPageY + strip->GetControlRect().top + 20;
  Bench().Press(x, y);
  EXPECT_TRUE(strip->HasMouseCapture());
  Bench().Release(x, y);
  EXPECT_FALSE(strip->HasMouseCapture());
  Bench().Idle();
  ExpectKey(page, 5);
}

}  // namespace
}  // namespace Z6200::test
