#pragma once
// The bulk half of the remote synthesizer: sending a whole data image (or the banks the setup's filter or an
// import's dirty set selects), receiving all data with a resume position, and converting loaded data and the
// General MIDI storage to the synthesizer's PCM set. Split by area: RemoteSynthBulkSend.cpp,
// RemoteSynthBulkReceive.cpp, RemoteSynthBulkConvert.cpp.
//
// Main thread only; transfers run inside the transport's modal progress window. The model lock is taken only to
// copy from or write into the image, never while a request waits or a pause sleeps.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "remote/synth/IRemoteSynthBulk.h"
#include "model/ImageBanks.h"
#include "model/RemoteImage.h"

namespace Z6200 {

class IRemoteMIDI;

class CRemoteSynthBulk final : public IRemoteSynthBulk {
public:
  // The synthesizer's answer for a user bank that holds Tessel programs while the board is absent.
  static constexpr std::int32_t kErrorTesselBank = static_cast<std::int32_t>(0xC0000003u);
  static constexpr std::int32_t kCancelled = static_cast<std::int32_t>(0x80000002u);
  static constexpr int kProgramBanks = kImageProgBankCount;

  // Main thread.
  explicit CRemoteSynthBulk(CRemoteSynthImpl& synth);
  ~CRemoteSynthBulk() override;
  CRemoteSynthBulk(const CRemoteSynthBulk&) = delete;
  CRemoteSynthBulk& operator=(const CRemoteSynthBulk&) = delete;

  std::int32_t HandleSendAll_withSelected(const CHUNK_REMOTESYNTH& image, const char* title, bool store) override;
  std::int32_t HandleSendAll_withDirtyFlag(const CHUNK_REMOTESYNTH& image, const char* title, bool store,
                                           CDirtyFlagSet& dirty) override;
  std::int32_t HandleSendAll(const CHUNK_REMOTESYNTH& image, const char* title, bool store, bool withoutSongs) override;
  std::int32_t HandleReceiveAll_withSelected(const char* title, int* position) override;
  std::int32_t HandleReceiveAll(const char* title, int* position) override;
  // The name synchronisations are the remote synthesizer's own (its receive side).
  std::int32_t HandleReceivePCMSampleNames() override;
  std::int32_t HandleReceiveRAMSampleNames() override;
  std::int32_t HandleReceiveUserPatternList() override;
  std::int32_t HandleReceiveNewPLEXAGE(unsigned char bank) override;
  void CreateDummyRamBank() override;
  void DoConvertAllData(CHUNK_REMOTESYNTH* image, ePCMSET set) override;
  void DoConvertAllGMData(ePCMSET set) override;

private:
  // Where the requests of a transfer lie on the progress bar: each weighs the bytes it moves plus what the pause
  // after it would carry at the MIDI rate, so that the bar follows the time a transfer takes on the instrument's own
  // link; the whole is the sum of what will run.
  struct CBarPlan {
    static constexpr std::size_t kPauseBytes = 320;
    std::size_t total = 0;
    std::size_t done = 0;
    void Add(std::size_t weight) { total += weight + kPauseBytes; }
    static unsigned Kilobytes(std::size_t bytes) { return static_cast<unsigned>((bytes + 1023) / 1024); }
  };

  // Which stages a send runs and how: the full send, or the selected and dirty-set sends, which share their
  // progress mappings and pauses.
  struct SSendPlan {
    bool selective = false;
    bool global = true;
    bool programs = true;
    bool combinations = true;
    bool songs = true;
    bool current = true;
    bool currentCombination = true;
    bool currentSong = true;  // the song stage puts the current song timbre set in the current song
    bool drumKits = true;
    bool formantMotions = true;
    bool keepCurrentProgramStatus = true;
    std::array<bool, kProgramBanks> programBanks{};
    std::array<bool, kCombiBankCount> combinationBanks{};
    // Of the banks sent, each that goes only in part (the owner's limit): which records go, one flag a record in the
    // bank's order (model/ImageBanks.h); empty: the whole bank.
    std::array<std::vector<bool>, kImageBankCount> parts{};
    const std::vector<bool>& Part(int bank) const { return parts[static_cast<std::size_t>(bank)]; }
  };
  // One send in progress.
  struct SSendRun {
    const CHUNK_REMOTESYNTH& image;
    std::string title;
    bool store = false;
    CURRENTSEL program{};
    CURRENTSEL combination{};
    int ownOscMode = 0;       // the oscillator mode of the editor's current program before the send
    int soundMode = -1;       // the sound mode the song stage returned to; -1 without the song stage
    std::int32_t status = 0;  // of the stages that end the send
    std::int32_t songStatus = 0;
    CBarPlan bar;
    std::uint64_t generation = 0;  // of the knowledge of the synthesizer as the send began
  };
  // Which receive steps run, and for the bank steps which banks.
  struct SReceivePlan {
    bool programs = true;
    bool combinations = true;
    bool songs = true;
    bool drumKits = true;
    bool formantMotions = true;
    std::array<bool, kProgramBanks> programBanks{};
    std::array<bool, kCombiBankCount> combinationBanks{};
  };

