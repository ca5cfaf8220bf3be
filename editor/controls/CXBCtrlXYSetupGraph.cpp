/*
 * Shows one cell of a picture strip inside a frame, chosen from two stored records. The setters
 * fill the records, SelectPicture turns them into a strip name and a cell, and DrawGraph fetches
 * the strip and copies that cell. Record 0 alone supplies equal, direction and doubleSwitch, while
 * each record supplies its own cell. Draw layers the background, the picture and, when disabled, a
 * veil, in that order.
 */
#include "editor/controls/CXBCtrlXYSetupGraph.h"

#include "editor/base/ResourceManager.h"
#include "gui/CHfcBmp.h"
#include "gui/CHfcDrawContext.h"

CXBCtrlXYSetupGraph::~CXBCtrlXYSetupGraph() {
  if (m_bCreated) Destroy();
}

bool CXBCtrlXYSetupGraph::Create(const tagXBCtrlXYSetupGraphParam* param, int controlId, int subId) {
  if (!param || param->width <= 0 || param->height <= 0) return false;
  m_param = *param;
  CHfcControl::Create(param->x, param->y, param->width, param->height, controlId);
  m_iSubId = subId;
  m_values = {tagXYSetupValue{0, 0, -1, 0, 0}, tagXYSetupValue{1, 0, -1, 0, 0}};
  m_bHasValues = true;
  // Reads the size from m_param, which must already be copied.
  AdjustFieldRect();
  m_bDirty = true;
  m_bEnabled = true;
  return true;
}

// At 77 by 71 the limits are 61 and 58, so the picture area measures 46 by 46, the size DrawGraph
// copies.
void CXBCtrlXYSetupGraph::AdjustFieldRect() {
  m_iMarginLeft = 15;
  m_iMarginTop = 12;
  m_iLimitRight = m_param.width - 16;
  m_iLimitBottom = m_param.height - 13;
}

void CXBCtrlXYSetupGraph::Destroy() {
  m_bHasValues = false;
  m_bCreated = false;
  m_param = tagXBCtrlXYSetupGraphParam{};
  CHfcControl::Destroy();
}

void CXBCtrlXYSetupGraph::SetPtrValue(void* value, bool redraw) {
  if (value) SetXYSetupValue(*static_cast<const tagXYSetupValue*>(value), redraw);
}

void CXBCtrlXYSetupGraph::SetXYSetupValue(int index, const tagXYSetupValue& value, bool redraw) {
  if (!m_bHasValues || index < 0 || index > 1) return;
  tagXYSetupValue& record = m_values[static_cast<std::size_t>(index)];
  record.equal = value.equal;
  record.direction = value.direction;
  record.cell = value.cell;
  record.doubleSwitch = value.doubleSwitch;
  if (redraw) m_bDirty = true;
}

bool CXBCtrlXYSetupGraph::GetXYSetupValue(tagXYSetupValue* value, int index) const {
  if (!value || !m_bHasValues || index < 0 || index > 1) return false;
  // The shared settings come from record 0 whichever index is asked for; only the cell belongs to
  // the record itself.
  const tagXYSetupValue& first = m_values[0];
  *value = tagXYSetupValue{index, first.equal, first.direction, m_values[static_cast<std::size_t>(index)].cell,
                           first.doubleSwitch};
  return true;
}

void CXBCtrlXYSetupGraph::SetXYSetupAllValue(const tagXYSetupValue& value, bool redraw) {
  SetXYSetupValue(0, value, false);
  // Only the second write passes redraw on, so the control is marked dirty once, with both records
  // in place.
  SetXYSetupValue(1, value, redraw);
}

bool CXBCtrlXYSetupGraph::GetXYSetupAllValue(tagXYSetupValue* values) const {
  if (!values || !m_bHasValues) return false;
  // The caller must supply two records; their index members stay untouched.
  for (int i = 0; i < 2; ++i) {
    values[i].equal = m_values[0].equal;
    values[i].direction = m_values[0].direction;
    values[i].cell = m_values[static_cast<std::size_t>(i)].cell;
    values[i].doubleSwitch = m_values[0].doubleSwitch;
  }
  return true;
}

CXBCtrlXYSetupGraph::Picture CXBCtrlXYSetupGraph::SelectPicture() const {
  const int equal = m_values[0].equal, direction = m_values[0].direction, doubled = m_values[0].doubleSwitch;
  const int c0 = m_values[0].cell, c1 = m_values[1].cell;
  if (direction == -1) {
    // The double strip is indexed in groups of five: c0 = 3 with c1 = 2 gives 5 * 2 + 3 = 13. The
    // cells are not range-checked here.
    if (equal == 0) return doubled == 1 ? Picture{"Image_BackProgPXMX", 5 * c1 + c0} : Picture{"Image_BackCombiMX", c0};
    return Picture{doubled == 1 ? "Image_BackProgEqualDouble" : "Image_BackProgEqualSingle", 0};
  }
  if (equal != 0) return Picture{"Image_BackCombiEqualAmount", 0};
  switch (direction) {
    case 1: return Picture{"Image_BackCombiPX", c0};
    case 2: return Picture{"Image_BackCombiMX", c0};
    case 3: return Picture{"Image_BackCombiPY", c0};
    case 4: return Picture{"Image_BackCombiMY", c0};
    // Direction 0 and other values outside 1 to 4 select no strip, so only the frame appears.
    default: return Picture{};
  }
}

void CXBCtrlXYSetupGraph::Draw(CHfcDrawContext* context) {
  if (!m_bVisible || !context) return;
  const tagHfcRect& r = m_rcControl;
  if (m_param.backBmp)
    context->CopyBmp(r.left, r.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backSrcX, m_param.backSrcY);
  DrawGraph(context);
  if (!m_bEnabled) {
    // Painted last, so it covers the picture as well as the background.
    context->SetBrushColor(m_dwVeilColor);
    context->FillRect(const_cast<tagHfcRect*>(&r));
  }
}

void CXBCtrlXYSetupGraph::DrawGraph(CHfcDrawContext* context) {
  if (!m_bHasValues) return;
  const Picture picture = SelectPicture();
  CHfcBmp* strip = picture.name ? ResourceManager::LoadImageFromCache(picture.name) : nullptr;
  if (!strip) return;
  // Cells lie 47 rows apart, so cell 13 starts at row 611 of the strip.
  context->CopyBmp(m_rcControl.left + m_iMarginLeft, m_rcControl.top + m_iMarginTop, GetWidth() - 31, GetHeight() - 25,
                   strip, 0, kCellHeight * picture.cell);
}

void CXBCtrlXYSetupGraph::Erase(CHfcDrawContext* context) {
  if (context && m_param.backBmp)
    context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.backBmp,
                     m_param.backSrcX, m_param.backSrcY);
}
