#pragma once
// What the editor's controls share: the corner focus marks, the faded colours of disabled
// drawing and the conversion of drag accumulators.
//
// Main (GUI) thread only.

#include <cstdint>

class CHfcControl;
class CHfcDrawContext;

// A drag accumulator as a value: truncated toward zero, then limited to [low, high] (high below
// low counts as low); NaN gives low. Limited in floating point first, so that no accumulator
// overflows the conversion.
int XETruncateToRange(double value, int low, int high);

// The arrow characters of a value control: 28 (left) and 31 (down) ask for the value lowered by
// `step`, 29 (right) and 30 (up) for it raised, clamped to the range and proposed to the listener
// when it differs from the value. True for the four arrows, also at the ends of the range.
bool XEProposeArrowStep(CHfcControl* control, int character, int step);

// The colour with its alpha byte multiplied by the factor and truncated.
uint32_t XEFadeColor(uint32_t argb, float factor);

// Two strokes of `length` pixels at each corner of the pixel rectangle [left, right] x
// [top, bottom] (inclusive), pointing inward, with a 1-pixel pen.
void XEDrawCornerMarks(CHfcDrawContext* context, uint32_t argb, int left, int top, int right, int bottom, int length);
