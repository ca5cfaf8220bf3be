/*
 * Edits one drum kit at a time through a selected kit and key. Row descriptors are pointed at the
 * selected kit when they are prepared, so a selection change redirects them without rebinding, and
 * a descriptor obtained earlier must not be reused after it. Within a key's four layers the bank
 * decides which samples exist, and bank and sample decide the second-start and compression rows.
 * PrepareParamDesc works these limits out on reading, while OnParamChanged resets dependent values
 * and announces rows whose limits may have moved.
 */
#include "sections/DrumKitSection.h"

#include "model/AccessorExBank.h"
#include "model/ExBank.h"
#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

constexpr unsigned kKitSize = 12824;
constexpr int kSubKitSelector = 1;
constexpr int kSubKeySelector = 2;
// Layers lie 20 sub-ids apart. After the switch at s come the bank at s + 1, the sample at s + 2,
// the second start at s + 3 and a row that depends on compression at s + 4.
constexpr int kLayerSwitches[] = {13, 33, 53, 73};
constexpr int kLastSub = 89;

// The switch sub-id of the layer a sub-id belongs to (its bank, sample and further fields), 0 for
// subs outside the layers' switched ranges (the switch rows themselves included).
int LayerSwitchOf(int sub) {
  // Sub-id 36 belongs to switch 33, while 30 to 32 lie between two layers and give 0.
  if (sub >= 14 && sub <= 29) return 13;
  if (sub >= 34 && sub <= 49) return 33;
  if (sub >= 54 && sub <= 69) return 53;
  if (sub >= 74 && sub <= 89) return 73;
  return 0;
}

}  // namespace

void CDrumKitSectionImpl::Init(IHostProxy* host, void* data, CGlobalSectionImpl* global, CExBankList* list) {
  // The kit names are optional: a host without these services leaves the kit row with the
  // converter it already has.
  auto* services = dynamic_cast<IRemoteSynthServices*>(host);
  m_lastSentKit = 255;
  m_lastSentKey = 255;
  m_pGlobal = global;
  m_pKitNames = services != nullptr ? services->GetDrumKitName() : nullptr;
  Bind(host, TABLEDESC_DRUMKIT, 6, 0, data, kKitSize, INITCHUNK_DRUMKIT);
  InitItems("Drumkits", kKitCount, kKitSize);
  m_romMono.Init(true);
  m_romStereo.Init(true);
  m_pBankList = list;
  m_bankNames.Init(list);
  // The bank and sample-number accessors are pooled across instances: the list goes into this
  // section's own binding, which its operations install while they run.
  BindExBankList(list);
}

ISectionMIDI* CDrumKitSectionImpl::Midi() const {
  return m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
}

std::uint64_t CDrumKitSectionImpl::Select(unsigned kit, unsigned key) {
  {
    // Selection, message and last-sent pair change under one lock, so two callers cannot mix their
    // kits and keys. The notification below is posted after the lock is released.
    CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
    // A number past the end selects the last kit or key instead of being refused.
    m_item = kit < kKitCount ? kit : kKitCount - 1;
    m_sub = key < kKeyCount ? key : kKeyCount - 1;
    FollowSelection();
    // Selecting the same kit and key again sends no message, though the pages are still notified.
    if (m_item != m_lastSentKit || m_sub != m_lastSentKey) {
      if (ISectionMIDI* midi = Midi()) midi->SendDrumkitParamChange(m_item, m_sub, kSubKeySelector, int(m_sub));
      m_lastSentKit = m_item;
      m_lastSentKey = m_sub;
    }
  }
  Post(kSectionEventReinitialized, 0);
  return GetSelection();
}

void CDrumKitSectionImpl::SendMIDIParam(const PARAMDESC& desc) const {
  if (m_pHostProxy == nullptr || desc.id < 0) return;
  const int sub = desc.id & 0xFF;
  // Sub-id 0 and the kit selector are not sent.
  if (sub == 0 || sub == kSubKitSelector) return;
  const auto* accessor = static_cast<const IAccessorI*>(desc.accessor);
  ISectionMIDI* midi = Midi();
  if (accessor == nullptr || desc.data == nullptr || midi == nullptr) return;
  // The high byte of the id is the key and the rest the sub-id: 0x2422 is key 36, sub-id 34. The
  // highest layer sub-id, 89, fits the seven bits kept.
  midi->SendDrumkitParamChange(m_item, unsigned(desc.id >> 8), desc.id & 0x7F,
                               accessor->GetRaw(desc.data, unsigned(desc.offset)));
}

