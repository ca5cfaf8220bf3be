#pragma once
// What a Write was confirmed on: the mode, the current sound and the bytes of the sound being written, taken as the
// user answers "Are you sure?". A host's restore or program change kept while the question stood runs right after the
// answer and may leave another mode, sound or edit buffer current (a project saved in the combination mode, under
// Write Program). The write puts back what was taken before it stores anything, so that it stores the sound the user
// was writing, as the kind of record its dialog named, and the editor, the synthesizer and the host's next save agree
// on the mode and the current sound afterwards.
//
// Main (GUI) thread only.

#include <cstdint>
#include <vector>

#include "model/Mode.h"
#include "remote/synth/RemoteSynthTypes.h"

namespace Z6200 {
class IRemoteSynth;
}

class CConfirmedSound {
public:
  static CConfirmedSound Take(Z6200::IRemoteSynth& synth);

  // Makes the taken mode, sound and edit buffer current again where they differ, the synthesizer's too (its mode, a
  // program change, the edit buffer sent). False when that cannot be done: the taken sound can no longer be selected
  // (the restore left its bank or song unusable), in which case nothing was changed, or the edit buffer's send failed.
  bool Reinstate(Z6200::IRemoteSynth& synth) const;
  // The sound mode taken: 0 combination, 2 program, 4 sequencer.
  int SoundMode() const { return m_soundMode; }

private:
  Z6200::eMode m_mode = Z6200::eModeCombiPlay;
  int m_soundMode = 0;
  Z6200::SOUNDINDEX m_sound{255, 255};
  std::vector<std::uint8_t> m_buffer;
};
