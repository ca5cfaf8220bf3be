#pragma once
// The last complete data image while a transfer runs (a connection's receive-all or recall, the editor's receives,
// which rewrite the live one, and its sends, which hold the thread and the link), with what a chunk of it carries,
// from which a host's chunk is made until the transfer ends. A host asking for its state then neither waits for the
// transfer nor gets a half-received image.
//
// Nothing is copied until it is about to change: the transfer keeps each part of the image (Keep) before it writes
// there, and only the parts it rewrites are copied. The global data and the current-state area (the current sounds,
// selections and mode), which edits and automation change during a transfer too, are kept as it begins. A chunk
// asked for meanwhile keeps what is left and is made of the copy. A part that holds the initial records as it is
// kept (the receive of a new instance's image, say) is only marked so: its bytes are made again if a chunk asks.
// Once a chunk has completed it, the copy changes no more until the transfer ends: each chunk made of it is kept, and
// a later request of the same kind is answered with those bytes rather than by reading the whole copy again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "files/BlockArchiveCache.h"
#include "files/PersistParams.h"
#include "model/ImageRecordFlags.h"
#include "model/RemoteImage.h"
#include "platform/CHfcCriticalSection.h"
#include "platform/LargeBlock.h"

namespace Z6200 {

class CCompleteImage {
public:
  // The image is kept in parts of this many bytes: a bank of sounds spans several.
  static constexpr std::size_t kPartSize = 64 * 1024;

  // Main thread, model lock not held. The first of nested begins notes the image, its lock, the chunk's filter,
  // real-time control state and mode, keeps the global data and the current-state area, then tells the observer.
  // The image and its lock must outlive the transfer.
  // initialOnly: the image holds only initial data (never received, loaded nor edited), of which a bank chunk is
  // none. heldBanks: the set of banks with data that a bank chunk of it records (PERSISTPARAMS::heldBanks); origins:
  // where its records came from, which a bank chunk of it carries (PERSISTPARAMS::origins; null: none), copied.
  void Begin(const CHUNK_REMOTESYNTH& image, CHfcCriticalSection& modelLock, const FXBFILTERINFO& filter,
             const RTCSTAT& rtcStat, std::uint8_t mode, bool initialOnly, std::uint32_t heldBanks = 0,
             const SImageRecordFlags* origins = nullptr);
  // Main thread. The last end lets the copy go.
  void End();
  // Any thread.
  bool Running() const;
  // Any thread, model lock not held: before a write of size bytes at target (inside the image). While a transfer
  // runs, the parts the write touches are copied as they are now, each once; else nothing happens.
  void Keep(const void* target, std::size_t size);
  // Any thread. While a transfer runs, writes the copy as a stream of type and returns true with the writer's
  // result in *saved; false when none runs.
  bool Save(std::ostream& stream, FTYPE type, unsigned index, unsigned char variant, ePCMSET set, bool* saved);
  // Any thread. While a transfer runs, true with whether the copy holds only initial data in *initialOnly.
  bool HoldsOnlyInitialData(bool* initialOnly) const;
  // Any thread, before the first Begin: the records InitAllChunk writes the image from, which let a part that holds
  // them be kept without a copy. Without them every part is copied.
  void SetInitialRecords(const SImageInitRecords& records);
  // Called on the main thread, model lock not held, whenever a transfer begins. Any thread; null: none.
  void SetObserver(std::function<void()> observer);
  // Called on the main thread, model lock not held, as the outermost transfer ends. Any thread; null: none.
  void SetEndObserver(std::function<void()> observer);
  // Any thread, before the first Begin: the archives of the image's blocks that the live image's chunks keep, which
  // the copy's chunks reuse where a block is as it was at the last save. Null: every block is compressed.
  void SetArchives(CBlockArchiveCache* archives);
  // Any thread. How many bytes of the image the running transfer has copied so far (0 when none runs).
  std::size_t KeptBytes() const;

private:
  enum class EPart : std::uint8_t { kNotKept, kCopied, kInitial };
  // A chunk made of the completed copy.
  struct SMade {
    FTYPE type;
    unsigned index;
    unsigned char variant;
    ePCMSET set;
    bool saved;
    std::string bytes;
  };
  void KeepRange(std::size_t from, std::size_t to);  // m_lock held, model lock not held
  // m_lock and the model lock held: whether the image's bytes [from, to) are the initial records'.
  bool HoldsInitialBytes(std::size_t from, std::size_t to);

  mutable std::mutex m_lock;  // taken before the model lock
  int m_depth = 0;
  const CHUNK_REMOTESYNTH* m_image = nullptr;
  CHfcCriticalSection* m_modelLock = nullptr;
  // Only the kept parts are ever written, so only their pages take memory; taken from the system and given back to it
  // at the end, not through the heap, which would keep its pages for good.
  TSparseBlockPtr<CHUNK_REMOTESYNTH> m_copy;
  std::vector<EPart> m_kept;  // per part
  std::optional<SImageInitRecords> m_initialRecords;
  std::vector<std::uint8_t> m_scratch;  // one part's initial bytes
  std::size_t m_keptBytes = 0;
  PERSISTPARAMS m_params{};
  SImageRecordFlags m_origins;  // m_params.origins points here when the transfer's begin gave them
  bool m_initialOnly = false;
  std::vector<SMade> m_made;  // since the copy was completed
  CBlockArchiveCache* m_archives = nullptr;
  std::function<void()> m_observer;
  std::function<void()> m_endObserver;
};

// Begins a transfer for as long as it lives.
class CCompleteImageScope {
public:
  CCompleteImageScope(CCompleteImage& image, const std::function<void()>& begin) : m_image(image) { begin(); }
  ~CCompleteImageScope() { m_image.End(); }
  CCompleteImageScope(const CCompleteImageScope&) = delete;
  CCompleteImageScope& operator=(const CCompleteImageScope&) = delete;

private:
  CCompleteImage& m_image;
};

}  // namespace Z6200
