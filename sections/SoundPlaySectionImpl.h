/*
 * Binds the play record to its child sections and keeps dependent state consistent when a value
 * changes, arrives by MIDI or is replaced as a whole. InitPlay must run first, since the children
 * work on pointers into the same record that the section itself is bound to. Incoming values go
 * through OnRcvMIDIParam to the owning child or to this section, whose changes end in
 * OnParamChanged; that method updates derived values and posts the ids whose descriptions may
 * differ. OnReinitialized rebuilds what is derived from the record after its contents were
 * exchanged. The seed words and the effect type bindings are held outside the record, so they go
 * stale unless these paths refresh them.
 */
#pragma once
// Definitions of CSoundPlaySectionT: binding, children, changes and received values. Included
// only by the two sections built on it (their .cpp files), with SoundPlayConditions.h.

#include <cstring>
#include <initializer_list>

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/PlexaRemote.h"
#include "sections/PlexaRules.h"
#include "sections/RTCSection.h"
#include "sections/SoundPlaySection.h"

namespace Z6200 {

namespace sound_play {

// Byte offsets in the record, in the order of fxBlocks. The narrowest gap is 68 bytes, from 404 to
// 472, and ReinitFXSlot copies a whole block to each offset, so a block must not be larger than
// that.
inline constexpr unsigned kSlotOffsets[8] = {24, 100, 176, 252, 328, 404, 472, 544};
inline constexpr unsigned kLastFXType = 170;
// Types 154 to 170 are the wide ones; the header's Wide() tests for 154 itself, so the two must
// change together.
inline constexpr int kLastNarrowType = 153;
// Local ids are negative as int, which is why comparisons with this limit cast the id to unsigned.
inline constexpr std::uint32_t kFirstLocalId = 0xFFFF0000u;

}  // namespace sound_play

// Children are bound before the section itself. The image and record pointers must be valid for as
// long as the section lives, because the children address the record directly.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::InitPlay(IHostProxy* host, CRTCSectionImpl* rtc, void* image,
                                                               ISection* progPlay, ISection* progEdit,
                                                               const TABLEDESC& table, const TABLEDESC& timbreTable,
                                                               const std::uint8_t* initImage) {
  m_pRTC = rtc;
  auto* plexa = dynamic_cast<IPlexaRemoteSynth*>(host);
  // A host without the Plexa interface leaves the name converter null, and the Plexa description
  // rules receive that null.
  m_pPlexaRTCName = plexa != nullptr ? plexa->GetPlexaRTCName() : nullptr;
  m_presetPatterns.Init();
  m_userPatterns.Init();
  m_pImage = static_cast<std::uint8_t*>(image);
  std::uint8_t* record = m_pImage + L().recordOffset;
  for (unsigned i = 0; i < m_fx.size(); ++i) {
    m_fx[i].Init(host, 0, L().mode, L().fxBlocks[i], record + sound_play::kSlotOffsets[i]);
  }
  for (int n = 0; n < kTimbreCount; ++n) {
    // Timbre 15 starts at 5700 + 15 × 112 = 7380 and ends at 7492, exactly the record size. The
    // same offset is applied to initImage, so that image has to begin at the record and not at the
    // whole data image.
    const unsigned offset = kTimbreOffset + kTimbreSize * unsigned(n);
    static_cast<TImpl*>(this)->InitTimbre(n, host, timbreTable, image, record + offset, initImage + offset, progEdit,
                                          rtc);
    // The block is the timbre's 64 tone-adjust bytes, all of them.
    m_toneAdjusts[std::size_t(n)].Init(host, TABLEDESC_COMBITRKTADJ, L().mode, L().toneAdjustBase + 256 * n,
                                       record + offset + kToneAdjustOffset, kToneAdjustSize, nullptr, n, image, this,
                                       &m_timbres[std::size_t(n)], progPlay, progEdit);
  }
  // The initial image and the size cover the entire record, including the bytes the children also
  // address.
  this->Bind(host, table, L().mode, 0, record, kRecordSize, initImage);
}

// ---- children ----

template <class TImpl, class TTimbre, class TToneAdjust>
int CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::FXChildOfBlock(int block) const {
  for (int i = 0; i < 8; ++i) {
    if (L().fxBlocks[i] == block) return i;
  }
  return -1;
}

