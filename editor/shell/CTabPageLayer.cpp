#include "editor/shell/CTabPageLayer.h"

#include <cstring>
#include <vector>

#include "editor/shell/CTabControl.h"
#include "editor/controls/CXBCtrlKeyTrkGraph.h"
#include "editor/controls/CXBCtrlVeloZoneGraph.h"
#include "editor/controls/CXBCtrlXYSetupGraph.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/controls/XEStaticText.h"
#include "editor/shell/KeyTrkGraphManager.h"
#include "editor/shell/ModalLayer.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/SelectorCommand.h"
#include "editor/shell/VeloZoneGraphManager.h"
#include "editor/shell/XYSetupGraphManager.h"
#include "gui/CHfcBmp.h"
#include "gui/controls/CHfcControl.h"
#include "remote/synth/IRemoteSynth.h"

CTabPageLayer::~CTabPageLayer() {
  // Destroy runs OnDestroy while this object is still a page.
  if (IsCreated()) Destroy();
}

bool CTabPageLayer::Create(const CTabPageLayerCreateParam& param, CHfcWindow* window) {
  int width = param.width;
  int height = param.height;
  if (param.background) {
    SetBackgroundImage(param.background);
    if (width == 0) width = param.background->m_width;
    if (height == 0) height = param.background->m_height;
  } else {
    SetBackgroundImage(nullptr);
  }
  return XESynthLayer::Create(0, 0, width, height, window);
}

bool CTabPageLayer::Create(const UI_FORMINFO& form, CHfcWindow* window, const std::string& backgroundName) {
  CHfcBmp* background =
      ResourceManager::LoadImageFromCache(backgroundName.empty() ? kDefaultFormBackground : backgroundName);
  SetBackgroundImage(background);
  const int width = background ? background->m_width : form.width;
  const int height = background ? background->m_height : form.height;
  if (!XESynthLayer::Create(0, 0, width, height, window)) return false;

  // Controls copy their background from the panel image when the form opens with a panel (a title
  // bar counts: the panel below it is what they sit on).
  const bool opensWithPanel = form.childCount > 0 && form.children &&
                              UI_FORM_Utils::GetItemClassInt(form.children[0]) == UI_FORM_Utils::kClassBmp &&
                              form.children[0].kind == kUIFormContainerKind;
  CHfcBmp* backImage = opensWithPanel ? ResourceManager::LoadImageFromCache(kFormPanelImage) : GetBackgroundImage();
  m_pFormBackImage = backImage;
  XEControlCreater factory(backImage, 0, 0);
  for (int i = 0; i < form.childCount && form.children; ++i) {
    const int before = GetControlCount();
    BuildFormItem(factory, form.children[i]);
    if (GetControlCount() > before)
      PlaceLabelOnPicture(dynamic_cast<XEStaticText*>(GetControl(GetControlCount() - 1)), form, i);
  }
  return true;
}

void CTabPageLayer::PlaceLabelOnPicture(XEStaticText* label, const UI_FORMINFO& form, int index) {
  if (!label) return;
  const UI_FORMINFO& item = form.children[index];
  // The picture drawn last under the label's corner is the one it stands on.
  for (int i = index - 1; i >= 0; --i) {
    const UI_FORMINFO& picture = form.children[i];
    if (UI_FORM_Utils::GetItemClassInt(picture) != UI_FORM_Utils::kClassBmp || !picture.fontOrImage) continue;
    if (item.x < picture.x || item.y < picture.y) continue;
    CHfcBmp* bmp = ResourceManager::LoadImageFromCache(picture.fontOrImage);
    const int w = picture.width > 0 ? picture.width : bmp ? bmp->m_width : 0;
    const int h = picture.height > 0 ? picture.height : bmp ? bmp->m_height : 0;
    if (item.x >= picture.x + w || item.y >= picture.y + h) continue;
    if (bmp) label->SetBackground(bmp, item.x - picture.x, item.y - picture.y);
    return;
  }
}

void CTabPageLayer::BuildFormItem(XEControlCreater& factory, const UI_FORMINFO& item) {
  const int n = UI_FORM_Utils::GetItemClassInt(item);
  CHfcControl* control = UI_FORM_Utils::CreateControl(&factory, item);
  if (!control) return;
  if (!AddControl(control, false)) {
    // The layer refused it (it was on the page already).
    control->Destroy();
    delete control;
    return;
  }
  control->m_pListener = this;
  control->Show(false);
  // Key-track and velocity-zone graphs follow their parameters only through their managers. A
  // text's id is a label id: it names a parameter's label, not a parameter to show.
  if (item.paramId != -1 && UI_FORM_Utils::IsControlClass(n) && n != UI_FORM_Utils::kClassKeyTrk &&
      n != UI_FORM_Utils::kClassVeloZone) {
    LinkControlWithParam(control, GetTargetMode(), item.paramId);
    SynchronizeControlWithParam(control, true);
  }
  AddFormGraphManager(n, control, item.paramId);
}

