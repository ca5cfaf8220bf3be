// The page's refresh of bound controls from the model, and the user's edits written back.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "editor/controls/CXBCtrlEnvelopeGraph.h"
#include "editor/controls/CXBCtrlFxRoutingGraph.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEKnob.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/EnvelopeGraphManager.h"
#include "editor/base/FontManager.h"
#include "editor/shell/FxRoutingGraphManager.h"
#include "editor/shell/KeyTrkGraphManager.h"
#include "editor/shell/VeloZoneGraphManager.h"
#include "editor/shell/XESynthLayer.h"
#include "editor/shell/XEUtils.h"
#include "editor/shell/XYSetupGraphManager.h"
#include "gui/HfcBmpFont.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlHorizontalSlideSwitch.h"
#include "gui/controls/CHfcCtrlSlideSwitch.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "gui/controls/CHfcCtrlTextSwitch.h"
#include "model/Section.h"
#include "model/StringConverter.h"
#include "model/StringConverterEnumLive.h"
#include "sections/PlexaGE.h"
#include "sections/PlexaRemote.h"
#include "sections/PlexaUtility.h"

using Z6200::ISection;
using Z6200::PARAMDESC;

namespace {

constexpr std::uint32_t kFlagHidden = Z6200::kParamFlagHidden;
constexpr std::uint32_t kFlagTypedNumber = 0x100;
// Counts only together with 0x100: TypedValue goes straight to the converter when that flag is
// missing.
constexpr std::uint32_t kFlagTypedPlusOne = 0x200;

template <typename T>
bool Is(const CHfcControl* control) {
  // Compares the exact dynamic type, so a class derived from T does not match and needs its own
  // test. A null control would throw std::bad_typeid, hence the null checks in the callers.
  return typeid(*control) == typeid(T);
}

// The first text of a converter's display pair (the whole string up to its first zero byte).
std::string FirstText(const std::string& pair) { return std::string(pair.c_str()); }

// The second text: what follows the first zero byte, up to the next.
std::string SecondText(const std::string& pair) {
  // A pair of "Piano", a zero byte and "Pno" gives "Pno". If the zero byte is the last character,
  // the pointer lands on the terminator of c_str() and the result is empty.
  const std::size_t zero = pair.find('\0');
  if (zero == std::string::npos) return std::string();
  return std::string(pair.c_str() + zero + 1);
}

bool IsSlideSwitch(const CHfcControl* control) {
  return Is<CHfcCtrlSlideSwitch>(control) || Is<CHfcCtrlHorizontalSlideSwitch>(control);
}

// Taken by value because SetPtrValue is handed a writable buffer; that buffer is gone once this
// function returns.
void SetText(CHfcControl* control, std::string text) { control->SetPtrValue(text.data(), true); }

}  // namespace

int XESynthLayer::TypedValue(const PARAMDESC& desc, const char* text) {
  const auto parse = [&] { return desc.converter ? desc.converter->Parse(text) : 0; };
  if (!(desc.flags & kFlagTypedNumber)) return parse();
  int value = std::strcmp(text, "0") == 0 ? 0 : std::atoi(text);
  // Two below the minimum stays out of range even after the plus one. With a range of 0 to 127 and
  // both flags, "abc" becomes -2, then -1, and goes to the converter. "00" goes the same way,
  // since only a plain "0" counts as zero.
  if (value == 0 && std::strcmp(text, "0") != 0) value = desc.minValue - 2;  // no number at all
  // With this flag the typed number is one less than the stored value: 5 is stored as 6. The range
  // check comes after the shift, so it applies to the stored value.
  if (desc.flags & kFlagTypedPlusOne) value += 1;
  if (value >= desc.minValue && value <= desc.maxValue) return value;
  return parse();
}

void XESynthLayer::SynchronizeControlWithParam(CHfcControl* control, bool full) {
  const SParamIdInfo info = GetParameterIdByControl(control);
  // A null or unbound control yields {null, -1}, which does not count, so callers need no check of
  // their own.
  if (info.Counts()) SynchronizeControlWithParam(control, info.section, info.paramId, full);
}

