/*
 * Records each progress window call in a state record owned by the factory, so the record can be
 * read after the window is gone. Calls for a control id the method does not handle return false
 * and change nothing. Creating a window resets the record and points the factory at the window;
 * destroying it clears that pointer.
 */
#include "platform/services/AsyncProgressWindowHeadless.h"

CHeadlessProgressWindow::CHeadlessProgressWindow(IAsyncProgressWindowEvents* events, tagState* mirror, bool hasCancel)
    : m_events(events), m_state(mirror), m_hasCancel(hasCancel) {}

CHeadlessProgressWindow::~CHeadlessProgressWindow() { m_state->shown = false; }

bool CHeadlessProgressWindow::SetTitle(const char* title) {
  m_state->title = title;
  return true;
}

bool CHeadlessProgressWindow::SetControlValue(int id, int value) {
  if (id != kProgressBarId) return false;
  m_state->percentage = value;
  ++m_state->updates;
  return true;
}

bool CHeadlessProgressWindow::SetControlText(int id, const char* text) {
  if (id != kProgressTextId) return false;
  m_state->text = text;
  return true;
}

bool CHeadlessProgressWindow::EnableControl(int id, bool enabled) {
  if (id != kProgressCancelId || !m_hasCancel) return false;
  m_state->cancelEnabled = enabled;
  return true;
}

void CHeadlessProgressWindow::Show() { m_state->shown = true; }

void CHeadlessProgressWindow::PressCancel() {
  if (m_hasCancel && m_state->cancelEnabled) m_events->OnWindowCommand(kProgressCancelCommand);
}

namespace {

// Clears the factory's pointer when the window it made goes away.
class TrackedWindow : public CHeadlessProgressWindow {
public:
  TrackedWindow(IAsyncProgressWindowEvents* events, CHeadlessProgressWindow::tagState* state, bool hasCancel,
                CHeadlessProgressWindow** slot)
      : CHeadlessProgressWindow(events, state, hasCancel), m_slot(slot) {}
  ~TrackedWindow() override {
    // A newer window may already have taken the slot; the older one's end must then leave it
    // alone.
    if (*m_slot == this) *m_slot = nullptr;
  }

private:
  CHeadlessProgressWindow** m_slot;
};

}  // namespace

std::unique_ptr<IAsyncProgressWindow> CHeadlessProgressWindowFactory::CreateProgressWindow(
    IAsyncProgressWindowEvents* events) {
  if (m_failing) return nullptr;
  // Reset after the failure check, so a refused creation leaves the previous window's state
  // readable.
  m_state = {};
  auto window = std::make_unique<TrackedWindow>(events, &m_state, !m_withoutCancel, &m_window);
  m_window = window.get();
  ++m_made;
  return window;
}
