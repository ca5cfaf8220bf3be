/*
 * Presents the oscillator part of a program as a section whose parameter table depends on the low
 * three bits of the part's first byte. Init binds the table through OSCInit, and OnReinitialized
 * binds another one when new program data carries a different type. An edit passes through
 * OnParamChanged, which announces the rows that depend on it and resets values that no longer fit.
 * Reading a description goes through PrepareParamDesc, which locks, hides or narrows rows from the
 * current values of others. The two sides mirror each other: a dependency added to the description
 * rules needs its announcement in the change rules, or pages keep showing the old state.
 */
#include "sections/ProgEditOSCSection.h"

#include <initializer_list>

#include "model/AccessorExBank.h"
#include "model/ExBank.h"
#include "model/tables/ProgramOscTable.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

constexpr int kModeDouble = 1;
constexpr int kModeDrums = 2;
constexpr int kModeTessel = 3;
constexpr int kMixerBases[] = {0x1000, 0x1100, 0x2000, 0x2100};
// Each entry starts a run of four rows: the value at + 1 governs the row at + 0, and the value at
// + 2 governs the row at + 3.
constexpr int kSlopeRows[] = {0xB03, 0xE03, 0x1203, 0x1B03, 0x1E03, 0x2203};

// Filter B rows in the order pages want their properties refreshed.
constexpr int kFilterBRows[] = {0x01, 0x06, 0x02, 0x07, 0x08, 0x09, 0x03, 0x04, 0x05, 0x0F, 0x10, 0x17, 0x0B,
                                0x0C, 0x0D, 0x0E, 0x11, 0x14, 0x18, 0x12, 0x15, 0x19, 0x13, 0x16, 0x1A, 0x0A};
constexpr int kMixerRows[] = {1, 2, 3, 4, 6, 5, 7, 8, 9, 0xA, 0xB, 0xF, 0x10, 0x11, 0x12, 0xC, 0xD, 0xE, 0x13, 0x14};

// The oscillator rows a received mode change refreshes: the second oscillator and what depends on
// the mode, in the order pages expect.
struct SIdRange {
  int first, last;
};
constexpr SIdRange kModeRefreshRanges[] = {
    {0x300, 0x324},   {0x1300, 0x1324}, {0x1600, 0x1618}, {0x1700, 0x1704}, {0x1800, 0x181A}, {0x1900, 0x191A},
    {0x1A00, 0x1A21}, {0x1B00, 0x1B06}, {0x1400, 0x1413}, {0x1500, 0x1513}, {0x1C00, 0x1C10}, {0x1D00, 0x1D20},
    {0x1E00, 0x1E06}, {0x1F00, 0x1F05}, {0x2000, 0x2014}, {0x2100, 0x2114}, {0x2200, 0x2206},
};

// Layer switches of both oscillators; a layer's bank, number, level, start offset and reverse
// follow at + 1 to + 5.
bool IsLayerSwitch(int id) {
  // The four switches of an oscillator are 6 apart: 0x300, 0x306, 0x30C and 0x312 for the first
  // one.
  for (int osc : {0x300, 0x1300}) {
    if (id >= osc && id <= osc + 0x12 && (id - osc) % 6 == 0) return true;
  }
  return false;
}

// The layer switch of a layer field (+1 to +5), 0 when id is no layer field.
int LayerOf(int id) {
  for (int osc : {0x300, 0x1300}) {
    for (int layer = 0; layer < 4; ++layer) {
      // For example 0x309 lies between 0x306 and 0x30B and gives 0x306. The switch 0x306 itself is
      // no field and gives 0.
      const int s = osc + 6 * layer;
      if (id > s && id <= s + 5) return s;
    }
  }
  return 0;
}

int MixerBaseOf(int id) {
  for (int b : kMixerBases) {
    if (id >= b && id <= b + 0x14) return b;
  }
  return -1;
}

// Flags are only added, so a later rule cannot unlock or show again what an earlier one locked or
// hid.
void Disable(PARAMDESC* desc) { desc->flags |= kParamFlagsLocked; }
void Hide(PARAMDESC* desc) { desc->flags |= kParamFlagHidden; }

}  // namespace

