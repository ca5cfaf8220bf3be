/*
 * Lays out the Tessel basic page as fixed panels and fills its sub-level strip with three form
 * pages. OnCreate builds the controls, then the strip, then refreshes the control status and
 * registers with the synth. CreateControls works through small lambdas that pair a panel's creater
 * with the SoundPage placing functions. Two modes are in play: most controls use the page's own
 * mode, while the X-Y switches and the sub-pages use kPlayMode.
 */
#include "editor/pages/tessel/TesselProgBasicLayer.h"

#include <string>

#include "editor/controls/XEControlCreater.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/pages/program/CProgBasicDrumTrackTabPageLayer.h"
#include "editor/pages/program/PageMenus.h"
#include "editor/pages/program/SoundPagePanel.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"

namespace {

constexpr int kPlainLabel = 0, kTitleLabel = 1;
constexpr int kLeft = 0, kCentred = 1;
// Style numbers for CreateDropdownList; the number in each name is the width of the list.
constexpr int kList115 = 2, kList96 = 4, kList65 = 6;

}  // namespace

TesselProgBasicLayer::TesselProgBasicLayer(Z6200::IRemoteSynth* synth) : ProgEditLayer(synth, kTargetMode) {}

bool TesselProgBasicLayer::OnCreate() {
  CreateControls();
  CreateSublevelTab();
  UpdateControlStatus();
  // The page registers itself only once its controls and sub-pages exist, so that a notification
  // finds them built.
  if (m_pSynth) m_pSynth->AdviseSink(this);
  // CTabPageLayer is called by name, so an OnCreate of a class in between does not run.
  return CTabPageLayer::OnCreate();
}

Z6200::eMode TesselProgBasicLayer::SubPageMode(int formId) {
  // The three ids are the ones in kSubPageForms, so each sub-page made here gets kPlayMode;
  // another form id would get the page's own mode.
  return formId == 1035 || formId == 1038 || formId == 1080 ? kPlayMode : kTargetMode;
}

