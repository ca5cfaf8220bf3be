#pragma once
// A small indicator that lights at a level and decays back to dark one frame at a time on the
// editor's idle: the MIDI activity light. Its strip holds frame count + 1 frames of the control's
// height: frame 0 dark, 1 .. frame count - 1 the lit levels, frame count the disabled look.
//
// Main (GUI) thread only.

#include <vector>

#include "gui/controls/CHfcControl.h"

struct tagMMPCtrlFlashParam {
  int x = 0, y = 0;
  int width = 0, height = 0;    // 0: the strip's width, its height / (frame count + 1)
  CHfcBmp* stripBmp = nullptr;  // required
  int backX = 0, backY = 0;
  CHfcBmp* backBmp = nullptr;  // required
  int frameCount = 0;          // above 0
  int secondCount = 0;
  int frameTime = 0;        // milliseconds per frame; above 0
  std::vector<int> levels;  // frame-count levels, kept with the light
};

class CMMPCtrlFlash : public CHfcControl {
public:
  CMMPCtrlFlash() = default;
  ~CMMPCtrlFlash() override;

  bool Create(tagMMPCtrlFlashParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // Shows the frame of the remaining time, then counts the elapsed time off it.
  void OnIdle(int elapsedMs) override;
  // Every call restarts the decay from the clamped level, even at the same level.
  void SetIntValue(int level, bool redraw) override;
  void OnEnabled() override;
  void OnDisabled() override;
  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;

  int GetFrame() const { return m_iFrame; }
  int GetRemainingTime() const { return m_iRemainingTime; }

private:
  CHfcBmp* m_pStripBmp = nullptr;
  int m_iBackX = 0, m_iBackY = 0;
  CHfcBmp* m_pBackBmp = nullptr;
  int m_iFrameCount = 0;
  int m_iSecondCount = 0;
  int m_iFrameTime = 1;
  std::vector<int> m_levels;
  int m_iRemainingTime = 0;
  int m_iFrame = 0;
};
