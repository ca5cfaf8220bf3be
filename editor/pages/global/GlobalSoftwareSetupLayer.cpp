/*
 * Builds the page of the editor's own settings: data-sync check boxes, auto-load, MIDI and audio
 * devices, and local control. Most controls are bound to a parameter by id. The MIDI port and
 * audio driver lists are different: they are filled from the devices found, refilled on every
 * connection report, and a choice in them is stored as the device's name. When the page is shown,
 * groups are hidden or widened to suit what the synthesizer can synchronise, looked up by
 * container index.
 */
#include "editor/pages/global/GlobalSoftwareSetupLayer.h"

#include <string>
#include <vector>

#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEUtils.h"
#include "model/ExBank.h"
#include "platform/midi/MIDIDevKey.h"
#include "remote/synth/IRemoteSynth.h"
#include "stream/IAudioOut.h"

namespace {

// Gives the hexadecimal ids as int; with the top bit set they come out negative.
constexpr int Id(unsigned id) { return static_cast<int>(id); }

constexpr int kCheckX = 10, kCheckLabelX = 28, kListX = 106, kNameX = 10;
constexpr int kListStyle = 0;  // 154 x 13
constexpr int kTitleWidth = 200;
constexpr int kStyleName = 0, kStyleValue = 3;

// The bank switches: program bank n at 0x80008300 + 0x100 n, combination bank n at 0x80009200 + 0x100 n.
constexpr int kFirstProgBankId = Id(0x80008300), kFirstCombiBankId = Id(0x80009200), kBankIdStep = 0x100;
constexpr const char* kProgBankNames[] = {"I-A", "I-B", "I-C", "I-D", "I-E", "I-F (TESSEL)", "U-A",
                                          "U-B", "U-C", "U-D", "U-E", "U-F", "U-G"};
constexpr const char* kCombiBankNames[] = {"I-A", "I-B", "I-C", "I-D", "I-E", "I-F", "I-G",
                                           "U-A", "U-B", "U-C", "U-D", "U-E", "U-F", "U-G"};
constexpr int kBankColumnX[] = {30, 115};
constexpr int kBankFirstRowY = 24, kBankRowStep = 23, kBankLabelOffset = 22;

}  // namespace

// The base constructor has already set its own target mode, so this page replaces it in the body.
// That must happen before OnCreate, because the control builders read GetTargetMode() for their
// bindings.
GlobalSoftwareSetupLayer::GlobalSoftwareSetupLayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, false) {
  SetTargetMode(kSetupMode);
}

// Show finds its groups by container index, so adding, removing or reordering panels in these
// three calls means checking the index constants it uses.
bool GlobalSoftwareSetupLayer::OnCreate() {
  CreateTotalRecallSettingControls();
  CreateMIDIAudioControls();
  CreateOtherControls();
  return GlobalPageLayerBase::OnCreate();
}

namespace {

// A check box with its label to the right on the same row, both on the page only.
void CheckBox(XESynthLayer& page, SoundPagePanel& group, int x, int y, int id, const char* text, int labelWidth,
              int labelX = kCheckLabelX, int labelId = -1) {
  SoundPage::PlaceLabel(page, nullptr,
                        group.creater.CreateLabel(labelX, y, text, labelWidth, 13, kStyleName, 0, 1, labelId));
  // The same id names the control and selects the parameter it is bound to.
  SoundPage::PlaceControl(page, nullptr, group.creater.CreateCheckBox(x, y, id, 0), page.GetTargetMode(), id);
}

void Name(XESynthLayer& page, SoundPagePanel& group, int x, int y, const char* text, int width,
          int style = kStyleName) {
  SoundPage::PlaceLabel(page, nullptr, group.creater.CreateLabel(x, y, text, width, 13, style, 0, 1, -1));
}

}  // namespace

