/*
 * Builds a row of three parameter-bound controls with a strip of six form pages beneath it, then
 * keeps one of those pages in step with the synth. OnCreate runs the two builders before the base
 * class's OnCreate. CreateSublevelTab remembers the page at kGEPage in m_pGEPage, and the three
 * change handlers reach it through UpdateGELabel before passing the event on to the base class.
 * While that pointer is null the handlers only forward.
 */
#include "editor/pages/program/ProgPlexaLayer.h"

#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/pages/plexa/CPlexaModeTabPageLayers.h"
#include "editor/pages/program/FormSubPages.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/PlexaPageHeader.h"
#include "gui/controls/CHfcCtrlSwitch.h"

namespace {

constexpr const char* kTabImage = "Tab_Low_Prog_PLEXA";
constexpr int kTabY = 45, kTabWidth = 76;
constexpr const char* kSubPageBackground = "Background_SubTab_Large";
constexpr int kRowY = 3, kLabelGap = 15, kLabelHeight = 13;
// The time signature's selector: kind 12, skin "SoundSelector_LCD_65X13".
constexpr int kTimeSignatureKind = 12, kTimeSignatureStyle = 2;
constexpr int kGEX = 33, kTimeSignatureX = 313, kLinkX = 613;
constexpr int kGELabelWidth = 30, kTimeSignatureLabelWidth = 80, kLinkLabelWidth = 90;
// The check box stands left of its label.
constexpr int kCheckBoxGap = 33;

}  // namespace

ProgPlexaLayer::ProgPlexaLayer(Z6200::IRemoteSynth* synth) : EditTabPageLayerBase(synth, kTargetMode) {}

bool ProgPlexaLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  return EditTabPageLayerBase::OnCreate();
}

void ProgPlexaLayer::CreateControls() {
  using namespace SoundPage;
  const Z6200::eMode mode = GetTargetMode();
  XEControlCreater creater = PlexaPageHeader::Create(*this, "GE Setup").creater;
  // A right-aligned label ending 15 pixels left of its control, as high as the control.
  auto labelLeftOf = [&](CHfcControl* control, int x, int width, const char* text) {
    // A control that could not be made is null here; its label is still placed, at the fallback
    // height of 13.
    const int height = control ? control->GetHeight() : kLabelHeight;
    // The left edge is worked out backwards from the control: "Time Signature" starts at 313 - 15
    // - 80 = 218 and so ends at 298. For "GE" the result is 33 - 15 - 30 = -12, left of the
    // creater's origin.
    PlaceLabel(*this, nullptr, creater.CreateLabel(x - kLabelGap - width, kRowY, text, width, height, 0, 2, 1, -1));
  };
  CHfcControl* ge = PlaceControl(*this, nullptr,
                                 creater.CreateSoundSelector(kGEX, kRowY, PlexaPageHeader::kGESelectorKind,
                                                             PlexaPageHeader::kGESelectorStyle, kGEId, 0),
                                 mode, kGEId);
  labelLeftOf(ge, kGEX, kGELabelWidth, "GE");
  CHfcControl* timeSignature = PlaceControl(
      *this, nullptr,
      creater.CreateSoundSelector(kTimeSignatureX, kRowY, kTimeSignatureKind, kTimeSignatureStyle, kTimeSignatureId, 0),
      mode, kTimeSignatureId);
  labelLeftOf(timeSignature, kTimeSignatureX, kTimeSignatureLabelWidth, "Time Signature");
  // kLinkX anchors the label, not the check box. The box goes to 613 - 33 - 90 = 490 and the label
  // to 613 - 15 - 90 = 508, 18 pixels to the right of the box's left edge.
  CHfcControl* link = PlaceControl(
      *this, nullptr, creater.CreateCheckBox(kLinkX - kCheckBoxGap - kLinkLabelWidth, kRowY, kLinkToDrumTrackId, 0),
      mode, kLinkToDrumTrackId);
  labelLeftOf(link, kLinkX, kLinkLabelWidth, "Link To Drum Track");
}

void ProgPlexaLayer::CreateSublevelTab() {
  // The base class must be named, because this class's own CreateSublevelTab() hides the overload
  // that takes arguments.
  EditTabPageLayerBase::CreateSublevelTab(kTabImage, kTabY, kTabWidth);
  for (int k = 0; k < kSubPages; ++k) {
    // Page k is built from form 1061 + k, so the GE page is form 1063; it alone gets 0 as its last
    // argument.
    auto* sub = new CProgramPlexaTabPageLayer(m_pSynth, "", k == kGEPage ? 0 : -1);
    // The pointer is kept only when Add succeeds; otherwise it stays null and UpdateGELabel does
    // nothing.
    if (FormSubPages::Add(*this, kFirstForm + k, GetTargetMode(), sub, kSubPageBackground) && k == kGEPage)
      m_pGEPage = sub;
  }
}

void ProgPlexaLayer::UpdateGELabel() {
  if (m_pGEPage) m_pGEPage->UpdateGEParamLabel();
}

void ProgPlexaLayer::OnSectionReinitialized(Z6200::ISection* section) {
  // No parameter id comes with this event, so the GE may have changed and the rows are renamed
  // unconditionally.
  UpdateGELabel();
  EditTabPageLayerBase::OnSectionReinitialized(section);
}

void ProgPlexaLayer::OnSectionParamChanged(Z6200::ISection* section, int id) {
  // Other ids leave the row names alone but still reach the base class.
  if (id == kGEId) UpdateGELabel();
  EditTabPageLayerBase::OnSectionParamChanged(section, id);
}

void ProgPlexaLayer::OnRemoteSynthCurSoundChanged(Z6200::IRemoteSynth* synth, const Z6200::SOUNDINDEX& sound) {
  UpdateGELabel();
  EditTabPageLayerBase::OnRemoteSynthCurSoundChanged(synth, sound);
}

void ProgPlexaLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  // Entries are appended; whatever the caller already has in the list stays in front.
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kNoOscillator);
  list.push_back(MenuItemInfo::kMenuItemInfo_Separator);
  list.push_back(MenuItemInfo::kMenuItemInfo_SyncPLEXAUserGE);
}
