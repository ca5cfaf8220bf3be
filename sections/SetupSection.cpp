/*
 * Holds the plug-in's setup parameters, stores them in the preferences and applies them. Init
 * binds the data block to its row table first, because loading, saving and the filter all work
 * through the rows. The preferences are keyed by row name, so renaming a row loses its stored
 * value. A changed parameter either makes all controls re-read or is handed to the synthesizer and
 * reported alone. The switches that choose what BuildFilter lets through also decide which rows
 * are locked.
 */
#include "sections/SetupSection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "model/ExBank.h"
#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "platform/services/HfcPreferences.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

// The ids have the top bit set and become negative here. They all do, so their order is kept and
// range tests on the signed values still work.
constexpr std::int32_t Id(std::uint32_t id) { return std::int32_t(id); }

constexpr std::int32_t kAllSw = Id(0x80008100);
constexpr std::int32_t kProgSw = Id(0x80008200);
constexpr std::int32_t kProgIFirst = Id(0x80008300);
constexpr std::int32_t kProgIF = Id(0x80008800);
constexpr std::int32_t kProgUFirst = Id(0x80008900);
constexpr std::int32_t kProgULast = Id(0x80008F00);
constexpr std::int32_t kProgNum = Id(0x80009000);
constexpr std::int32_t kCombiSw = Id(0x80009100);
constexpr std::int32_t kCombiIFirst = Id(0x80009200);
constexpr std::int32_t kCombiULast = Id(0x80009F00);
constexpr std::int32_t kCombiNum = Id(0x8000A000);
constexpr std::int32_t kMultiSw = Id(0x8000A100);
constexpr std::int32_t kMultiNum = Id(0x8000A200);
constexpr std::int32_t kDrumkitSw = Id(0x8000A300);
constexpr std::int32_t kDrumkitNum = Id(0x8000A400);
constexpr std::int32_t kFormantSw = Id(0x8000A500);
constexpr std::int32_t kFormantNum = Id(0x8000A600);
constexpr std::int32_t kAutoLoadData = Id(0x8000AA00);
constexpr std::int32_t kAutoLoadFileName = Id(0x8000AB00);
constexpr std::int32_t kMIDIInName = Id(0x8000AC00);
constexpr std::int32_t kAudioOutName = Id(0x8000AF00);
constexpr std::int32_t kPlugInMIDIOut = Id(0x8000B000);
constexpr std::int32_t kAudioOutCh = Id(0x8000B100);
constexpr std::int32_t kPrgChgToGUI = Id(0x8000B200);
constexpr std::int32_t kAutoSyncPCMBank = Id(0x8000B300);
constexpr std::int32_t kLatency = Id(0x8000B500);
constexpr std::int32_t kAudioLatency = Id(0x8000B600);
constexpr std::int32_t kCPULoad = Id(0x8000B700);
constexpr std::int32_t kAutoSyncUserDrumPat = Id(0x8000B800);

constexpr int kLatencyFrames[7] = {48, 96, 192, 384, 480, 960, 1920};

bool InRange(std::int32_t id, std::int32_t first, std::int32_t last) { return id >= first && id <= last; }

// The rows whose change makes every control re-read its value and state.
bool PostsReinitialized(std::int32_t id) {
  return InRange(id, kAllSw, kProgULast) || InRange(id, kCombiSw, kCombiULast) || id == kMultiSw || id == kDrumkitSw ||
         id == kFormantSw || id == kAutoLoadData || id == kAutoLoadFileName || id == kMIDIInName ||
         id == kAudioOutName || id == kAudioLatency;
}

// Text rows come in two lengths: port and device names keep 32 characters, paths and texts 256.
unsigned TextLength(const PARAMDESC& desc) { return desc.atype == 32 ? 256 : 32; }

std::string ReadFieldText(const PARAMDESC& desc, const void* data) {
  const auto* accessor = static_cast<const IAccessorS*>(desc.accessor);
  // Text accessors may answer a display pair: the first text is the field's.
  return accessor != nullptr && data != nullptr ? std::string(accessor->Get(data, unsigned(desc.offset)).c_str())
                                                : std::string();
}

