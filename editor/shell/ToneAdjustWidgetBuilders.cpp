// The tone-adjust page's widgets: each slot's assignment selector, on/off switch and a value widget
// that suits the slot's assignment, rebuilt whenever the page shows another timbre or an assignment
// changes.

#include "editor/controls/CXBCtrlHorizontalValueBar.h"
#include "editor/controls/XEControlCreater.h"
#include "editor/controls/XEDropdownList.h"
#include "editor/controls/XESoundSelector.h"
#include "editor/shell/CTabPageLayer.h"
#include "editor/base/ResourceManager.h"
#include "gui/controls/CHfcCtrlCharEditText.h"
#include "gui/controls/CHfcCtrlSwitch.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200 {

namespace {

// The factory is given this image each time one is made; the widgets themselves get their own
// skins or styles in the calls below.
constexpr const char* kFactoryImage = "Container_SubTab_Base";
constexpr const char* kSwitchSkin = "Switch_ON_L";
constexpr int kSelectorKind = 12;  // a parameter selector
constexpr int kAssignSelectorStyle = 5;
constexpr int kValueSelectorStyle = 8;
constexpr int kValueTextWidth = 154;
constexpr int kValueBarWidth = 146;

XEControlCreater Factory() { return XEControlCreater(ResourceManager::LoadImageFromCache(kFactoryImage), 0, 0); }

// Puts `fresh` in the old control's place on the page, bound to the id; the old control is unbound,
// removed, destroyed and deleted. A widget the factory could not make leaves the old control.
void Replace(CTabPageLayer* page, CHfcControl* old, CHfcControl* fresh, int paramId) {
  // Leaves before anything is touched, so the page keeps a working control bound to its former id.
  if (!fresh) return;
  page->UnlinkControlWithParam(old);
  // The old control leaves the page before the new one joins, so two controls with the same id are
  // not on it together when a widget is rebuilt under its own id. It is deleted last, and pointers
  // to it are invalid after this call.
  page->RemoveControl(old, true);
  page->AddControl(fresh, false);
  fresh->m_pListener = page;
  fresh->Show(true);
  page->LinkControlWithParam(fresh, page->GetTargetMode(), paramId);
  page->SynchronizeControlWithParam(fresh, true);
  old->Destroy();
  delete old;
}

}  // namespace

// Swaps an assignment selector for a fresh one at the same spot, bound to assignId. The position
// is passed to the factory by value before Replace deletes the old control, which matters because
// the rectangle is a reference obtained from that control.
void CToneAdjustUtil::SetAssginWidget(CTabPageLayer* page, XEControlCreater* factory, CHfcControl* control,
                                      int assignId) {
  if (!page || !factory || !control) return;
  const tagHfcRect& at = control->GetControlRect();
  Replace(page, control,
          factory->CreateSoundSelector(at.left, at.top, kSelectorKind, kAssignSelectorStyle, assignId, 0), assignId);
}

// Finds the old widget by controlId and puts a new one, bound to valueId, in its place. The
// position comes from the slot, not from the old widget, because the kinds of widget differ in
// shape.
void CToneAdjustUtil::SetValueWidgetByAssign(CTabPageLayer* page, int oscMode, int controlId, int assignValue,
                                             int valueId) {
  if (!page) return;
  CHfcControl* old = page->GetControlById(controlId, 0);
  if (!old) return;
  // With -1 the widget is rebuilt under its present id, as when only the assignment changed.
  if (valueId == -1) valueId = controlId;
  // The low byte holds the sub-id that tells the slot; the higher part of the id does not matter
  // here.
  const int slot = GetAssignIndexFromSubId(valueId & 0xFF);
  const int x = GetControlXPos(slot);
  const int y = GetControlYPos(slot);
  XEControlCreater factory = Factory();
  CHfcControl* fresh = nullptr;
  switch (GetValueWidgetType(oscMode, assignValue)) {
    case eToneAdjustWidgetText: fresh = factory.CreateTextEdit(x, y, kValueTextWidth, 13, valueId, false); break;
    case eToneAdjustWidgetList: fresh = factory.CreateDropdownList(x, y, 0, valueId); break;
    case eToneAdjustWidgetSound:
      fresh = factory.CreateSoundSelector(x, y, kSelectorKind, kValueSelectorStyle, valueId, 0);
      break;
    default:
      // A value bar takes its range from the widget it replaces, so the old control must still
      // exist at this point.
      fresh = factory.CreateHorizontalValueBar(x, y, kValueBarWidth, old->GetMinIntValue(), old->GetMaxIntValue(), 0,
                                               valueId, false);
      break;
  }
  Replace(page, old, fresh, valueId);
}

// Moves the page from the timbre shown to the next one. Controls are looked up under the ids of
// the shown timbre and rebuilt under those of the next. With high 16, shown 0 and next 1, the
// controls are found from 4096 on and bound from 4352 on.
void CToneAdjustUtil::SetAllWidgetByTimbre(CTabPageLayer* page, int high, int shown, int next, int oscMode) {
  if (!page) return;
  XEControlCreater factory = Factory();
  const int controls = (high + shown) * 256;
  const int params = (high + next) * 256;
  for (int slot = 0; slot < kControlCount; ++slot) {
    const int s = GetAssignSId(slot);
    SetAssginWidget(page, &factory, page->GetControlById(controls + s, 0), params + s);
    // Only the first kSwitchCount slots have a switch, whose id is the one after the slot's
    // assignment id.
    if (slot < kSwitchCount) {
      if (CHfcControl* old = page->GetControlById(controls + s + 1, 0)) {
        const tagHfcRect& at = old->GetControlRect();
        Replace(page, old, factory.CreateSwitch(at.left, at.top, kSwitchSkin, 2, params + s + 1, 0), params + s + 1);
      }
    }
    // The assignment is read from the next timbre's parameters, since it decides which kind of
    // widget the new value needs.
    const int valueSub = GetValueSIdFromAssignSId(s);
    SetValueWidgetByAssign(page, oscMode, controls + valueSub, page->GetParamValue(page->GetTargetMode(), params + s),
                           params + valueSub);
  }
}

}  // namespace Z6200
