#pragma once
// What the synthesizer answers when asked for the state its user changes without a word: its mode, its three current
// sounds (edit buffers) and its global data, some 47 kilobytes against the 27 MB of its banks. An initialize, a load
// from its storage (a whole file brings its global data too) or a power cycle changes them; a restore that is about to
// leave records unsent because the synthesizer is known to hold them asks first, and takes any difference from what it
// knows as the sign that the instrument wrote its memory unseen.
//
// Armed on the main thread for the asking; while armed, the dumps that answer are kept here and never reach the image.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace Z6200 {

struct SStateAnswers {
  std::optional<int> mode;
  // As the synthesizer sent them; empty where no answer came.
  std::vector<std::uint8_t> program, combination, songTimbre, global;
};

class CStateProbe {
public:
  enum EPart { kProgram, kCombination, kSongTimbre, kGlobal };

  // Main thread: from now on, until Disarm, the answers are kept (anything kept before is dropped).
  void Arm();
  // Main thread: what was kept; no dump is taken after it.
  SStateAnswers Disarm();
  // MIDI read thread: keeps a dump of part while armed; false when not armed (the dump goes its usual way).
  bool Take(EPart part, const void* data, unsigned length);
  // Main thread, while armed: the mode the synthesizer answered.
  void TakeMode(int mode);

private:
  std::mutex m_lock;
  bool m_armed = false;
  SStateAnswers m_answers;
};

}  // namespace Z6200
