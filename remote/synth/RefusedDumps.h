#pragma once
// What the synthesizer sent on its own and was not taken over a host's project that waits to be sent, told by the
// transfer: dumps refused less than kBurstGap after the one before belong to the same transfer (another program's
// receive-all is hundreds of dumps), which has ended once kBurstGap has passed without one. Each transfer is told
// once it has ended, as a whole: one line for standard output, and a text for the editor naming what it refused (a
// single record by its number, more by their banks). Transfers that ended before the editor took its text are told
// together, so that alerts do not stack. Guarded by a lock of its own (the MIDI read thread refuses, the main thread
// ends transfers and takes the text); never held while waiting.

#include <chrono>
#include <mutex>
#include <string>

#include "model/ImageBanks.h"

namespace Z6200 {

// The banks named for a person, shortly: "program banks I-A, I-B, combination bank U-A and global data"; every bank of
// a kind is "all programs", more than namedMax of a kind "5 program banks" (namedMax below 0: "programs"). Empty for
// none.
std::string DescribeImageBanks(ImageBankSet banks, int namedMax = 3);

class CRefusedDumps {
public:
  using Clock = std::chrono::steady_clock;
  // A real instrument takes a second or two per large bank; a person dumping on the panel takes longer.
  static constexpr Clock::duration kBurstGap = std::chrono::seconds(5);

  // A dump of banks refused at now. code names what it held as the bank-list events do (0x2bbnn a program,
  // 0xbbnn a combination, 0x4nnnn a song, 0xFF for the number: the whole bank, 0xFFFF: every bank), or is -1.
  // A dump that begins a transfer ends the one before if Ended has not: returns that one's line for standard output,
  // and sets *notify (when given) when the editor has a text to ask for. Else empty, and *notify false.
  std::string Refused(ImageBankSet banks, long code, Clock::time_point now, bool* notify = nullptr);
  // The transfer under way has ended by now: its line for standard output, naming all it refused; the editor has a
  // text to ask for then. Empty when none has ended.
  std::string Ended(Clock::time_point now);
  // Whether a transfer is under way, not ended yet.
  bool Running();
  // What the editor tells of the transfers that ended untold, in an alert's short text: empty when there are none.
  // The advice names reopening the project only when every bank refused is among reopenSends (the banks a
  // reopened project's restore sends under the Total Recall switches in force). HasNotice: whether TakeNotice would
  // tell something.
  std::string TakeNotice(ImageBankSet reopenSends = 0);
  bool HasNotice();
  // A project begins to wait, or none waits any more: nothing refused is told any more, over that project.
  void Reset();

private:
  // Refused dumps: their banks, their count, the first one's code and whether every one held what the first did (a
  // dump key pressed twice).
  struct SRefused {
    ImageBankSet banks = 0;
    int count = 0;
    long firstCode = -1;
    bool oneRecord = true;
    void Add(ImageBankSet more, long code);
    void Add(const SRefused& more);
    std::string Name(int namedMax = 3) const;
  };
  std::string EndTransfer();

  std::mutex m_lock;
  bool m_refusedBefore = false;
  Clock::time_point m_lastRefused{};
  SRefused m_transfer;  // the transfer under way
  SRefused m_untold;    // transfers ended and not told to the editor
};

}  // namespace Z6200
