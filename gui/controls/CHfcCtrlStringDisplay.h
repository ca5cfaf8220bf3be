#pragma once
// A text box drawn with the system font into its own offscreen buffer, showing a value as text
// (ints as "%d", floats as "%f"). The background colour fills the buffer at creation only.
//
// Main (GUI) thread only.

#include <cstdint>

#include "gui/controls/CHfcControl.h"

class CHfcOffscreenContext;

struct tagHfcCtrlStringDisplayParam {
  int x = 0, y = 0, width = 0, height = 0;
  int capacity = 0;  // bytes of text, the terminator included
  int unused1 = 0, unused2 = 0;
  uint32_t backColor = 0;
  int unused3 = 0;
};

class CHfcCtrlStringDisplay : public CHfcControl {
public:
  CHfcCtrlStringDisplay() = default;
  ~CHfcCtrlStringDisplay() override;

  bool Create(tagHfcCtrlStringDisplayParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void SetFloatValue(float value, bool redraw) override;
  void SetIntValue(int value, bool redraw) override;
  // Keeps at most capacity - 1 characters.
  void SetPtrValue(void* text, bool redraw) override;
  void* GetPtrValue() override { return m_pText; }

private:
  void SetText(const char* text, bool redraw);

  tagHfcCtrlStringDisplayParam m_param;
  char* m_pText = nullptr;
  CHfcOffscreenContext* m_pBuffer = nullptr;
};
