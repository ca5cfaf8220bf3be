#pragma once
// What the remote synthesizer knows of its image bank by bank (the banks of model/ImageBanks.h):
// - which banks hold data (received from the synthesizer, loaded from a file or a host's chunk, or edited) rather
//   than the initial records: only those may be sent over the synthesizer's memory by a restore or a recall;
// - which records the synthesizer is known to hold, and as what (KnownRecords.h), and whether it holds the current
//   sounds, selections and mode as the image does, so that a restore sends only what differs. Learned from this
//   connection's complete receive-all, from each dump the synthesizer sent and from what it acknowledged of a send of
//   the plug-in's (a restore's, Transmit All's, a recall's, a load's, the editor's Writes and transfers of sounds: each
//   record as it went), it holds only while nothing shows a person at the instrument, which writes its memory without a
//   word (a Write on its panel sends nothing): a value, a kit's value, a selection, a mode or a notice from it, a dump
//   it started, and in the sequencer's mode its notes and transport forget everything. What the plug-in writes and the
//   host sets keep it (the plug-in sees their bytes): an edit of a current sound, the plug-in's own selections and mode
//   changes make at most the current sounds unknown; a stored record written in the image since (an edit of a kit, a
//   file, a project kept unsent, a Write not acknowledged) is unknown by its bytes. What sends nothing at all (an
//   initialize, a load from its storage, a power cycle) a restore looks for before it leaves anything unsent
//   (CRemoteSynthImpl::CheckWhatIsKnown). The editor's transfers not followed record by record (an audition, the kit
//   and motion commands), a load whose send failed or was cancelled part-way, a new connection or a receive about to
//   rewrite the image forget everything too; Transmit All forgets it as it begins, and knows what the synthesizer
//   acknowledged of it;
// - which banks hold data that a host's project brought (rather than the synthesizer or a file), so that a later
//   project that holds no data there does not take it for its own;
// - which records hold only what the synthesizer sent, as it sent them (ReceivedRecords.h): Transmit All over a
//   project that waits does not send those back over what the synthesizer may have changed since.
// The sets and fingerprints are guarded by the owner's model lock; the end of the knowledge is told from any thread
// without it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "model/ImageBanks.h"
#include "remote/synth/HeldRecords.h"
#include "remote/synth/KnownRecords.h"
#include "remote/synth/ReceivedRecords.h"
#include "remote/synth/StateProbe.h"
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
  // image holds them now.
  void Know(const CHUNK_REMOTESYNTH& image, ImageBankSet banks, bool current);
  // The synthesizer sent size bytes at offset of the image (a dump), whatever the image took of them: it holds them.
  void Dumped(std::size_t offset, const void* bytes, std::size_t size);
  // The synthesizer acknowledged size bytes that a send of the plug-in's, begun at generation (Generation), put at
  // offset of its memory, bytes as they went: it holds them, unless anything was forgotten since the send began (a
  // person at the instrument meanwhile may have written over them, or anywhere).
  void Acknowledged(std::uint64_t generation, std::size_t offset, const void* bytes, std::size_t size);
  // Something reached size bytes at offset of the synthesizer's memory as the plug-in cannot tell (part of a record,
  // or the current sounds): those records, or the current sounds, are known no more.
  void Touched(std::size_t offset, std::size_t size);
  // Of banks, the records the synthesizer is not known to hold as wanted holds them (and image: see KnownRecords.h):
  // the banks with any, and the parts of those where only some are.
  SHeldRecords Unknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted, ImageBankSet banks);
  ImageBankSet UnknownBanks(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted, ImageBankSet banks) {
    return Unknown(image, wanted, banks).banks;
  }
  // Whether the current sounds, selections and mode of wanted may differ from the synthesizer's.
  bool CurrentUnknown(const CHUNK_REMOTESYNTH& image, const CHUNK_REMOTESYNTH& wanted);
  // Whether what the synthesizer answered of its state (StateProbe.h) shows a change the plug-in did not see: its mode
  // differs from image's, or its global data or current sounds from what it is known to hold there. Only what is known
  // as image holds it is compared (the plug-in's own edits change both sides, not byte for byte alike); a missing
  // answer differs.
  bool Contradicts(const CHUNK_REMOTESYNTH& image, const SStateAnswers& answers);
  // The plug-in selected the current sound of image from record of bank (bank -1: none of the image's banks) and the
  // synthesizer took the same selection: its current sound is that record, known while the record is.
  void Selected(const CHUNK_REMOTESYNTH& image, int bank, int record);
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
  // transfer that failed part-way, a sign that a person is at the instrument (who may write its memory without a word).
  void Forget() { m_generation.fetch_add(1); }
  // Its current sounds may differ from the image's: an edit reached the image (and went to the synthesizer, or failed
  // to), or the instrument's edit buffer changed. Its stored records stay known.
  void ForgetCurrent() { m_currentGeneration.fetch_add(1); }
  // Grows with every Forget and ForgetCurrent: a decision read before and after tells whether it may have changed.
  std::uint64_t Forgettings() const { return m_generation.load() + m_currentGeneration.load(); }
  // Grows with every Forget: taken as a send of the plug-in's begins, it is given back with what the synthesizer
  // acknowledged of the send (Acknowledged).
  std::uint64_t Generation() const { return m_generation.load(); }
  void OnEdit() { ForgetCurrent(); }

  static std::uint64_t CurrentFingerprint(const CHUNK_REMOTESYNTH& image);

private:
  ImageBankSet m_held = 0;
  // A Forget since the knowledge was last written clears it first.
  void Sync();

  CKnownRecords m_records;
  bool m_currentKnown = false;
  std::uint64_t m_currentFingerprint = 0;
  std::uint64_t m_knownGeneration = 0;         // m_generation when the knowledge was last written
  std::uint64_t m_currentKnownGeneration = 0;  // m_currentGeneration when the current sounds were last known
  ImageBankSet m_fromProject = 0;
  CReceivedRecords m_received;
  // HeldAmong's last comparisons: the banks found different from the initial records, and each bank's write count
  // then (0: never compared).
  ImageBankSet m_differs = 0;
  std::array<std::uint64_t, kImageBankCount> m_comparedAt{};
  std::atomic<std::uint64_t> m_generation{1};
  std::atomic<std::uint64_t> m_currentGeneration{1};
};

}  // namespace Z6200