CProgEditOSCSectionImpl::CProgEditOSCSectionImpl() {
  for (int k : {3, 7, 11, 15}) m_ctrlMemory[k] = {0, 1, 0, 1};
  for (int k : {17, 19}) m_ctrlMemory[k] = {0, 64, 0, 64};
}

// The program pointer leads into the caller's image and is not a copy, so the image must outlive
// the section's use of it. A host without the remote services leaves the drum kit names null, and
// the kit row then keeps its plain description.
void CProgEditOSCSectionImpl::Init(IHostProxy* host, eMode mode, ISection* playSection, void* image,
                                   CExBankList* banks) {
  auto* services = dynamic_cast<IRemoteSynthServices*>(host);
  m_romMono.Init(false);
  m_romStereo.Init(false);
  m_pDrumKitNames = services != nullptr ? services->GetDrumKitName() : nullptr;
  auto* program = static_cast<std::uint8_t*>(image) + kCurrentProgramOffset;
  m_pPartner = playSection;
  OSCInit(host, mode, program);
  m_pBankList = banks;
  m_bankNames.Init(banks);
  // The bank accessors are pooled across sections: the list goes into this section's binding,
  // which its operations install while they run.
  BindExBankList(banks);
}

void CProgEditOSCSectionImpl::OSCInit(IHostProxy* host, eMode mode, std::uint8_t* program) {
  m_pProgram = program;
  m_oscType = program[kOscPartOffset] & 7;
  // Until the first reinitialisation a change of the mode row compares with the program's own mode.
  if (m_oscType != kModeTessel) m_pcmMode = m_oscType;
  const SProgramOscTable osc = ProgramOscTable(std::uint8_t(m_oscType));
  Bind(host, *osc.table, mode, 0, program + kOscPartOffset, osc.size, osc.init);
  if (m_oscType == kModeTessel && !m_collected) TesselParamDescCollection();
}

// Rebinds only when the type really differs, on the data already bound. OnReinitialized calls this
// while holding the same model lock, so the lock must allow a second entry from one thread.
void CProgEditOSCSectionImpl::UpdateOSCType(int type) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  if (type != m_oscType) {
    m_oscType = type;
    const SProgramOscTable osc = ProgramOscTable(std::uint8_t(type));
    Bind(m_pHostProxy, *osc.table, m_sysExSection, 0, m_pData, osc.size, osc.init);
  }
  // Also when a Tessel program was already bound at Init: its controls need the collection too.
  if (type == kModeTessel && !m_collected) TesselParamDescCollection();
  if (type != kModeTessel) m_pcmMode = type;
}

// Reads the program byte itself and not m_oscType, so it shows a new type before UpdateOSCType has
// caught up with it. Without a program it gives 0.
int CProgEditOSCSectionImpl::GetOSCMode() const { return m_pProgram != nullptr ? m_pProgram[kOscPartOffset] & 7 : 0; }

void CProgEditOSCSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // The table must fit the new data before the event goes out, since whoever receives it may read
  // the rows at once.
  UpdateOSCType(GetOSCMode());
  if (IsEnableResetTesselTraceParams(info)) ResetTesselTraceParams();
  Post(kSectionEventReinitialized, 0);
}

void CProgEditOSCSectionImpl::PostToPartner(int id) {
  // The cast of a null partner gives null as well, so a missing partner, a partner that is no
  // handler and a missing host all end here quietly.
  auto* handler = dynamic_cast<IAsyncDispatchHandler*>(m_pPartner);
  if (handler == nullptr || m_pHostProxy == nullptr) return;
  if (IAsyncDispatch* dispatch = m_pHostProxy->GetDisp())
    dispatch->NotifyEvent(handler, kSectionEventPropsChanged, id, false);
}

// ---- changes ----

void CProgEditOSCSectionImpl::OnParamChanged(int id, eChgSource source) {
  Post(kSectionEventParamChanged, id);
  OnParamChangedForTesselOSC(id, source);
  OnParamChangedForToneAdjust(id, source);
  OnPCMParamChanged(id, source);
}

