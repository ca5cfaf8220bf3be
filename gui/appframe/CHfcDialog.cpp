/*
 * Runs a dialog built from a resource description and gives access to its items by number. Create
 * builds a panel that holds the items and their window; the item calls here look items up in it
 * and redraw it after a change. Hits from the mouse, keys, the close box, a filter or a command
 * all reach OnItemHit, which stores the number that DoModal's nested loop compares with the exit
 * threshold. Create must succeed before DoModal, and Destroy may be called while DoModal is still
 * running.
 */
#include "gui/appframe/CHfcDialog.h"

#include <algorithm>
#include <cstring>

#include "gui/appframe/CHfcDialogPanel.h"
#include "platform/RunLoop.h"
#include "platform/Utf8Cut.h"

namespace {

// Larger than the usual exit threshold, so a run that starts with it waits for a real hit.
constexpr int kNoHit = 0x7FFF;
constexpr uint32_t kCommandOk = 0x6F6B2020;      // 'ok  '
constexpr uint32_t kCommandCancel = 0x6E6F7421;  // 'not!'

}  // namespace

// Defined here, like the destructor, because the header only declares CHfcDialogPanel and the
// unique_ptr needs the complete type to delete it.
CHfcDialog::CHfcDialog() = default;

CHfcDialog::~CHfcDialog() = default;

// The panel becomes a member only once its window exists, so a failed call leaves the dialog as it
// was and can be tried again.
bool CHfcDialog::Create(int dialogId, CHfcWindow* parent) {
  IHfcWindowSystem* system = HfcGetWindowSystem();
  tagHfcDialogDesc desc;
  if (m_panel || !system || !HfcLoadDialogDesc(dialogId, &desc)) return false;
  auto panel = std::make_unique<CHfcDialogPanel>(this, std::move(desc));
  int screenWidth = 0, screenHeight = 0;
  system->GetScreenSize(&screenWidth, &screenHeight);
  const int width = panel->Width(), height = panel->Height();
  // The description's title is at most 255 bytes already.
  char title[256];
  HfcUtf8CopyCut(title, sizeof title, panel->Title().c_str());
  // A third of the spare height goes above the window: a 400 x 300 dialog on a 1920 x 1080 screen
  // lands at (760, 260). One larger than the screen starts at 0, which keeps its title bar
  // reachable.
  if (!panel->CreateTopLevel(title, std::max(0, (screenWidth - width) / 2), std::max(0, (screenHeight - height) / 3),
                             width, height))
    return false;
  m_panel = std::move(panel);
  m_dialogId = dialogId;
  m_pParent = parent;
  m_exitThreshold = 2;
  return true;
}

bool CHfcDialog::Destroy() {
  if (!m_panel) return false;
  if (m_bModal) {
    // Destroyed from inside its own run (a filter, a command): the window goes once the event
    // that is being handled is over.
    m_panel->Hide();
    // The posted task holds the last reference to the panel and frees it when the task is dropped.
    // Moving it out also empties m_panel, which is how DoModal notices that its dialog is gone.
    if (RunLoop* loop = RunLoop::Current())
      loop->Post([dying = std::shared_ptr<CHfcDialogPanel>(std::move(m_panel))] {});
  }
  m_panel.reset();
  m_dialogId = 0;
  m_pParent = nullptr;
  return true;
}

int CHfcDialog::DoModal() {
  if (!m_panel || m_bModal) return 0;
  m_itemHit = kNoHit;
  // Tested before anything is shown, so a threshold that accepts "no hit" returns without the
  // window appearing.
  if (m_itemHit <= m_exitThreshold) return m_itemHit;
  if (!RunLoop::Current()) return 0;
  CHfcDialogPanel* panel = m_panel.get();
  if (IHfcWindowSystem* system = panel->GetWindowSystem()) system->SetCursor(0);
  m_bModal = true;
  panel->SetModal(true);
  panel->Show();
  HfcRunModal([this, panel] {
    // Comparing with the panel the run began with covers both a Destroy and a Destroy followed by
    // a new Create. The CHfcDialog object itself must outlive the run, as its members are used
    // after it.
    if (m_panel.get() != panel) return true;
    panel->FocusWhenShown();
    return m_itemHit <= m_exitThreshold;
  });
  if (m_panel.get() == panel) panel->SetModal(false);
  m_bModal = false;
  return m_itemHit;
}

// Only the latest hit is kept, and one above the threshold leaves the run going. The wake-up lets
// the nested loop test its condition without waiting for another event.
void CHfcDialog::OnItemHit(int item) {
  m_itemHit = item;
  if (RunLoop* loop = RunLoop::Current()) loop->Wake();
}

