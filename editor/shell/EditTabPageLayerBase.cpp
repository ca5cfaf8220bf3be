/*
 * Sets up an edit page's target mode, builds its sub-level tab strip, repaints the page through
 * its back buffer and routes presses on its controls. Both public strip creators end in one
 * private builder, which stores the strip in the page before creating it; later index changes go
 * through that stored strip. Repainting runs from back to front and reaches the window in a single
 * copy. A press on a sound selector becomes a request posted to a command target, searched for
 * from the page outward.
 */
#include "editor/shell/EditTabPageLayerBase.h"

#include <vector>

#include "editor/shell/CTabControl.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/base/ResourceManager.h"
#include "editor/shell/SelectorCommand.h"
#include "editor/shell/XEControlContainer.h"
#include "gui/CHfcOffscreenContext.h"
#include "gui/controls/CHfcControl.h"

EditTabPageLayerBase::EditTabPageLayerBase(Z6200::IRemoteSynth* synth, Z6200::eMode targetMode)
    : CTabPageLayer(synth, "") {
  SetTargetMode(targetMode);
}

void EditTabPageLayerBase::GetMenuItemInfoList(std::list<MenuItemInfo>&) {}

// The arguments are ignored: whatever mode or sound the change names, each control of the page is
// synchronised.
void EditTabPageLayerBase::OnRemoteSynthBankListChanged(Z6200::IRemoteSynth*, Z6200::eMode, const Z6200::SOUNDINDEX&) {
  std::vector<CHfcControl*> controls;
  GetControlVec(controls);
  for (CHfcControl* control : controls) SynchronizeControlWithParam(control, true);
}

bool EditTabPageLayerBase::CreateSublevelTab(const std::string& tabImage, int y, int tabWidth) {
  // The group size of 1 is only a filler, since the builder reads it just for strips with page
  // select.
  return MakeSublevelTab(tabImage, y, tabWidth, false, 1);
}

bool EditTabPageLayerBase::CreateSublevelTabWithPageSelect(const std::string& tabImage, int y, int tabWidth,
                                                           int tabsPerGroup) {
  return MakeSublevelTab(tabImage, y, tabWidth, true, tabsPerGroup);
}

bool EditTabPageLayerBase::MakeSublevelTab(const std::string& tabImage, int y, int tabWidth, bool pageSelect,
                                           int tabsPerGroup) {
  auto* strip = new CTabControl();
  // The page takes the strip before it is created, so OnDestroy frees it even when creation fails.
  SetSubTabControl(strip);
  stTabControlCreateParam param;
  param.x = kSubTabX;
  param.y = y;
  param.tabWidth = tabWidth;
  param.tabHeight = kSubTabHeight;
  param.tabSpacing = kSubTabSpacing;
  param.firstTabExtra = kSubTabFirstInset;
  param.lastTabExtra = kSubTabLastExtra;
  param.tabBmp = ResourceManager::LoadImageFromCache(tabImage);
  param.backBmp = GetBackgroundImage();
  // The source offset equals the strip's own position, so the page picture runs on unbroken behind
  // the tabs: a strip at y 40 copies from (5, 40).
  param.backSrcX = kSubTabX;
  param.backSrcY = y;
  param.pageSelect = pageSelect;
  if (pageSelect) {
    param.tabsPerGroup = tabsPerGroup;
    param.maxWidth = kSubTabMaxWidth;
  }
  strip->Create(param, -1, 0);
  strip->Show(false);
  strip->m_pListener = this;
  strip->Enable(false);
  AddControl(strip, false);
  return true;
}

void EditTabPageLayerBase::SetActiveSublevelTabIndex(int index, bool follow) {
  if (CTabControl* strip = GetSubTabControl()) strip->SetActivePageByIndex(index < 0 ? 0 : index, follow);
}

void EditTabPageLayerBase::OnRefresh() {
  if (!IsShown()) return;
  CHfcOffscreenContext* backBuffer = GetBackBuffer();
  if (!backBuffer) return;
  // Each step paints over the one before, so the order decides what stays visible. The qualified
  // call runs XELayerBase's own version, even if a derived page overrides it.
  XELayerBase::OnDrawBackground(backBuffer);
  for (XEControlContainer* container : m_containers) container->OnRefresh();
  OnPostDrawBackground(backBuffer);
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Update(true, false);
  CopyToWindow(false);
}

bool EditTabPageLayerBase::OnHfcCtrlMouseLButtonDown(CHfcControl* control, int x, int y, int modifiers) {
  // The cast also yields null for a null control, so that case goes to the tab page as well.
  auto* selector = dynamic_cast<XESoundSelector*>(control);
  if (!selector) return CTabPageLayer::OnHfcCtrlMouseLButtonDown(control, x, y, modifiers);
  // In a main strip the strip lies on the main window; nested in another edit page's sub-level
  // strip, the main window is reached through that page.
  IXECommandTarget* target = SelectorCommand::StripTarget(this);
  if (!target) target = SelectorCommand::StripTarget(SelectorCommand::OuterEditPage(this));
  return SelectorCommand::Post(*this, *selector, target);
}