void CDrumKitSectionImpl::OnRcvMIDIGlobalArrayParam(int id, int kit, int value, eChgSource source) {
  if (kit < 0 || unsigned(kit) >= kKitCount) return;
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const bool kitChanged = unsigned(kit) != m_item;
  // The kit must be switched before the descriptor is fetched, because PrepareParamDesc takes its
  // data pointer from the current item; otherwise the value would land in the kit selected before.
  // The key returns to 0.
  if (kitChanged) {
    m_item = unsigned(kit);
    m_sub = 0;
    FollowSelection();
  }
  PARAMDESC desc{};
  // Locked rows, labels and texts do not take a raw number, so a value for them is dropped.
  const bool applies = GetParamDesc(id, &desc) && (desc.flags & kParamFlagsLocked) == 0 && desc.ptype != kPTypeLabel &&
                       desc.ptype != kPTypeText && desc.accessor != nullptr && desc.data != nullptr;
  if (applies) {
    static_cast<const IAccessorI*>(desc.accessor)->PutRaw(desc.data, unsigned(desc.offset), value);
    Written(desc.data);
  }
  // Pages follow the kit switch even when the value itself was dropped.
  if (kitChanged) {
    Post(kSectionEventReinitialized, 0);
  } else if (applies) {
    OnParamChanged(id, source);
  }
}

void CDrumKitSectionImpl::OnParamChanged(int id, eChgSource source) {
  Post(kSectionEventParamChanged, id);
  if (id < 0) return;
  const int key = id & 0xFF00;
  const int sub = id & 0xFF;
  for (int s : kLayerSwitches) {
    if (sub == s) {
      // A switch locks or unlocks its whole layer, so the rows behind it are announced: switch 33
      // covers 34 to 52. The last layer stops at 89 instead of 92.
      const int last = s == 73 ? kLastSub : s + 19;
      for (int p = s + 1; p <= last; ++p) Post(kSectionEventPropsChanged, key + p);
      return;
    }
    // A new bank or sample starts the layer at its start, also where the new sample has no second starts and the
    // row is locked.
    if (sub == s + 1) {
      for (int p = s + 2; p <= s + 4; ++p) Post(kSectionEventPropsChanged, key + p);
      // Forced because the row may be locked for the new sample, and a plain write could then
      // leave the old start in place.
      PutParamIEx(key + s + 3, 0, kPutForce | kPutNotify, source);
      // After a bank change the old sample number has no meaning in the new bank, so it restarts
      // at 0. When the change came from the synthesizer, the sample is left as it stands.
      if (source != eChgSourceRemote) PutParamIEx(key + s + 2, 0, kPutAll, source);
      return;
    }
    // A new sample affects just the two rows behind it; the bank stays.
    if (sub == s + 2) {
      Post(kSectionEventPropsChanged, key + s + 3);
      PutParamIEx(key + s + 3, 0, kPutForce | kPutNotify, source);
      Post(kSectionEventPropsChanged, key + s + 4);
      return;
    }
  }
}

bool CDrumKitSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const int sub = desc->id & 0xFF;
  if (desc->flags & 0x20) {
    // The selector rows belong to the editor's position, not to a kit, so their data are members
    // of this section.
    if (sub == kSubKitSelector) {
      desc->data = &m_kitSelector;
      desc->ptype = 6;
      if (m_pKitNames != nullptr) desc->converter = m_pKitNames;
    } else if (sub == kSubKeySelector) {
      desc->data = &m_keySelector;
    }
    return true;
  }
  // Set on each preparation, so the row follows the selected kit.
  desc->data = CurrentItem();
  if (desc->id < 0) return true;
  const int s = LayerSwitchOf(sub);
  if (s == 0) return true;
  // Each helper reads rows with lower sub-ids only, and the chain ends at the switch, for which
  // LayerSwitchOf gives 0. A helper reading a later row could make preparation call itself without
  // end.
  if (sub == s + 1) PrepareBankRow(desc);
  if (sub == s + 2) PrepareSampleRow(desc);
  if (sub == s + 3) PrepareSecondStartRow(desc);
  if (sub == s + 4) PrepareCompressRow(desc);
  // Added after the helpers and only ever setting the lock, so a layer that is on keeps any lock a
  // helper has set.
  if (GetParamI((desc->id & 0xFF00) + s) == 0) desc->flags |= kParamFlagsLocked;
  return true;
}

void CDrumKitSectionImpl::PrepareBankRow(PARAMDESC* desc) const {
  const int listed = m_pBankList != nullptr ? m_pBankList->GetNumOfBanks() : 0;
  // Without a list the last default bank is the limit; with 3 listed banks it is
  // NUM_OF_DEFAULTBANKS + 2.
  desc->maxValue = NUM_OF_DEFAULTBANKS + listed - 1;
  desc->converter = const_cast<CStringConverterEnumBankList*>(&m_bankNames);
}

