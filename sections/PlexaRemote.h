#pragma once
// What the Plexa edit buffer and utility need of the remote synthesizer. The remote synthesizer
// implements it next to IRemoteSynth; sections do not depend on the link itself.

#include "model/Mode.h"

namespace Z6200 {

class ISection;
class IStringConverter;

class IPlexaRemoteSynth {
public:
  virtual ~IPlexaRemoteSynth() = default;
  // The play section of a sound mode (combination play, program play, multi); null for other
  // modes. Any thread.
  virtual ISection* GetEditBuffer(eMode mode) = 0;
  // Requests the current sound's dump and waits for it. Main thread only: the reply is parsed by
  // the MIDI read thread.
  virtual bool ReceiveCurrentPlexa() = 0;
  // Has ReceiveCurrentPlexa run on the main thread: at once when called there, queued through the
  // dispatcher from any other thread. Any thread.
  virtual void PostReceiveCurrentPlexa() = 0;
  // The converter naming the 572 real-time control assigns; owned by the remote synthesizer.
  virtual IStringConverter* GetPlexaRTCName() = 0;
};

}  // namespace Z6200
