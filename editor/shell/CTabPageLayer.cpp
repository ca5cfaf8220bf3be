#include "editor/shell/CTabPageLayer.h"

#include "editor/controls/CTabControl.h"

CTabPageLayer::~CTabPageLayer() {
  // Destroy runs OnDestroy while this object is still a page.
  if (IsCreated()) Destroy();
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
  if (CTabControl* sub = m_pSubTab) {
    m_pSubTab = nullptr;
    while (CTabPageLayer* page = sub->GetTabPageLayer(0)) {
      sub->RemoveTabPageLayer(0);
      page->Destroy();
    }
    sub->Destroy();
    delete sub;
  }
  if (m_pOwnerTab) m_pOwnerTab->RemoveTabPageLayer(this);
  return XESynthLayer::OnDestroy();
}