// Resolves an id to the section that owns it, by id range first and then by its 256-id block. With
// a timbre base of 0x1000, id 0x1305 gives timbre 3. Blocks that belong to no child fall to this
// section; the result is false only for a null out pointer or when no section was found.
template <class TImpl, class TTimbre, class TToneAdjust>
bool CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::FindSectionByPID(int id, ISection** out) {
  if (out == nullptr) return false;
  *out = nullptr;
  const std::uint32_t u = std::uint32_t(id);
  if (u >= 0x80000000u && u < sound_play::kFirstLocalId) {
    // Global settings (0x800001xx and the like) belong to the global section.
    *out = m_pRTC != nullptr ? m_pRTC->GetGlobalSection() : nullptr;
    return *out != nullptr;
  }
  const int block = id & 0xFF00;
  if (u < sound_play::kFirstLocalId) {
    if (const int slot = FXChildOfBlock(block); slot >= 0) {
      *out = &m_fx[std::size_t(slot)];
    } else if (block >= L().timbreBase && block < L().timbreBase + 256 * kTimbreCount) {
      *out = m_timbres.GetAt(unsigned(block - L().timbreBase) / 256);
    } else if (block >= L().toneAdjustBase && block < L().toneAdjustBase + 256 * kTimbreCount) {
      *out = m_toneAdjusts.GetAt(unsigned(block - L().toneAdjustBase) / 256);
    } else {
      *out = this;
    }
  } else {
    *out = this;
  }
  return *out != nullptr;
}

// Binds only, and leaves the parameter bytes as they are, unlike ReinitFXSlot, which overwrites
// them. That makes it the right call after a record was loaded with its own effect settings.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::UpdateFXType() {
  // OnReinitialized already holds this lock when it calls here, so the model lock must allow the
  // same thread to enter again.
  CCriticalSectionGuard lock(ModelLockOf(this->m_pHostProxy));
  const int types[8] = {L().ifx, L().ifx + 1, L().ifx + 2, L().ifx + 3, L().ifx + 4, L().mfx, L().mfx + 1, L().tfx};
  for (unsigned i = 0; i < m_fx.size(); ++i) m_fx[i].InitFXType(unsigned(Value(types[i])));
}

template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::UpdatePLEXARandomSeedStorage(int m) {
  CCriticalSectionGuard lock(ModelLockOf(this->m_pHostProxy));
  const int b = L().module0 + 0x400 * m;
  // Bytes 0x12, 0x34, 0x56 and 0x78 at + 0x4D to + 0x50 give 0x12345678. A first byte of 0x80 or
  // more makes the stored signed word negative; the bits are unchanged.
  const std::uint32_t seed = std::uint32_t(Value(b + 0x4D)) << 24 | std::uint32_t(Value(b + 0x4E)) << 16 |
                             std::uint32_t(Value(b + 0x4F)) << 8 | std::uint32_t(Value(b + 0x50));
  // The flags are 0, so nothing is requested to be sent; a caller that wants the row redrawn posts
  // it itself, as OnParamChanged does.
  this->PutParamIEx(L().seed0 + m, std::int32_t(seed), 0, eChgSourceEditor);
}

template <class TImpl, class TTimbre, class TToneAdjust>
int CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::SeedModule(int id) const {
  // An id below seed0 wraps to a huge unsigned number, so the single comparison rejects both sides
  // of the range.
  const std::uint32_t m = std::uint32_t(id) - std::uint32_t(L().seed0);
  return m < 4 ? int(m) : -1;
}

// ---- the wire ----

