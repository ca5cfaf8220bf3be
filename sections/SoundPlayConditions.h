/*
 * Adjusts a parameter description after the base template has filled it, so that limits,
 * converters and lock or hide flags follow the current values and the boards present.
 * PrepareParamDesc is the entry: it passes one PARAMDESC through the helpers in a fixed order, and
 * each helper picks its rows by id and leaves the rest alone. Dependent rows are announced
 * elsewhere, by the ids OnParamChanged posts, so a new condition here needs a matching post there.
 */
#pragma once
// Definitions of CSoundPlaySectionT's descriptions: local rows, the conditions between rows and on
// the option boards, the drum track, the effect routing around wide effect types and the Plexa
// rows. Included only by the two sections built on it.

#include "model/UserPatternName.h"
#include "sections/SoundPlaySectionImpl.h"

namespace Z6200 {

namespace sound_play {

// Marks the type and switch rows of a slot that a wide neighbour covers; the other routing rows of
// a covered insert slot get kAllOff.
inline constexpr std::uint32_t kReadOnlyHidden = kParamFlagReadOnly | kParamFlagHidden;
inline constexpr std::uint32_t kAllOff = kParamFlagsLocked | kParamFlagHidden;

inline void Disable(PARAMDESC* desc) { desc->flags |= kParamFlagsLocked; }

inline bool OneOf(int id, int base, std::initializer_list<int> offsets) {
  for (int o : offsets) {
    if (base + o == id) return true;
  }
  return false;
}

}  // namespace sound_play

// The concrete section's own rows come before the shared rules, so a shared rule can still add
// flags or replace limits that PrepareOwnRows set. When the base fails, no rule runs.
template <class TImpl, class TTimbre, class TToneAdjust>
bool CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!Base::PrepareParamDesc(index, desc)) return false;
  // The seed words are not part of the record, so their rows are pointed at m_seeds; the table
  // offset then selects the module's word.
  if (SeedModule(desc->id) >= 0) desc->data = m_seeds.data();
  static_cast<const TImpl*>(this)->PrepareOwnRows(desc);
  PrepareConditions(desc);
  PrepareDrumTrack(desc);
  PrepareRouting(desc);
  PreparePlexa(desc);
  return true;
}

template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::PrepareConditions(PARAMDESC* desc) const {
  using sound_play::Disable;
  const SPlayLayout& l = L();
  const int id = desc->id;
  ISectionMIDI* midi = Midi();
  if ((id >= l.vocoder && id < l.vocoder + 0x300) || id == l.tesselSources || id == l.tesselSources + 1) {
    // The vocoder and its sources are parts of the Tessel board.
    if (midi == nullptr || midi->HasOPBTessel() == 0) return Disable(desc);
    // Row + 5 decides which neighbours apply: at 0 rows + 7 and + 8 are locked, at 1 row + 6 is.
    if ((id == l.vocoder + 7 || id == l.vocoder + 8) && Value(l.vocoder + 5) == 0) Disable(desc);
    if (id == l.vocoder + 6 && Value(l.vocoder + 5) == 1) Disable(desc);
  } else if (id == l.switchState || id == l.switchState + 1) {
    // A state row sits two ids below its mode, so one expression serves both switches.
    if (Value(id + 2) == 1) Disable(desc);
  } else if (id == l.lfo[0] + 2 || id == l.lfo[1] + 2) {
    if (Value(id - 1) == 0) Disable(desc);
  } else if (sound_play::OneOf(id, l.lfo[0], {4, 5, 7}) || sound_play::OneOf(id, l.lfo[1], {4, 5, 7})) {
    // The mask finds the LFO's first id, which requires each LFO base to be a multiple of 256:
    // with a base of 0x1200, row 0x1205 looks at 0x1206.
    if (Value((id & 0xFF00) + 6) == 0) Disable(desc);
  } else if (id >= l.audioIn && id < l.audioIn + 6 * 256 && (id & 0xFF) < l.audioInRows) {
    // Inputs 4 and 5 exist only with the FireWire board; without a MIDI section the board counts
    // as absent.
    const bool fireWire = id >= l.audioIn + 4 * 256;
    if (Value(l.audioInSwitch) != 0 || (fireWire && (midi == nullptr || !midi->HasOPBFireWire()))) Disable(desc);
  }
}

