/*
 * Shows the oscillator mode, scale and pedal settings and, as its main part, three key zones that
 * can each be edited as text or on a bar. Both kinds of edit end in ApplyKeyValueChange, which
 * leaves the relation of the two keys to KeyRangeRules. The bars are not bound to parameters, so
 * OnPostSynchronizeControlWithParam moves them when a bottom or top key is synchronized. The row
 * index, shared by the id tables and m_zoneBars, is what links a zone's fields, parameters and
 * bar.
 */
#include "editor/pages/program/ProgBasicLayer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/controls/Z62ZoneSlopeBar.h"
#include "editor/pages/program/CProgBasicDrumTrackTabPageLayer.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/KeyRangeRules.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/StringConverter.h"

namespace {

struct PanelRecord {
  int x, y, width;
  const char* title;
};
// Neighbouring columns leave 3 pixels between them: 6 + 94 ends at 100 and the next starts at 103,
// then 103 + 169 ends at 272 and the next starts at 275.
constexpr PanelRecord kPanels[5] = {
    {6, 5, 94, "OSC Mode"},    {6, 81, 94, "X-Y Mode"}, {103, 5, 169, "Scale"}, {103, 81, 169, "Half-Damper Control"},
    {275, 5, 529, "Key Zone"},
};
constexpr const char* kScaleLabels[3] = {"Type", "Key", "Random"};
constexpr const char* kRowLabels[3] = {"OSC1", "OSC2", "Hold"};
constexpr const char* kColumnLabels[2] = {"Bottom Key", "Top Key"};
constexpr int kKeyZoneX = 275, kKeyZoneY = 25;
// The drum-track, X-Y and pads sub-pages edit program play parameters.
constexpr int kFirstPlayForm = 1035;
// A zone bar reports {handle, value}; handles 0 and 1 are the zone's ends, the others its slopes.
constexpr int kZoneLowHandle = 0, kZoneHighHandle = 1;
constexpr int kLowestTypedKey = 1, kHighestTypedKey = 127;

// Maps a parameter id to its zone row, or to -1 when it is no zone key. isTop may be null and is
// written only on a match; 0x15 gives row 1 with isTop true.
int ZoneRow(int id, bool* isTop) {
  for (int row = 0; row < 3; ++row) {
    if (id == ProgBasicLayer::kBottomIds[row] || id == ProgBasicLayer::kTopIds[row]) {
      if (isTop) *isTop = id == ProgBasicLayer::kTopIds[row];
      return row;
    }
  }
  return -1;
}

}  // namespace

ProgBasicLayer::ProgBasicLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool ProgBasicLayer::OnCreate() {
  std::fill(std::begin(m_zoneBars), std::end(m_zoneBars), nullptr);
  CreateControls();
  CreateKeyZoneControls();
  CreateSublevelTab();
  UpdateControlStatus();
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

bool ProgBasicLayer::OnDestroy() {
  const bool result = ProgEditLayer::OnDestroy();
  // Cleared after the base class's teardown so that GetZoneBar returns null instead of a bar of
  // the destroyed page.
  std::fill(std::begin(m_zoneBars), std::end(m_zoneBars), nullptr);
  return result;
}

Z62ZoneSlopeBar* ProgBasicLayer::GetZoneBar(int row) const { return row >= 0 && row < 3 ? m_zoneBars[row] : nullptr; }

void ProgBasicLayer::CreateControls() {
  for (const PanelRecord& panel : kPanels)
    SoundPage::AddTitleBar(*this, panel.x, panel.y, panel.width, panel.title, panel.width - 5);
  const int h = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  const Z6200::eMode mode = GetTargetMode();

  // The body starts at h + 5 and is 73 - h high, so it ends at 78 whatever the title image's
  // height, 3 pixels above the X-Y title bar at 81.
  SoundPagePanel osc = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, h + 5, 94, 73 - h);
  SoundPage::PlaceControl(*this, osc.container,
                          osc.creater.CreateSlideSwitch(11, 6, "Switch_OscillatorMode", 3, kOscModeId), mode,
                          kOscModeId);

  SoundPagePanel xy = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 6, h + 81, 94, 25);
  SoundPage::PlaceControl(*this, xy.container, xy.creater.CreateSwitch(11, 6, "Switch_ON_L", 2, kXYModeId, 0),
                          kPlayMode, kXYModeId);
  SoundPage::PlaceControl(*this, xy.container, xy.creater.CreateCheckBox(55, 6, kXYHoldId, 0), kPlayMode, kXYHoldId);
  SoundPage::PlaceLabel(*this, xy.container, xy.creater.CreateLabel(72, 6, "Hold", 20, 13, 0, 0, 1, -1));

  SoundPagePanel scale = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 103, h + 5, 169, 73 - h);
  for (int i = 0; i < 3; ++i) {
    CHfcControl* list = SoundPage::PlaceControl(
        *this, scale.container, scale.creater.CreateDropdownList(49, 4 + 16 * i, i == 0 ? 2 : 6, kScaleIds[i]), mode,
        kScaleIds[i]);
    const int listHeight = list ? list->GetControlRect().bottom - list->GetControlRect().top : 13;
    SoundPage::PlaceLabel(*this, scale.container,
                          scale.creater.CreateLabel(7, 4 + 16 * i, kScaleLabels[i], 40, listHeight, 0, 0, 1, -1));
  }

  SoundPagePanel damper = SoundPage::AddPanel(*this, SoundPage::kBodyImage, 103, h + 81, 169, 25);
  SoundPage::PlaceControl(*this, damper.container, damper.creater.CreateCheckBox(7, 6, kHalfDamperId, 0), mode,
                          kHalfDamperId);
  SoundPage::PlaceLabel(*this, damper.container,
                        damper.creater.CreateLabel(25, 6, "Enable Half-Damper", 120, 13, 0, 0, 1, -1));
}