void CProgEditOSCSectionImpl::OnOscModeChanged(eChgSource source) {
  for (int p : {0x1A0B, 0x1B03, 0x5}) PostToPartner(p);
  Post(kSectionEventPropsChanged, 0xF05);
  const int m = Val(0x0);
  const int r = m_pcmMode;
  // The mode is remembered on every change, received ones included, so that the next edit compares
  // with the mode it really replaces.
  m_pcmMode = m;
  // A received change only refreshes rows and writes nothing over the values received. A local
  // change from 1 to 2 enters drums and sets 0x302 to 0, as does 2 to 0; a change from 0 to 1
  // keeps it.
  if (source == eChgSourceRemote) {
    for (const SIdRange& range : kModeRefreshRanges) {
      for (int p = range.first; p <= range.last; ++p) Post(kSectionEventPropsChanged, p);
    }
  } else if ((m == kModeDrums) != (r == kModeDrums)) {
    // A drum kit and a multisample share the first layer's number: neither is valid for the other.
    PutParamIEx(0x302, 0, kPutAll, eChgSourceEditor);
  }
}

// Each changed row announces the rows whose lock, visibility or range PreparePCMDesc or
// PrepareMultisampleDesc derives from it. The first matching rule ends the search.
void CProgEditOSCSectionImpl::OnPCMParamChanged(int id, eChgSource source) {
  auto post = [this](std::initializer_list<int> ids) {
    for (int p : ids) Post(kSectionEventPropsChanged, p);
  };
  if (id == 0x0) return OnOscModeChanged(source);
  if (id == 0x2) return post({0x6, 0x7, 0x5, 0x9, 0x8, 0xA, 0xB, 0x4, 0x3});
  if (id == 0x6) return post({0x7});
  if (id == 0x200) return post({0x203, 0x204});
  if (id == 0x400 || id == 0x500 || id == 0x1400 || id == 0x1500) return post({id + 4, id + 5});
  if (IsLayerSwitch(id)) return post({id + 1, id + 2, id + 3, id + 4, id + 5});
  // Offsets below count from the changed row and not from the switch. For bank row 0x307 the posts
  // go to number 0x308, reverse 0x30B and start offset 0x30A.
  if (const int layer = LayerOf(id); layer != 0) {
    // A new bank or sample plays from its start, also where the new sample has no alternative starts and the
    // offset row is locked.
    if (id == layer + 1) {
      post({id + 1, id + 4, id + 3});
      PutParamIEx(id + 3, 0, kPutForce | kPutNotify, eChgSourceEditor);
      // The old number means another sample in the new bank, so a local edit goes back to the
      // first one. For a received bank change the number is left alone.
      if (source != eChgSourceRemote) PutParamIEx(id + 1, 0, kPutAll, eChgSourceEditor);
    } else if (id == layer + 2) {
      post({id + 3, id + 2});
      PutParamIEx(id + 2, 0, kPutForce | kPutNotify, eChgSourceEditor);
    }
    return;
  }
  // The rows of this pair limit each other, so moving one changes the range of its neighbour.
  if (id == 0x323 || id == 0x1323) return post({id + 1});
  if (id == 0x324 || id == 0x1324) return post({id - 1});
  if (id == 0x700 || id == 0x1700) {
    const int base = id == 0x700 ? 0x900 : 0x1900;
    for (int r : kFilterBRows) Post(kSectionEventPropsChanged, base + r);
    return;
  }
  for (int s : kSlopeRows) {
    // With 0xB03 as the start, a change of 0xB04 refreshes 0xB03 and a change of 0xB05 refreshes
    // 0xB06.
    if (id == s + 1) return post({id - 1});
    if (id == s + 2) return post({id + 1});
  }
  if (id == 0xF05) return post({0xF00});
  if (const int b = MixerBaseOf(id); b >= 0) {
    // The type in the first row decides which of the others are visible, so it refreshes the whole
    // block. Rows 0xF and 0x11 each lock or open just two rows.
    if (id == b) {
      for (int r : kMixerRows) Post(kSectionEventPropsChanged, b + r);
    } else if (id == b + 0xF) {
      post({b + 0x10, b + 0x13});
    } else if (id == b + 0x11) {
      post({b + 0x12, b + 0x14});
    }
  }
}

// ---- descriptions ----

