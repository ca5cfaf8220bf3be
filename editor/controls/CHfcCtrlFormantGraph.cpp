/*
 * Turns a block of band levels into pixel heights and paints them as stacked curves. Data passes
 * through two stages: the setters only store the frame count and the raw frames, and Calc converts
 * both into the height table that drawing reads. Create has to come first because it fixes the
 * plot size and clears both tables. After new data or a new count, the old curves stay on screen
 * until Calc runs again.
 */
#include "editor/controls/CHfcCtrlFormantGraph.h"

#include <algorithm>
#include <cstring>

#include "gui/CHfcDrawContext.h"

namespace {

tagHfcCtrlFormantGraphParam DefaultParam() {
  tagHfcCtrlFormantGraphParam param;
  param.bandStepX = 10;
  param.bandStepY = 10;
  param.curveColor = 0xFF000000u;
  param.axisColor = 0xFF000000u;
  return param;
}

}  // namespace

const tagHfcCtrlFormantGraphParam CHfcCtrlFormantGraph::sm_mInitParam = DefaultParam();

CHfcCtrlFormantGraph::CHfcCtrlFormantGraph() : m_param(sm_mInitParam) {}

CHfcCtrlFormantGraph::~CHfcCtrlFormantGraph() {
  if (m_bCreated) CHfcCtrlFormantGraph::Destroy();
}

bool CHfcCtrlFormantGraph::Create(tagHfcCtrlFormantGraphParam* param, int id1, int id2) {
  if (!param) return false;
  m_param = *param;
  SetMinIntValue(0, true);
  SetMaxIntValue(kMaxFrames, true);
  // The slanted depth axis takes 15 band steps off the width: 900 pixels with a bandStepX of 10
  // leave a plot of 750.
  m_plotWidth = m_param.width - (kBands - 1) * m_param.bandStepX;
  // With a height of 200 and a bandStepY of 10, the default scale is 200 - 150 = 50 pixels for a
  // level of 255.
  m_levelScale = m_param.levelScale != 0 ? m_param.levelScale : m_param.height - (kBands - 1) * m_param.bandStepY;
  // The heights table holds kMaxPoints points per band: a wider plot draws its first 750 pixels.
  m_pointCount = std::min(m_plotWidth, kMaxPoints);
  CHfcControl::Create(m_param.x, m_param.y, m_param.width, m_param.height, id1);
  m_iSubId = id2;
  m_bDirty = false;
  m_dataSize = 0;
  m_calculated = false;
  std::memset(m_heights, 0, sizeof m_heights);
  // The zeroed frames are also what NeedRedraw compares with, so a first block of all zeros counts
  // as unchanged.
  std::memset(m_frames, 0, sizeof m_frames);
  return true;
}

void CHfcCtrlFormantGraph::Destroy() {
  m_param = sm_mInitParam;
  CHfcControl::Destroy();
}

void CHfcCtrlFormantGraph::SetDataSize(int frames) {
  // The unsigned cast turns a negative count into a huge one, so a single comparison rejects both
  // ends; a rejected count leaves the old one in place.
  if (static_cast<unsigned>(frames) <= static_cast<unsigned>(kMaxFrames)) m_dataSize = frames;
}

bool CHfcCtrlFormantGraph::NeedRedraw(const void* frames) const {
  // The comparison reads all 12000 bytes whatever the data size, so the caller's buffer must be
  // that long. Null reports no change, which is also what keeps SetPtrValue from copying from it.
  return frames && std::memcmp(frames, m_frames, kFrameBytes) != 0;
}

void CHfcCtrlFormantGraph::SetPtrValue(void* frames, bool redraw) {
  if (!NeedRedraw(frames)) return;
  std::memcpy(m_frames, frames, kFrameBytes);
  if (redraw) m_bDirty = true;
}

void CHfcCtrlFormantGraph::Calc(bool redraw) {
  CalcPoints();
  if (redraw) m_bDirty = true;
}