void ProgBasicLayer::CreateKeyZoneControls() {
  const Z6200::eMode mode = GetTargetMode();
  SoundPagePanel zone = SoundPage::AddPanel(*this, SoundPage::kBodyImage, kKeyZoneX, kKeyZoneY, 529, 101);
  for (int i = 0; i < 3; ++i) {
    // The bars stand for two parameters each: the page moves them itself.
    m_zoneBars[i] = static_cast<Z62ZoneSlopeBar*>(SoundPage::PlaceControl(
        *this, zone.container, zone.creater.CreateZoneSlopeBar(2, 53 + 6 * i, kZoneBarId + i, kZoneBarWidth), mode,
        -1));
  }
  // b % 2 picks the column and b / 2 the block, so the four headings stand at x = 57, 147, 307 and
  // 397, the same offsets as the text fields below them.
  for (int b = 0; b < 4; ++b)
    SoundPage::PlaceLabel(
        *this, zone.container,
        zone.creater.CreateLabel(57 + 90 * (b % 2) + 250 * (b / 2), 6, kColumnLabels[b % 2], 60, 13, 0, 0, 0, -1));
  // OSC1 and OSC2 share the left block on two lines, at y = 20 and 35; the hold zone takes the
  // first line of the right block, 250 pixels over, with its switch before its label.
  for (int b = 0; b < 3; ++b) {
    const int rowY = 20 + 15 * (b % 2);
    const int d = 250 * (b / 2);
    if (b == 2)
      SoundPage::PlaceControl(*this, zone.container, zone.creater.CreateCheckBox(d + 7, 20, kHoldId, 0), mode, kHoldId);
    const int labelX = b == 2 ? 274 : 9;
    const int labelY = b == 2 ? 22 : 22 + 15 * (b % 2);
    SoundPage::PlaceLabel(*this, zone.container,
                          zone.creater.CreateLabel(labelX, labelY, kRowLabels[b], 50, 13, 0, 0, 0, -1));
    SoundPage::PlaceControl(*this, zone.container,
                            zone.creater.CreateTextEdit(d + 57, rowY, 40, 13, kBottomIds[b], false), mode,
                            kBottomIds[b]);
    SoundPage::PlaceControl(*this, zone.container,
                            zone.creater.CreateTextEdit(d + 147, rowY, 40, 13, kTopIds[b], false), mode, kTopIds[b]);
  }
  // Synchronizing a zone key also places its bar, and a row without a bar is passed over, so
  // m_zoneBars has to be filled before this call.
  SynchronizeAllControlWithParam(nullptr, true);
}

void ProgBasicLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_Basic", 130, 76);
  for (int formId : kSubPageForms) {
    // Forms 1035, 1036 and 1038 give 0, 1 and 3 and edit the play section; 1024 gives -11 and
    // stays in the page's own mode.
    const int fromPlay = formId - kFirstPlayForm;
    const Z6200::eMode mode = fromPlay == 0 || fromPlay == 1 || fromPlay == 3 ? kPlayMode : GetTargetMode();
    FormSubPages::Add(*this, formId, mode,
                      formId == CProgBasicDrumTrackTabPageLayer::kFormId
                          ? new CProgBasicDrumTrackTabPageLayer(m_pSynth, "")
                          : nullptr);
  }
}

// --- Key zones -------------------------------------------------------------------------------------

void ProgBasicLayer::ApplyKeyValueChange(int id, int value) {
  for (int row = 0; row < 3; ++row)
    KeyRangeRules::ApplyPair(*this, GetTargetMode(), kBottomIds[row], kTopIds[row], id, value);
}