// The left half is a stack of panels with gaps of 1 pixel: a panel at y 239 that is 24 high is
// followed by one at 264. The sync panel is 74 high to match three such rows and their two gaps.
void GlobalSoftwareSetupLayer::CreateTotalRecallSettingControls() {
  using namespace SoundPage;
  const int wh = ImageWidth(kTitleBarImage), wb = ImageWidth(kBodyImage);
  GlobalPagePanels::AddTitleBar(*this, 6, 5, wh / 2 - 1, "Total Recall & Data Sync Settings", kTitleWidth);

  SoundPagePanel all = AddPanel(*this, kBodyImage, 6, 25, wb / 2 - 1, 24);
  CheckBox(*this, all, kCheckX, 6, Id(0x80008100), "ALL", 60);

  SoundPagePanel prog = AddPanel(*this, kBodyImage, 6, 50, wb / 4 - 1, 188);
  CheckBox(*this, prog, kCheckX, 6, Id(0x80008200), "PROG", 30);
  // Six banks go in the left column and seven in the right. Bank 5 lands at (30, 139); bank 6
  // starts the right column at (115, 24); bank 12, "U-G", lands at (115, 162) with id 0x80008F00.
  // The names array must keep this order, since the index also forms the id.
  for (int n = 0; n < 13; ++n) {
    const int x = kBankColumnX[n < 6 ? 0 : 1];
    const int y = kBankFirstRowY + kBankRowStep * (n < 6 ? n : (n - 6) % 7);
    CheckBox(*this, prog, x, y, kFirstProgBankId + kBankIdStep * n, kProgBankNames[n], 60, x + kBankLabelOffset);
  }

  SoundPagePanel combi = AddPanel(*this, kBodyImage, wb / 4 + 6, 50, wb / 4, 188);
  CheckBox(*this, combi, kCheckX, 6, Id(0x80009100), "COMBI", 30);
  // Here both columns hold seven banks, so n % 7 gives the row in either. Bank 13 lands at (115,
  // 162) with id 0x80009F00.
  for (int n = 0; n < 14; ++n) {
    const int x = kBankColumnX[n < 7 ? 0 : 1];
    const int y = kBankFirstRowY + kBankRowStep * (n % 7);
    CheckBox(*this, combi, x, y, kFirstCombiBankId + kBankIdStep * n, kCombiBankNames[n], 30, x + kBankLabelOffset);
  }

  SoundPagePanel seq = AddPanel(*this, kBodyImage, 6, 239, wb / 4 - 1, 24);
  CheckBox(*this, seq, kCheckX, 6, Id(0x8000A100), "SEQ", 30);
  SoundPagePanel kits = AddPanel(*this, kBodyImage, 6, 264, wb / 4 - 1, 24);
  CheckBox(*this, kits, kCheckX, 6, Id(0x8000A300), "Drum Kit", 60);
  SoundPagePanel motions = AddPanel(*this, kBodyImage, 6, 289, wb / 4 - 1, 24);
  CheckBox(*this, motions, kCheckX, 6, Id(0x8000A500), "Formant Motion", 120);

  // Each synchronisation option's label hides with its check box.
  SoundPagePanel sync = AddPanel(*this, kBodyImage, wb / 4 + 6, 239, wb / 4, 74);
  // The labels start at x 28, so this width ends them 1 pixel before the panel's right edge.
  const int syncWidth = wb / 4 - 29;
  // The three options sit at 6, 31 and 56 in a panel at y 239, so they line up with the SEQ, Drum
  // Kit and Formant Motion check boxes to their left, at 245, 270 and 295. Show relies on this
  // when it widens those rows.
  CheckBox(*this, sync, kCheckX, 6, Id(0x8000B800), "Sync User Drum Pattern Name", syncWidth, kCheckLabelX,
           Id(0x8000B800) + kLabelIdOffset);
  CheckBox(*this, sync, kCheckX, 31, Id(0x8000B300), "Sync Borvane Banks automatically", syncWidth, kCheckLabelX,
           Id(0x8000B300) + kLabelIdOffset);
  CheckBox(*this, sync, kCheckX, 56, Id(0x8000B400), "Sync PLEXA User GE at startup", syncWidth);

  GlobalPagePanels::AddTitleBar(*this, 6, 316, wh, "Auto Load File", kTitleWidth);
  SoundPagePanel autoLoad = AddPanel(*this, kBodyImage, 6, 336, wh, 54);
  CheckBox(*this, autoLoad, kCheckX, 5, Id(0x8000AA00), "Load data file automatically at starting up", 200);
  Name(*this, autoLoad, 28, 24, "Data file:", 68);
  const int fileNameId = Id(0x8000AB00);
  // The file name is a label, but it is placed as a control with a parameter id, unlike the fixed
  // captions, because its text is a parameter's value.
  PlaceControl(*this, nullptr, autoLoad.creater.CreateLabel(80, 23, "", 600, 13, kStyleValue, 0, 1, fileNameId),
               GetTargetMode(), fileNameId);
}

