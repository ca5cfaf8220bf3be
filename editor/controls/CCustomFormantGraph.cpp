/*
 * Erases over the graph's current rectangle, so a graph without a background bitmap is wiped too,
 * and keeps an enabled flag that the inherited drawing does not consult.
 */
#include "editor/controls/CCustomFormantGraph.h"

#include "gui/CHfcDrawContext.h"

CCustomFormantGraph::~CCustomFormantGraph() {
  if (m_bCreated) CCustomFormantGraph::Destroy();
}

void CCustomFormantGraph::Erase(CHfcDrawContext* context) {
  if (!context) return;
  if (m_param.backBmp) {
    context->CopyBmp(&m_rcControl, m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  } else {
    context->ClearRect(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight());
  }
}

void CCustomFormantGraph::SetEnabled(bool enabled) {
  if (m_bCustomEnabled != enabled) m_bCustomEnabled = enabled;
}
