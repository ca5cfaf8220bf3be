#pragma once
// What the synthesizer answers when asked for the state its user changes without a word: its mode, its three current
// sounds (edit buffers) and its global data, some 47 kilobytes against the 27 MB of its banks. An initialize, a load
// from its storage (a whole file brings its global data too) or a power cycle changes them; a restore that is about to
// leave records unsent because the synthesizer is known to hold them asks first, and takes any difference from what it
// knows as the sign that the instrument wrote its memory unseen.
//
// Armed on the main thread for one request at a time: the one dump of its kind that answers it (the link's open
// exchange waits for it) is kept here and never reaches the image. Any other dump, of that kind or another, is the
// instrument's own, a person at it: it goes its usual way.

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

  // Main thread: a check begins; nothing is kept yet.
  void Begin();
  // Main thread, before the request for part goes: its answer is kept.
  void Arm(EPart part);
  // Main thread, once that request has returned: no dump is taken until the next Arm.
  void Disarm();
  // Main thread: what was kept, handed over once.
  SStateAnswers TakeAnswers();
  // MIDI read thread: keeps a dump of part when it answers the request out for part (awaited: the link's open exchange
  // waits for it) and none was kept for that request yet; false: the dump goes its usual way.
  bool Take(EPart part, bool awaited, const void* data, unsigned length);
  // Main thread, after the request for the mode: the mode the synthesizer answered.
  void TakeMode(int mode);

private:
  std::mutex m_lock;
  std::optional<EPart> m_armed;
  SStateAnswers m_answers;
};

}  // namespace Z6200
