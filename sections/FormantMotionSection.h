#pragma once
// The 16 formant motions, one selected at a time. They need the Tessel board: without it the rows
// are shown but locked and the selected motion's data is the init image's. Motions reach the
// synthesizer only as dumps.

#include "sections/GlobalArraySection.h"

namespace Z6200 {

class CGlobalSectionImpl;

class CFormantMotionSectionImpl : public CGlobalArraySectionT<CFormantMotionSectionImpl> {
public:
  static constexpr unsigned kMotionCount = 16;
  static constexpr unsigned kMotionSize = 12288;
  // The data-image offset of the first motion.
  static constexpr unsigned kImageOffset = 1874108;

  // data: the first motion. Main thread.
  void Init(IHostProxy* host, void* data, CGlobalSectionImpl* global);

  // Size of the current motion's data in 16-byte steps; 0 without the Tessel board. Any thread.
  unsigned GetCurrentDataSize() override;
  // The current motion's data (past its 28-byte header); without the board the init image's,
  // which is read-only.
  void* GetCurrentData() override;
  // The current motion's record. Any thread.
  void* GetCurrentFMotion();

  // Hooks of the section template. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void SendMIDIParam(const PARAMDESC&) const {}
  // MIDI read thread.
  void OnRcvMIDIGlobalArrayParam(int, int, int, eChgSource) {}

private:
  bool HasTessel() const;

  CGlobalSectionImpl* m_pGlobal = nullptr;
  // The motion-number row reads this byte of the section's own.
  mutable std::uint8_t m_ownByte = 0;
};

}  // namespace Z6200
