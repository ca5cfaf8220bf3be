// The rename dialog opened by the main window from the Global drum-kit, formant-motion and
// external-control pages: the selected item's name in the model and the item the simulated
// synthesizer receives with it; offline, the name kept and shown without an error.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "BrowserWindowBench.h"
#include "SilentSynthScope.h"
#include "editor/browsers/RenameBrowser.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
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
    // The external-control page shows the set its parameter 0 names, as its browser chooses it.
    if (k.kind == RenameBrowser::kExtControls) Section(k)->PutParamI(0, static_cast<int>(k.index));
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
  // Whether a name box or list of the kind's Global page (or of its sub-pages) shows the text.
  bool PageShows(const Kind& k, const std::string& text) {
    std::vector<std::string> shown;
    std::function<void(CTabPageLayer*)> collect = [&](CTabPageLayer* page) {
      for (int i = 0; page && i < page->GetControlCount(); ++i) {
        if (auto* box = dynamic_cast<XESoundSelector*>(page->GetControl(i))) shown.push_back(box->GetShownText());
        if (auto* list = dynamic_cast<XEDropdownList*>(page->GetControl(i))) shown.push_back(list->GetShownText());
      }
      if (CTabControl* sub = page ? page->GetSubTabControl() : nullptr)
        for (int j = 0; j < sub->GetTabPageCount(); ++j) collect(sub->GetTabPageLayer(j));
    };
    collect(Main().GetMainTab(3)->GetTabPageLayer(k.globalPage));
    for (const std::string& one : shown)
      if (one.find(text) != std::string::npos) return true;
    std::string all;
    for (const std::string& one : shown) all += "[" + one + "]";
    ADD_FAILURE() << "shown: " << all;
    return false;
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

// A name typed into the field and confirmed by OK without Return is the one stored, for a named item and an unnamed.
TEST_F(RenameDialog, OkTakesTheNameBeingTyped) {
  const Kind& kit = kKinds[0];
  for (const char* before : {"Old Kit", ""}) {
    SCOPED_TRACE(before);
    Section(kit)->Select(kit.index, kit.subItem);
    Section(kit)->PutParamS(static_cast<int>(0xFFFF0000u), before);
    RenameBrowser* dialog = Open(kit);
    ASSERT_NE(dialog, nullptr);
    CHfcCtrlCharEditText* field = Field(dialog);
    ASSERT_TRUE(field->EnterEdit(nullptr));
    field->SetSelectionAll();
    for (const char c : std::string("Typed")) field->OnKeyChar(c);
    Press(dialog, RenameBrowser::kIdOK);
    bench.Settle();
    bench.Pump();
    EXPECT_EQ(Trim(ItemName(kit)), "Typed");
    EXPECT_TRUE(SimHolds(kit, ItemName(kit)));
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

// Offline the rename is kept as every offline edit is: the model and the Global page show the new name, the item is
// made current, and nothing is said. A formant motion is locked offline (no board is known to play it): it keeps its
// name, and the dialog says so.
TEST_F(RenameDialog, OfflineTheNewNameIsKeptAndShownWithoutAnError) {
  bench.Synth().Disconnect();
  bench.Pump();
  ASSERT_FALSE(bench.Synth().GetConnected());
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.title);
    const bool locked = k.kind == RenameBrowser::kFormantMotion;
    RenameBrowser* dialog = Open(k);
    ASSERT_NE(dialog, nullptr);
    const std::string before = Trim(ItemName(k));
    std::string typed = (std::string("Kept ") + k.title).substr(0, RenameBrowser::kNameLength);
    dialog->OnHfcCtrlPtrValueChanged(Field(dialog), typed.data());
    const std::size_t shown = Alerts().Shown().size();
    Press(dialog, RenameBrowser::kIdOK);
    EXPECT_TRUE(Closed());
    Idle();
    const std::string kept = locked ? before : Trim(typed);
    EXPECT_EQ(Trim(ItemName(k)), kept);
    EXPECT_TRUE(PageShows(k, kept));
    if (locked) {
      ASSERT_EQ(Alerts().Shown().size(), shown + 1);
      EXPECT_EQ(Alerts().Shown().back().text, "Rename Error! (locked)");
      continue;
    }
    EXPECT_EQ(Alerts().Shown().size(), shown) << Alerts().Shown().back().text;
    EXPECT_EQ(Section(k)->GetSelection(), MakeSelection(k.index, 0));
  }
}

// Connected, the synthesizer silent: the send fails, and the editor keeps the new name all the same (the host saves
// it). The Global page shows it, the item is made current as after a send that took, and the alert says what each side
// holds and which command sends the item.
TEST_F(RenameDialog, WithTheSynthesizerSilentTheNameIsKeptShownAndToldSo) {
  const char* const sends[] = {"Transmit Drum Kit", "Transmit Current Formant Motion", "Transmit Global Data"};
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.title);
    RenameBrowser* dialog = Open(k);
    ASSERT_NE(dialog, nullptr);
    const std::string typed = (std::string("Unsent ") + k.title).substr(0, RenameBrowser::kNameLength);
    dialog->OnHfcCtrlPtrValueChanged(Field(dialog), const_cast<char*>(typed.c_str()));
    const std::size_t shown = Alerts().Shown().size();
    {
      CSilentSynthScope silent(bench.Sim(), bench.Clock());
      Press(dialog, RenameBrowser::kIdOK);
    }
    EXPECT_TRUE(Closed());
    Idle();
    EXPECT_EQ(Trim(ItemName(k)), Trim(typed));
    EXPECT_TRUE(PageShows(k, Trim(typed)));
    EXPECT_EQ(Section(k)->GetSelection(), MakeSelection(k.index, 0));
    ASSERT_EQ(Alerts().Shown().size(), shown + 1);
    EXPECT_EQ(Alerts().Shown().back().text,
              std::string("Rename Error!\nThe editor keeps the new name; the synthesizer may not hold it yet:\n") +
                  sends[&k - kKinds] + " sends it.");
    EXPECT_EQ(Alerts().Shown().back().kind, kHfcAlertStop);
  }
}

}  // namespace
}  // namespace Z6200::test