bool ProgBasicLayer::TypedKey(int id, const char* text, int* key) {
  // atoi gives 0 for text that does not start with a number, so a note name falls through to the
  // converter, as do 0 and 200. Typing 60 is taken as key 60 without asking for a description.
  const int number = std::atoi(text);
  if (number >= kLowestTypedKey && number <= kHighestTypedKey) {
    *key = number;
    return true;
  }
  // As the framework does with typed text: a parameter without a description takes none.
  Z6200::PARAMDESC desc{};
  if (!GetParamDesc(&desc, GetTargetMode(), id)) return false;
  *key = desc.converter ? desc.converter->Parse(text) : number;
  return true;
}

void ProgBasicLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  const int id = control ? control->GetControlId() : -1;
  // A zone key goes to the range rule instead of the base handler, which would not look at the
  // other end of the zone.
  if (ZoneRow(id, nullptr) >= 0) return ApplyKeyValueChange(id, value);
  ProgEditLayer::OnHfcCtrlIntValueChanged(control, value);
  if (id == kOscModeId) SetRedrawFlag(true);
}

void ProgBasicLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  const int id = control ? control->GetControlId() : -1;
  // Sixteen ids are set aside from kZoneBarId, whose low four bits are 0, so id % 16 is the row:
  // 0x40002 gives row 2. Rows 3 to 15 have no bar and are dropped.
  if (id >= kZoneBarId && id <= kZoneBarId + 0xF) {
    const int row = id % 16;
    if (!value || row > 2) return;
    const int* report = static_cast<const int*>(value);
    if (report[0] == kZoneHighHandle) ApplyKeyValueChange(kTopIds[row], report[1]);
    if (report[0] == kZoneLowHandle) ApplyKeyValueChange(kBottomIds[row], report[1]);
    return;
  }
  // Text edits stop here whether or not they are accepted: an id that is no zone key, or text that
  // TypedKey refuses, changes nothing and does not reach the base handler.
  if (dynamic_cast<CHfcCtrlCharEditText*>(control)) {
    int key = 0;
    if (ZoneRow(id, nullptr) >= 0 && TypedKey(id, value ? static_cast<const char*>(value) : "", &key))
      ApplyKeyValueChange(id, key);
    return;
  }
  ProgEditLayer::OnHfcCtrlPtrValueChanged(control, value);
}

// Mirrors a zone key into its bar. The value is read back from the parameter, and ids outside the
// zones or rows whose bar is not built yet are ignored.
void ProgBasicLayer::OnPostSynchronizeControlWithParam(CHfcControl*, Z6200::ISection*, int id) {
  bool isTop = false;
  const int row = ZoneRow(id, &isTop);
  if (row < 0 || !m_zoneBars[row]) return;
  const int value = GetParamValue(GetTargetMode(), id);
  if (isTop)
    m_zoneBars[row]->SetParamZoneMax(value, true);
  else
    m_zoneBars[row]->SetParamZoneMin(value, true);
}

// --- Status, drawing and menu ----------------------------------------------------------------------

void ProgBasicLayer::UpdateControlStatus() { UpdateOSCModeSelector(); }

void ProgBasicLayer::UpdateOSCModeSelector() {
  const bool twoOscillators = GetParamValue(GetTargetMode(), kOscModeId) == 1;
  // An oscillator mode of 1 means two oscillators; with any other value OSC2's two fields and its
  // bar are disabled together.
  for (int id : {kBottomIds[1], kTopIds[1], kZoneBarId + 1}) {
    CHfcControl* control = GetControlById(id, 0);
    if (!control) continue;
    if (twoOscillators)
      control->Enable(true);
    else
      control->Disable(true);
  }
}

// The position is in page coordinates: y = 97 is 72 pixels into the key-zone panel at 25, below
// the third bar, which starts 65 pixels into that panel.
void ProgBasicLayer::OnPostDrawBackground(CHfcOffscreenContext* context) {
  CHfcBmp* keyboard = ResourceManager::LoadImageFromCache(kKeyboardImage);
  if (!context || !keyboard) return;
  context->CopyBmp(kKeyboardX, kKeyboardY, keyboard->m_width, keyboard->m_height, keyboard, 0, 0);
}

void ProgBasicLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
  // The drum-name entry is offered only when a synth is attached and reports the feature as
  // enabled.
  if (m_pSynth && m_pSynth->IsEnableSyncDrumPatternNames()) {
    list.push_back(MenuItemInfo::kMenuItemInfo_Separator);
    list.push_back(MenuItemInfo::kMenuItemInfo_SyncUserDrumName);
  }
}
