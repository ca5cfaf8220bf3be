/*
 * Limits drag values, turns arrow characters into proposed values, fades colours and draws corner
 * marks, in free functions that keep no state. XEProposeArrowStep does not set the control's value
 * itself: it tells the listener and leaves the change to it.
 */
#include "editor/controls/XEControlSupport.h"

#include <algorithm>
#include <cmath>

#include "gui/CHfcDrawContext.h"
#include "gui/controls/CHfcControl.h"

int XETruncateToRange(double value, int low, int high) {
  // std::clamp is undefined when its low bound exceeds the high one.
  high = std::max(low, high);
  if (std::isnan(value)) return low;
  return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(low), static_cast<double>(high)));
}

bool XEProposeArrowStep(CHfcControl* control, int character, int step) {
  int64_t delta = 0;
  if (character == 28 || character == 31)
    delta = -static_cast<int64_t>(step);
  else if (character == 29 || character == 30)
    delta = step;
  else
    return false;
  const int current = control->GetIntValue();
  const int low = control->GetMinIntValue();
  const int high = std::max(low, control->GetMaxIntValue());
  // Summed in 64 bits, so a step from the largest int cannot wrap; value 9, step 5 and maximum 10
  // give 10.
  const int value = static_cast<int>(std::clamp<int64_t>(current + delta, low, high));
  if (value != current && control->m_pListener) control->m_pListener->OnHfcCtrlIntValueChanged(control, value);
  return true;
}

uint32_t XEFadeColor(uint32_t argb, float factor) {
  // Alpha 255 at factor 0.5 gives 127.5, stored as 127.
  const float alpha = static_cast<float>(argb >> 24) * std::clamp(factor, 0.0f, 1.0f);
  return (static_cast<uint32_t>(alpha) << 24) | (argb & 0x00FFFFFFu);
}

void XEDrawCornerMarks(CHfcDrawContext* context, uint32_t argb, int left, int top, int right, int bottom, int length) {
  context->SetPenWidth(1.0f);
  context->SetPenColor(argb);
  const auto stroke = [context](int x0, int y0, int x1, int y1) {
    context->MoveTo(x0, y0);
    context->LineTo(x1, y1);
  };
  stroke(left, top, left + length, top);
  stroke(left, top, left, top + length);
  stroke(right, top, right - length, top);
  stroke(right, top, right, top + length);
  stroke(left, bottom, left + length, bottom);
  stroke(left, bottom, left, bottom - length);
  stroke(right, bottom, right - length, bottom);
  stroke(right, bottom, right, bottom - length);
}