void XESynthLayer::SynchronizeAllControlWithParam(ISection*, bool full) {
  // A refresh never changes the bindings, but copy the keys anyway: a page's post-synchronise hook
  // may relink.
  std::vector<std::pair<std::int64_t, SParamIdInfo>> bound;
  bound.reserve(m_bindings.size());
  // AssociateCtrlIdWithParamId stores whatever it is given, so an entry may have no section; there
  // is nothing to read for it.
  for (const auto& [key, binding] : m_bindings)
    if (binding.info.section) bound.emplace_back(key, binding.info);
  for (const auto& [key, info] : bound) {
    const int id = static_cast<int>(static_cast<std::uint64_t>(key) >> 32);
    // A control may be bound without being on the page. It is skipped and keeps its binding.
    if (CHfcControl* control = GetControlById(id, static_cast<int>(key)))
      SynchronizeControlWithParam(control, info.section, info.paramId, full);
  }
}

// Reads description and value afresh from the section, so a late or repeated replay still ends at
// the current state. The control is left untouched when the section cannot describe the id. The
// graph managers and the hook come last and find the control already updated.
void XESynthLayer::SynchronizeControlWithParam(CHfcControl* control, ISection* section, int id, bool full) {
  PARAMDESC desc{};
  if (!control || !section || id == -1 || !section->GetParamDesc(id, &desc)) return;

  if (full) {
    // Any one of the locked bits is enough to disable the control.
    if (desc.flags & Z6200::kParamFlagsLocked)
      control->Disable(true);
    else
      control->Enable(true);
    CHfcControl* label = GetControlById(id + kLabelIdOffset, 0);
    if (desc.flags & kFlagHidden) {
      control->Hide(true);
      if (label) label->Hide(true);
      // The hidden control no longer paints its own area, so the page is asked to redraw.
      SetRedrawFlag(true);
    } else {
      control->Show(true);
      if (label) label->Show(true);
    }
  }

  if (desc.ptype == Z6200::kPTypeText) {
    SetText(control, section->GetParamS(id));
  } else {
    // The control's own stored range: a drop-down list answers its item count as its maximum.
    const bool rangeChanged = full || control->CHfcControl::GetMinIntValue() != desc.minValue ||
                              control->CHfcControl::GetMaxIntValue() != desc.maxValue;
    // The range comparison above has to come before the two setters below, which overwrite the
    // stored range; afterwards it would find no difference, and a knob or drop-down list would
    // keep its old layout or items. The range also goes in before the value, as the slide switch
    // reads the new maximum.
    const int value = section->GetParamI(id);
    control->SetMinIntValue(desc.minValue, true);
    control->SetMaxIntValue(desc.maxValue, true);
    const auto textStep = [&] {
      SetText(control, FormatValueText(control, desc, value));
      control->SetIntValue(value, true);
    };
    if (Is<CHfcCtrlCharEditText>(control) || Is<CHfcCtrlTextSwitch>(control) || Is<XESoundSelector>(control)) {
      textStep();
    } else if (Is<CXBCtrlHorizontalValueBar>(control)) {
      if (rangeChanged) {
        auto* bar = static_cast<CXBCtrlHorizontalValueBar*>(control);
        bar->SetOriginValue(desc.defaultValue);
        bar->SetDirty(true);
      }
      textStep();
    } else if (IsSlideSwitch(control)) {
      // Mirrors the value: with a maximum of 3, value 1 is shown at position 2.
      // OnHfcCtrlIntValueChanged applies the same subtraction to get back, so the two must change
      // together.
      control->SetIntValue(control->GetMaxIntValue() - value, true);
    } else if (Is<XEDropdownList>(control)) {
      // Refilling formats a text for each value of the range, so a mere change of value keeps the
      // items and only moves the selection.
      if (rangeChanged) InitDropdownList(static_cast<XEDropdownList*>(control), &desc);
      control->SetIntValue(value, true);
    } else if (Is<XEKnob>(control)) {
      if (rangeChanged) LayoutKnob(static_cast<XEKnob*>(control), desc);
      textStep();
    } else {
      control->SetIntValue(value, true);
    }
  }

  // Reached for text parameters too, not just for those with a number.
  RefreshGraphManagers(control, id);
  OnPostSynchronizeControlWithParam(control, section, id);
}

