/*
 * Builds the drum-kit page and keeps its controls, its key strip and its three sub-pages on one
 * kit and key. Typed keys, chased notes, parameter changes, mode changes and Show feed the request
 * list; OnIdle drains it and calls ChangeCurrentNote here and on the sub-pages. A kit change takes
 * a second path, through m_pendingKit and m_kitPending, and is applied ahead of the key in the
 * same idle. OnCreate must place the controls before it sets the first key, because
 * ChangeCurrentNote finds them by id.
 */
#include "editor/pages/global/GlobalDrumKitLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/global/CGlobalDrumkitTabPageLayer.h"
#include "editor/pages/global/GlobalPagePanels.h"
#include "editor/pages/global/XEKeySelector.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/XEUtils.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/Section.h"
#include "model/StringConverter.h"

namespace {

constexpr int kKitSelectorKind = 0;     // opens the drum-kit browser
constexpr int kSampleSelectorKind = 1;  // opens the drum-sample browser
constexpr int kSelectorStyle154 = 8, kSelectorStyle139 = 6;
constexpr int kDropdownStyle80 = 5;
constexpr int kLabelHeight = 13;
constexpr int kKeySelectorX = 158, kKeySelectorY = 49;
constexpr const char* kSampleNames[4] = {"High", "Mid-High", "Mid-Low", "Low"};

XEStaticText* Label(XEControlCreater& creater, int x, int y, const char* text, int width) {
  return creater.CreateLabel(x, y, text, width, kLabelHeight, 0, 0, 1, -1);
}

}  // namespace

GlobalDrumKitLayer::GlobalDrumKitLayer(Z6200::IRemoteSynth* synth) : GlobalPageLayerBase(synth, false) {
  SetTargetMode(kTargetMode);
}

GlobalDrumKitLayer::~GlobalDrumKitLayer() {
  // Destroyed here, while this is still the drum-kit page: its teardown leaves the MIDI sinks.
  if (IsCreated()) Destroy();
  // Runs whether or not the page was created, so that the synthesizer keeps no pointer to a
  // destroyed sink.
  if (m_pSynth) m_pSynth->UnadviseMIDISink(this);
}

bool GlobalDrumKitLayer::OnCreate() {
  // RequestChangeNote may have been called before the page existed; such leftovers are dropped, so
  // that the page starts at key 0.
  m_kitPending = false;
  m_requestLock.Lock();
  m_requests.clear();
  m_requestLock.Unlock();
  CreateMainControls();
  // Called directly, not queued: the controls show key 0 before the page is used. The sub-pages do
  // not exist yet and get their keys from OnIdle later.
  ChangeCurrentNote(0);
  CreateSublevelTab();
  // Comes after the controls and sub-pages are built, so a note that arrives at once finds the Key
  // Chase box in place.
  if (m_pSynth) m_pSynth->AdviseMIDISink(this);
  return GlobalPageLayerBase::OnCreate();
}

bool GlobalDrumKitLayer::OnDestroy() {
  if (m_pSynth) m_pSynth->UnadviseMIDISink(this);
  // The strip owns the sub-pages, so the pointers are only forgotten here, before the base class
  // tears the page down.
  std::fill(std::begin(m_subPages), std::end(m_subPages), nullptr);
  return GlobalPageLayerBase::OnDestroy();
}

