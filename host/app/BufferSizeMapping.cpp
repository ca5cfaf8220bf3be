/*
 * Converts between slider positions and buffer sizes; both directions take their top position from
 * BufferFrameSize_GetSliderMaxValue, so the two ends map exactly even when they are no multiples
 * of 64.
 */
#include "host/app/BufferSizeMapping.h"

int BufferFrameSize_GetSliderMaxValue(double minimum, double maximum) {
  const int lo = int(minimum), hi = int(maximum);
  const int a = lo % 64 != 0, b = hi % 64 != 0;
  const int lo64 = a ? (lo / 64 + 1) * 64 : lo;
  const int hi64 = b ? hi / 64 * 64 : hi;
  if (hi64 < lo64)  // no multiple of 64 between the ends
    return hi > lo ? 1 : 0;
  // Ends of 100 and 1000 give 128 and 960, so 13 + 1 + 1 = 15.
  return (hi64 - lo64) / 64 + a + b;
}

int BufferFrameSize_SliderValueToBufferSize(double minimum, double maximum, int position) {
  const int lo = int(minimum), hi = int(maximum);
  if (position <= 0) return lo;
  if (position >= BufferFrameSize_GetSliderMaxValue(minimum, maximum)) return hi;
  return lo % 64 == 0 ? lo + 64 * position : 64 * position + 64 * (lo / 64);
}

int BufferFrameSize_BufferSizeToSliderValue(double minimum, double maximum, int frames) {
  const int lo = int(minimum), hi = int(maximum);
  if (frames <= lo) return 0;
  if (frames >= hi) return BufferFrameSize_GetSliderMaxValue(minimum, maximum);
  // A size between two steps rounds up: with a minimum of 100, 130 becomes 192, position 2.
  const int c = frames % 64 == 0 ? frames : (frames / 64 + 1) * 64;
  return c / 64 - lo / 64;
}