std::string XESynthLayer::FormatValueText(CHfcControl* control, const PARAMDESC& desc, int value) {
  std::string text = desc.converter ? FirstText(desc.converter->Format(value)) : std::string();
  if (!Is<XESoundSelector>(control)) return text;
  // Only the default case returns this text, where "A:001" becomes "A : 001"; the kinds with a
  // case of their own replace it with a looked-up name. Only the first colon is widened.
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) text.replace(colon, 1, " : ");
  switch (static_cast<XESoundSelector*>(control)->GetKind()) {
    // The value packs two numbers in steps of 128: 300 is split into 2 and 44.
    case 4: return XEUtils::GetProgramName(m_pSynth, 2, value / 128, value % 128, false, false);
    case 5:
    case 8: return XEUtils::GetProgramName(m_pSynth, 2, value / 128, value % 128, true, false);
    case 6: {
      std::string name;
      Z6200::PlexaGE::GetGEName(Z6200::ePCMSET(Z6200::CPCMVersionHolder::m_version.load()), value, name);
      return name;
    }
    case 7: return XEUtils::GetFormantMotionName(m_pSynth, value);
    case 10: return PlexaUtility::GetRTCAssignName(dynamic_cast<Z6200::IPlexaRemoteSynth*>(m_pSynth), value);
    case 11: return XEUtils::GetExternalControlName(m_pSynth, value);
    default: return text;
  }
}

void XESynthLayer::LayoutKnob(XEKnob* knob, const PARAMDESC& desc) {
  int n = 0;
  // Without a converter, or with a range of a single value, n stays 0 and the narrow layout is
  // used.
  if (desc.minValue < desc.maxValue && desc.converter) {
    const std::size_t low = FirstText(desc.converter->Format(desc.minValue)).size();
    const std::size_t high = FirstText(desc.converter->Format(desc.maxValue - 1)).size();
    n = static_cast<int>(std::max(low, high));
  }
  const bool narrow = n < 5;
  // The first argument shrinks by 3 for each character: n = 3 gives 10, 15, 3 and n = 5 gives 4,
  // 16, 5. The font below switches at the same limit of five characters, so both have to move
  // together.
  knob->SetDispInfo(19 - 3 * n, narrow ? 15 : 16, n);
  if (FontManager::mInstance) {
    const char* name = narrow ? FontManager::FontName_Geneva9_for_Controls : FontManager::FontName_W4H9;
    if (tagHfcBmpFontInfo* font = FontManager::mInstance->GetBmpFontInfo(name))
      knob->SetFontInfo(true, font, font->strip);
  }
  knob->SetOriginValue(desc.defaultValue);
  knob->SetDirty(true);
}

void XESynthLayer::InitDropdownList(XEDropdownList* list, PARAMDESC* desc) {
  if (!list || !desc) return;
  // Emptied first, so that filling again replaces the items and does not append to them. Without a
  // converter the list stays empty, but the range is still set.
  list->DeleteAllItems();
  if (desc->converter) {
    for (int value = desc->minValue; value <= desc->maxValue; ++value) {
      const std::string pair = desc->converter->Format(value);
      list->AddItem(FirstText(pair).c_str(), SecondText(pair).c_str(), false);
    }
  }
  list->SetMinIntValue(desc->minValue, true);
  list->SetMaxIntValue(desc->maxValue, true);
}