void GlobalSoftwareSetupLayer::CreateMIDIAudioControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  const int wh = ImageWidth(kTitleBarImage), wb = ImageWidth(kBodyImage);

  GlobalPagePanels::AddTitleBar(*this, wh / 2 + 8, 52, wh / 2 - 2, "MIDI Settings", kTitleWidth);
  SoundPagePanel midi = AddPanel(*this, kBodyImage, wb / 2 + 8, 72, wb / 2 - 2, 88);
  Name(*this, midi, kNameX, 13, "MIDI Port:", 100);
  // This list is placed with -1 where the bound lists pass their id: its entries change with the
  // devices, so an index would be no lasting setting. OnHfcCtrlIntValueChanged stores the name
  // instead. The audio driver list below works the same way.
  mMIDIPortList = static_cast<XEDropdownList*>(PlaceControl(
      *this, midi.container, midi.creater.CreateDropdownList(kListX, 13, kListStyle, kMIDIPortListId), mode, -1));
  CheckBox(*this, midi, kCheckX, 36, Id(0x8000B000),
           "Send J7's MIDI Out data to the host application (VST Plug-In only)", 300);
  CheckBox(*this, midi, kCheckX, 59, Id(0x8000B200),
           "Ignore Program Change messages to reduce the CPU load in SEQ Mode", 320);

  GlobalPagePanels::AddTitleBar(*this, wh / 2 + 8, 163, wh / 2 - 2, "Audio Settings", kTitleWidth);
  SoundPagePanel audio = AddPanel(*this, kBodyImage, wb / 2 + 8, 183, wb / 2 - 2, 130);
  Name(*this, audio, kNameX, 13, "Audio Driver:", 100);
  mAudioDriverList = static_cast<XEDropdownList*>(PlaceControl(
      *this, audio.container, audio.creater.CreateDropdownList(kListX, 13, kListStyle, kAudioDriverListId), mode, -1));
  struct BoundList {
    int y, id;
    const char* name;
  };
  // These three lists are bound by id in the usual way and need no code in the change handler.
  for (const BoundList& l :
       {BoundList{36, Id(0x8000B100), "Audio Output:"}, BoundList{59, Id(0x8000B500), "Buffer Latency:"},
        BoundList{82, Id(0x8000B700), "CPU Load:"}}) {
    Name(*this, audio, kNameX, l.y, l.name, 100);
    PlaceControl(*this, nullptr, audio.creater.CreateDropdownList(kListX, l.y, kListStyle, l.id), mode, l.id);
  }
  Name(*this, audio, kNameX, 105, "Total Latency:", 100);
  const int latencyId = Id(0x8000B600);
  PlaceControl(*this, nullptr, audio.creater.CreateLabel(kListX, 105, "0", 280, 13, kStyleValue, 0, 1, latencyId), mode,
               latencyId);

  // Both lists must exist before they are filled, so this comes at the end.
  UpdateMIDIInDevice();
  UpdateAudioOutDevice();
}

// Created last although it stands at the top of the right half; the positions are absolute, so
// creation order does not affect the layout.
void GlobalSoftwareSetupLayer::CreateOtherControls() {
  using namespace SoundPage;
  const int wh = ImageWidth(kTitleBarImage), wb = ImageWidth(kBodyImage);
  GlobalPagePanels::AddTitleBar(*this, wh / 2 + 8, 5, wh / 2 - 2, "Local Control", kTitleWidth);
  SoundPagePanel local = AddPanel(*this, kBodyImage, wb / 2 + 8, 25, wb / 2 - 2, 24);
  CheckBox(*this, local, kCheckX, 6, Id(0x8000A800), "Auto Local Control", 100);
}

// The base shows the page first and the groups are adjusted afterwards, so that its work does not
// undo the hiding. The result is the base's own. Repeated calls are harmless, as the widths are
// set to a fixed value and not increased.
bool GlobalSoftwareSetupLayer::Show(bool redraw) {
  const bool shown = GlobalPageLayerBase::Show(redraw);
  XEControlContainer* title = GetContainerByIndex(kTitleContainer);
  if (!title || !m_pSynth) return shown;
  // The group takes the title container's width and is shown again at that size; an index without
  // a container is skipped.
  auto widen = [&](int index) {
    if (XEControlContainer* group = GetContainerByIndex(index)) {
      group->width = title->width;
      group->Show(redraw);
    }
  };
  // Without pattern-name synchronisation the SEQ row takes over the space of the option beside it.
  if (!m_pSynth->IsEnableSyncDrumPatternNames()) widen(kSeqContainer);
  // Both conditions must hold for the sync group to stay. Otherwise it is hidden, and the Formant
  // Motion and Drum Kit rows extend into the space it leaves.
  if (!(Z6200::EXBANK_WITHRAMBANK && m_pSynth->IsEnableSyncSampleNames())) {
    if (XEControlContainer* sync = GetContainerByIndex(kSyncContainer)) sync->Hide(redraw);
    widen(kFormantContainer);
    widen(kDrumKitContainer);
  }
  return shown;
}

