#pragma once
// The option board's converter: designs itself for the host rate in one direction (send: host
// rate to 48 kHz, return: 48 kHz to host rate), keeps its history when asked to design for the
// rates it already has, and steers its step for clock-drift correction.

#include "stream/FsConverter.h"

namespace Z6200 {

class COPBFWFsConverter : public CFsCwInterpolation {
public:
  static constexpr int kBoardRate = 48000;
  enum EDirection : int { kSend = 0, kReturn = 1 };

  COPBFWFsConverter(unsigned channels, EDSPMODE mode);

  // Host's thread. Does nothing when both rates equal the last design's (the history stays).
  void SetFilterCoeffs(int taps, int inputRate, float outputRate, int cutoff, int oversampling) override;
  // Host's thread. Picks the design for the direction and the host rate.
  virtual void SetFilterCoeffs(int direction, int hostRate, bool light);
  // Audio thread. 1.0 restores the designed step exactly; above 1 more output per input.
  virtual void SetAdjustedDecimationRate(float factor);

  uint32_t GetDesignedStep() const { return m_designedStep; }

  using CFsCwInterpolation::SetFilterCoeffs;

private:
  uint32_t StepFor(double outputRate) const;

  int m_lastInputRate = 0;
  int m_inputRateTimesL = 0;
  float m_lastOutputRate = 0.0f;
  uint32_t m_designedStep = 0;
};

}  // namespace Z6200