void XESynthLayer::RefreshGraphManagers(CHfcControl* control, int id) {
  // Envelope and key tracking managers are asked in turn until one returns true. The three kinds
  // below are all told, without a stop, so several of them can react to one parameter.
  for (EnvelopeGraphManager* manager : m_envelopeManagers)
    if (manager->ParamToControl(control, id)) break;
  for (KeyTrkGraphManager* manager : m_keyTrkManagers)
    if (manager->ParamToControl(control, id)) break;
  // The mode comes from the virtual getter, so a page that overrides GetTargetMode decides what is
  // passed here.
  for (VeloZoneGraphManager* manager : m_veloZoneManagers) manager->ParamToControl(control, id, GetTargetMode());
  for (XYSetupGraphManager* manager : m_xySetupManagers) manager->ParamToControl(control, id);
  for (FxRoutingGraphManager* manager : m_fxRoutingManagers) manager->ParamToControl(control, id);
}

// --- User edits ------------------------------------------------------------------------------------

void XESynthLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  if (!control) return;
  // 0x80000001 is a press on a switch at 1 and writes 0; 0x80000000 is a press at 0 and writes 1.
  // A value without bit 31 is written as it is.
  if (Is<CHfcCtrlSwitch>(control)) {
    // A press reports the switch's current value with bit 31 set: it toggles.
    if (value < 0) value = (value & 0x7FFFFFFF) == 0 ? 1 : 0;
  } else if (IsSlideSwitch(control)) {
    value = control->GetMaxIntValue() - value;  // positions run opposite to the parameter
  }
  const SParamIdInfo info = GetParameterIdByControl(control);
  // An unbound control falls through without a write, as nothing says which parameter it stands
  // for.
  if (info.Counts()) info.section->PutParamI(info.paramId, value);
}

void XESynthLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  if (!control) return;
  const SParamIdInfo info = GetParameterIdByControl(control);
  // An unbound control skips this part and may still be a graph, handled below. For a bound one
  // the value is read as zero-terminated text, and the parameter's type decides whether it is
  // stored as text or turned into a number.
  if (info.Counts()) {
    PARAMDESC desc{};
    if (!info.section->GetParamDesc(info.paramId, &desc)) return;
    const char* text = value ? static_cast<const char*>(value) : "";
    if (desc.ptype == Z6200::kPTypeText)
      info.section->PutParamS(info.paramId, text);
    else
      info.section->PutParamI(info.paramId, TypedValue(desc, text));
  }
  // A graph proposes a whole value record; its managers write the parameters behind it.
  if (Is<CXBCtrlEnvelopeGraph>(control)) {
    // Managers are offered the record in the order they were added, and the first to return true
    // ends the search. The casts rely on the exact type test, which ties each graph class to its
    // own record type.
    for (EnvelopeGraphManager* m : m_envelopeManagers)
      if (m->ControlToParam(control, static_cast<tagEnvelopeValue*>(value))) break;
  } else if (Is<CXBCtrlKeyTrkGraph>(control)) {
    for (KeyTrkGraphManager* m : m_keyTrkManagers)
      if (m->ControlToParam(control, static_cast<tagKeyTrkValue*>(value))) break;
  } else if (Is<CXBCtrlVeloZoneGraph>(control)) {
    for (VeloZoneGraphManager* m : m_veloZoneManagers)
      if (m->ControlToParam(control, static_cast<tagVeloZoneValue*>(value))) break;
  } else if (Is<CXBCtrlXYSetupGraph>(control)) {
    for (XYSetupGraphManager* m : m_xySetupManagers)
      if (m->ControlToParam(control, static_cast<tagXYSetupValue*>(value))) break;
  } else if (Is<CXBCtrlFxRoutingGraph>(control)) {
    for (FxRoutingGraphManager* m : m_fxRoutingManagers)
      if (m->ControlToParam(control, static_cast<tagFxRoutingValue*>(value))) break;
  }
}

// Reads the parameter back in full, so text that was committed appears in the converter's form.
void XESynthLayer::OnHfcCtrlKeyLostFocus(CHfcControl* control) { SynchronizeControlWithParam(control, true); }