// For the two device lists the value is an item index, which is turned into the item's text and
// stored under the matching name parameter. Other controls leave nameId at -1 and go straight to
// the base, which also receives the device lists' changes afterwards.
void GlobalSoftwareSetupLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  int nameId = -1;
  if (control && control == mAudioDriverList)
    nameId = kAudioOutNameId;
  else if (control && control == mMIDIPortList)
    nameId = kMIDIInNameId;
  if (nameId != -1) {
    std::string text;
    // The cast is valid because nameId is set only for the two drop-down lists. An unreadable or
    // empty item writes nothing, so the stored name is kept.
    if (static_cast<XEDropdownList*>(control)->GetItemText(text, value) && !text.empty())
      PutParamString(GetTargetMode(), nameId, text);
  }
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

bool GlobalSoftwareSetupLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  return GlobalPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

void GlobalSoftwareSetupLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  using M = MenuItemInfo;
  // The page has its own list because it offers saving the defaults and choosing the auto-load
  // file, and has no entries for writing or transferring the global data alone.
  for (const M* entry : {&M::kMenuItemInfo_SaveDefault, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Load,
                         &M::kMenuItemInfo_Save, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_SelectAutoLoadFile,
                         &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Import, &M::kMenuItemInfo_Separator,
                         &M::kMenuItemInfo_ReceiveAll, &M::kMenuItemInfo_TransmitAll})
    list.push_back(*entry);
}

// The arguments are ignored: any report, including a lost connection, rebuilds both lists from the
// current state.
void GlobalSoftwareSetupLayer::OnRemoteSynthConnectionStateChanged(Z6200::IRemoteSynth*, bool, bool) {
  UpdateMIDIInDevice();
  UpdateAudioOutDevice();
}

// Refills the list and selects the port in use. With ports A and B and B in use, the items are A,
// B and the selection is 1. With none in use, the items are kNoDevice, A, B and the selection
// stays 0.
void GlobalSoftwareSetupLayer::UpdateMIDIInDevice() {
  if (!mMIDIPortList) return;
  mMIDIPortList->DeleteAllItems();
  MIDIDevKey inUse(kDevTypeNone, nullptr, nullptr, 0);
  const std::vector<MIDIDevKey>* keys = nullptr;
  if (m_pSynth) {
    m_pSynth->GetMIDIConnectionState(nullptr, &inUse, nullptr, nullptr, nullptr);
    keys = m_pSynth->GetMIDIInKeyDevArray();
  }
  // Without a synthesizer or a key array this is an empty list, so the code below needs no
  // separate case.
  const std::vector<MIDIDevKey> ports = keys ? *keys : std::vector<MIDIDevKey>{};
  const std::string current = XEUtils::GetMIDIPortName(ports, inUse);
  // The extra entry appears only when no port is in use; that is why the loop can take i as the
  // item index without an offset.
  if (current.empty()) mMIDIPortList->AddItem(kNoDevice, false);
  int selection = 0;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::string name = XEUtils::GetMIDIPortName(ports, ports[i]);
    mMIDIPortList->AddItem(name.c_str(), false);
    if (name == current) selection = static_cast<int>(i);
  }
  mMIDIPortList->SetMinIntValue(0, true);
  // The range follows the item count, which includes the optional entry, and is set before the
  // selection so that the new index meets the new limits.
  mMIDIPortList->SetMaxIntValue(mMIDIPortList->GetItemCount() - 1, true);
  mMIDIPortList->SetIntValue(selection, true);
}

// Refills the list and selects the driver in use. Unlike the MIDI list, kNoDevice is always the
// first item, so driver i is item i + 1. With drivers X and Y and Y in use, the selection is 2.
void GlobalSoftwareSetupLayer::UpdateAudioOutDevice() {
  if (!mAudioDriverList) return;
  AudioDevKey inUse;
  std::string current;
  // Without a synthesizer or an audio link the name stays empty, and the selection stays on
  // kNoDevice.
  if (m_pSynth && m_pSynth->GetAudioConnectionState(&inUse, nullptr, nullptr)) current = inUse.name;
  std::vector<std::string> names;
  for (int i = 0; i < XEUtils::GetAudioOutEntrySize(m_pSynth); ++i)
    names.push_back(XEUtils::GetAudioOutName(m_pSynth, i));
  mAudioDriverList->DeleteAllItems();
  mAudioDriverList->AddItem(kNoDevice, false);
  int selection = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    mAudioDriverList->AddItem(names[i].c_str(), false);
    // Testing for selection 0 makes the first match win when two drivers share a name.
    if (selection == 0 && !current.empty() && names[i] == current) selection = static_cast<int>(i) + 1;
  }
  mAudioDriverList->SetMinIntValue(0, true);
  // The maximum is the number of drivers, not one less, because of the leading kNoDevice item: two
  // drivers give indices 0 to 2.
  mAudioDriverList->SetMaxIntValue(static_cast<int>(names.size()), true);
  mAudioDriverList->SetIntValue(selection, true);
}
