#pragma once
// The taps of a multi-tap delay on a half circle: a tap's pan (0 left ... 1 right) gives its angle
// (1 - pan) x pi, its delay time (0 ... 1) the radius between the inner and the outer circle. A
// press near a tap proposes the pan and time under the pointer, and a drag moves that proposal
// (a tenth as fast with shift); the owner applies them through SetPtrValue. Taps never move by
// themselves.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlMTapParam {
  int x = 0, y = 0;
  int width = 100, height = 50;
  CHfcBmp* bmp = nullptr;  // not used
  CHfcBmp* backBmp = nullptr;
  int backX = 0, backY = 0;
  int tapCount = 1;
  float centerX = 50.0f, centerY = 47.0f;  // of the half circle, from the control's corner
  float innerRadius = 10.0f;               // delay time 0
  float outerRadius = 45.0f;               // delay time 1
  float pointSize = 2.5f;                  // diameter of a tap mark; pen width of the selected tap
  float hitDistance = 5.0f;                // farthest a press may lie from the tap it takes
  uint32_t selectedBrushColor = 0xFFFFFFFFu;
  uint32_t selectedPenColor = 0xFFFFFFFFu;
  float unused = 2.0f;
  uint32_t brushColor = 0x00000000u;
  uint32_t penColor = 0xFFFFFFFFu;
  float penWidth = 2.0f;
};

// What SetPtrValue applies and what the control proposes (always type kSetPanAndTime).
struct tagHfcCtrlMTapCommand {
  int type = 0;
  int tap = 0;
  float a = 0.0f, b = 0.0f;
};

class CHfcCtrlMTap : public CHfcControl {
public:
  enum { kSetPan = 0, kSetDelayTime = 1, kSetPanAndTime = 2, kSelect = 3 };
  struct tagTap {
    float pan = 0.5f;
    float time = 0.5f;
  };

  static const tagHfcCtrlMTapParam sm_mInitParam;

  CHfcCtrlMTap() = default;
  ~CHfcCtrlMTap() override;

  // False for a null record; every tap starts at pan 0.5, time 0.5, none selected.
  bool Create(tagHfcCtrlMTapParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void DrawPoints(CHfcDrawContext* context);
  // A tagHfcCtrlMTapCommand; commands for a tap or type out of range are ignored. With redraw the
  // control is marked dirty either way.
  void SetPtrValue(void* command, bool redraw) override;

  // Local position of a tap; false for an index out of range.
  bool GetTapPosition(int tap, float* x, float* y) const;
  // The pan and time of a local point; points on or below the diameter count as just above it.
  void GetPanAndDelayTime(float x, float y, float* pan, float* time) const;
  // The nearest tap within the point size of the local point, else -1.
  int GetPositionTap(float x, float y) const;

  const tagHfcCtrlMTapParam& GetParam() const { return m_param; }
  const std::vector<tagTap>& GetTaps() const { return m_taps; }
  int GetDraggedTap() const { return m_iDragged; }
  int GetSelectedTap() const { return m_iSelected; }

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

private:
  // The nearest tap strictly nearer than *distance, which becomes its distance; -1 for none.
  int NearestTap(float x, float y, float* distance) const;
  void ProposeAt(float x, float y);

  tagHfcCtrlMTapParam m_param = sm_mInitParam;
  std::vector<tagTap> m_taps;
  int m_iDragged = -1;
  int m_iSelected = -1;
  float m_fDragX = 0.0f, m_fDragY = 0.0f;  // accumulates the pointer's movement
  float m_fLastX = 0.0f, m_fLastY = 0.0f;
};
