#pragma once
// The summed magnitude response of a set of equaliser bands, each given by its biquad
// coefficients, on a logarithmic frequency axis and a dB gain axis, with a handle per band. A
// press on a handle and a drag propose a new frequency and gain for that band, or, with option,
// a new width value; the owner applies them through SetPtrValue.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include "gui/controls/CHfcControl.h"

struct tagHfcCtrlEqGraphParam {
  int x = 0, y = 0;
  int width = 120, height = 61;
  CHfcBmp* backBmp = nullptr;  // drawn under the curve when set
  int backX = 0, backY = 0;
  int bandCount = 4;
  float minFreq = 16.0f, maxFreq = 24000.0f;          // ends of the horizontal axis, Hz
  float minBandFreq = 20.0f, maxBandFreq = 20000.0f;  // range of a dragged frequency
  float minGain = -18.0f, maxGain = 18.0f;            // bottom and top of the vertical axis, dB
  float minBandGain = -18.0f, maxBandGain = 18.0f;    // range of a dragged gain
  uint32_t curveColor = 0xFF7F7F7Fu;
  uint32_t selectedFillColor = 0xFFFF0000u, selectedFrameColor = 0xFFFFFFFFu;
  uint32_t fillColor = 0xFF000000u, frameColor = 0xFFFFFFFFu;
};

// One band: H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct tagHfcCtrlEqBand {
  float freq = 1000.0f;
  float width = 0.3f;
  float gain = 0.0f;
  float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// What SetPtrValue applies: kind 0 frequency, 1 width, 2 gain (values[0]), 3 the coefficients
// b0, b1, b2, a1, a2, 4 the sample rate (values[0]), 5 select the band.
struct tagHfcCtrlEqGraphValue {
  int kind = 0;
  int band = 0;
  float values[5] = {};
};

// What the control proposes: kind 0 frequency a and gain b, kind 1 the width value a.
struct tagHfcCtrlEqGraphReport {
  int kind = 0;
  int band = 0;
  float a = 0.0f, b = 0.0f;
};

class CHfcCtrlEqGraph : public CHfcControl {
public:
  enum { kFreq = 0, kWidth = 1, kGain = 2, kCoefficients = 3, kSampleRate = 4, kSelect = 5 };
  // Side of a handle square, and how far from a handle a press may lie on either axis.
  static constexpr int kHandleSize = 5;
  static constexpr int kHandleReach = 3;
  static const tagHfcCtrlEqGraphParam sm_mInitParam;

  CHfcCtrlEqGraph() = default;
  ~CHfcCtrlEqGraph() override;

  // False for a null record; every band starts flat at 1000 Hz.
  bool Create(tagHfcCtrlEqGraphParam* param, int controlId, int subId);
  void Destroy() override;
  void Draw(CHfcDrawContext* context) override;
  // A tagHfcCtrlEqGraphValue; a band out of range changes nothing. With redraw, marks dirty.
  void SetPtrValue(void* value, bool redraw) override;

  // Axis mappings in local pixels; -1 for a frequency or gain outside the axis.
  float GetFreqPosition(float freq) const;
  float GetGainPosition(float gain) const;
  float GetPositionFreq(float x) const;
  float GetPositionGain(float y) const;
  // The bands' summed response in dB at a frequency, limited to the axis when asked.
  float GetGain(float freq, bool clamp) const;
  void GetBandPosition(int band, float* x, float* y) const;
  // The band whose handle is nearest, or -1 when none lies within 6 pixels.
  int GetPositionBand(float x, float y) const;
  // Guide lines across the graph at a gain or a frequency on the axes.
  void DrawXLine(CHfcDrawContext* context, float gain, uint32_t argb);
  void DrawYLine(CHfcDrawContext* context, float freq, uint32_t argb);

  const tagHfcCtrlEqGraphParam& GetParam() const { return m_param; }
  const tagHfcCtrlEqBand* GetBand(int band) const;
  float GetSampleRate() const { return m_fSampleRate; }
  int GetDraggedBand() const { return m_iDragged; }
  int GetSelectedBand() const { return m_iSelected; }

  bool OnHfcMouseLButtonDown(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonDoubleClick(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLButtonUp(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseMove(CHfcMouse* mouse, int x, int y, int modifiers) override;
  bool OnHfcMouseLostCapture(CHfcMouse* mouse) override;

private:
  bool ValidBand(int band) const { return band >= 0 && band < static_cast<int>(m_bands.size()); }
  // The handle's position truncated to pixels (-1 off the axes).
  void GetHandlePixel(int band, int* x, int* y) const;
  void DrawCurve(CHfcDrawContext* context);
  void DrawHandles(CHfcDrawContext* context);
  // Proposes the frequency and gain at a local point, limited to the band ranges.
  void ProposeFreqAndGain(float x, float y);

  tagHfcCtrlEqGraphParam m_param = sm_mInitParam;
  std::vector<tagHfcCtrlEqBand> m_bands;
  float m_fSampleRate = 44100.0f;
  int m_iDragged = -1;
  int m_iSelected = -1;
  float m_fDragX = 0.0f, m_fDragY = 0.0f;
  float m_fDragWidth = 0.0f;
  int m_iLastX = 0, m_iLastY = 0;
  float m_fLogMinFreq = 0.0f, m_fLogMaxFreq = 0.0f;
};