  // RemoteSynthBulkSend.cpp
  std::int32_t RunSend(const CHUNK_REMOTESYNTH& image, const char* title, bool store, const SSendPlan& plan);
  bool SendGlobal(SSendRun& run, const SSendPlan& plan);
  bool SendProgramBanks(SSendRun& run, const SSendPlan& plan);
  bool SendCombinationBanks(SSendRun& run, const SSendPlan& plan);
  void SendSongs(SSendRun& run, const SSendPlan& plan);
  void SendCurrentProgram(SSendRun& run, const SSendPlan& plan);
  void SendCurrentCombination(SSendRun& run, const SSendPlan& plan);
  // One record of a bank that goes in part: its status, none when it has nowhere to go.
  using SRecordDump = std::function<std::optional<std::int32_t>(int number)>;
  bool SendRecords(SSendRun& run, const std::vector<bool>& part, const SRecordDump& dump,
                   const std::function<std::int32_t()>& store);
  bool SendProgramRecords(SSendRun& run, int index, const std::vector<bool>& part);
  bool SendCombinationRecords(SSendRun& run, int index, const std::vector<bool>& part);
  void SendSongRecords(SSendRun& run, const std::vector<CHUNK_SONG>& songs, const std::vector<bool>& part);
  void PutSongs(const SSendRun& run, const std::vector<CHUNK_SONG>& songs);
  bool SendDrumKits(SSendRun& run, const SSendPlan& plan);
  bool SendDrumKitRecords(SSendRun& run, const std::vector<bool>& part);
  void SendFormantMotions(SSendRun& run, const SSendPlan& plan);
  bool SkipsProgramBank(const CHUNK_REMOTESYNTH& image, int index);
  SSendPlan SelectedPlan();
  SSendPlan Limited(const SSendPlan& plan);
  bool SendsNoData(const SSendPlan& plan);
  void WeighSend(SSendRun& run, const SSendPlan& plan);  // the bar's whole for what the plan sends
  // The dump of size bytes at at of run's image landed with status: unless it failed, the owner hears they are on the
  // synthesizer (a restore's dumps beside its send). Returns status.
  // size bytes at `at` of the run's image went, as sent holds them (null: the synthesizer took nothing of them), and
  // status is the synthesizer's answer: put through unless it failed; known held where it acknowledged them.
  std::int32_t Put(const SSendRun& run, const void* at, const void* sent, std::size_t size, std::int32_t status = 0);

  // RemoteSynthBulkReceive.cpp
  std::int32_t RunReceive(const char* title, int* position, const SReceivePlan& plan);
  void SettlePause();

  // A blocking sleep (the remote synthesizer's fixed waits) and a pause with the progress window responsive.
  void Sleep(unsigned ms);
  void Pause(unsigned ms);
  // The request of that weight starts, on its share of the bar; bar.done moves past it, and past the pause after it
  // when it pauses.
  void Progress(const std::string& label, CBarPlan& bar, std::size_t weight, const char* text, bool pauses = true);
  bool Cancelled(std::int32_t status);
  bool HasTessel();
  int SetupSwitch(int id);

  CRemoteSynthImpl& m_synth;
  IRemoteMIDI& m_midi;
  // The General MIDI drum kits of this object once converted (the compiled-in ones are shared and read-only).
  std::vector<std::uint8_t> m_gmDrumKits;
  const std::uint8_t* m_builtInDrumKits = nullptr;
};

}  // namespace Z6200
