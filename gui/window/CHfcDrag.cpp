/*
 * Holds the records of a drag payload, starts drags through the window system, and converts
 * between drop effects, cursors and system actions. A sender calls Create, adds records and then
 * calls TrackDrag, which hands the payload itself to the window system; a receiver reads the
 * records back by position. The record getters check that position through GetRecord, so a bad one
 * yields false, 0 or null.
 */
#include "gui/window/CHfcDrag.h"

#include <algorithm>
#include <cstring>

#include "gui/CHfcOffscreenContext.h"
#include "gui/window/HfcRefCounted.h"
#include "gui/window/IHfcWindowSystem.h"
#include "platform/HfcSystem.h"

CHfcDragFlavor::CHfcDragFlavor() = default;

CHfcDragFlavor::~CHfcDragFlavor() { Destroy(); }

// A payload whose image could not be made stays uncreated, so Create may be tried again and
// TrackDrag returns 0 for it.
bool CHfcDragFlavor::Create(int width, int height) {
  if (m_created) return false;
  try {
    m_image = std::make_unique<CHfcOffscreenContext>(width, height);
  } catch (...) {
    HfcDebugPrintf("CHfcDragFlavor::Create() - no drag image\n");
    return false;
  }
  m_records.clear();
  m_received = false;
  m_created = true;
  return true;
}

// The received mark survives this; only a successful Create clears it.
void CHfcDragFlavor::Destroy() {
  if (!m_created) return;
  m_records.clear();
  m_image.reset();
  m_created = false;
}

// Stores the pointer, not the bytes, so the caller's block must outlive each later GetData. With
// index -1 the third record gets index 2, because the size is taken before the record is appended.
void CHfcDragFlavor::AddData(uint32_t type, void* data, int size, int index) {
  tagFlavorData record;
  record.type = type;
  record.data = data;
  record.size = size;
  record.index = index == -1 ? static_cast<int>(m_records.size()) : index;
  m_records.push_back(std::move(record));
}

void CHfcDragFlavor::SetData(uint32_t type, void* data, int size, int index) {
  ClearData();
  AddData(type, data, size, index);
}

void CHfcDragFlavor::AddMacFSRef(const HfcFSRef* ref, int index) {
  AddData(kHfcFlavorFile, nullptr, 0, index);
  // Relies on AddData having just appended the record at the back. A null reference leaves a file
  // record with an empty path.
  if (ref) m_records.back().fileRef = *ref;
}

const CHfcDragFlavor::tagFlavorData* CHfcDragFlavor::GetRecord(int i) const {
  if (i < 0 || i >= static_cast<int>(m_records.size())) return nullptr;
  return &m_records[static_cast<size_t>(i)];
}

// True means the record exists, not that bytes were copied: a file record has size 0 and leaves
// dst untouched. With len 4 and a record of 10 bytes, 4 are copied; the full size comes from
// GetDataSize.
bool CHfcDragFlavor::GetData(int i, void* dst, int len) const {
  const tagFlavorData* record = GetRecord(i);
  if (!record) return false;
  const int count = std::min(len, record->size);
  if (count > 0 && dst && record->data) std::memcpy(dst, record->data, static_cast<size_t>(count));
  return true;
}

bool CHfcDragFlavor::GetMacFSRef(int i, HfcFSRef* out) const {
  const tagFlavorData* record = GetRecord(i);
  if (!record || !out) return false;
  *out = record->fileRef;
  return true;
}

int CHfcDragFlavor::GetDataSize(int i) const {
  const tagFlavorData* record = GetRecord(i);
  return record ? record->size : 0;
}

int CHfcDragFlavor::GetType(int i) const {
  const tagFlavorData* record = GetRecord(i);
  return record ? static_cast<int>(record->type) : 0;
}

int CHfcDragFlavor::GetIndex(int i) const {
  const tagFlavorData* record = GetRecord(i);
  return record ? record->index : 0;
}

int CHfcDragFlavor::TrackDrag(int x, int y) {
  if (m_received || !m_created || m_records.empty()) return 0;
  IHfcWindowSystem* system = HfcGetWindowSystem();
  if (!system) {
    HfcDebugPrintf("Failed to NewDrag()\n");
    return 0;
  }
  return system->RunDrag(this, x, y);
}

thread_local CHfcDrag* CHfcDrag::sm_pInstance = nullptr;
thread_local int CHfcDrag::sm_iRefCount = 0;

bool CHfcDrag::Initialize() {
  return HfcAcquireInstance(sm_pInstance, sm_iRefCount, [] { return new CHfcDrag; });
}

bool CHfcDrag::Uninitialize() { return HfcReleaseInstance(sm_pInstance, sm_iRefCount); }

bool CHfcDrag::IsFormatAvailable(uint32_t) { return false; }

int HfcDragEffectToCursor(int effect) {
  switch (effect) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
  }
}

unsigned HfcDragEffectToAction(int effect) {
  switch (effect) {
    case 1: return kHfcDragActionMove;
    case 2: return kHfcDragActionCopy;
    case 3: return kHfcDragActionAlias;
    default: return 0;
  }
}

// Several bits may be set, so the order of the tests is the priority: 17 (copy and move) gives 2,
// and 18 (alias and move) gives 1.
int HfcDragActionToEffect(unsigned actions) {
  if (actions & kHfcDragActionCopy) return 2;
  if (actions & kHfcDragActionMove) return 1;
  if (actions & kHfcDragActionAlias) return 3;
  return 0;
}