template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::SendMIDIParam(const PARAMDESC& desc) const {
  // Rows of the section's own state (the audio inputs' solo switches) never reach the synthesizer.
  if ((desc.flags & 0x10) != 0 && desc.id >= L().audioIn && desc.id < L().audioIn + 6 * 256) return;
  // Rows ifx + 0x2C to + 0x2E are the chain targets of effects 1 to 3; target becomes the slot
  // index 0 to 2.
  const int target = desc.id - (L().ifx + 0x2C);
  if (target < 0 || target > 2) return Base::SendMIDIParam(desc);
  // This path bypasses the base sender, so it has to check for itself that there is a section
  // number, a host and readable data.
  if (this->m_sysExSection == 255 || this->m_pHostProxy == nullptr || desc.accessor == nullptr ||
      desc.data == nullptr) {
    return;
  }
  ISectionMIDI* midi = Midi();
  if (midi == nullptr) return;
  // Slot n's target counts from slot n + 2; the wire counts from the next slot.
  const int raw = static_cast<const IAccessorI*>(desc.accessor)->GetRaw(desc.data, unsigned(desc.offset));
  // Effect 2 chained to effect 4 has target index 1 and raw value 4, and sends 4 - 3 = 1.
  // OnRcvMIDIParam adds the same amount back.
  midi->SendParamChange(static_cast<unsigned char>(this->m_sysExSection), desc.id, raw - (target + 2));
}

// Child blocks are handed on first, and the child applies its own rules. What remains belongs to
// this section, where two groups of rows need treatment before the base may store them.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::OnRcvMIDIParam(int id, int raw, eChgSource source) {
  CCriticalSectionGuard lock(ModelLockOf(this->m_pHostProxy));
  const int block = id & 0xFF00;
  if (std::uint32_t(id) < sound_play::kFirstLocalId) {
    if (const int slot = FXChildOfBlock(block); slot >= 0)
      return m_fx[std::size_t(slot)].OnRcvMIDIParam(id, raw, source);
    if (block >= L().timbreBase && block < L().timbreBase + 256 * kTimbreCount) {
      return m_timbres[std::size_t(block - L().timbreBase) / 256].OnRcvMIDIParam(id, raw, source);
    }
    if (block >= L().toneAdjustBase && block < L().toneAdjustBase + 256 * kTimbreCount) {
      return m_toneAdjusts[std::size_t(block - L().toneAdjustBase) / 256].OnRcvMIDIParam(id, raw, source);
    }
  }
  const int ifx = L().ifx;
  if ((id >= ifx + 6 && id <= ifx + 9) || id == L().mfx + 3) {
    // The synthesizer switches a slot that a wide neighbour made read-only: follow it.
    PARAMDESC desc{};
    if (!this->GetParamDesc(id, &desc) || (desc.flags & kParamFlagDisabled) != 0) return;
    // The accessor is cast to the integer interface below, so label and text rows must not get
    // that far.
    if (desc.ptype == kPTypeLabel || desc.ptype == kPTypeText || desc.accessor == nullptr || desc.data == nullptr)
      return;
    static_cast<const IAccessorI*>(desc.accessor)->PutRaw(desc.data, unsigned(desc.offset), raw);
    // The value was written straight through the accessor, so the change handling has to be
    // started by hand or nobody would hear of it.
    return static_cast<TImpl*>(this)->OnParamChanged(id, source);
  }
  const int target = id - (ifx + 0x2C);
  // Undoes the conversion in SendMIDIParam: a received 1 for effect 2 becomes 1 + 1 + 2 = 4.
  if (target >= 0 && target <= 2) return Base::OnRcvMIDIParam(id, raw + target + 2, source);
  Base::OnRcvMIDIParam(id, raw, source);
}

// ---- changes ----

template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::ReinitFXSlot(int slot) {
  const int types[8] = {L().ifx, L().ifx + 1, L().ifx + 2, L().ifx + 3, L().ifx + 4, L().mfx, L().mfx + 1, L().tfx};
  unsigned type = unsigned(Value(types[slot]));
  // The clamp keeps the copy inside the table of initial blocks. A negative value turns into a
  // large unsigned one and also ends at 170; the type row itself is not corrected.
  if (type > sound_play::kLastFXType) type = sound_play::kLastFXType;
  // A new type starts from its initial parameters; the synthesizer does the same on its side.
  std::memcpy(static_cast<std::uint8_t*>(this->m_pData) + sound_play::kSlotOffsets[slot],
              VINITCHUNK_FX + CFXSectionImpl::kBlockSize * type, CFXSectionImpl::kBlockSize);
  m_fx[std::size_t(slot)].InitFXType(type);
  // The child is bound to the new type before it is told to start over, and by then its block
  // already holds that type's parameters.
  m_fx[std::size_t(slot)].OnReinitialized(nullptr);
}

