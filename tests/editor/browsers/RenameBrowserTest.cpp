// The rename dialog opened by the main window from the Global drum-kit, formant-motion and
// external-control pages: the selected item's name in the model and the item the simulated
// synthesizer receives with it.

#include <algorithm>
#include <cstring>
#include <string>

#include "BrowserWindowBench.h"
#include "editor/browsers/RenameBrowser.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "model/RemoteImage.h"
#include "model/Section.h"
#include "model/Sound.h"

namespace Z6200::test {
namespace {

class RenameDialog : public BrowserWindowBench {
protected:
  struct Kind {
    int kind;
    int globalPage;
    const char* title;
    IGlobalArraySection* (IRemoteSynth::*section)();
    unsigned index;
    unsigned subItem;
  };
  static constexpr Kind kKinds[] = {
      {RenameBrowser::kDrumKit, 6, "Rename Drum Kit", &IRemoteSynth::GetDrumKits, 5, 3},
      {RenameBrowser::kFormantMotion, 7, "Rename Formant Motion", &IRemoteSynth::GetFormantMotion, 4, 0},
      {RenameBrowser::kExtControls, 2, "Rename External Setup", &IRemoteSynth::GetExtControls, 2, 0},
  };

  IGlobalArraySection* Section(const Kind& k) { return (bench.Synth().*k.section)(); }
  // The name as the section stores it: always 24 characters.
  std::string ItemName(const Kind& k) { return Section(k)->GetNames()->GetAt(k.index)->GetName(); }
  static std::string Trim(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The item selected and the dialog opened over its Global page.
  RenameBrowser* Open(const Kind& k) {
    SetMode(6);
    Main().GetMainTab(3)->SetActivePageByIndex(k.globalPage, true);
    // A page follows its own showing over two idles (the drum-kit page selects its kit on the second).
    Idle();
    Idle();
    Section(k)->Select(k.index, k.subItem);
    Idle();
    Main().OpenRenameBrowser(k.kind);
    return OpenAs<RenameBrowser>();
  }
  CHfcCtrlCharEditText* Field(RenameBrowser* dialog) {
    return dynamic_cast<CHfcCtrlCharEditText*>(dialog->GetControlById(RenameBrowser::kIdName, 0));
  }
  static std::string Text(CHfcControl* control) { return static_cast<const char*>(control->GetPtrValue()); }
  void Press(RenameBrowser* dialog, int id) {
    EXPECT_FALSE(dialog->OnHfcCtrlMouseLButtonDown(dialog->GetControlById(id, 0), 1, 1, 0));
  }
  // Where the simulated synthesizer keeps the kind's item.
  std::pair<const std::uint8_t*, std::size_t> SimItem(const Kind& k) {
    CHUNK_REMOTESYNTH& image = bench.Sim().Image();
    switch (k.kind) {
      case RenameBrowser::kDrumKit: return {image.drumKits[k.index], kDrumKitSize};
      case RenameBrowser::kFormantMotion: return {image.formantMotions[k.index], kFormantMotionSize};
      default: return {image.global, kGlobalSize};
    }
  }
  bool SimHolds(const Kind& k, const std::string& bytes) {
    const auto [data, size] = SimItem(k);
    return std::search(data, data + size, bytes.begin(), bytes.end()) != data + size;
  }
  bool Closed() {
    Idle();
    return Main().GetModalBrowser() == nullptr && editor->GetLayerCount() == baseLayers;
  }
};

TEST_F(RenameDialog, OkStoresTheZeroPaddedNameAndSendsTheItem) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.title);
    RenameBrowser* dialog = Open(k);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCaption(), k.title);
    CHfcCtrlCharEditText* field = Field(dialog);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Trim(Text(field)), Trim(ItemName(k)));
    EXPECT_EQ(field->GetEngine()->m_iAlignment, 0);

    ASSERT_FALSE(SimHolds(k, "Abcde"));
    dialog->OnHfcCtrlPtrValueChanged(field, const_cast<char*>("Abcde"));
    EXPECT_EQ(Text(field), "Abcde");
    Press(dialog, RenameBrowser::kIdOK);
    EXPECT_FALSE(dialog->GetControlById(RenameBrowser::kIdOK, 0)->IsEnabled());
    EXPECT_FALSE(dialog->GetControlById(RenameBrowser::kIdCancel, 0)->IsEnabled());
    bench.Settle();
    bench.Pump();
    // The section fills the rest of the 24 characters as it does for every name.
    const std::string stored = ItemName(k);
    EXPECT_EQ(stored.size(), RenameBrowser::kNameLength);
    EXPECT_EQ(Trim(stored), "Abcde");
    EXPECT_TRUE(SimHolds(k, stored));
    // The renamed item is made current; a drum kit's key goes back to 0.
    EXPECT_EQ(Section(k)->GetSelection() & 0xFFFFFFFFu, k.index);
    EXPECT_EQ(Section(k)->GetSelection() >> 32, 0u);
    EXPECT_TRUE(Alerts().Shown().empty());
    EXPECT_TRUE(Closed());
  }
}

TEST_F(RenameDialog, CommittedTextIsCutToANameAndCancelChangesNothing) {
  const Kind& kit = kKinds[0];
  RenameBrowser* dialog = Open(kit);
  ASSERT_NE(dialog, nullptr);
  const std::string before = ItemName(kit);
  const std::size_t requests = bench.Sim().Requests().size();
  CHfcCtrlCharEditText* field = Field(dialog);
  dialog->OnHfcCtrlPtrValueChanged(field, const_cast<char*>("123456789012345678901234567890"));
  EXPECT_EQ(Text(field), "123456789012345678901234");
  Press(dialog, RenameBrowser::kIdCancel);
  EXPECT_TRUE(Closed());
  bench.Settle();
  EXPECT_EQ(ItemName(kit), before);
  EXPECT_EQ(bench.Sim().Requests().size(), requests);
}

TEST_F(RenameDialog, FailedTransmissionKeepsTheNameAndSaysSo) {
  const Kind& kit = kKinds[0];
  RenameBrowser* dialog = Open(kit);
  ASSERT_NE(dialog, nullptr);
  dialog->OnHfcCtrlPtrValueChanged(Field(dialog), const_cast<char*>("Kept"));
  bench.Synth().Disconnect();
  bench.Pump();
  Press(dialog, RenameBrowser::kIdOK);
  ASSERT_EQ(Alerts().Shown().size(), 1u);
  EXPECT_EQ(Alerts().Shown()[0].text, "Rename Error!");
  EXPECT_EQ(Alerts().Shown()[0].kind, kHfcAlertStop);
  EXPECT_EQ(Alerts().Shown()[0].buttons.size(), 1u);
  EXPECT_EQ(Trim(ItemName(kit)), "Kept");
  // Not made current: the key stays where it was.
  EXPECT_EQ(kit.subItem, Section(kit)->GetSelection() >> 32);
  EXPECT_TRUE(Closed());
}

}  // namespace
}  // namespace Z6200::test
