#pragma once
// What the remote synthesizer knows of its image bank by bank (the banks of model/ImageBanks.h):
// - which banks hold data (received from the synthesizer, loaded from a file or a host's chunk, or edited) rather
//   than the initial records: only those may be sent over the synthesizer's memory by a restore or a recall;
// - which banks the synthesizer is known to hold as the image held them when this connection's receive-all ended
//   complete, so that the host's restore that follows it sends only what differs. The synthesizer can change without
//   a word (a bank loaded from its storage, a program written on its panel), so that knowledge serves only the
//   restore that waited for the connection or comes within kKnowledgeWindowUs of its end, and only while nothing has
//   happened: the first load spends it, and a send, an edit, a command, a mode change, a program change or a dump
//   from the instrument ends it. What the plug-in itself does and knows the result of (a program selection, a save)
//   leaves it. Every later restore sends every bank with data. A bank changed in the image meanwhile is unknown too;
// - which banks hold data that a host's project brought (rather than the synthesizer or a file), so that a later
//   project that holds no data there does not take it for its own;
// - which records hold only what the synthesizer sent, as it sent them (ReceivedRecords.h): Transmit All over a
//   project that waits does not send those back over what the synthesizer may have changed since.
// The sets and fingerprints are guarded by the owner's model lock; the end of the knowledge is told from any thread
// without it.

#include <array>
#include <atomic>
#include <cstdint>

#include "model/ImageBanks.h"
#include "remote/synth/ReceivedRecords.h"
#include "remote/synth/StoredBlocks.h"

namespace Z6200 {

class CImageBankState {
public:
  // --- Under the model lock.
  // The image was reset to its initial records: no bank holds data, none is known on the synthesizer.
  void Reset();
  void MarkHeld(ImageBankSet banks) { m_held |= banks & kAllImageBanks; }
  // The banks marked as holding data, whatever their bytes.
  ImageBankSet MarkedHeld() const { return m_held; }
  // The banks of image that hold data: marked so, or different from the initial records (an edit of an initial
  // bank is the user's data).
  ImageBankSet HeldIn(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records) const;
  // Of banks, those HeldIn counts, each compared with the initial records again only when written since its last
  // comparison here (blocks' counts; the global data, which has none, always): the saved-state stamp's reading of the
  // banks a chunk records as held without carrying them, which stays off the bulk of the stored memory.
  ImageBankSet HeldAmong(const CHUNK_REMOTESYNTH& image, const SImageInitRecords& records, ImageBankSet banks,
                         const CStoredBlocks& blocks);
  // The image was just reset to its initial records: every bank is taken as compared, holding them.
  void TakeInitial(const CStoredBlocks& blocks);
  // The synthesizer holds these banks, and the current sounds with their selections and mode when current, as
  // image holds them now; blocks counts the writes to the image's stored memory.
  void Know(const CHUNK_REMOTESYNTH& image, ImageBankSet banks, bool current, const CStoredBlocks& blocks);
  // Of banks, those the synthesizer is not known to hold as wanted holds them: never known in this connection,
  // changed in image since they were known, or different in wanted. Nothing is known after Forget or an edit.
  ImageBankSet Unknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted, ImageBankSet banks) const;
  // Whether the current sounds, selections and mode of wanted may differ from the synthesizer's.
  bool CurrentUnknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted) const;
  // The plug-in selected the current sound of image from bank (-1: none of the image's banks) and the synthesizer
  // took the same selection: its current sound is that bank's record, known while the bank is. A bank not written
  // since it was last found as known (blocks' count) is not read again: a host that steps through programs does not
  // read a bank of up to a megabyte each time; one written since (a dump that landed after the receive-all ended) is
  // read once.
  void Selected(const CHUNK_REMOTESYNTH& image, int bank, const CStoredBlocks& blocks);
  // What is known serves the restores that begin before nowUs + kKnowledgeWindowUs (link clock).
  void OpenWindow(std::uint64_t nowUs) { m_windowEndUs = nowUs + kKnowledgeWindowUs; }
  // A restore begins at nowUs: past the window, nothing is known any more.
  void ForgetPastWindow(std::uint64_t nowUs) {
    if (nowUs > m_windowEndUs) Forget();
  }
  // Banks received from the synthesizer: they hold its data, not a project's, as image holds them now.
  void MarkReceived(const CHUNK_REMOTESYNTH& image, ImageBankSet banks) {
    MarkHeld(banks);
    m_fromProject &= ~banks;
    m_received.NoteBanks(image, banks);
  }
  // The records that hold what the synthesizer sent, as it sent them.
  CReceivedRecords& Received() { return m_received; }
  const CReceivedRecords& Received() const { return m_received; }
  // The banks whose data an earlier project brought.
  ImageBankSet FromProject() const { return m_fromProject; }
  // A project was applied: of the banks it carried, held hold its data; dropped, where an earlier project's data gave
  // way to its records without data, hold none.
  void Restored(ImageBankSet carried, ImageBankSet held, ImageBankSet dropped);

  // --- Any thread.
  // Nothing is known of the synthesizer any more: a new connection, a lost one, a receive about to rewrite it, a
  // load, a send or anything else that happened since the receive-all.
  void Forget() { m_generation.fetch_add(1); }
  // An edit reached the image (and went to the synthesizer, or failed to): known banks are known no more.
  void OnEdit() { m_generation.fetch_add(1); }

  static std::uint64_t CurrentFingerprint(const CHUNK_REMOTESYNTH& image);

  // A few seconds: the host's calls that follow the connection at a project's opening, not a later recall.
  static constexpr std::uint64_t kKnowledgeWindowUs = 2'000'000;

private:
  ImageBankSet m_held = 0;
  ImageBankSet m_known = 0;
  std::array<std::uint64_t, kImageBankCount> m_fingerprints{};
  // The bank's write count when its bytes were last found to be the known ones.
  std::array<std::uint64_t, kImageBankCount> m_knownWrites{};
  bool m_currentKnown = false;
  std::uint64_t m_currentFingerprint = 0;
  std::uint64_t m_knownGeneration = 0;  // m_generation when the known sets were last written
  std::uint64_t m_windowEndUs = 0;
  ImageBankSet m_fromProject = 0;
  CReceivedRecords m_received;
  // HeldAmong's last comparisons: the banks found different from the initial records, and each bank's write count
  // then (0: never compared).
  ImageBankSet m_differs = 0;
  std::array<std::uint64_t, kImageBankCount> m_comparedAt{};
  std::atomic<std::uint64_t> m_generation{1};
};

}  // namespace Z6200
