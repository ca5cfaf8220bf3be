/*
 * Serves chunks from a frozen picture of the image while a transfer rewrites the live one. Begin
 * opens the picture, Keep adds the parts about to change, Save fills in the rest and writes the
 * stream, and the outermost End drops it. The state of each part in m_kept drives this: not kept,
 * copied, or only marked as initial and rebuilt from m_initialRecords when a chunk needs it. The
 * shared state is guarded by m_lock, which is released before an observer is called.
 */
#include "remote/synth/CompleteImage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>

#include "files/NativeStreamWriter.h"
#include "model/RemoteImage.h"
#include "remote/link/CriticalSectionLock.h"

namespace Z6200 {
namespace {

constexpr std::size_t kImageSize = sizeof(CHUNK_REMOTESYNTH);
// Rounded up so that a shorter last part counts too: 150000 bytes would make 3 parts, the last of
// 18928 bytes.
constexpr std::size_t kPartCount = (kImageSize + CCompleteImage::kPartSize - 1) / CCompleteImage::kPartSize;

}  // namespace

void CCompleteImage::Begin(const CHUNK_REMOTESYNTH& image, CHfcCriticalSection& modelLock, const FXBFILTERINFO& filter,
                           const RTCSTAT& rtcStat, std::uint8_t mode, bool initialOnly, std::uint32_t heldBanks,
                           const SImageRecordFlags* origins) {
  std::function<void()> observer;
  {
    std::lock_guard guard(m_lock);
    // A nested begin only raises the count. The picture and parameters of the outermost one stay,
    // because the image may already be partly rewritten by now.
    if (m_depth++ > 0) return;
    m_image = &image;
    m_modelLock = &modelLock;
    m_copy = MakeSparseBlock<CHUNK_REMOTESYNTH>();
    m_kept.assign(kPartCount, EPart::kNotKept);
    m_keptBytes = 0;
    // KeepRange reads m_image, m_modelLock, m_copy and m_kept, so all four are set before this
    // call.
    KeepRange(0, offsetof(CHUNK_REMOTESYNTH, drumKits));
    KeepRange(offsetof(CHUNK_REMOTESYNTH, currentProgram), kImageSize);
    m_copy->mode = mode;
    m_params = PERSISTPARAMS{};
    m_params.pChunk = m_copy.get();
    m_params.filter = filter;
    m_params.rtcStat = rtcStat;
    m_params.heldBanks = heldBanks;
    // m_params holds only a pointer to the flags, so they are copied into a member and the
    // caller's own need not outlive this call.
    m_origins = origins != nullptr ? *origins : SImageRecordFlags{};
    m_params.origins = origins != nullptr ? &m_origins : nullptr;
    m_params.archives = m_archives;
    m_initialOnly = initialOnly;
    m_made.clear();
    // Copied under the lock and called after its release: m_lock is not recursive, so an observer
    // calling Running or Save would otherwise block on it.
    observer = m_observer;
  }
  if (observer) observer();
}

void CCompleteImage::End() {
  std::function<void()> observer;
  {
    std::lock_guard guard(m_lock);
    // An end without a begin is ignored, and an inner one only lowers the count.
    if (m_depth == 0 || --m_depth > 0) return;
    m_copy.reset();
    m_kept.clear();
    m_scratch = {};
    m_made = {};
    m_keptBytes = 0;
    m_image = nullptr;
    m_modelLock = nullptr;
    m_params.pChunk = nullptr;
    observer = m_endObserver;
  }
  if (observer) observer();
}

bool CCompleteImage::Running() const {
  std::lock_guard guard(m_lock);
  return m_depth > 0;
}

// Must run before the write, since the old bytes are read from the live image itself. Whole parts
// are kept, not just the bytes named.
void CCompleteImage::Keep(const void* target, std::size_t size) {
  std::lock_guard guard(m_lock);
  if (m_depth == 0 || size == 0) return;
  const auto* base = reinterpret_cast<const std::uint8_t*>(m_image);
  const auto* at = static_cast<const std::uint8_t*>(target);
  // A write elsewhere (a copy of the image being made ready, say) changes nothing kept here.
  if (at < base || at >= base + kImageSize) return;
  const std::size_t from = static_cast<std::size_t>(at - base);
  // Clipped to the image's end, so that no part index runs past m_kept.
  KeepRange(from, std::min(kImageSize, from + size));
}

void CCompleteImage::KeepRange(std::size_t from, std::size_t to) {
  if (from >= to) return;
  // The range is half-open, hence the - 1 for the last part: bytes 65530 to 65540 touch parts 0
  // and 1, while 0 to 65536 touches part 0 alone.
  const std::size_t first = from / kPartSize;
  const std::size_t last = (to - 1) / kPartSize;
  // Looked up before the model lock is taken, so that repeated writes into parts already kept do
  // not wait for it.
  bool all = true;
  for (std::size_t part = first; part <= last && all; ++part) all = m_kept[part] != EPart::kNotKept;
  if (all) return;
  const auto* source = reinterpret_cast<const std::uint8_t*>(m_image);
  auto* copy = reinterpret_cast<std::uint8_t*>(m_copy.get());
  CCriticalSectionLock model(*m_modelLock);
  for (std::size_t part = first; part <= last; ++part) {
    // A part is kept once only: its live bytes may have been rewritten since, and a second copy
    // would put them over the old ones.
    if (m_kept[part] != EPart::kNotKept) continue;
    const std::size_t offset = part * kPartSize;
    const std::size_t length = std::min(kPartSize, kImageSize - offset);
    // Touching no page of the copy: a receive into a new instance's image would otherwise copy all of it.
    if (HoldsInitialBytes(offset, offset + length)) {
      m_kept[part] = EPart::kInitial;
      continue;
    }
    std::memcpy(copy + offset, source + offset, length);
    m_kept[part] = EPart::kCopied;
    m_keptBytes += length;
  }
}

// Builds the initial bytes in m_scratch and compares them with the live ones. Without initial
// records, or when InitialBytes returns false, the answer is false and the caller copies the part.
bool CCompleteImage::HoldsInitialBytes(std::size_t from, std::size_t to) {
  if (!m_initialRecords) return false;
  m_scratch.resize(to - from);
  return InitialBytes(from, to, *m_initialRecords, m_scratch.data()) &&
         std::memcmp(reinterpret_cast<const std::uint8_t*>(m_image) + from, m_scratch.data(), to - from) == 0;
}

bool CCompleteImage::Save(std::ostream& stream, FTYPE type, unsigned index, unsigned char variant, ePCMSET set,
                          bool* saved) {
  std::lock_guard guard(m_lock);
  if (m_depth == 0) return false;
  // A bank chunk of initial data would overwrite the synthesizer's memory with nothing when restored: there is none.
  if (type == kFTypeBankChunk && m_initialOnly) {
    *saved = false;
    // True says that the request was answered here, *saved that no chunk was made; nothing has
    // been written to the stream.
    return true;
  }
  // What the transfer has not rewritten is still as it was when it began: the copy is completed from the image.
  KeepRange(0, kImageSize);
  // Parts marked initial have no bytes in the copy yet. Once built they count as copied, so a
  // later Save passes over them.
  auto* copy = reinterpret_cast<std::uint8_t*>(m_copy.get());
  for (std::size_t part = 0; part < kPartCount; ++part) {
    if (m_kept[part] != EPart::kInitial) continue;
    const std::size_t offset = part * kPartSize;
    const std::size_t length = std::min(kPartSize, kImageSize - offset);
    InitialBytes(offset, offset + length, *m_initialRecords, copy + offset);
    m_kept[part] = EPart::kCopied;
    m_keptBytes += length;
  }
  // The copy is complete from here to the end: what was made of it once is made alike again.
  for (const SMade& made : m_made)
    if (made.type == type && made.index == index && made.variant == variant && made.set == set) {
      // A failed result is repeated as well, along with whatever bytes the writer had produced.
      stream.write(made.bytes.data(), static_cast<std::streamsize>(made.bytes.size()));
      *saved = made.saved;
      return true;
    }
  // A copy for this request, so that its type and index do not stay behind in m_params.
  PERSISTPARAMS params = m_params;
  params.type = type;
  params.index = index;
  // Written to memory first because the bytes go two ways: into m_made for later requests and into
  // the caller's stream.
  std::ostringstream made(std::ios::binary);
  *saved = PersistSaveStream(made, variant, &params, set);
  m_made.push_back(SMade{type, index, variant, set, *saved, made.str()});
  const std::string& bytes = m_made.back().bytes;
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return true;
}

// False means that no transfer runs, and leaves *initialOnly untouched.
bool CCompleteImage::HoldsOnlyInitialData(bool* initialOnly) const {
  std::lock_guard guard(m_lock);
  if (m_depth == 0) return false;
  *initialOnly = m_initialOnly;
  return true;
}

void CCompleteImage::SetInitialRecords(const SImageInitRecords& records) {
  std::lock_guard guard(m_lock);
  m_initialRecords = records;
}

void CCompleteImage::SetArchives(CBlockArchiveCache* archives) {
  std::lock_guard guard(m_lock);
  m_archives = archives;
}

void CCompleteImage::SetObserver(std::function<void()> observer) {
  std::lock_guard guard(m_lock);
  m_observer = std::move(observer);
}

void CCompleteImage::SetEndObserver(std::function<void()> observer) {
  std::lock_guard guard(m_lock);
  m_endObserver = std::move(observer);
}

std::size_t CCompleteImage::KeptBytes() const {
  std::lock_guard guard(m_lock);
  return m_keptBytes;
}

}  // namespace Z6200