// Calls f with every row's prepared description.
template <class F>
void ForEachRow(const CSetupSectionImpl& section, F&& f) {
  const unsigned count = section.GetParamCount();
  for (unsigned index = 0; index < count; ++index) {
    PARAMDESC desc{};
    if (section.GetParamDescByIndex(index, &desc)) f(desc);
  }
}

}  // namespace

// plugIn may be null; the two rows that depend on the host then stay unlocked.
void CSetupSectionImpl::Init(IHostProxy* proxy, CHUNK_SETUP* data, IPlugInHostInfo* plugIn) {
  m_pPlugIn = plugIn;
  Bind(proxy, TABLEDESC_SETUP, 255, 0, data, sizeof(CHUNK_SETUP), INITCHUNK_SETUP);
}

// Values outside 0-6 are clamped to the ends of the table: -1 gives 48 frames and 9 gives 1920.
int CSetupSectionImpl::Value2Latency(int value) { return kLatencyFrames[std::clamp(value, 0, 6)]; }

// Rounds up to the next step of kLatencyFrames: 100 frames give 2 (192) and 481 give 5 (960).
// Anything above 960 gives 6, the last step. The exact step sizes map back to their own index, so
// the limits must change together with the table.
int CSetupSectionImpl::Latency2Value(int frames) {
  if (frames < 49) return 0;
  if (frames < 97) return 1;
  if (frames < 193) return 2;
  if (frames < 385) return 3;
  if (frames < 481) return 4;
  if (frames <= 960) return 5;
  return 6;
}

// Without a host or a MIDI section the board counts as absent, which locks the rows that need it.
bool CSetupSectionImpl::HasTessel() const {
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  return midi != nullptr && midi->HasOPBTessel() != 0;
}

// Answers 0 when there is no MIDI section to ask; PrepareParamDesc then hides both rows that need
// a minimum version.
unsigned CSetupSectionImpl::SystemVersion() const {
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  return midi != nullptr ? midi->GetSystemVersion() : 0;
}

// Fills the data block from the preferences, taking the initial image's value for each missing
// key. Rows are written directly through their accessors, so the single event at the end is what
// tells the controls to re-read. When the store cannot be opened, the data stays as it was.
bool CSetupSectionImpl::PersistLoad() {
  CHfcPreferences store;
  if (!store.Open(kPreferencesId)) return false;
  {
    CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
    ForEachRow(*this, [&store](const PARAMDESC& desc) {
      if (desc.data == nullptr || desc.accessor == nullptr) return;
      if (desc.ptype == kPTypeText) {
        const unsigned length = TextLength(desc);
        std::string fallback = ReadFieldText(desc, INITCHUNK_SETUP);
        if (fallback.size() > length) fallback.resize(length);
        // One character more than the row's length leaves room for the closing zero. The default
        // was cut to that length, so copying it with its zero fits.
        std::vector<char> buffer(length + 1, '\0');
        // A stored text longer than the buffer is cut rather than replaced by the default.
        if (!store.GetKey(desc.name, buffer.data(), int(buffer.size()))) {
          std::memcpy(buffer.data(), fallback.c_str(), fallback.size() + 1);
        }
        static_cast<const IAccessorS*>(desc.accessor)->Put(desc.data, unsigned(desc.offset), buffer.data());
      } else if (desc.ptype >= 5 && desc.ptype <= kPTypeLastKnown) {
        const auto* accessor = static_cast<const IAccessorI*>(desc.accessor);
        // The default comes from the same offset in the initial image, so both blocks must keep
        // one layout.
        const int fallback = accessor->GetRaw(INITCHUNK_SETUP, unsigned(desc.offset));
        accessor->PutRaw(desc.data, unsigned(desc.offset), store.ReadInteger(desc.name, fallback));
      }
    });
  }
  // The inner block has ended, so the model lock taken for the loading is released before the
  // event goes out.
  Post(kSectionEventReinitialized, 0);
  store.Close();
  return true;
}