IStringConverter* CDrumKitSectionImpl::SampleConverter(int bank, const PARAMDESC& desc) const {
  if (bank == 0) return const_cast<CStringConverterEnumMSDSROMMono*>(&m_romMono);
  if (bank == 1) return const_cast<CStringConverterEnumMSDSROMStereo*>(&m_romStereo);
  // Listed banks are counted from 0 behind the default ones, hence the subtraction. An unknown
  // bank keeps the row's present converter.
  CExBank* exBank = m_pBankList != nullptr ? m_pBankList->GetExBankFromBankIndex(bank - NUM_OF_DEFAULTBANKS) : nullptr;
  if (exBank == nullptr) return desc.converter;
  // Relies on maxValue still being the row's own, so PrepareSampleRow must ask for the converter
  // before it overwrites the range. A maximum of 999 needs 1,000 entries here.
  if (EXBANK_WITHRAMBANK && (bank == 2 || bank == 3) && desc.maxValue != std::int32_t(exBank->GetNumOfEntries()) - 1) {
    // A RAM bank whose names have not all arrived keeps the plain numbers.
    return desc.converter;
  }
  return exBank->m_pConverter != nullptr ? exBank->m_pConverter.get() : desc.converter;
}

void CDrumKitSectionImpl::PrepareSampleRow(PARAMDESC* desc) const {
  const int bank = GetParamI(desc->id - 1);
  // The accessor is pooled and may still hold another row's bank, so it is set anew each time.
  if (auto* accessor = dynamic_cast<CAcccessorU16ExBankSampleNum*>(static_cast<IAccessor*>(desc->accessor))) {
    accessor->SetBankIndex(bank);
  }
  desc->ptype = 6;
  desc->converter = SampleConverter(bank, *desc);
  if (desc->converter == nullptr) return;
  const auto [low, high] = desc->converter->Range();
  desc->minValue = low;
  desc->maxValue = high;
  // An empty converter reports its range the wrong way round, such as 0 to -1. The row then
  // collapses to the single value 0 and is locked.
  if (low > high) {
    desc->maxValue = low;
    desc->flags |= kParamFlagsLocked;
  }
}

void CDrumKitSectionImpl::PrepareSecondStartRow(PARAMDESC* desc) const {
  const int bank = GetParamI(desc->id - 2);
  const int sample = GetParamI(desc->id - 1);
  int count = 0;
  if (bank <= 1) {
    count = bank == 1 ? m_romStereo.Use2ndStart(unsigned(sample)) : m_romMono.Use2ndStart(unsigned(sample));
  } else {
    // Tested before the conversion to unsigned, which would turn -1 into a huge index. Such a row
    // allows 0 and 1.
    if (sample < 0) {
      desc->maxValue = 1;
      return;
    }
    const CExBank* exBank =
        m_pBankList != nullptr ? m_pBankList->GetExBankFromBankIndex(bank - NUM_OF_DEFAULTBANKS) : nullptr;
    const SExBankNameEntry* entry = exBank != nullptr ? exBank->GetSampleNameEntry(unsigned(sample)) : nullptr;
    if (entry == nullptr) {
      // Names not known (yet): locked, but the stored value is left alone.
      desc->flags |= kParamFlagsLocked;
      return;
    }
    count = entry->m_secondStart;
  }
  if (count != 0) {
    // Zero stays Off, so a sample with 2 second starts offers the values up to 2.
    desc->maxValue = count;
    return;
  }
  // A sample without second starts plays from its start: the row reads Off, whatever the kit holds. Reading
  // leaves the stored value alone; a change of bank or sample writes Off (OnParamChanged).
  desc->minValue = 0;
  desc->maxValue = 0;
  desc->flags |= kParamFlagsLocked;
}

void CDrumKitSectionImpl::PrepareCompressRow(PARAMDESC* desc) const {
  const int bank = GetParamI(desc->id - 3);
  const int sample = GetParamI(desc->id - 2);
  // Starts as true so that a sample whose entry is not known leaves the row locked; a sample known
  // to be uncompressed opens it.
  bool compressed = true;
  if (bank <= 1) {
    compressed =
        bank == 1 ? m_romStereo.IsCompressSample(unsigned(sample)) : m_romMono.IsCompressSample(unsigned(sample));
  } else {
    const CExBank* exBank =
        m_pBankList != nullptr ? m_pBankList->GetExBankFromBankIndex(bank - NUM_OF_DEFAULTBANKS) : nullptr;
    const SExBankNameEntry* entry = exBank != nullptr ? exBank->GetSampleNameEntry(unsigned(sample)) : nullptr;
    if (entry != nullptr) compressed = entry->m_compressed;
  }
  if (compressed) desc->flags |= kParamFlagsLocked;
}

}  // namespace Z6200
