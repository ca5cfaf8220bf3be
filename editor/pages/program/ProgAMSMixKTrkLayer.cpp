/*
 * Builds two oscillator columns of two mixer panels each and keeps the type pictures in step with
 * their type parameters. Arrays indexed by 2 * oscillator + mixer link a type id to its picture,
 * and both edits on the page and notifications from the synth go through UpdateMixerType, which
 * reads the parameter back. Key-track keys are put in order from the notification handler, so they
 * are handled alike whatever changed them.
 */
#include "editor/pages/program/ProgAMSMixKTrkLayer.h"

#include <algorithm>
#include <iterator>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/program/CProgAMSMixerTabPageLayer.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/KeyRangeRules.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "gui/controls/CHfcControl.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr const char* kPanelTitles[2] = {"OSC1", "OSC2"};
constexpr const char* kMixerTitles[2] = {"AMS Mixer1", "AMS Mixer2"};
constexpr int kMixerSubPages = 2;  // the first two sub-pages are the mixers' own class

}  // namespace

ProgAMSMixKTrkLayer::ProgAMSMixKTrkLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool ProgAMSMixKTrkLayer::OnCreate() {
  CraeteControls();
  CreateSublevelTab();
  UpdateControlStatus();
  if (m_pSynth) m_pSynth->AdviseSink(this);
  return CTabPageLayer::OnCreate();
}

void ProgAMSMixKTrkLayer::CraeteControls() {
  const int h = SoundPage::ImageWidth(SoundPage::kTitleBarImage) / 2;
  const Z6200::eMode mode = GetTargetMode();
  for (int o = 0; o < 2; ++o) {
    const int x = (h + 1) * o + 6;
    SoundPage::AddTitleBar(*this, x, 5, h + o - 2, kPanelTitles[o], 80);
    // Each column is halved, with a one-pixel gap between its mixers. With h = 399, oscillator 2's
    // column starts at 406 and is 398 wide; s is 199, so its panels run from 406 to 604 and from
    // 605 to 804, the second one pixel wider to meet the column's end.
    const int s = (h + o - 1) / 2;
    for (int k = 0; k < 2; ++k) {
      // Oscillator 2's second mixer takes the pixel left over.
      SoundPagePanel mixer = SoundPage::AddPanel(*this, SoundPage::kBodyImage, x + k * s, 25, s - 1 + (k & o), 101);
      SoundPage::PlaceLabel(*this, mixer.container,
                            mixer.creater.CreateLabel(10, 4, kMixerTitles[k], 65, 13, 2, 0, 1, -1));
      SoundPage::PlaceLabel(*this, mixer.container,
                            mixer.creater.CreateLabel(10, 22, "Mixer Type", 65, 13, 0, 0, 1, -1));
      const int typeId = kTypeIds[2 * o + k];
      SoundPage::PlaceControl(*this, mixer.container, mixer.creater.CreateDropdownList(75, 22, 4, typeId), mode,
                              typeId);
      // The picture stands for the type: the page sets it, nothing binds it.
      SoundPage::PlaceControl(
          *this, mixer.container,
          mixer.creater.CreateSwitch(28, 50, kPictureImage, kPictureFrames, kPictureId + 2 * o + k, 0), mode, -1);
    }
  }
}

void ProgAMSMixKTrkLayer::CreateSublevelTab() {
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Prog_AMS", 130, 76);
  for (int i = 0; i < 3; ++i)
    FormSubPages::Add(*this, kSubPageForms[i], GetTargetMode(),
                      i < kMixerSubPages ? new CProgAMSMixerTabPageLayer(m_pSynth, "") : nullptr);
}

void ProgAMSMixKTrkLayer::UpdateMixerType(int id) {
  const auto at = std::find(std::begin(kTypeIds), std::end(kTypeIds), id);
  // Callers pass ids unfiltered, so one that is not a mixer type ends here. Otherwise the position
  // picks the picture: 0x2000 is at index 2, which gives 0x10842.
  if (at == std::end(kTypeIds)) return;
  if (CHfcControl* picture = GetControlById(kPictureId + static_cast<int>(at - std::begin(kTypeIds)), 0))
    picture->SetIntValue(GetParamValue(GetTargetMode(), id), true);
}

void ProgAMSMixKTrkLayer::UpdateControlStatus() {
  const bool twoOscillators = GetParamValue(GetTargetMode(), kOscModeId) == 1;
  for (int id : {kPictureId + 2, kPictureId + 3}) {
    CHfcControl* picture = GetControlById(id, 0);
    if (!picture) continue;
    if (twoOscillators)
      picture->Enable(true);
    else
      picture->Disable(true);
  }
  for (int id : kTypeIds) UpdateMixerType(id);
}

void ProgAMSMixKTrkLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  ProgEditLayer::OnHfcCtrlIntValueChanged(control, value);
  // Runs after the base handler because the picture is set from the stored parameter, not from
  // value.
  if (control) UpdateMixerType(control->GetControlId());
}

void ProgAMSMixKTrkLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  UpdateMixerType(id);
  ProgEditLayer::OnSectionParamChanged(section, id);
  for (const auto& ids : kKeyTrackIds)
    if (std::find(std::begin(ids), std::end(ids), id) != std::end(ids))
      ApplyKeyValueChange(id, GetParamValue(GetTargetMode(), id));
}

void ProgAMSMixKTrkLayer::ApplyKeyValueChange(int id, int value) {
  // Tries each oscillator's three ids in turn and stops at the first set for which ApplyThreePoint
  // returns true.
  for (const auto& ids : kKeyTrackIds)
    if (KeyRangeRules::ApplyThreePoint(*this, GetTargetMode(), ids, id, value)) return;
}

void ProgAMSMixKTrkLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kNoOscillator);
}