void TesselProgBasicLayer::CreateControls() {
  const Z6200::eMode mode = GetTargetMode();
  const int titleHeight = SoundPage::ImageHeight(SoundPage::kTitleBarImage);
  auto title = [&](int x, int y, int w, const std::string& text, int textWidth) {
    // The bar's text goes on the page without a group, unlike in SoundPage::AddTitleBar, which
    // puts it into the bar's group.
    SoundPagePanel bar = SoundPage::AddPanel(*this, SoundPage::kTitleBarImage, x, y, w, titleHeight);
    SoundPage::PlaceLabel(*this, nullptr,
                          bar.creater.CreateLabel(5, 5, text, textWidth, 13, kTitleLabel, kLeft, kCentred, -1));
  };
  auto body = [&](int x, int y, int w, int h) { return SoundPage::AddPanel(*this, SoundPage::kBodyImage, x, y, w, h); };
  auto label = [&](SoundPagePanel& panel, int x, int y, const std::string& text, int w) {
    SoundPage::PlaceLabel(*this, nullptr,
                          panel.creater.CreateLabel(x, y, text, w, 13, kPlainLabel, kLeft, kCentred, -1));
  };
  // The mode is a parameter because the X-Y switches bind to kPlayMode; the list and bar lambdas
  // below pass the page's own mode.
  auto control = [&](CHfcControl* made, Z6200::eMode in, int id) {
    SoundPage::PlaceControl(*this, nullptr, made, in, id);
  };
  auto list = [&](SoundPagePanel& panel, int x, int y, int style, int id) {
    control(panel.creater.CreateDropdownList(x, y, style, id), mode, id);
  };
  auto bar = [&](SoundPagePanel& panel, int x, int y, int id) {
    control(panel.creater.CreateHorizontalValueBar(x, y, 0, 100, 0, id, false), mode, id);
  };

  // The oscillator mode: the logo only, never edited here.
  title(6, 5, 94, "OSC Mode", 80);
  SoundPagePanel oscMode = body(6, 25, 94, 38);
  // The id -1 keeps the logo unlinked, so no parameter drives it and it drives none.
  control(oscMode.creater.CreateSwitch(13, 15, "Image_Logo_TESSEL", 1, -1, 0), mode, -1);

  // The X-Y switches belong to the play section.
  title(6, 67, 94, "X-Y Mode", 80);
  SoundPagePanel xy = body(6, 87, 94, 39);
  control(xy.creater.CreateSwitch(11, 13, "Switch_ON_L", 2, kXYModeId, 0), kPlayMode, kXYModeId);
  control(xy.creater.CreateCheckBox(55, 13, kXYHoldId, 0), kPlayMode, kXYHoldId);
  label(xy, 72, 13, "Hold", 20);

  title(103, 5, 189, "Scale", 60);
  SoundPagePanel scale = body(103, 25, 189, 38);
  static constexpr const char* kScaleLabels[2] = {"Type", "Key"};
  for (int i = 0; i < 2; ++i) {
    // Rows are 17 apart, at y 5 and 22 inside the panel; the panels with two hand-placed rows use
    // the same two positions.
    const int y = 5 + 17 * i;
    list(scale, 67, y, i == 0 ? kList115 : kList65, kScaleIds[i]);
    label(scale, 7, y, kScaleLabels[i], 60);
  }

  title(103, 67, 189, "Audio In Source", 120);
  SoundPagePanel audio = body(103, 87, 189, 39);
  label(audio, 7, 5, "Audio Inputs", 60);
  list(audio, 67, 5, kList115, 0x2304);
  label(audio, 7, 22, "AUX Bus", 60);
  list(audio, 67, 22, kList115, 0x2305);

  title(295, 5, 509, "Voice Assign Mode", 150);
  SoundPagePanel voice = body(295, 25, 254, 39);
  // Panel positions count from the panel's corner: this label at (7, 5) stands at (302, 30) on the
  // page.
  label(voice, 7, 5, "Mode", 120);
  list(voice, 127, 5, kList96, 0x2400);
  // Two bodies of 254 with a 1-pixel gap fill the title's 509: the first covers 295 to 549, and
  // the second runs from 550 to 804, where the title ends too. The Unison panels below repeat
  // this.
  SoundPagePanel mono = body(550, 25, 254, 39);
  label(mono, 7, 5, "Mono Trigger Mode", 120);
  list(mono, 127, 5, kList96, 0x2401);
  label(mono, 7, 22, "Mono Priority", 120);
  list(mono, 127, 22, kList96, 0x2402);

  title(295, 67, 509, "Unison", 150);
  SoundPagePanel unison = body(295, 87, 254, 39);
  control(unison.creater.CreateSwitch(7, 5, 0x2403, 0), mode, 0x2403);
  label(unison, 25, 5, "Unison", 120);
  label(unison, 7, 22, "Number Of Voices", 120);
  bar(unison, 127, 22, 0x2404);
  SoundPagePanel detune = body(550, 87, 254, 39);
  label(detune, 7, 5, "Detune [cents]", 120);
  bar(detune, 127, 5, 0x2405);
  label(detune, 7, 22, "Spread", 120);
  bar(detune, 127, 22, 0x2406);
}

void TesselProgBasicLayer::CreateSublevelTab() {
  // Must come first, since it makes the strip that GetSubTabControl is asked for next. The base
  // class is named because the method of the same name here hides its overload.
  EditTabPageLayerBase::CreateSublevelTab("Tab_Low_Tessel_Basic", 130, 76);
  CTabControl* strip = GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  if (!strip || !forms) return;
  for (int formId : kSubPageForms) {
    const UI_FORMINFO* form = forms->GetLayerFormInfoById(formId);
    // An unknown form only drops its own page; the remaining ones are still added, in the order of
    // kSubPageForms.
    if (!form) continue;
    // The drum track is a page of its own; the X-Y setup and the pads are plain form pages.
    CTabPageLayer* page =
        formId == 1035 ? new CProgBasicDrumTrackTabPageLayer(m_pSynth, "") : new CTabPageLayer(m_pSynth, "");
    // Set before Create, so that the form's controls are made with the sub-page's mode rather than
    // the page's.
    page->SetTargetMode(SubPageMode(formId));
    page->Create(*form, GetParentWindow(), "");
    strip->AddTabPageLayer(GetParentWindow(), page);
  }
}

void TesselProgBasicLayer::OnHfcCtrlIntValueChanged(CHfcControl* control, int value) {
  // Calls XESynthLayer by name, which bypasses a handler that a class in between may define. The
  // pointer variant below does the same.
  XESynthLayer::OnHfcCtrlIntValueChanged(control, value);
}

void TesselProgBasicLayer::OnHfcCtrlPtrValueChanged(CHfcControl* control, void* value) {
  XESynthLayer::OnHfcCtrlPtrValueChanged(control, value);
}

void TesselProgBasicLayer::GetMenuItemInfoList(std::list<MenuItemInfo>& list) {
  PageMenus::AppendProgramList(list, PageMenus::ProgramList::kStandard);
}