void CHfcCtrlFormantGraph::CalcPoints() {
  // The 750 frame slots span the whole plot whatever the motion's length: a shorter motion fills
  // only the left part.
  for (int b = 0; b < kBands; ++b) {
    for (int j = 0; j < m_pointCount; ++j) {
      // With 375 points, point 100 shows frame 100 * 750 / 375 = 200. If 300 frames are set,
      // points from 150 on map to frame 300 or later and get height 0.
      const int f = j * kMaxFrames / m_pointCount;
      // Multiplying before dividing keeps the precision: level 128 at a scale of 50 gives 6400 /
      // 255 = 25 pixels.
      m_heights[b][j] = f < m_dataSize ? m_frames[f][b] * m_levelScale / 255 : 0;
    }
  }
  m_calculated = true;
}

int CHfcCtrlFormantGraph::GetHeightAt(int band, int point) const {
  if (band < 0 || band >= kBands || point < 0 || point >= kMaxPoints) return 0;
  return m_heights[band][point];
}

void CHfcCtrlFormantGraph::Draw(CHfcDrawContext* context) {
  if (!context || !m_bVisible) return;
  if (m_param.backBmp) {
    context->CopyBmp(m_rcControl.left, m_rcControl.top, GetWidth(), GetHeight(), m_param.backBmp, m_param.backSrcX,
                     m_param.backSrcY);
  } else {
    context->ClearRect(static_cast<float>(m_rcControl.left), static_cast<float>(m_rcControl.top),
                       static_cast<float>(GetWidth()), static_cast<float>(GetHeight()));
  }
  DrawLines(context);
}

void CHfcCtrlFormantGraph::DrawLines(CHfcDrawContext* context) {
  const int left = m_rcControl.left;
  const int base = m_rcControl.bottom - 1;
  // The front base line, continued into the depth axis.
  context->SetPenColor(m_param.axisColor);
  context->MoveTo(left + m_plotWidth, base);
  context->LineTo(left, base);
  context->LineTo(left + (kBands - 1) * m_param.bandStepX, base - (kBands - 1) * m_param.bandStepY);
  // A width of 15 band steps or less leaves no points; the axes are still drawn, as they are
  // before the first Calc.
  if (m_pointCount <= 0 || !m_calculated) return;
  // Back to front, each band more opaque than the one behind it.
  for (int b = kBands - 1; b >= 0; --b) {
    // Band 15 gets alpha 75 and band 0 gets 75 + 180 = 255, so the front curve is fully opaque and
    // the sum just fits the alpha byte.
    const uint32_t alpha = 75u + 12u * static_cast<uint32_t>(kBands - 1 - b);
    context->SetPenColor((alpha << 24) | (m_param.curveColor & 0x00FFFFFFu));
    const int x0 = left + b * m_param.bandStepX, y0 = base - b * m_param.bandStepY;
    context->MoveTo(x0, y0);
    for (int j = 0; j < m_pointCount; ++j) context->LineTo(x0 + j, y0 - m_heights[b][j]);
  }
}

void CHfcCtrlFormantGraph::Erase(CHfcDrawContext* context) {
  if (!context || !m_param.backBmp) return;
  context->CopyBmp(m_rcControl.left, m_rcControl.top, m_param.width, m_param.height, m_param.backBmp, m_param.backSrcX,
                   m_param.backSrcY);
}

bool CHfcCtrlFormantGraph::OnMouseLButtonDown(CHfcMouse*, int x, int y, int modifiers) {
  return m_pListener && m_pListener->OnHfcCtrlMouseLButtonDown(this, x, y, modifiers);
}

bool CHfcCtrlFormantGraph::OnMouseLButtonUp(CHfcMouse*, int x, int y, int modifiers) {
  return m_pListener && m_pListener->OnHfcCtrlMouseLButtonUp(this, x, y, modifiers);
}

bool CHfcCtrlFormantGraph::OnMouseMove(CHfcMouse*, int x, int y, int modifiers) {
  return m_pListener && m_pListener->OnHfcCtrlMouseMove(this, x, y, modifiers);
}
