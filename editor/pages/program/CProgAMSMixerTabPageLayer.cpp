/*
 * Keeps the mixer titles in step with the mixer types. A type parameter's id leads to a mixer
 * number and from there to the ids of two title controls. A reinitialised section refreshes the
 * four known mixers, while a parameter change refreshes one, and only if its id is a type id. Both
 * run after the base class has handled the event.
 */
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "gui/controls/CHfcControl.h"

namespace {

constexpr const char* kTypeTitles[7] = {"A + B", "Amt A x B", "Offset",     "Smoothing",
                                        "Shape", "Quantize",  "Gate Output"};

bool IsTypeId(int id) {
  const auto& ids = CProgAMSMixerTabPageLayer::kTypeIds;
  return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

CProgAMSMixerTabPageLayer::CProgAMSMixerTabPageLayer(Z6200::IRemoteSynth* synth, const std::string& name)
    : CTabPageLayer(synth, name) {}

// For type id 0x1000: 16 + 124 = 140, times 256 is 0x8C00, plus 0x1F100 gives title id 0x27D00.
int CProgAMSMixerTabPageLayer::TitleId(int typeId) { return ((typeId >> 8) + kMixerNumberBase) * 256 + kTitleIdBase; }

int CProgAMSMixerTabPageLayer::GateTitleId(int typeId) { return TitleId(typeId) + kGateTitleOffset; }

const char* CProgAMSMixerTabPageLayer::TypeTitle(int type) { return type >= 0 && type < 7 ? kTypeTitles[type] : ""; }

void CProgAMSMixerTabPageLayer::UpdateAMSMixerType(int mixer, eAMSMixerType type) {
  // The mixer number passed in already includes kMixerNumberBase, so this yields the same id as
  // TitleId.
  const int title = mixer * 256 + kTitleIdBase;
  if (CHfcControl* text = GetControlById(title, 0)) {
    // A type outside 0 to 6 blanks the title, and the gate title is hidden as well.
    std::string caption = TypeTitle(type);
    text->SetPtrValue(caption.data(), true);
  }
  if (CHfcControl* gate = GetControlById(title + kGateTitleOffset, 0)) {
    if (type == kGateControl)
      gate->Show(true);
    else
      gate->Hide(true);
  }
}

void CProgAMSMixerTabPageLayer::UpdateAMSMixerTypeAll() {
  // A page holds its own oscillator's mixers only: the others are not found.
  for (int id : kTypeIds)
    UpdateAMSMixerType((id >> 8) + kMixerNumberBase, eAMSMixerType(GetParamValue(GetTargetMode(), id)));
}

void CProgAMSMixerTabPageLayer::OnIdleSectionParamChanged(Z6200::ISection* section, int id) {
  CTabPageLayer::OnIdleSectionParamChanged(section, id);
  if (IsTypeId(id)) UpdateAMSMixerType((id >> 8) + kMixerNumberBase, eAMSMixerType(GetParamValue(GetTargetMode(), id)));
}

void CProgAMSMixerTabPageLayer::OnIdleSectionReinitialized(Z6200::ISection* section) {
  CTabPageLayer::OnIdleSectionReinitialized(section);
  UpdateAMSMixerTypeAll();
}