void CSetupSectionImpl::PersistSave_sub(CHfcPreferences* store, const PARAMDESC* desc) const {
  if (store == nullptr || desc == nullptr || desc->accessor == nullptr || desc->data == nullptr) return;
  if (desc->ptype == kPTypeText) {
    const unsigned length = TextLength(*desc);
    // The field as a zero-padded buffer of the row's length, scanned from its end: names drop
    // trailing spaces and zeros, long texts trailing spaces only (a shorter text ends at its zero).
    std::string text = ReadFieldText(*desc, desc->data);
    text.resize(length, '\0');
    // A name "Out 1" followed by two spaces is padded with zeros to 32, and both kinds of padding
    // are dropped, leaving "Out 1". A short long text ends in padding zeros, which stop the scan
    // at once, so its own trailing spaces are kept.
    const bool dropZeros = length == 32;
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || (dropZeros && text[end - 1] == '\0'))) --end;
    text.resize(end);
    store->WriteString(desc->name, text.c_str());
  } else if (desc->ptype >= 5 && desc->ptype <= kPTypeLastKnown) {
    store->WriteInteger(desc->name,
                        static_cast<const IAccessorI*>(desc->accessor)->GetRaw(desc->data, unsigned(desc->offset)));
  }
}

bool CSetupSectionImpl::PersistSave() {
  CHfcPreferences store;
  if (!store.Open(kPreferencesId)) return false;
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  ForEachRow(*this, [this, &store](const PARAMDESC& desc) { PersistSave_sub(&store, &desc); });
  store.Close();
  return true;
}

// Writes a single row and leaves the other stored keys alone. An id without a description gives
// false; a row of a type that is not stored still gives true.
bool CSetupSectionImpl::PersistSave(int id) {
  CHfcPreferences store;
  if (!store.Open(kPreferencesId)) return false;
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  PARAMDESC desc{};
  if (!GetParamDesc(id, &desc)) return false;
  PersistSave_sub(&store, &desc);
  store.Close();
  return true;
}

// Translates the switches into the filter's bytes under one lock, so they are read as one state. A
// null filter is the only failure.
bool CSetupSectionImpl::BuildFilter(FXBFILTERINFO* filter) const {
  if (filter == nullptr) return false;
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const auto on = [this](std::int32_t id) { return GetParamI(id) != 0; };
  // Bank rows are 0x100 apart and bank i sets bit i: with only the first and third on the result
  // is 0x05. At most seven rows are read for each byte, which keeps bit 7 free for allBit, giving
  // 0x85.
  const auto bits = [&](std::int32_t first, int count) {
    std::uint8_t b = 0;
    for (int i = 0; i < count; ++i) {
      if (on(first + i * 0x100)) b |= std::uint8_t(1u << i);
    }
    return b;
  };
  const bool all = on(kAllSw);
  const std::uint8_t allBit = all ? 0x80 : 0x00;
  *filter = FXBFILTERINFO{};
  filter->combiBanksLow = std::uint8_t(bits(kCombiIFirst, 7) | allBit);
  // The fourteen combination banks are split into two bytes of seven, so the second starts seven
  // rows further on.
  filter->combiBanksHigh = std::uint8_t(bits(kCombiIFirst + 7 * 0x100, 7) | allBit);
  // The condition groups as (all or the own switch), so kAllSw selects the category even when its
  // switch is off.
  filter->combiCount = all || on(kCombiSw) ? 0x80 : 0x00;
  filter->songBank = 0xFF;
  filter->songCount = all || on(kMultiSw) ? 0x80 : 0x00;
  // Bank I-F holds the Tessel programs: only with the board.
  filter->progSlotsLow = std::uint8_t(bits(kProgIFirst, HasTessel() ? 6 : 5) | allBit);
  filter->progSlotsHigh = std::uint8_t(bits(kProgUFirst, 7) | allBit);
  filter->progCount = all || on(kProgSw) ? 0x80 : 0x00;
  filter->drumKitCount = all || on(kDrumkitSw) ? 0x90 : 0x00;
  // The own switch counts only with the board present, but kAllSw sets this without asking for it.
  filter->formantMotionCount = all || (HasTessel() && on(kFormantSw)) ? 0x10 : 0x00;
  return true;
}