void GlobalDrumKitLayer::CreateMainControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  const int wb = ImageWidth(kBodyImage);

  GlobalPagePanels::AddTitleBar(*this, 6, 5, ImageWidth(kTitleBarImage), "Drum Kit", 80);

  SoundPagePanel key = AddPanel(*this, kBodyImage, 6, 46, wb, 39);
  PlaceLabel(*this, nullptr, Label(key.creater, 10, 5, "Key", 30));
  // Controls of the page itself are placed with -1 where a bound control gives its parameter
  // index.
  if (CHfcControl* edit =
          PlaceControl(*this, nullptr, key.creater.CreateTextEdit(60, 5, 40, 13, kKeyEditId, false), mode, -1)) {
    edit->SetMinIntValue(0, false);
    edit->SetMaxIntValue(127, false);
  }
  PlaceControl(*this, nullptr, key.creater.CreateCheckBox(60, 23, kAssignIndex, 0), mode, kAssignIndex);
  PlaceLabel(*this, nullptr, Label(key.creater, 78, 23, "Assign", 35));
  PlaceControl(*this, nullptr, key.creater.CreateCheckBox(710, 13, kKeyChaseId, 0), mode, -1);
  PlaceLabel(*this, nullptr, Label(key.creater, 728, 13, "Key Chase", 50));

  SoundPagePanel kit = AddPanel(*this, kBodyImage, 6, 25, wb, 20);
  PlaceLabel(*this, nullptr, Label(kit.creater, 10, 4, "Drum Kit", 50));
  PlaceControl(*this, nullptr,
               kit.creater.CreateSoundSelector(60, 4, kKitSelectorKind, kSelectorStyle154, kKitIndex, 0), mode,
               kKitIndex);

  SoundPagePanel samples = AddPanel(*this, kBodyImage, 6, 86, wb, 40);
  // Two columns of two rows: samples 0 and 1 stand at the left at y 1 and 19, samples 2 and 3 at
  // half the panel's width at the same heights.
  for (int n = 0; n < 4; ++n)
    CreateSampleControls(samples.creater, n < 2 ? 0 : wb / 2, n % 2 ? 19 : 1, n, kSampleNames[n]);

  // The key strip lies on the page itself, over the key group.
  auto* selector = new XEKeySelector();
  // The strip belongs to the page only once both Create and AddControl have succeeded; if either
  // fails it is deleted below and the page works without it, since ChangeCurrentNote tests for
  // null.
  if (selector->Create(kKeySelectorX, kKeySelectorY, ResourceManager::LoadImageFromCache(kBodyImage), kKeySelectorX,
                       kKeySelectorY, kKeySelectorId) &&
      AddControl(selector, false)) {
    selector->m_pListener = this;
    selector->Show(false);
  } else {
    delete selector;
  }

  // Kit 0, key 0: the same key that OnCreate then gives the page's own controls.
  if (Z6200::IGlobalArraySection* kits = m_pSynth ? m_pSynth->GetDrumKits() : nullptr) kits->Select(0, 0);
}

void GlobalDrumKitLayer::CreateSampleControls(XEControlCreater& creater, int x, int y, int sample, const char* name) {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  // Each layer's parameters lie 20 above the previous layer's: sample 2 has its switch at 53, its
  // bank at 54 and its number at 55.
  const int offset = 20 * sample;
  PlaceLabel(*this, nullptr, Label(creater, x + 10, y + 4, name, 50));
  PlaceControl(*this, nullptr, creater.CreateCheckBox(x + 60, y + 4, kSampleSwitchIndex + offset, 0), mode,
               kSampleSwitchIndex + offset);
  PlaceControl(*this, nullptr, creater.CreateDropdownList(x + 74, y + 4, kDropdownStyle80, kSampleBankIndex + offset),
               mode, kSampleBankIndex + offset);
  PlaceControl(*this, nullptr,
               creater.CreateSoundSelector(x + 155, y + 4, kSampleSelectorKind, kSelectorStyle139,
                                           kSampleNumberIndex + offset, 0),
               mode, kSampleNumberIndex + offset);
}

void GlobalDrumKitLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab(kSubTabImage, kSubTabY, kSubTabWidth);
  for (int i = 0; i < 3; ++i) {
    auto* page = new CGlobalDrumkitTabPageLayer(m_pSynth);
    // A sub-page that could not be added leaves a null slot, which OnIdle skips.
    m_subPages[i] = FormSubPages::Add(*this, kSubPageForms[i], GetTargetMode(), page) ? page : nullptr;
  }
}

CGlobalDrumkitTabPageLayer* GlobalDrumKitLayer::GetSubPage(int index) const {
  return index >= 0 && index < 3 ? m_subPages[index] : nullptr;
}

// The key field is the page's record of its current key; without the field the key counts as 0.
int GlobalDrumKitLayer::CurrentKey() {
  CHfcControl* edit = GetControlById(kKeyEditId, 0);
  return edit ? edit->GetIntValue() : 0;
}

