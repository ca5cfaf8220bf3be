#pragma once
// What the synthesizer sent on its own and was not taken over a host's project that waits to be sent, told by the
// transfer: dumps refused less than kBurstGap after the one before belong to the same transfer (another program's
// receive-all is hundreds of dumps), which has ended once kBurstGap has passed without one. Each transfer is told
// once it has ended, as a whole: one line for standard output, and a text for the editor naming what it refused (a
// single record by its number, more by their banks, and the current sounds). Transfers that ended before the editor
// took its text are told together, so that alerts do not stack. Guarded by a lock of its own (the MIDI read thread
// refuses, the main thread ends transfers and takes the text); never held while waiting.

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "model/ImageBanks.h"
#include "remote/synth/AskedDumps.h"

namespace Z6200 {

// The banks named for a person, shortly: "program banks I-A, I-B, combination bank U-A and global data"; every bank of
// a kind is "all programs", more than namedMax of a kind "5 program banks" (namedMax below 0: "programs"). Empty for
// none.
std::string DescribeImageBanks(ImageBankSet banks, int namedMax = 3);
// The same with the current sounds after the banks: "program bank I-A and the current program"; more than one current
// sound is "the current sounds".
std::string DescribeDumps(ImageBankSet banks, CurrentSoundSet current, int namedMax = 3);
// Names joined for a person: "a", "a and b", "a, b and c".
std::string JoinNames(const std::vector<std::string>& names);

// The codes of single records that the bank-list events do not name (see CRefusedDumps::Refused).
constexpr long DrumKitDumpCode(int kit) { return 0x50000 + kit; }
constexpr long FormantMotionDumpCode(int motion) { return 0x60000 + motion; }
// Whether the code names a single record: a program, a combination, a song, a drum kit or a formant motion.
constexpr bool NamesOneRecord(long code) {
  if (code < 0) return false;
  const long kind = code >> 16;
  if (kind == 0 || kind == 2) return (code & 0xFF) != 0xFF && ((code >> 8) & 0xFF) != 0xFF;
  if (kind == 4) return (code & 0xFFFF) != 0xFFFF;
  return kind == 5 || kind == 6;
}

class CRefusedDumps {
public:
  using Clock = std::chrono::steady_clock;
  // Dumps: their banks and current sounds, their count, the first code of stored data and whether every dump of stored
  // data held what the first did (a dump key pressed twice); the current sounds follow. Named as Refused reads codes:
  // single records by their numbers (DescribeHeldRecords), as long as no more than kRecordsNamed came; the banks of
  // the other dumps whole.
  struct SDumps {
    static constexpr std::size_t kRecordsNamed = 64;
    ImageBankSet banks = 0;
    CurrentSoundSet current = 0;
    int count = 0;
    int stored = 0;
    long firstCode = -1;
    bool oneRecord = true;
    ImageBankSet wholeBanks = 0;  // of the dumps that named no single record
    std::vector<long> records;    // the single records' codes, each once
    bool recordsOver = false;     // more came than kRecordsNamed: named by their banks
    void Add(ImageBankSet more, CurrentSoundSet moreCurrent, long code);
    void Add(const SDumps& more);
    std::string Name(int namedMax = 3, bool withCurrent = true) const;

  private:
    void AddRecord(long code);
  };
  // A real instrument takes a second or two per large bank; a person dumping on the panel takes longer.
  static constexpr Clock::duration kBurstGap = std::chrono::seconds(5);

  // A dump of banks and current sounds refused at now. code names what it held as the bank-list events do (0x2bbnn a
  // program, 0xbbnn a combination, 0x4nnnn a song or its control data, 0xFF for the number: the whole bank, 0xFFFF:
  // every bank), 0x5nnnn a drum kit, 0x6nnnn a formant motion, or is -1.
  // A dump that begins a transfer ends the one before if Ended has not: returns that one's line for standard output,
  // and sets *notify (when given) when the editor has a text to ask for. Else empty, and *notify false.
  std::string Refused(ImageBankSet banks, CurrentSoundSet current, long code, Clock::time_point now,
                      bool* notify = nullptr);
  std::string Refused(ImageBankSet banks, long code, Clock::time_point now, bool* notify = nullptr) {
    return Refused(banks, 0, code, now, notify);
  }
  // The transfer under way has ended by now: its line for standard output, naming all it refused; the editor has a
  // text to ask for then. Empty when none has ended.
  std::string Ended(Clock::time_point now);
  // Whether a transfer is under way, not ended yet.
  bool Running();
  // What the editor tells of the transfers that ended untold, in an alert's short text: empty when there are none.
  // The advice names reopening the project only when every bank and current sound refused is among reopenSends and
  // reopenSendsCurrent (what a reopened project's restore sends under the Total Recall switches in force). HasNotice:
  // whether TakeNotice would tell something.
  std::string TakeNotice(ImageBankSet reopenSends = 0, CurrentSoundSet reopenSendsCurrent = 0);
  bool HasNotice();
  // A transfer of the editor's own has ended, whose end words tell what was refused: the transfer under way ends now
  // (its line for standard output in *line, empty when none ran), and all that is untold is handed over, told here no
  // more.
  SDumps TakeUntold(std::string* line);
  // The advice after what was refused, as TakeNotice gives it.
  static const char* Advice(const SDumps& told, ImageBankSet reopenSends, CurrentSoundSet reopenSendsCurrent);
  // A project begins to wait, or none waits any more: nothing refused is told any more, over that project.
  void Reset();

private:
  std::string EndTransfer();

  std::mutex m_lock;
  bool m_refusedBefore = false;
  Clock::time_point m_lastRefused{};
  SDumps m_transfer;  // the transfer under way
  SDumps m_untold;    // transfers ended and not told to the editor
};

}  // namespace Z6200