void CSetupSectionImpl::OnParamChanged(int id, eChgSource /*source*/) {
  if (PostsReinitialized(id)) {
    Post(kSectionEventReinitialized, 0);
    return;
  }
  // A host that does not offer the services, or a null one, gives null here; the change is then
  // only reported.
  auto* synth = dynamic_cast<IRemoteSynthServices*>(m_pHostProxy);
  if (synth != nullptr) {
    const bool applyLatency = id == kPlugInMIDIOut || id == kPrgChgToGUI || id == kCPULoad || id == kLatency;
    if (id == kPlugInMIDIOut) synth->SetMIDIOUTtoDAW(GetParamI(id) != 0);
    if (id == kPrgChgToGUI) synth->SetPrgChgToGUI(GetParamI(id) != 0);
    if (id == kCPULoad) synth->SetCpuLoad(GetParamI(id));
    // The latency is set again after each of these four settings, not just its own. It comes last,
    // so the new setting is already in place, and uses the stored step: value 2 gives 192 frames.
    if (applyLatency) synth->SetFWLatency(Value2Latency(GetParamI(kLatency)));
  }
  Post(kSectionEventParamChanged, id);
}

// Adds locked and hidden flags that depend on other rows, on the board and system version, or on
// the host. The rules read in one direction: bank and number rows look at their group switch and
// kAllSw, group switches at kAllSw, and kAllSw at nothing. New rules should keep to that order.
bool CSetupSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const std::int32_t id = desc->id;
  if (id == -1) return true;
  const auto on = [this](std::int32_t other) { return GetParamI(other) != 0; };
  bool disabled = false;
  bool hidden = false;
  if (id == kProgSw || id == kCombiSw || id == kMultiSw || id == kDrumkitSw || id == kAutoLoadData) {
    // With kAllSw on, the single choices make no difference, so they are locked; their values are
    // left as they are.
    disabled = on(kAllSw);
  } else if (id == kFormantSw) {
    disabled = !HasTessel() || on(kAllSw);
  } else if (InRange(id, kProgIFirst, kProgNum)) {
    // The range takes in the bank rows and kProgNum. Bank I-F needs the board as well, matching
    // the bit BuildFilter leaves out without it.
    disabled = on(kAllSw) || !on(kProgSw) || (id == kProgIF && !HasTessel());
  } else if (InRange(id, kCombiIFirst, kCombiNum)) {
    disabled = on(kAllSw) || !on(kCombiSw);
  } else if (id == kMultiNum) {
    disabled = on(kAllSw) || !on(kMultiSw);
  } else if (id == kDrumkitNum) {
    disabled = on(kAllSw) || !on(kDrumkitSw);
  } else if (id == kFormantNum) {
    disabled = on(kAllSw) || !on(kFormantSw);
  } else if (id == kPlugInMIDIOut) {
    disabled = m_pPlugIn != nullptr &&
               (m_pPlugIn->IsHostStandalone() || m_pPlugIn->IsHostAUWrapper() || m_pPlugIn->IsHostRTASWrapper());
  } else if (id == kAudioOutCh) {
    disabled = m_pPlugIn != nullptr && m_pPlugIn->IsInst();
  } else if (id == kAutoSyncPCMBank) {
    // Shown only in a build with the RAM banks and from version 0x10500 on.
    hidden = !(EXBANK_WITHRAMBANK && SystemVersion() > 0x104FF);
  } else if (id == kAutoSyncUserDrumPat) {
    // Version 0x20002 is still too low; 0x20003 is the first that shows the row.
    hidden = SystemVersion() <= 0x20002;
  }
  // Flags are only added, so whatever the base class set stays. A hidden row is locked too.
  if (disabled) desc->flags |= kParamFlagsLocked;
  if (hidden) desc->flags |= kParamFlagsLocked | kParamFlagHidden;
  return true;
}

}  // namespace Z6200