// Brings the key field, the strip and the bound controls to one key. It touches controls, so other
// threads must go through RequestChangeNote. The field gets the number first, for CurrentKey to
// read back, and then the note name as its text.
void GlobalDrumKitLayer::ChangeCurrentNote(int key) {
  if (CHfcControl* edit = GetControlById(kKeyEditId, 0)) {
    edit->SetIntValue(key, true);
    std::string name = XEUtils::GetKeyNoteString(key);
    edit->SetPtrValue(name.data(), true);
  }
  if (CHfcControl* selector = GetControlById(kKeySelectorId, 0)) selector->SetIntValue(key, true);
  DrumKitKeys::MoveToKey(*this, key);
}

// Touches nothing but the guarded list, which is what lets any thread call it.
void GlobalDrumKitLayer::RequestChangeNote(int key) {
  m_requestLock.Lock();
  m_requests.push_back(key);
  m_requestLock.Unlock();
}

// Selects the kit at the key now shown, so that changing kits does not move the key. The number is
// limited to 0..143: -1 gives kit 0 and 200 gives kit 143. The controls are then read again, as
// their values belong to the new kit.
void GlobalDrumKitLayer::ChangeSelectedDrumKit(int kit) {
  if (Z6200::IGlobalArraySection* kits = m_pSynth ? m_pSynth->GetDrumKits() : nullptr)
    kits->Select(static_cast<unsigned>(std::clamp(kit, 0, kKitCount - 1)), static_cast<unsigned>(CurrentKey()));
  SynchronizeAllControlWithParam(nullptr, true);
}

void GlobalDrumKitLayer::OnIdle(unsigned long elapsedMs) {
  if (m_kitPending) {
    // Cleared before the call, so that a kit change reported during it stays pending for the next
    // idle.
    m_kitPending = false;
    ChangeSelectedDrumKit(m_pendingKit);
  }
  // The lock stays held until all four pages have moved, so that no request slips in between.
  m_requestLock.Lock();
  if (!m_requests.empty()) {
    // Only the newest request counts: with 36, 38 and 42 queued, the page goes straight to 42.
    const int key = m_requests.back();
    m_requests.clear();
    ChangeCurrentNote(key);
    for (CGlobalDrumkitTabPageLayer* page : m_subPages)
      if (page) page->ChangeCurrentNote(key);
  }
  m_requestLock.Unlock();
  // Comes last: a kit or key that the base class's idle brings in waits for the next idle.
  GlobalPageLayerBase::OnIdle(elapsedMs);
}

// The key field is no synthesizer parameter, so its changes stop here and do not reach the base
// class.
void GlobalDrumKitLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (control && control->GetControlId() == kKeyEditId) {
    RequestChangeNote(value);
    return;
  }
  GlobalPageLayerBase::OnHfcCtrlIntValueChanged(control, value);
}

void GlobalDrumKitLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (!control || control->GetControlId() != kKeyEditId)
    return GlobalPageLayerBase::OnHfcCtrlPtrValueChanged(control, value);
  const char* text = value ? static_cast<const char*>(value) : "";
  // "60" gives key 60. "C4" reads as 0 and "200" is out of range, so both go to the converter of
  // the key parameter; without a converter the key is 0.
  const long number = std::strtol(text, nullptr, 10);
  // 0 is no key number: like any other text it goes through the note names.
  int key = static_cast<int>(number);
  if (number < 1 || number > 127) {
    key = 0;
    Z6200::PARAMDESC desc{};
    if (GetParamDesc(&desc, GetTargetMode(), kKeyIndex) && desc.converter) key = desc.converter->Parse(text);
  }
  RequestChangeNote(key);
}

// Returning true marks the press on Key Chase as handled, and the base class does not see it.
bool GlobalDrumKitLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  if (control && control->GetControlId() == kKeyChaseId) {
    control->SetIntValue(control->GetIntValue() ? 0 : 1, true);
    return true;
  }
  return GlobalPageLayerBase::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
}

bool GlobalDrumKitLayer::IsChasing() {
  CHfcControl* chase = GetControlById(kKeyChaseId, 0);
  return IsShown() && chase && chase->GetIntValue() != 0;
}