template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::PrepareDrumTrack(PARAMDESC* desc) const {
  const int d = L().drumTrack;
  const int id = desc->id;
  if (id == d + 1) {
    desc->ptype = 6;
    // The minimum comes from the table's converter, so it has to be read before the converter is
    // swapped below.
    if (desc->converter != nullptr) desc->minValue = desc->converter->Range().first;
    if (Value(d) == 0) {
      desc->converter = const_cast<CStringConverterEnumPresetDrumPattern*>(&m_presetPatterns);
      desc->maxValue = 671;
    } else if (CUserPatternNameHolder::theInstance.load() != nullptr) {
      // Without a pattern name holder the table's converter and maximum stay in force.
      desc->converter = const_cast<CStringConverterEnumUserDrumPattern*>(&m_userPatterns);
      desc->maxValue = 999;
    }
  } else if (id == d + 3 || (id >= d + 5 && id <= d + 8)) {
    if (Raw(d + 2) == 0) sound_play::Disable(desc);
    // Each zone edge is bounded by the other.
    if (id == d + 5) desc->maxValue = Raw(d + 6);
    // With edges at 36 and 60 the lower one can rise to 60 and the upper one can fall to 36. Raw
    // is used because the edges describe each other: a read that prepared the partner's
    // description would lead back here without end.
    if (id == d + 6) desc->minValue = Raw(d + 5);
    if (id == d + 7) desc->maxValue = Raw(d + 8);
    if (id == d + 8) desc->minValue = Raw(d + 7);
  }
}

// Targets count effects from 1, so target - 2 picks the slot just before the target. Target 3
// reads ifx + 1, the type of effect 2: up to 153, effect 3 is a slot of its own and the row is
// locked; from 154, effect 2 covers effect 3, the chain has no usable end and the row stays
// editable.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::DisableIFXParamByChainTo(int target, PARAMDESC* desc) const {
  if (target < 2 || target > 5) return;
  // The chain ends in an ordinary slot: the chained slot's own routing is not used.
  if (Raw(L().ifx + target - 2) <= sound_play::kLastNarrowType) sound_play::Disable(desc);
}