// Announces the rows of the following slot, which PrepareRouting hides or frees with this type.
// For effect 1, k is 1 and the ids are ifx + 1, + 6, + 0x2D, + 0x29, then + 0x0B, + 0x10, + 0x15,
// + 0x1A, + 0x1F, + 0x24 and + 0x30, the rows of effect 2. The limits on k exist because effect 4
// has a chain switch but no target row, and effect 5 has neither.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::OnParamChangedForIFX(int typeId, eChgSource /*source*/) {
  const int k = typeId - (L().ifx - 1);
  PostProps(typeId + 1);
  PostProps(typeId + 6);
  if (k <= 2) PostProps(typeId + 45);
  if (k <= 3) PostProps(typeId + 41);
  for (int d : {11, 16, 21, 26, 31, 36, 48}) PostProps(typeId + d);
}

// The branches exclude one another, so an id handled by a shared rule never reaches
// OnOwnParamChanged; the Plexa rules run afterwards in every case. Most branches mirror a
// condition in the Prepare methods and must name the same rows.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::OnParamChanged(int id, eChgSource source) {
  const auto post = [this](std::initializer_list<int> ids) {
    for (int p : ids) PostProps(p);
  };
  this->Post(kSectionEventParamChanged, id);
  const SPlayLayout& l = L();
  const int ifx = l.ifx;
  const int mfx = l.mfx;
  if (const int m = SeedModule(id); m >= 0) {
    // The word goes out as its four bytes, least significant first.
    const std::uint32_t s = std::uint32_t(Value(id));
    const int b = l.module0 + 0x400 * m;
    // Seed 0x12345678 writes 0x78 to + 0x50 first and 0x12 to + 0x4D last. The order matters
    // because + 0x4D is the byte that triggers the joining in the next branch.
    for (int i = 0; i < 4; ++i) this->PutParamIEx(b + 0x50 - i, int((s >> (8 * i)) & 0xFF), kPutSend, source);
  } else if ((id - l.module0 - 0x4D) % 0x400 == 0 && id >= l.module0 && id < l.module0 + 0x1000) {
    const int m = (id - l.module0) / 0x400;
    // Only a change of the most significant byte gets here. Changes to the other three leave the
    // word as it was until that byte follows.
    UpdatePLEXARandomSeedStorage(m);
    PostProps(l.seed0 + m);
  } else if (id == l.switchState + 2 || id == l.switchState + 3) {
    // A switch that changes mode starts released, silently: the synthesizer resets it too.
    this->PutParamIEx(id - 2, 0, kPutForce, source);
    PostProps(id - 2);
  } else if (id >= l.knobBAssign && id < l.knobBAssign + 4) {
    if (m_pRTC != nullptr) m_pRTC->ResetRTCKnobBValue(id - l.knobBAssign, Value(id), 3);
  } else if (id == l.audioInSwitch) {
    for (int c = 0; c < 6; ++c) {
      // The list covers rows 0 to 8; a layout with fewer rows skips the surplus, so that no event
      // names a row it lacks.
      for (int k : {7, 8, 1, 0, 4, 5, 6, 2, 3}) {
        if (k < l.audioInRows) PostProps(l.audioIn + 256 * c + k);
      }
    }
  } else if (id == l.lfo[0] + 1 || id == l.lfo[1] + 1) {
    PostProps(id + 1);
  } else if (id == l.lfo[0] + 6 || id == l.lfo[1] + 6) {
    // These are rows + 4, + 5 and + 7 of the LFO, which are locked while + 6 is 0.
    post({id - 2, id - 1, id + 1});
  } else if (id == l.drumTrack) {
    PostProps(id + 1);
  } else if (id == l.drumTrack + 2) {
    post({id + 1, id + 3, id + 4, id + 5, id + 6});
  } else if (id == l.drumTrack + 5 || id == l.drumTrack + 7) {
    // Moving one zone edge changes the limit of its partner, so the partner is announced here and
    // in the next branch.
    PostProps(id + 1);
  } else if (id == l.drumTrack + 6 || id == l.drumTrack + 8) {
    PostProps(id - 1);
  } else if (id == l.vocoder + 5) {
    post({id + 1, id + 2, id + 3});
  } else if (id >= ifx && id <= ifx + 4) {
    ReinitFXSlot(id - ifx);
    OnParamChangedForIFX(id, source);
  } else if ((id >= ifx + 0x28 && id <= ifx + 0x2B) || (id >= ifx + 0x2C && id <= ifx + 0x2E)) {
    // Reduces a chain switch or a target to its slot: ifx + 0x29 and ifx + 0x2D both give ifx + 1,
    // and the posts then name effect 2's own routing rows.
    const int t = ifx + (id >= ifx + 0x2C ? id - ifx - 0x2C : id - ifx - 0x28);
    post({t + 0xA, t + 0xF, t + 0x23, t + 0x14, t + 0x19});
  } else if (id == mfx) {
    post({mfx + 1, mfx + 3, mfx + 5, mfx + 0xA, mfx + 6, mfx + 7, mfx + 8});
    ReinitFXSlot(5);
  } else if (id == mfx + 1) {
    ReinitFXSlot(6);
  } else if (id == l.tfx) {
    ReinitFXSlot(7);
  } else {
    static_cast<TImpl*>(this)->OnOwnParamChanged(id, source);
  }
  OnPlexaChanged(id);
}

