/*
 * Runs a Plexa module sub-page on top of the ordinary form page. Create builds the form and then a
 * grid of labels, which UpdateGEParamLabel names from the module's current GE. InitDropdownList
 * sorts parameters by id: group types and group assigns get their own filling, all others go to
 * the base class. Edits arrive as integers or as text; text for a non-text parameter is converted
 * and sent down the integer path, so both end in the edit buffer's post-processing. The block
 * addresses come from the virtual GetPIDSIDHigh methods, so one body of code serves each mode
 * class.
 */
#include "editor/pages/plexa/CPlexaTabPageLayer.h"

#include <algorithm>
#include <typeinfo>

#include "editor/base/ResourceManager.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "model/StringConverter.h"
#include "model/StringConverterEnumLive.h"
#include "sections/CurrentPlexaEditBuf.h"
#include "sections/PlexaGE.h"
#include "sections/PlexaRemote.h"
#include "sections/PlexaUtility.h"

namespace {

constexpr int kLabelX = 28, kLabelColumnStep = 391;
constexpr int kLabelY = 40, kLabelRowStep = 17;
constexpr int kLabelWidth = 151, kLabelHeight = 13;
constexpr int kLabelsPerColumn = 16;
// The top bit marks a switch press. It makes the int negative, which is how the change handler
// tells a press from a release.
constexpr unsigned kPressBit = 0x80000000u;

}  // namespace

// The trailing parentheses zero the flags, so a group's entries all read as disabled until its
// type pop-up has been filled.
CPlexaTabPageLayer::CPlexaTabPageLayer(Z6200::IRemoteSynth* synth, std::string caption, int module)
    : CTabPageLayer(synth, std::move(caption)), m_groupFlags(new bool[kGroups * kGroupTypes]()), m_module(module) {}

CPlexaTabPageLayer::~CPlexaTabPageLayer() { delete[] m_groupFlags; }

bool CPlexaTabPageLayer::Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backgroundName) {
  const bool created = CTabPageLayer::Create(form, window, backgroundName);
  if (m_module != -1) CreateGEParamLabels();
  return created;
}

void CPlexaTabPageLayer::CreateGEParamLabels() {
  XEControlCreater creater(ResourceManager::LoadImageFromCache(kGELabelImage), 0, 0);
  m_geLabels.clear();
  for (int i = 0; i < kGEParams; ++i) {
    // Labels run down the first column and then the second: i = 20 is column 1, row 4, so x = 28 +
    // 391 = 419 and y = 40 + 17 * 4 = 108.
    const int x = kLabelX + kLabelColumnStep * (i / kLabelsPerColumn);
    const int y = kLabelY + kLabelRowStep * (i % kLabelsPerColumn);
    XEStaticText* label = creater.CreateLabel(x, y, "GE Parameter", kLabelWidth, kLabelHeight, 0, 0, 1, -1);
    if (label) {
      AddControl(label, false);
      label->Show(false);
    }
    // A label that could not be made is stored as null all the same: the index in this vector is
    // the GE parameter number, and skipping one would shift the names after it.
    m_geLabels.push_back(label);
  }
  UpdateGEParamLabel();
}

void CPlexaTabPageLayer::UpdateGEParamLabel() {
  if (m_module == -1) return;
  // The GE number is the parameter at the very start of the module block, low byte 0. For module 2
  // of a combination that is 0x1000 + 0x400 * 2 = 0x1800.
  const int ge = GetParamValue(GetTargetMode(), GetPIDSIDHigh_Module(m_module));
  const auto set = Z6200::ePCMSET(Z6200::CPCMVersionHolder::m_version.load());
  for (int i = 0; i < static_cast<int>(m_geLabels.size()); ++i) {
    XEStaticText* label = m_geLabels[static_cast<std::size_t>(i)];
    if (!label) continue;
    // The string is new on each pass, so a failed lookup cannot leave the previous parameter's
    // name on this label.
    std::string name;
    Z6200::PlexaGE::GetGEParameterName(set, ge, i, name);
    label->SetPtrValue(name.data(), true);
  }
}

// --- The performance real-time group pop-ups ---------------------------------------------------