// The mask drops the channel, so a note-on counts on any of the 16 channels: 0x90 and 0x95 both
// pass, a note-off such as 0x80 does not.
void GlobalDrumKitLayer::ChaseNote(unsigned char status, int key) {
  // A malformed message may carry a data byte of 128 or more: that is no key of the kit.
  if ((status & 0xF0) != 0x90 || key < 0 || key > 127 || !IsChasing()) return;
  RequestChangeNote(key);
}

void GlobalDrumKitLayer::OnMidiIn(unsigned char status, unsigned char data1, unsigned char) {
  ChaseNote(status, data1);
}

void GlobalDrumKitLayer::OnRemoteSynthMIDIIn(Z6200::IRemoteSynth*, const void* bytes, unsigned length) {
  // A status byte and a key byte are needed; anything shorter is ignored.
  if (!bytes || length < 2) return;
  const auto* b = static_cast<const unsigned char*>(bytes);
  ChaseNote(b[0], b[1]);
}

void GlobalDrumKitLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  SynchronizeAllControlWithParam(nullptr, true);
  GlobalPageLayerBase::OnIdleSectionReinitialized(section);
}

// The low byte of the id is the parameter index and the bits above it carry the key: id 0x3C02 is
// index 2 for key 60. A kit's value is read at once but selected on the idle.
void GlobalDrumKitLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  GlobalPageLayerBase::OnIdleSectionParamChanged(section, id);
  if ((id & 0xFF) == kKitIndex) {
    m_pendingKit = GetParamValue(GetTargetMode(), id);
    m_kitPending = true;
  } else if ((id & 0xFF) == kKeyIndex) {
    RequestChangeNote((id >> 8) & 0x7F);
  }
}

// Asks for the same key again, so that the page and its sub-pages are refreshed on the next idle.
void GlobalDrumKitLayer::OnIdleRemoteSynthModeChanged(Z6200::IRemoteSynth*, int mode) {
  // The two global modes in which the synthesizer sends its drum-kit changes.
  if (IsShown() && (mode == 6 || mode == 8)) RequestChangeNote(CurrentKey());
}

bool GlobalDrumKitLayer::Show(bool redraw) {
  GlobalPageLayerBase::Show(redraw);
  if (!GetControlById(kKeyEditId, 0) || !m_pSynth) return true;
  const int key = CurrentKey();
  // Outside Program mode there is no program kit to follow; the page keeps its kit and just
  // refreshes its key.
  if (m_pSynth->GetSoundMode() != kProgramSoundMode) {
    RequestChangeNote(key);
    return true;
  }
  const Z6200::SOUNDINDEX sound = m_pSynth->GetCurSound();
  // A drum program outside the GM bank decides the kit: with kit 12 in the program, m_keptKit
  // becomes 12 and the next idle selects it. Any other program keeps the kit taken earlier and
  // refreshes the key; if none was ever taken, kit 0 is selected. The max keeps a negative reading
  // from being mistaken for the "before any" mark of -1.
  if (GetParamValue(Z6200::eMode(3), kOscModeId) == kDrumsOscMode && sound.bank != kGMDrumBank) {
    m_keptKit = std::max(0, GetParamValue(Z6200::eMode(3), kProgramKitId));
  } else if (m_keptKit >= 0) {
    RequestChangeNote(key);
    return true;
  } else {
    m_keptKit = 0;
  }
  // The page follows the program's kit on its next idle, as after a kit chosen in its list. Showing the page writes
  // nothing: a change posted from here would reach the host as an edit of what it saves.
  m_pendingKit = m_keptKit;
  m_kitPending = true;
  return true;
}

void GlobalDrumKitLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  using M = MenuItemInfo;
  for (const M* entry : {&M::kMenuItemInfo_WriteDrumKit, &M::kMenuItemInfo_RenameDrumKit, &M::kMenuItemInfo_CopyDrumKit,
                         &M::kMenuItemInfo_CopyKeySetup, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Load,
                         &M::kMenuItemInfo_Save, &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_Import,
                         &M::kMenuItemInfo_Separator, &M::kMenuItemInfo_ReceiveAll, &M::kMenuItemInfo_TransmitAll,
                         &M::kMenuItemInfo_ReceiveDrumKit, &M::kMenuItemInfo_TransmitDrumKit})
    list.push_back(*entry);
}