// Passes a change to the rule of the Plexa block it lies in. Local ids are dropped first, since
// their low bits could match a block number.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::OnPlexaChanged(int id) {
  if (std::uint32_t(id) >= sound_play::kFirstLocalId) return;
  const SPlayLayout& l = L();
  const int block = id & 0xFF00;
  if (block == l.plexaCommon) {
    const std::vector<int> modules = {l.module0, l.module0 + 0x400, l.module0 + 0x800, l.module0 + 0xC00};
    OnParamChanged_PlexaCommon(this, id, modules);
    if ((id & 0xFF) != 5) return;
    // The control target decides which assignments the pages show.
    for (int p = 0x06; p <= 0x15; ++p) PostProps(l.plexaCommon + p);
    // Sixteen common rows and sixteen in each of the four modules make 80 events for one change of
    // the control target.
    for (int b : modules) {
      for (int p = 0x53; p <= 0x62; ++p) PostProps(b + p);
    }
    return;
  }
  for (int m = 0; m < 4; ++m) {
    const int b = l.module0 + 0x400 * m;
    if (block == b) {
      // The module rule is given both GE blocks because they depend on the module's rows; a master
      // GE change passes on only the module GE block.
      OnParamChanged_PlexaModule(this, id, {b + 0x100, b + 0x200});
    } else if (block == b + 0x100) {
      OnParamChanged_PlexaModule_MasterGEfor4Module(this, id, b + 0x200);
    } else if (block == b + 0x200) {
      OnParamChanged_PlexaModule_ModuleGEfor4Module(this, id);
    }
  }
}

// Rebuilds derived state in order of dependence. UpdateFXType must precede the effects' own
// re-initialisation, otherwise they would start over while still bound to the previous type.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::OnReinitialized(SModeChangeInfo* info) {
  // Like every section's re-initialisation, it takes the model lock itself: the remote synthesizer calls it from
  // the MIDI read thread and the plug-in's MIDI worker as well.
  CCriticalSectionGuard lock(ModelLockOf(this->m_pHostProxy));
  m_tessel.Initialize();
  // The words in m_seeds do not travel with the record, so they are joined again from the newly
  // loaded bytes.
  for (int m = 0; m < 4; ++m) UpdatePLEXARandomSeedStorage(m);
  UpdateFXType();
  for (CFXSectionImpl& fx : m_fx) fx.OnReinitialized(info);
  for (TTimbre& timbre : m_timbres) timbre.OnReinitialized(info);
  IAsyncDispatch* dispatch = this->m_pHostProxy != nullptr ? this->m_pHostProxy->GetDisp() : nullptr;
  for (TToneAdjust& toneAdjust : m_toneAdjusts) {
    // Tone-adjust blocks get only the event; with no dispatcher this step is skipped.
    if (dispatch != nullptr) dispatch->NotifyEvent(&toneAdjust, kSectionEventReinitialized, 0, false);
  }
  this->Post(kSectionEventReinitialized, 0);
  if (m_pRTC != nullptr) m_pRTC->OnReinitialized(info);
}

}  // namespace Z6200