bool CProgEditOSCSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  // The base must run first, because the rules below work on the id and limits it fills in. Tessel
  // programs use another table, so the PCM rules must not touch their ids.
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  if (m_oscType == kModeTessel) {
    PrepareParamDescForTesselOSC(index, desc);
    return true;
  }
  PrepareMultisampleDesc(desc);
  PreparePCMDesc(desc);
  // The second oscillator works only in double mode. The id is tested before the mode is read, so
  // preparing row 0x0 does not ask for its own value.
  if (desc->id >= 0x1300 && desc->id < 0x2200 && Val(0x0) != kModeDouble) Disable(desc);
  return true;
}

void CProgEditOSCSectionImpl::SetMSSelectStringConverter(PARAMDESC* desc) const {
  // The bank lies one row before the number in every layer.
  const int b = Val(desc->id - 1);
  // The accessor learns the bank before any of the early returns below, so it is set even when no
  // names can be shown.
  if (auto* accessor = dynamic_cast<CAcccessorU16ExBankSampleNum*>(static_cast<IAccessor*>(desc->accessor))) {
    accessor->SetBankIndex(b);
  }
  if (b == 0 || b == 1) {
    desc->ptype = 6;
    desc->converter = b == 0 ? static_cast<IStringConverter*>(const_cast<CStringConverterEnumMSDSROMMono*>(&m_romMono))
                             : const_cast<CStringConverterEnumMSDSROMStereo*>(&m_romStereo);
    const auto [low, high] = desc->converter->Range();
    desc->minValue = low;
    desc->maxValue = high;
    return;
  }
  if (m_pBankList == nullptr) return;
  if (EXBANK_WITHRAMBANK && (b == 2 || b == 3)) {
    // A RAM bank whose names have not all arrived keeps the plain numbers.
    const CExBank* ram = m_pBankList->GetExBankFromBankIndex(b - NUM_OF_DEFAULTBANKS);
    // The names count as complete only when the last entry's index equals the limit already in the
    // description. With a limit of 99, that takes 100 entries.
    if (ram != nullptr && std::int32_t(ram->GetNumOfEntries()) - 1 != desc->maxValue) return;
  }
  const CExBank* bank = m_pBankList->GetExBankFromBankIndex(b - NUM_OF_DEFAULTBANKS);
  if (bank == nullptr || bank->m_pConverter == nullptr) return;
  desc->ptype = 6;
  desc->converter = bank->m_pConverter.get();
  const auto [low, high] = desc->converter->Range();
  desc->minValue = low;
  desc->maxValue = high;
  // A bank without entries gives a reversed range. It is reduced to one value and locked, so that
  // no caller meets a maximum below the minimum.
  if (desc->maxValue < desc->minValue) {
    desc->maxValue = desc->minValue;
    Disable(desc);
  }
}

void CProgEditOSCSectionImpl::PrepareMultisampleDesc(PARAMDESC* desc) const {
  const int id = desc->id;
  const int layer = LayerOf(id);
  if (layer == 0) return;
  const bool drums = Val(0x0) == kModeDrums;
  // Only the first layer's number doubles as the drum kit number. The numbers of the other layers
  // get no names in drum mode.
  if (id == 0x302) {
    if (!drums) {
      SetMSSelectStringConverter(desc);
    } else if (m_pDrumKitNames != nullptr) {
      desc->ptype = 6;
      desc->converter = m_pDrumKitNames;
      const auto [low, high] = m_pDrumKitNames->Range();
      desc->minValue = low;
      desc->maxValue = high;
    }
  } else if (id == layer + 2) {
    if (!drums) SetMSSelectStringConverter(desc);
  } else if (id == layer + 4) {
    PrepareStartOffsetDesc(desc);
  } else if (id == layer + 5) {
    PrepareReverseDesc(desc);
  }
}

