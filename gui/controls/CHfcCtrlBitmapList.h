#pragma once
// A display-only control: frame v of its strip for value v, over an optional background. It
// handles no input.
//
// Main (GUI) thread only.

#include "gui/controls/CHfcControl.h"
#include "gui/controls/HfcStripFrames.h"

using tagHfcCtrlBitmapListParam = tagHfcCtrlStripParam;

class CHfcCtrlBitmapList : public CHfcControl {
public:
  static const tagHfcCtrlBitmapListParam sm_mInitParam;

  CHfcCtrlBitmapList() = default;
  ~CHfcCtrlBitmapList() override;

  // False for a null record or bitmap or fewer than one state. The value range becomes 0 .. N - 1.
  bool Create(tagHfcCtrlBitmapListParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  void SetIntValue(int value, bool redraw) override;

  const tagHfcCtrlBitmapListParam& GetParam() const { return m_param; }

private:
  tagHfcCtrlBitmapListParam m_param = sm_mInitParam;  // width and height as used
};