bool CHfcDialog::SetTitle(const char* title) {
  if (!m_panel || !m_panel->GetSystemWindow()) return false;
  char cut[256];
  HfcUtf8CopyCut(cut, sizeof cut, title);
  m_panel->GetSystemWindow()->SetTitle(cut);
  return true;
}

bool CHfcDialog::GetItemText(int item, char* buffer, int size) {
  const tagHfcDialogItemDesc* desc = m_panel ? m_panel->Item(item) : nullptr;
  if (!desc || !buffer || size <= 0) return false;
  // strncpy also fills the rest of the buffer with zeros, so size must not exceed its real
  // capacity.
  std::strncpy(buffer, desc->text.c_str(), static_cast<size_t>(size));
  return true;
}

bool CHfcDialog::SetItemText(int item, const char* text) {
  tagHfcDialogItemDesc* desc = m_panel ? m_panel->Item(item) : nullptr;
  if (desc && text) {
    desc->text.assign(text, strnlen(text, kHfcDialogMaxText));
    m_panel->Redraw();
  }
  return false;
}

namespace {

// Makes a null panel, an unknown number and an item that is no control look the same to the
// callers.
tagHfcDialogItemDesc* ControlOf(CHfcDialogPanel* panel, int item) {
  tagHfcDialogItemDesc* desc = panel ? panel->Item(item) : nullptr;
  return desc && desc->IsControl() ? desc : nullptr;
}

}  // namespace

int CHfcDialog::GetItemValue(int item) {
  const tagHfcDialogItemDesc* control = ControlOf(m_panel.get(), item);
  return control ? control->value : 0;
}

int CHfcDialog::GetItemValueMin(int item) {
  const tagHfcDialogItemDesc* control = ControlOf(m_panel.get(), item);
  return control ? control->minimum : 0;
}

int CHfcDialog::GetItemValueMax(int item) {
  const tagHfcDialogItemDesc* control = ControlOf(m_panel.get(), item);
  return control ? control->maximum : 0;
}

namespace {

// Changes a control of the panel, then keeps its range in order and its value inside it (the
// bound that was set wins over the other) and redraws; false when the item is no control.
template <typename Change>
bool AdjustControl(CHfcDialogPanel* panel, int item, Change change) {
  tagHfcDialogItemDesc* control = ControlOf(panel, item);
  if (!control) return false;
  change(*control);
  // std::clamp requires minimum <= maximum, so a change that moves one bound must move the other
  // with it before this line.
  control->value = std::clamp(control->value, control->minimum, control->maximum);
  panel->Redraw();
  return true;
}

}  // namespace

bool CHfcDialog::SetItemValue(int item, int value) {
  return AdjustControl(m_panel.get(), item, [value](tagHfcDialogItemDesc& c) { c.value = value; });
}

bool CHfcDialog::SetItemValueMin(int item, int value) {
  return AdjustControl(m_panel.get(), item, [value](tagHfcDialogItemDesc& c) {
    // With range 0..10 and value 5, a minimum of 20 gives range 20..20 and value 20.
    c.minimum = value;
    c.maximum = std::max(c.maximum, value);
  });
}

bool CHfcDialog::SetItemValueMax(int item, int value) {
  return AdjustControl(m_panel.get(), item, [value](tagHfcDialogItemDesc& c) {
    c.maximum = value;
    c.minimum = std::min(c.minimum, value);
  });
}

bool CHfcDialog::MacModalFilterProc(const tagHfcDialogEvent&, short*) { return false; }

// Commands take the same path as clicks, so the threshold still decides: with a threshold of 1,
// 'not!' records item 2 but does not end the run.
int CHfcDialog::OnMacEvent(const tagHfcAppEvent& event) {
  if (!m_panel || event.eventClass != kHfcEventClassCommand || event.kind != kHfcEventCommandProcess)
    return kHfcEventNotHandled;
  if (event.command == kCommandOk)
    OnItemHit(1);
  else if (event.command == kCommandCancel)
    OnItemHit(2);
  else
    return kHfcEventNotHandled;
  return kHfcEventHandled;
}

int CHfcDialog::MacEventHandler(const tagHfcAppEvent& event, void* userData) {
  // The user data must have been passed as a CHfcDialog pointer, since the cast from void* cannot
  // adjust or check it.
  auto* dialog = static_cast<CHfcDialog*>(userData);
  return dialog ? dialog->OnMacEvent(event) : kHfcEventNotHandled;
}

IHfcSystemWindow* CHfcDialog::GetSystemWindow() const { return m_panel ? m_panel->GetSystemWindow() : nullptr; }

bool CHfcDialog::GetItemRect(int item, tagHfcRect* rect) const {
  const tagHfcDialogItemDesc* desc = m_panel ? m_panel->Item(item) : nullptr;
  if (!desc || !rect) return false;
  *rect = {desc->x, desc->y, desc->x + desc->width, desc->y + desc->height};
  return true;
}