void CProgEditOSCSectionImpl::PrepareStartOffsetDesc(PARAMDESC* desc) const {
  const bool drums = Val(0x0) == kModeDrums;
  // From offset row 0x30A these are the bank 0x307 and the number 0x308. In drum mode count stays
  // 0, so the row ends up locked at 0.
  const int d = Val(desc->id - 3);
  const int e = Val(desc->id - 2);
  int count = 0;
  if (!drums) {
    if (d >= NUM_OF_DEFAULTBANKS) {
      const CExBank* bank =
          m_pBankList != nullptr ? m_pBankList->GetExBankFromBankIndex(d - NUM_OF_DEFAULTBANKS) : nullptr;
      const SExBankNameEntry* entry = bank != nullptr && e >= 0 ? bank->GetSampleNameEntry(unsigned(e)) : nullptr;
      if (entry == nullptr) {
        // Names not known (yet): locked, the stored value left alone.
        Disable(desc);
        return;
      }
      count = entry->m_secondStart;
    } else {
      count = d == 1 ? m_romStereo.Use2ndStart(unsigned(e)) : m_romMono.Use2ndStart(unsigned(e));
    }
  }
  if (count != 0) {
    // The count itself is the highest choice, since 0 stands for the normal start: two alternative
    // starts give 0 to 2.
    desc->maxValue = count;
    return;
  }
  // A sample without alternative starts plays from its start: the row reads Off, whatever the program holds.
  // Reading leaves the stored offset alone; a change of bank or sample writes Off (OnPCMParamChanged).
  desc->minValue = 0;
  desc->maxValue = 0;
  Disable(desc);
}

void CProgEditOSCSectionImpl::PrepareReverseDesc(PARAMDESC* desc) const {
  const bool drums = Val(0x0) == kModeDrums;
  const int d = Val(desc->id - 4);
  const int e = Val(desc->id - 3);
  bool enabled = false;
  if (d >= NUM_OF_DEFAULTBANKS) {
    const CExBank* bank =
        m_pBankList != nullptr ? m_pBankList->GetExBankFromBankIndex(d - NUM_OF_DEFAULTBANKS) : nullptr;
    const SExBankNameEntry* entry = bank != nullptr && e >= 0 ? bank->GetSampleNameEntry(unsigned(e)) : nullptr;
    // Reverse needs an uncompressed sample. While the entry is unknown the row stays locked, but
    // its range is not touched.
    enabled = entry != nullptr && !entry->m_compressed;
  } else {
    const bool compressed =
        d == 1 ? m_romStereo.IsCompressSample(unsigned(e)) : m_romMono.IsCompressSample(unsigned(e));
    enabled = !drums && !compressed;
  }
  if (!enabled) Disable(desc);
}

// Each type shows its own rows: types 0 and 1 show 1 to 4, type 2 shows 1, 5 and 6, type 3 shows
// 1, 7 and 8, type 4 shows 1, 9 and 0xA, type 5 shows 1 and 0xB, and type 6 shows 0xC to 0x14. The
// type row itself must not be passed in.
void CProgEditOSCSectionImpl::PrepareMixerDesc(int b, PARAMDESC* desc) const {
  const int r = desc->id - b;
  const int type = Val(b);
  if (r == 1 && type == 6) Hide(desc);
  if (r >= 2 && r <= 4 && type >= 2) Hide(desc);
  if ((r == 5 || r == 6) && type != 2) Hide(desc);
  if ((r == 7 || r == 8) && type != 3) Hide(desc);
  if ((r == 9 || r == 0xA) && type != 4) Hide(desc);
  if (r == 0xB && type != 5) Hide(desc);
  if (((r >= 0xC && r <= 0xF) || r == 0x11) && type != 6) Hide(desc);
  if (r == 0x10 || r == 0x12) {
    // Rows 0x10 and 0x13 both hang on row 0xF, in opposite ways: at 1 it locks 0x10, at 0 it locks
    // 0x13, and at other values both stay open. Row 0x11 does the same for 0x12 and 0x14.
    if (Val(b + r - 1) == 1) Disable(desc);
    if (type != 6) Hide(desc);
  }
  if (r == 0x13 || r == 0x14) {
    if (type != 6) {
      Hide(desc);
    } else if (Val(b + (r == 0x13 ? 0xF : 0x11)) == 0) {
      Disable(desc);
    }
  }
}

