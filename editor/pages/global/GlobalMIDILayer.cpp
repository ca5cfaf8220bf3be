/*
 * Builds three panels of check boxes and drop-down lists, each tied to a parameter id, then a
 * sub-level strip holding the external-control page, and leaves the rest to the base. The layer
 * owns one array of enable flags for the MIDI Clock list. Creation fills the FireWire entry from
 * the presence of the board, and a later finished connection report replaces it with the state of
 * the audio link. Both places hand the list the same array.
 */
#include "editor/pages/global/GlobalMIDILayer.h"

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalExternalControlTabPageLayer.h"
#include "editor/pages/global/GlobalPageMenus.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "remote/synth/IRemoteSynth.h"

namespace {

// The parameter ids have their top bit set, so as int they are negative: 0x80000400 becomes
// -2147482624. Compare them for equality, not with a test such as id > 0.
constexpr int Id(unsigned id) { return static_cast<int>(id); }

constexpr int kRowY[] = {22, 40, 58};
constexpr int kHeadingX = 10, kHeadingY = 4, kHeadingWidth = 80;
constexpr int kNameWidth = 80, kBodyHeight = 101;
constexpr int kCheckLabelOffset = 18;
constexpr int kStyleName = 0, kStyleHeading = 2;
// Drop-down width classes: 129, 96 and 65 pixels.
constexpr int kList129 = 1, kList96 = 4, kList65 = 6;

}  // namespace

GlobalMIDILayer::GlobalMIDILayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, true) {}

// The base supplies the result, so a sub-level strip that could not be built does not make the
// page fail.
bool GlobalMIDILayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  return GlobalPageLayerBase::OnCreate();
}

// The three panels share the width b of the body image with gaps of 2 pixels. For b = 800 they
// span x 6 to 395, 397 to 616 and 618 to 807, so a change to one width must be balanced in its
// neighbours.
void GlobalMIDILayer::CreateControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  const int b = ImageWidth(kBodyImage);
  const int c = b / 4;
  auto label = [&](XEControlCreater& creater, int x, int y, const char* text, int width, int style) {
    PlaceLabel(*this, nullptr, creater.CreateLabel(x, y, text, width, 13, style, 0, 1, -1));
  };
  auto control = [&](CHfcControl* made, int id) { return PlaceControl(*this, nullptr, made, mode, id); };
  auto list = [&](XEControlCreater& creater, int x, int y, int style, int id, const char* name, int nameX,
                  int nameWidth = kNameWidth) {
    label(creater, nameX, y, name, nameWidth, kStyleName);
    control(creater.CreateDropdownList(x, y, style, id), id);
  };
  auto checkBox = [&](XEControlCreater& creater, int x, int y, int id, const char* name, int nameWidth = kNameWidth) {
    label(creater, x + kCheckLabelOffset, y, name, nameWidth, kStyleName);
    control(creater.CreateCheckBox(x, y, id, 0), id);
  };

  GlobalPagePanels::AddTitleBar(*this, 6, 5, ImageWidth(kTitleBarImage), "MIDI", 100);

  XEControlCreater basic = AddPanel(*this, kBodyImage, 6, 25, b / 2 - 11, kBodyHeight).creater;
  label(basic, kHeadingX, kHeadingY, "Basic", kHeadingWidth, kStyleHeading);
  list(basic, 100, kRowY[0], kList65, Id(0x80000400), "MIDI Channel", 10);
  list(basic, c + 80, kRowY[0], kList96, Id(0x80000401), "Note Receive", c);
  checkBox(basic, 10, kRowY[1], Id(0x80000402), "Local Control On");
  list(basic, 100, kRowY[2], kList65, Id(0x80000106), "Convert Position", 10);
  // The clock list learns which entries may be chosen before its first refresh.
  label(basic, c, kRowY[1], "MIDI Clock", kNameWidth, kStyleName);
  mMIDIClockList = basic.CreateDropdownList(c + 80, kRowY[1], kList96, kMIDIClockId);
  if (mMIDIClockList) {
    // Without a synthesizer or the board the FireWire entry starts disabled; the other four
    // entries stay true throughout.
    mMIDIClockEnable[kMIDIClockFireWire] = m_pSynth && m_pSynth->HasOPBFireWire();
    mMIDIClockList->SetEnableParameterList(mMIDIClockEnable, kMIDIClockEntries);
    control(mMIDIClockList, kMIDIClockId);
  }
  checkBox(basic, c, kRowY[2], Id(0x80000404), "Receive Ext. Realtime Commands", 150);

  XEControlCreater seq = AddPanel(*this, kBodyImage, b / 2 - 3, 25, b / 4 + 19, kBodyHeight).creater;
  label(seq, kHeadingX, kHeadingY, "SEQ Mode", kHeadingWidth, kStyleHeading);
  list(seq, 80, kRowY[0], kList129, Id(0x80000405), "Track MIDI Out", 10, 70);
  list(seq, 80, kRowY[1], kList129, Id(0x80000406), "Param MIDI Out", 10, 70);

  XEControlCreater drum = AddPanel(*this, kBodyImage, b / 2 + b / 4 + 18, 25, b / 4 - 11, kBodyHeight).creater;
  label(drum, kHeadingX, kHeadingY, "Drum Track", kHeadingWidth, kStyleHeading);
  list(drum, 90, kRowY[0], kList65, Id(0x80000407), "Prog MIDI Ch", 10);
  checkBox(drum, 10, kRowY[1], Id(0x80000408), "Prog MIDI Out");
}

// The base call is qualified because this method's own name hides the base's version with three
// arguments.
void GlobalMIDILayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab(kSubTabImage, kSubTabY, kSubTabWidth);
  CTabControl* strip = GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(kExternalControlForm) : nullptr;
  // A missing strip or form record leaves the page usable, only without the external-control
  // sub-page.
  if (!strip || !form) return;
  auto* page = new GlobalExternalControlTabPageLayer(m_pSynth, this, "");
  page->Create(*form, GetParentWindow(), "");
  strip->AddTabPageLayer(GetParentWindow(), page);
}

// An unfinished report, or a synthesizer without the board, leaves the flags as they are.
void GlobalMIDILayer::OnIdleRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth* synth, bool, bool complete) {
  if (!complete || !synth || !synth->HasOPBFireWire()) return;
  // Only the returned link state matters here, so the three detail outputs are passed as null.
  mMIDIClockEnable[kMIDIClockFireWire] = synth->GetAudioConnectionState(nullptr, nullptr, nullptr);
  if (mMIDIClockList) mMIDIClockList->SetEnableParameterList(mMIDIClockEnable, kMIDIClockEntries);
}

void GlobalMIDILayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  GlobalPageMenus::AppendGlobalDataList(list, true);
}
