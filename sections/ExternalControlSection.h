#pragma once
// The 128 external-control sets of the global data, one selected at a time. Its rows address the
// selected set, except row 0, which reads and writes the stored number of the current set in the
// global data (kept apart from the selection; the global section copies it into the selection on
// every reinitialisation). Edits are never sent by themselves: the global dump carries them.

#include "sections/GlobalArraySection.h"

namespace Z6200 {

class CGlobalSectionImpl;

class CExternalControlSectionImpl : public CGlobalArraySectionT<CExternalControlSectionImpl> {
public:
  static constexpr unsigned kSetCount = 128;
  static constexpr unsigned kSetSize = 120;
  // Where the stored current-set number lies in the global data.
  static constexpr unsigned kCurrentSetOffset = 15372;

  // data: the first set (global data + 12). Main thread.
  void Init(IHostProxy* host, void* data, CGlobalSectionImpl* global);

  // Hooks of the section template. Any thread, model lock held.
  bool PrepareParamDesc(unsigned index, PARAMDESC* desc) const;
  void SendMIDIParam(const PARAMDESC&) const {}
  // Sets are not exchanged as parameter changes. MIDI read thread.
  void OnRcvMIDIGlobalArrayParam(int, int, int, eChgSource) {}

private:
  CGlobalSectionImpl* m_pGlobal = nullptr;
};

}  // namespace Z6200
