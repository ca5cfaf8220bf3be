#pragma once
// What the synthesizer sent on its own and was not taken over a host's project that waits to be sent. Standard output
// gets one line per transfer, not one per dump: dumps refused less than kBurstGap after the one before belong to the
// same transfer (another program's receive-all is hundreds of dumps). The editor gets, once per pending project, a
// text naming what was refused: a single record by its number, more by their banks. Guarded by a lock of its own
// (the MIDI read thread refuses, the main thread takes the text); never held while waiting.

#include <chrono>
#include <mutex>
#include <string>

#include "model/ImageBanks.h"

namespace Z6200 {

// The banks named for a person, shortly: "program banks I-A, I-B, combination bank U-A and global data"; every bank of
// a kind is "all programs", more than three "5 program banks". Empty for none.
std::string DescribeImageBanks(ImageBankSet banks);

class CRefusedDumps {
public:
  using Clock = std::chrono::steady_clock;
  // A real instrument takes a second or two per large bank; a person dumping on the panel takes longer.
  static constexpr Clock::duration kBurstGap = std::chrono::seconds(5);

  // A dump of banks refused at now. code names what it held as the bank-list events do (0x2bbnn a program,
  // 0xbbnn a combination, 0x4nnnn a song, 0xFF for the number: the whole bank, 0xFFFF: every bank), or is -1.
  // Returns the line for standard output when the dump begins a transfer, else empty; *notify (when given) is set
  // when the editor has a text to ask for that it was not told of.
  std::string Refused(ImageBankSet banks, long code, Clock::time_point now, bool* notify = nullptr);
  // What the editor tells of the refused data, once per pending project, in an alert's short text: empty when
  // nothing was refused or it was told already. HasNotice: whether TakeNotice would tell something.
  std::string TakeNotice();
  bool HasNotice();
  // A project begins to wait, or none waits any more: nothing refused, and the editor is to be told anew.
  void Reset();

private:
  std::mutex m_lock;
  bool m_refusedBefore = false;
  Clock::time_point m_lastRefused{};
  // Refused since the project began to wait and not told: the banks, the dumps, the first one's code and whether
  // every one held what the first did (a dump key pressed twice).
  ImageBankSet m_banks = 0;
  int m_count = 0;
  long m_firstCode = -1;
  bool m_oneRecord = true;
  bool m_told = false;
};

}  // namespace Z6200
