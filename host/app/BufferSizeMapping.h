#pragma once
// The buffer-size slider: from the device's minimum through every multiple of 64 strictly between
// the ends to its maximum, one position each. The ends come as the catalogue's floats and are
// truncated. Any thread.

int BufferFrameSize_GetSliderMaxValue(double minimum, double maximum);
int BufferFrameSize_SliderValueToBufferSize(double minimum, double maximum, int position);
int BufferFrameSize_BufferSizeToSliderValue(double minimum, double maximum, int frames);