void CTabPageLayer::AddFormGraphManager(int classNumber, CHfcControl* control, int graphId) {
  const std::vector<std::vector<int>> lists = UI_FORM_Utils::GetGraphIdLists(classNumber, graphId);
  if (lists.empty()) return;
  switch (classNumber) {
    case UI_FORM_Utils::kClassKeyTrk:
      if (auto* graph = dynamic_cast<CXBCtrlKeyTrkGraph*>(control))
        AddKeyTrkGraphManager(new KeyTrkGraphManager(this, graph, lists[0].data(), lists[1].data(), lists[2].data()));
      break;
    case UI_FORM_Utils::kClassVeloZone:
      if (auto* graph = dynamic_cast<CXBCtrlVeloZoneGraph*>(control))
        AddVeloZoneGraphManager(new VeloZoneGraphManager(this, graph, lists[0].data(), lists[1].data(), lists[2].data(),
                                                         lists[3].data(), lists[4].data(), lists[5].data(),
                                                         lists[6].data()));
      break;
    case UI_FORM_Utils::kClassXYSetup:
      if (auto* graph = dynamic_cast<CXBCtrlXYSetupGraph*>(control))
        AddXYSetupGraphManager(
            new XYSetupGraphManager(this, graph, lists[0].data(), lists[1].data(), lists[2].data(), lists[3].data()));
      break;
    default: break;
  }
}

void CTabPageLayer::DoModal() {
  if (m_bModal) return;
  if (m_pOwnerTab) m_pOwnerTab->Show(true);
  Show(false);
  m_bModal = true;
}

void CTabPageLayer::EndModal() {
  if (!m_bModal) return;
  m_bModal = false;
  if (!m_pOwnerTab) return;
  if (auto* overlay = dynamic_cast<ModalLayer*>(m_pOwnerTab->GetParentLayer())) overlay->SetDone(true);
}

bool CTabPageLayer::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int, int, int) {
  auto* selector = dynamic_cast<XESoundSelector*>(control);
  if (!selector) return false;
  // A plain page lies in an edit page's sub-level strip; that edit page's strip lies on the main window.
  return SelectorCommand::Post(*this, *selector, SelectorCommand::StripTarget(SelectorCommand::OuterEditPage(this)));
}

bool CTabPageLayer::Show(bool now) {
  XESynthLayer::Show(now);
  if (m_pSubTab) m_pSubTab->ShowTabPageLayer();
  return true;
}

bool CTabPageLayer::Hide(bool now) {
  XESynthLayer::Hide(now);
  if (m_pSubTab) m_pSubTab->HideTabPageLayer();
  return true;
}

void CTabPageLayer::OnMoved(int, int) {
  if (m_pSubTab) m_pSubTab->RepositionTabPageLayer();
}

bool CTabPageLayer::OnDestroy() {
  XESynthLayer::OnDestroy();
  if (CTabControl* sub = m_pSubTab) {
    m_pSubTab = nullptr;
    // Pages never built are deleted as they are, not built to be destroyed.
    while (CTabPageLayer* page = sub->PeekTabPageLayer(0)) {
      sub->RemoveTabPageLayer(0);
      if (page->IsCreated()) page->Destroy();
      delete page;
    }
    sub->Destroy();
    delete sub;
  }
  if (m_pOwnerTab) m_pOwnerTab->RemoveTabPageLayer(this);
  while (GetControlCount() > 0) {
    auto* control = dynamic_cast<CHfcControl*>(GetControl(0));
    if (!control) {
      // Not one of ours to free: the window layer only forgets it.
      CHfcWindowLayer::RemoveControl(GetControl(0), false);
      continue;
    }
    RemoveControl(control, false);
    control->Destroy();
    delete control;
  }
  return true;
}

void CTabPageLayer::OnIdle(unsigned long elapsedMs) {
  // A control's idle may add or remove controls: the list is read afresh each time.
  for (int i = 0; i < GetControlCount(); ++i) {
    IHfcLayerControl* control = GetControl(i);
    if (control && control->GetParentLayer()) control->Idle(static_cast<int>(elapsedMs));
  }
  XESynthLayer::OnIdle(elapsedMs);
}

bool CTabPageLayer::PreMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) {
  if (m_pSynth && m_pSynth->GetAuditionState()) m_pSynth->EndAudition(false);
  return XESynthLayer::PreMouseLButtonDown(mouse, x, y, modifiers);
}
