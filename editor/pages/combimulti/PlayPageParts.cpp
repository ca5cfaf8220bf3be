/*
 * Builds the containers and controls of a play page and turns a press on them into a jump. Each
 * builder makes a container with AddBox and hands its controls to Place, which adds them to page
 * and container and links those that have an id. The container's index carries the box type
 * through to JumpToEditPage, which reads it back to choose the edit page and lets EffectBoxTarget
 * split the effect box by height. AddSubPage stands apart: it needs the page's strip to exist and
 * leaves the building of the sub-page until later.
 */
#include "editor/pages/combimulti/PlayPageParts.h"

#include <string>

#include "editor/base/ResourceManager.h"
#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEStaticText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/CTabControl.h"
#include "editor/shell/UIFormManager.h"
#include "editor/shell/XEControlContainer.h"
#include "editor/shell/XEEditTabSelector.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"
#include "remote/synth/IRemoteSynth.h"

namespace PlayPage {

namespace {

constexpr int kTrackX = 8, kTrackColumnStep = 270, kTrackY = 6, kTrackRowStep = 15, kTrackSize = 13;
constexpr int kBarWidth = 67, kBarMax = 100;
constexpr int kModules = 4, kModuleStep = 0x400;
constexpr int kInsertSlots = 5, kMasterSlots = 2, kRowStep = 14;
constexpr const char* kEffectSwitchImage = "Switch_CheckBox_Medium";
constexpr const char* kSubPageBackground = "Background_SubTab";

// The type is stored as the container's index, which JumpToEditPage later compares with kPlexaBox
// and kEffectBox.
XEControlContainer* AddBox(CombiMultiLayerBase& page, const char* image, int x, int y, int w, int h, int type) {
  CHfcBmp* bmp = ResourceManager::LoadImageFromCache(image);
  auto* box = new XEControlContainer();
  box->owner = &page;
  box->index = type;
  box->x = x;
  box->y = y;
  // A width or height of 0 means the size of the image. If the image did not load, the size stays
  // 0 and the box is still added.
  box->width = w > 0 ? w : (bmp ? bmp->m_width : 0);
  box->height = h > 0 ? h : (bmp ? bmp->m_height : 0);
  box->image = bmp;
  page.AddContainer(box);
  return box;
}

// Added, shown and put in the box; with a listener the page hears the control's edits.
CHfcControl* Place(CombiMultiLayerBase& page, XEControlContainer* box, CHfcControl* control, int paramId, bool listen) {
  // A control that could not be made is passed over, and the rest of the box is still built.
  if (!control) return nullptr;
  page.AddControl(control, false);
  control->Show(false);
  if (listen) control->m_pListener = &page;
  box->AddControl(control);
  // The effect labels come in with -1 and are neither linked nor synchronised here; their id has
  // already gone to CreateLabel.
  if (paramId != -1) {
    page.LinkControlWithParam(control, page.GetTargetMode(), paramId);
    page.SynchronizeControlWithParam(control, true);
  }
  return control;
}

}  // namespace

void CreateTrackRows(CombiMultiLayerBase& page, const ParamIdFn& paramId, bool shift, bool framed) {
  for (int t = 0; t < page.GetNumTracks(); ++t) {
    // Columns hold eight tracks: track 10 is in column 1, row 2, at x 278 and y 36.
    const int x = kTrackX + kTrackColumnStep * (t / 8);
    const int y = kTrackY + kTrackRowStep * (t % 8);
    // The type -1 matches neither box, so a press that hits a track container makes no jump.
    XEControlContainer* row = AddBox(page, kTrackImage, x, y, kTrackSize, kTrackSize, -1);
    row->framed = framed;
    if (shift) page.AddTrackShiftList(t / CombiMultiLayerBase::kTracksPerGroup, row);
    XEControlCreater creater(row->image, x, y);
    page.AddTrackIndicator(creater, row, t, 1, 1);
    Place(page, row, creater.CreateSoundSelector(15, 0, 4, 0, paramId(kProgram, t), 0), paramId(kProgram, t), true);
    Place(page, row, creater.CreateHorizontalValueBar(126, 0, kBarWidth, 0, kBarMax, 0, paramId(kPan, t), true),
          paramId(kPan, t), true);
    Place(page, row, creater.CreateHorizontalValueBar(195, 0, kBarWidth, 0, kBarMax, 0, paramId(kVolume, t), false),
          paramId(kVolume, t), true);
  }
}

void CreatePlexaBox(CombiMultiLayerBase& page, int geBase) {
  XEControlContainer* box = AddBox(page, kPlexaBoxImage, kPlexaBoxX, kBoxY, 0, 0, kPlexaBox);
  XEControlCreater creater(box->image, box->x, box->y);
  for (int m = 0; m < kModules; ++m) {
    // Module 3 with a base of 0x0F00 gives 0x1B00. The id goes both to the selector and to the
    // link made in Place.
    const int id = geBase + kModuleStep * m;
    Place(page, box, creater.CreateSoundSelector(17, 22 + 26 * m, 6, 12, id, 0), id, false);
  }
}

void CreateEffectBox(CombiMultiLayerBase& page, const ParamIdFn& paramId) {
  XEControlContainer* box = AddBox(page, kEffectBoxImage, kEffectBoxX, kBoxY, 0, 0, kEffectBox);
  XEControlCreater creater(box->image, box->x, box->y);
  // Builds one effect row. The switch has its own y because it sits one pixel below the label and
  // selector. None of the three controls reports its edits to the page, unlike those of the track
  // rows.
  auto row = [&](int switchY, int y, int switchId, const std::string& text, int labelId, int typeId) {
    Place(page, box, creater.CreateSwitch(3, switchY, kEffectSwitchImage, 2, switchId, 0), switchId, false);
    Place(page, box, creater.CreateLabel(14, y, text, 27, 13, 5, 0, 1, labelId), -1, false);
    Place(page, box, creater.CreateSoundSelector(39, y, 2, 10, typeId, 0), typeId, false);
  };
  for (int i = 0; i < kInsertSlots; ++i) {
    // The five rows start at y 1, 15, 29, 43 and 57. EffectBoxTarget divides by the same kRowStep,
    // so moving the rows means changing its limits too.
    const int y = 1 + kRowStep * i;
    row(y + 1, y, paramId(kInsertSwitch, i), "IFX" + std::to_string(i + 1), paramId(kInsertLabel, i),
        paramId(kInsertType, i));
  }
  for (int j = 0; j < kMasterSlots; ++j) {
    const int y = 74 + kRowStep * j;
    // MFX1's label has no id. MFX2 is the only master slot with one, so its label index is 0
    // although its slot index is 1.
    row(y + 1, y, paramId(kMasterSwitch, j), "MFX" + std::to_string(j + 1), j == 0 ? -1 : paramId(kMFX2Label, 0),
        paramId(kMasterType, j));
  }
  row(107, 106, paramId(kTotalSwitch, 0), "TFX", -1, paramId(kTotalType, 0));
}

void AddSubPage(CombiMultiLayerBase& page, CTabPageLayer* sub, int formId) {
  CTabControl* strip = page.GetSubTabControl();
  UIFormManager* forms = UIFormManager::GetInstance();
  const UI_FORMINFO* form = forms ? forms->GetLayerFormInfoById(formId) : nullptr;
  // The caller hands over a new sub-page and keeps no pointer to it, so it is deleted here when it
  // cannot be added.
  if (!strip || !form) {
    delete sub;
    return;
  }
  // Set before the sub-page is added, so the mode is in place whenever the callback below creates
  // it.
  sub->SetTargetMode(page.GetTargetMode());
  // Built when first shown or asked for: a play page opens with one of its sub-pages shown.
  strip->AddTabPageLayer(sub, [form, window = page.GetParentWindow()](CTabPageLayer* built) {
    // The callback holds the form by pointer, not by copy, so the form information must stay valid
    // until the sub-page is built.
    built->Create(*form, window, kSubPageBackground);
  });
}

void EffectBoxTarget(int dy, int* pageIndex, int* subIndex) {
  // Insert rows count from sub-page 2: dy 30 lies in the IFX3 row and gives 30 / 14 + 2 = 4, and
  // dy 68 gives 6. The strips at 69 to 72 and 99 to 104 lead to sub-page 0. For the master rows,
  // 73 to 86 gives 1 and 87 to 98 gives 2; anything lower in the box gives 3.
  if (dy <= 68) {
    *pageIndex = kInsertFXPage;
    *subIndex = dy / kRowStep + 2;
  } else if (dy <= 72) {
    *pageIndex = kInsertFXPage;
    *subIndex = 0;
  } else if (dy <= 98) {
    *pageIndex = kMasterFXPage;
    *subIndex = (dy - 73) / kRowStep + 1;
  } else if (dy <= 104) {
    *pageIndex = kMasterFXPage;
    *subIndex = 0;
  } else {
    *pageIndex = kMasterFXPage;
    *subIndex = 3;
  }
}

void JumpToEditPage(CombiMultiLayerBase& page, int px, int py, int pageMode, int editMode) {
  page.ReleaseFocus(nullptr);
  Z6200::IRemoteSynth* synth = page.GetRemoteSynth();
  // In another mode, or without a synthesizer, the press does no more than release the focus.
  if (synth && synth->GetMode() == pageMode) {
    XEControlContainer* hit = nullptr;
    for (int i = 0; i < page.GetContainerCount() && !hit; ++i) {
      XEControlContainer* c = page.GetContainerByIndex(i);
      if (c && c->x <= px && px <= c->x + c->width && c->y <= py && py <= c->y + c->height) hit = c;
    }
    int pageIndex = -1, subIndex = 0;
    // With no box hit, pageIndex stays -1 and no page is selected. The Plexa box leads to sub-page
    // 0 wherever it is pressed.
    if (hit && hit->index == kPlexaBox)
      pageIndex = kPlexaPage;
    else if (hit && hit->index == kEffectBox)
      EffectBoxTarget(py - hit->y, &pageIndex, &subIndex);
    CTabControl* strip = page.GetOwnerTabControl();
    // The selector is the layer that holds the strip this page sits in. The cast gives null if
    // that layer is not an IXEEditTabSelector, and then there is no jump.
    auto* selector = strip ? dynamic_cast<IXEEditTabSelector*>(strip->GetParentLayer()) : nullptr;
    if (pageIndex != -1 && selector) selector->SelectEditTabPage(Z6200::eMode(editMode), pageIndex, subIndex);
  }
  page.ReleaseFocus(nullptr);
}

}  // namespace PlayPage