void CPlexaTabPageLayer::InitDropdownList(XEDropdownList* list, Z6200::PARAMDESC* desc) {
  if (!list || !desc) return;
  // The high byte selects the block and the low byte the parameter. In a combination 0x0D76 is the
  // type of group 0 (118 - 118) and 0x0D7E its assign (126 - 126).
  const int hi = desc->id & 0xFF00;
  const int lo = desc->id & 0xFF;
  if (hi != GetPIDSIDHigh_Common() || lo < kGroupTypeFirst || lo > kGroupAssignLast) {
    XESynthLayer::InitDropdownList(list, desc);
    return;
  }
  const Z6200::eMode mode = GetTargetMode();
  if (lo < kGroupAssignFirst) {
    const int group = lo - kGroupTypeFirst;
    bool allowTimeSignature = true;
    for (int other = 0; other < kGroups; ++other) {
      // The group being filled does not count against itself: if group 0 holds PE with assign 0,
      // its own list still offers PE, while the list of group 3 greys it out.
      if (other == group) continue;
      if (GetParamValue(mode, hi | (kGroupTypeFirst + other)) == kTypePE &&
          GetParamValue(mode, hi | (kGroupAssignFirst + other)) == 0)
        allowTimeSignature = false;
    }
    InitDropdownListForPerfRTGroup(list, desc, group, allowTimeSignature);
    return;
  }
  // The assign of a group follows the type of the same group, 8 parameters before it.
  InitDropdownListForPerfRTAssign(list, desc, GetParamValue(mode, hi | (lo - kGroups)));
}

void CPlexaTabPageLayer::InitDropdownListForPerfRTGroup(XEDropdownList* list, Z6200::PARAMDESC* desc, int group,
                                                        bool allowTimeSignature) {
  // Each group owns a row of seven flags, so group 2 starts at index 14. The list is given this
  // address rather than a temporary array, and the row is rewritten on every filling.
  bool* flags = m_groupFlags + kGroupTypes * group;
  list->DeleteAllItems();
  list->SetEnableParameterList(flags, kGroupTypes);
  for (int v = desc->minValue; v <= desc->maxValue; ++v) {
    std::string text;
    if (desc->converter) text = std::string(desc->converter->Format(v).c_str());
    list->AddItem(text.c_str(), text.c_str(), false);
    const int flag = v - desc->minValue;
    // Flags are indexed from the parameter's minimum, not by raw value. A value beyond the seventh
    // still gets an item, but the range check keeps it from writing into the next group's row.
    if (flag >= 0 && flag < kGroupTypes) flags[flag] = !(v == kTypePE && !allowTimeSignature);
  }
  list->SetMinIntValue(desc->minValue, true);
  list->SetMaxIntValue(desc->maxValue, true);
}

void CPlexaTabPageLayer::InitDropdownListForPerfRTAssign(XEDropdownList* list, Z6200::PARAMDESC* desc, int groupType) {
  list->DeleteAllItems();
  for (int v = desc->minValue; v <= desc->maxValue; ++v) {
    std::string name;
    // The same assign value has a different name under each group type, so the list must be filled
    // again when the type has changed.
    PlexaUtility::GetPerfRTAssignParameterName(groupType, v, name);
    list->AddItem(name.c_str(), name.c_str(), false);
  }
  list->SetMinIntValue(desc->minValue, true);
  list->SetMaxIntValue(desc->maxValue, true);
}

// --- Edits ---------------------------------------------------------------------------------------

void CPlexaTabPageLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // Exactly a switch: the pop-ups derive from it but report plain choices.
  if (control && typeid(*control) == typeid(CHfcCtrlSwitch)) {
    // A release reports the plain value: only the press counts, and every press toggles.
    if (value >= 0) return;
    // Without the press bit the rest is the old state: 0x80000000 leaves 0 and writes 1,
    // 0x80000001 leaves 1 and writes 0.
    value = (static_cast<unsigned>(value) & ~kPressBit) == 0 ? 1 : 0;
  }
  // The base class handles the edit first; the post-processing then works from the same value,
  // already toggled for a switch. With a synth that has no Plexa interface the edit ends here.
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
  auto* plexaSynth = dynamic_cast<Z6200::IPlexaRemoteSynth*>(m_pSynth);
  if (!plexaSynth) return;
  Z6200::CCurrentPlexaEditBuf plexa(plexaSynth, GetTargetMode());
  plexa.PostProcess_ChangeValue(GetTargetMode(), GetParameterIdByControl(control).paramId, value);
}

void CPlexaTabPageLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  const SParamIdInfo info = GetParameterIdByControl(control);
  Z6200::PARAMDESC desc{};
  // The order of the tests matters: the section is used only once the info counts, and the type is
  // read only after the description has been fetched.
  if (!info.Counts() || !info.section->GetParamDesc(info.paramId, &desc) || desc.ptype == Z6200::kPTypeText) {
    XESynthLayer::OnHfcCtrlPtrValueChanged(control, value);
    return;
  }
  // Typed values get the same repairs as values set with the mouse.
  OnHfcCtrlIntValueChanged(control, TypedValue(desc, value ? static_cast<const char*>(value) : ""));
}