// The branches are exclusive, so a row follows the first one that matches its id. The slope loop
// at the end runs for every row.
void CProgEditOSCSectionImpl::PreparePCMDesc(PARAMDESC* desc) const {
  const int id = desc->id;
  // Read on demand: the mode row's own description must not ask for its value.
  auto mode = [this] { return Val(0x0); };
  auto drums = [&mode] { return mode() == kModeDrums; };
  if (id == 0x3 || id == 0x4) {
    if (Val(0x2) == 1) Disable(desc);
  } else if (id == 0x5 || id == 0x6 || (id >= 0x8 && id <= 0xB)) {
    if (Val(0x2) == 0) Disable(desc);
  } else if (id == 0x7) {
    // This row needs both switches on, which is why a change of either 0x2 or 0x6 announces it.
    if (Val(0x2) == 0 || Val(0x6) == 0) Disable(desc);
  } else if (id == 0x203) {
    if (Val(0x200) >= 12) Disable(desc);
  } else if (id == 0x404 || id == 0x504 || id == 0x1404 || id == 0x1504) {
    if (Val(id - 4) >= 12) Disable(desc);
  } else if (id == 0x204 || id == 0x405 || id == 0x505 || id == 0x1405 || id == 0x1505) {
    const int wave = Val(id == 0x204 ? 0x200 : id - 5);
    if (wave == 2 || wave == 14) Disable(desc);
  } else if (IsLayerSwitch(id) && id < 0x1300) {
    if (drums()) Disable(desc);
  } else if (id >= 0x318 && id <= 0x320) {
    if (drums()) Disable(desc);
  } else if (const int layer = LayerOf(id); layer != 0) {
    const int field = id - layer;
    if (field == 1) {
      if (drums()) {
        Hide(desc);
      } else if (Val(layer) == 0) {
        Disable(desc);
      }
      const int listed = m_pBankList != nullptr ? m_pBankList->GetNumOfBanks() : 0;
      // The listed banks follow the built-in ones: with five listed, the highest index is
      // NUM_OF_DEFAULTBANKS + 4. Without a list only the built-in ones remain.
      desc->maxValue = NUM_OF_DEFAULTBANKS + listed - 1;
      desc->converter = const_cast<CStringConverterEnumBankList*>(&m_bankNames);
    } else if (field == 2) {
      // Number 0x302 stays visible in drum mode because it then selects the kit, while the numbers
      // of the other layers are hidden.
      if (id == 0x302) {
        if (Val(0x300) == 0) Disable(desc);
      } else if (drums()) {
        Hide(desc);
      } else if (Val(layer) == 0) {
        Disable(desc);
      }
    } else if ((layer < 0x1300 && drums()) || Val(layer) == 0) {
      Disable(desc);
    }
  } else if (id == 0x323 || id == 0x1323) {
    // With 0x323 at 20 and 0x324 at 100, the first can go no higher than 100 and the second no
    // lower than 20, so the two never cross by an edit.
    desc->maxValue = Raw(id + 1);
    if (id == 0x1323 && mode() != kModeDouble) Disable(desc);
  } else if (id == 0x324 || id == 0x1324) {
    desc->minValue = Raw(id - 1);
    if (id == 0x1324 && mode() != kModeDouble) Disable(desc);
  } else if ((id >= 0x901 && id <= 0x91A) || (id >= 0x1901 && id <= 0x191A)) {
    const int routing = Val(id < 0x1000 ? 0x700 : 0x1700);
    if (routing == 0 || routing == 3) Disable(desc);
  } else if (id == 0xF00) {
    if (drums() && Val(0xF05) != 0) Disable(desc);
  } else if (id == 0xF03 || id == 0xF04 || id == 0x1F03 || id == 0x1F04) {
    // These rows depend on the partner section's values and not on this one's. Without a partner
    // they stay open; with one, its row 0x3 must be 0 or 12, and in drum mode its row 0x5 must
    // also be 0.
    if (m_pPartner != nullptr) {
      const int bus = m_pPartner->GetParamI(0x3);
      if ((bus != 0 && bus != 12) || (drums() && m_pPartner->GetParamI(0x5) != 0)) Disable(desc);
    }
  } else if (id == 0xF05) {
    if (!drums()) Disable(desc);
  } else if (const int b = MixerBaseOf(id); b >= 0 && id != b) {
    PrepareMixerDesc(b, desc);
  }
  for (int s : kSlopeRows) {
    if (id == s || id == s + 3) {
      const int slope = Val(id == s ? s + 1 : s + 2);
      // The outer row stays open for slopes from -99 to 99. At 100 or -100 it is locked.
      if (slope < -99 || slope > 99) Disable(desc);
    }
  }
}

}  // namespace Z6200
