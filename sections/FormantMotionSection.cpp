/*
 * Serves the selected formant motion: its rows, its record, its data and the data's size, all
 * found from the current selection under the model lock. The Tessel board is looked up on each
 * request, and a missing host or MIDI interface counts as no board. The record stays available
 * without it.
 */
#include "sections/FormantMotionSection.h"

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"

namespace Z6200 {

namespace {
constexpr unsigned kDataSizeOffset = 24;
constexpr unsigned kDataOffset = 28;
}  // namespace

void CFormantMotionSectionImpl::Init(IHostProxy* host, void* data, CGlobalSectionImpl* global) {
  m_pGlobal = global;
  Bind(host, TABLEDESC_FMOTION, 6, 0, data, kMotionSize, INITCHUNK_FMOTION);
  // Comes after Bind because the names list is laid over the bound data.
  InitItems("Formant Motion", kMotionCount, kMotionSize);
}

bool CFormantMotionSectionImpl::HasTessel() const {
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  return midi != nullptr && midi->HasOPBTessel() != 0;
}

unsigned CFormantMotionSectionImpl::GetCurrentDataSize() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const std::uint8_t* motion = CurrentItem();
  if (motion == nullptr || !HasTessel()) return 0;
  // Big-endian in bytes 24-27: 00 00 01 28 is 296, which gives 18 steps.
  const std::int32_t size =
      std::int32_t(std::uint32_t(motion[kDataSizeOffset]) << 24 | std::uint32_t(motion[kDataSizeOffset + 1]) << 16 |
                   std::uint32_t(motion[kDataSizeOffset + 2]) << 8 | motion[kDataSizeOffset + 3]);
  // Truncated toward zero; a negative field has no data.
  return size > 0 ? unsigned(size / 16) : 0;
}

void* CFormantMotionSectionImpl::GetCurrentData() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // The cast only fits the return type; writing through this pointer is undefined behaviour.
  if (!HasTessel()) return const_cast<std::uint8_t*>(INITCHUNK_FMOTION + kDataOffset);
  std::uint8_t* motion = CurrentItem();
  return motion != nullptr ? motion + kDataOffset : nullptr;
}

void* CFormantMotionSectionImpl::GetCurrentFMotion() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  return CurrentItem();
}

bool CFormantMotionSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if ((desc->flags & 0x40) == 0) {
    desc->data = CurrentItem();
  } else if (desc->id == std::int32_t(0xFFFF0001u)) {
    // There is just one byte behind this row, so any other offset gets null.
    desc->data = desc->offset == 0 ? &m_ownByte : nullptr;
  }
  if (!HasTessel()) desc->flags |= kParamFlagsLocked;
  return true;
}

}  // namespace Z6200
