/*
 * Passes showing, hiding, moving and destroying a page on to its sub-level strip, so that nested
 * pages follow the page above them.
 */
#include "editor/controls/CTabPageLayer.h"

#include "editor/controls/CTabControl.h"

CTabPageLayer::~CTabPageLayer() {
  // Destroy runs OnDestroy while this object is still a page.
  if (IsCreated()) Destroy();
}

bool CTabPageLayer::Show(bool now) {
  const bool shown = CHfcWindowLayer::Show(now);
  if (m_pSubTab) m_pSubTab->ShowTabPageLayer();
  return shown;
}

bool CTabPageLayer::Hide(bool now) {
  const bool hidden = CHfcWindowLayer::Hide(now);
  if (m_pSubTab) m_pSubTab->HideTabPageLayer();
  return hidden;
}

void CTabPageLayer::OnMoved(int, int) {
  if (m_pSubTab) m_pSubTab->RepositionTabPageLayer();
}

bool CTabPageLayer::OnDestroy() {
  if (CTabControl* sub = m_pSubTab) {
    m_pSubTab = nullptr;
    // Each page is removed before it is destroyed, so page 0 is a new one on every pass and the
    // loop can end.
    while (CTabPageLayer* page = sub->GetTabPageLayer(0)) {
      sub->RemoveTabPageLayer(0);
      page->Destroy();
    }
    sub->Destroy();
    delete sub;
  }
  if (m_pOwnerTab) m_pOwnerTab->RemoveTabPageLayer(this);
  return true;
}