// A type of 154 or more occupies its own slot and the next one. The rows of the covered slot are
// therefore taken away, and a slot followed by a wide one may not become wide itself.
template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::PrepareRouting(PARAMDESC* desc) const {
  using sound_play::kAllOff;
  using sound_play::kLastNarrowType;
  using sound_play::kReadOnlyHidden;
  using sound_play::OneOf;
  const int id = desc->id;
  const int i = L().ifx;
  const int m = L().mfx;
  if (id == i) {
    if (Wide(i + 1)) desc->maxValue = kLastNarrowType;
  } else if (id >= i + 1 && id <= i + 3) {
    if (Wide(id - 1)) {
      desc->flags |= kReadOnlyHidden;
    } else if (Wide(id + 1)) {
      desc->maxValue = kLastNarrowType;
    }
  } else if (id == i + 4) {
    // The last slot has no neighbour to spread into, so it is limited to narrow types whatever the
    // others hold.
    if (Wide(i + 3)) desc->flags |= kReadOnlyHidden;
    desc->maxValue = kLastNarrowType;
  } else if (id >= i + 6 && id <= i + 9) {
    if (Wide(id - 6)) desc->flags |= kReadOnlyHidden;
  } else if (OneOf(id, i, {0x0A, 0x0F, 0x14, 0x19, 0x23})) {
    if (Value(i + 0x28) == 1) DisableIFXParamByChainTo(Raw(i + 0x2C), desc);
  } else if (OneOf(id, i, {0x0B, 0x10, 0x15, 0x1A, 0x24})) {
    if (Wide(i)) {
      desc->flags |= kAllOff;
    } else if (Raw(i + 0x29) == 1) {
      DisableIFXParamByChainTo(Raw(i + 0x2D), desc);
    }
  } else if (OneOf(id, i, {0x0C, 0x11, 0x16, 0x1B, 0x25})) {
    if (Wide(i + 1)) {
      desc->flags |= kAllOff;
    } else if (Raw(i + 0x2A) == 1) {
      DisableIFXParamByChainTo(Raw(i + 0x2E), desc);
    }
  } else if (OneOf(id, i, {0x0D, 0x12, 0x17, 0x1C, 0x26})) {
    if (Wide(i + 2)) {
      // Effect 4 can chain only to effect 5, so no target row is read; the slot before that target
      // is effect 4 itself.
      desc->flags |= kAllOff;
    } else if (Raw(i + 0x2B) == 1 && Raw(i + 3) <= kLastNarrowType) {
      sound_play::Disable(desc);
    }
  } else if (OneOf(id, i, {0x0E, 0x13, 0x18, 0x1D, 0x22, 0x27, 0x33})) {
    if (Wide(i + 3)) desc->flags |= kAllOff;
  } else if (OneOf(id, i, {0x1F, 0x29, 0x2D, 0x30})) {
    if (Wide(i)) desc->flags |= kAllOff;
  } else if (OneOf(id, i, {0x20, 0x2A, 0x2E, 0x31})) {
    if (Wide(i + 1)) desc->flags |= kAllOff;
  } else if (OneOf(id, i, {0x21, 0x2B, 0x32})) {
    if (Wide(i + 2)) desc->flags |= kAllOff;
  } else if (id == m + 1) {
    if (Wide(m)) desc->flags |= kReadOnlyHidden;
    desc->maxValue = kLastNarrowType;
  } else if (id == m + 3) {
    if (Wide(m)) desc->flags |= kReadOnlyHidden;
  } else if (id == m + 5) {
    if (Wide(m)) desc->flags |= kAllOff;
  } else if (OneOf(id, m, {6, 7, 8, 0xA})) {
    if (Wide(m)) sound_play::Disable(desc);
  } else if (id == L().tfx) {
    desc->maxValue = kLastNarrowType;
  }
}

template <class TImpl, class TTimbre, class TToneAdjust>
void CSoundPlaySectionT<TImpl, TTimbre, TToneAdjust>::PreparePlexa(PARAMDESC* desc) const {
  auto* self = const_cast<CSoundPlaySectionT*>(this);
  const SPlayLayout& l = L();
  const int id = desc->id;
  const ePCMSET pcm = ePCMSET(CPCMVersionHolder::m_version.load());
  if (const int m = SeedModule(id); m >= 0) {
    // The seed word is described like its most significant byte.
    desc->id = l.module0 + 0x400 * m + 0x4D;
    PrepareParamDesc_PlexaModule(self, desc, l.plexaCommon, m, 4, m_pPlexaRTCName);
    // The id was borrowed only to select the byte's rule; the caller must get the seed row's own
    // id back.
    desc->id = id;
    return;
  }
  // Masking a local id with 0xFF00 could give the number of a real block, so local rows leave
  // before the block tests.
  if (std::uint32_t(id) >= sound_play::kFirstLocalId) return;
  const int block = id & 0xFF00;
  if (block == l.plexaCommon) return PrepareParamDesc_PlexaCommon(self, desc, 4, m_pPlexaRTCName);
  for (int m = 0; m < 4; ++m) {
    const int b = l.module0 + 0x400 * m;
    if (block == b) {
      PrepareParamDesc_PlexaModule(self, desc, l.plexaCommon, m, 4, m_pPlexaRTCName);
      static_cast<const TImpl*>(this)->PrepareModuleChannel(desc);
    } else if (block == b + 0x100) {
      // Raw(b), the module's first row, is handed to both GE rules, so their descriptions depend
      // on the module block as well as on their own.
      PrepareParamDesc_PlexaModule_MasterGEfor4Module(pcm, self, desc, Raw(b));
    } else if (block == b + 0x200) {
      PrepareParamDesc_PlexaModule_ModuleGEfor4Module(pcm, self, desc, Raw(b), b + 0x100);
    }
  }
}

}  // namespace Z6200
