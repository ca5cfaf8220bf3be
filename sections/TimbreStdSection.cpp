// What combination timbres and multi tracks share: program lookup, control-change filter, Tessel
// limit, the rules between a timbre's fields and a program change.

#include <cstdlib>
#include <cstring>

#include "sections/ProgramLoan.h"
#include "sections/RTCSection.h"
#include "sections/RTCTables.h"
#include "sections/TimbreEnableTesselUtil.h"
#include "sections/TimbreSection.h"
#include "sections/TimbreToneAdjustSection.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200 {

namespace {

// The top bit makes these ids negative as int (0x8000010B here), so they must not be range-checked
// as if they were positive.
constexpr int kFootSwitchAssign = std::int32_t(0x80000100u | 0x0B);
constexpr int kFootPedalAssign = std::int32_t(0x80000100u | 0x0C);
constexpr int kFootSwitchFilter = 37;
constexpr int kFootPedalFilter = 38;
constexpr int kProgEditKitNumber = 0x302;
// Byte offset of the EQ block inside a program record, as returned by GetChunkProg.
constexpr unsigned kProgramEQ = 3276;
// Highest slider assignment that GetKnobControlChange passes on to RTCKnobBTarget; larger values
// count as no controller.
constexpr int kLastKnobBAssign = 142;

void Disable(PARAMDESC* desc) { desc->flags |= kParamFlagsLocked; }

}  // namespace

void CTimbreStdSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* image,
                                 void* data, unsigned size, const void* initImage, ISection* progEdit,
                                 CRTCSectionImpl* rtc, int timbreIndex, CTimbreEnableTesselUtil* tessel) {
  Bind(host, table, mode, idBase, data, size, initImage);
  m_pImage = static_cast<std::uint8_t*>(image);
  m_pProgEdit = progEdit;
  m_pRTC = rtc;
  m_timbre = timbreIndex;
  m_pTessel = tessel;
}

// ---- program ----

const std::uint8_t* CTimbreStdSectionImpl::GetChunkProg(int program) const {
  return program_lookup::Record(m_pImage, m_pHostProxy, program);
}

// Programs are numbered through all banks, 128 to a bank: bank 2, number 5 is program 261, which
// GetCurTimbreProgOscMode splits back with a shift and a mask.
int CTimbreStdSectionImpl::GetProgOscMode(int bank, int number) const {
  return program_lookup::OscMode(GetChunkProg(bank * 128 + number));
}

// Clearing the low byte of an id gives the program field of the same timbre: 0x2740 becomes
// 0x2700. The raw read skips the rules of PrepareParamDesc, which itself calls this method.
int CTimbreStdSectionImpl::GetCurTimbreProgOscMode(int id) const {
  const int program = GetParamI_AvoidToCallISectionsPrepareParamDesc(id & ~0xFF);
  return GetProgOscMode(program >> 7, program & 0x7F);
}

int CTimbreStdSectionImpl::GetParamI(int id) const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int value = CSectionImplBaseT::GetParamI(id);
  // Only the answer changes; the record keeps its 0, so the bus select reads 0 again as soon as a
  // drum program is chosen.
  if (id - m_pidBase != kBusSelect || value != 0) return value;
  // "DKit" plays the kit's own buses, which only a drum program has; others play on "L/R".
  return GetCurTimbreProgOscMode(id) == kOscModeDrums ? 0 : 1;
}

bool CTimbreStdSectionImpl::HasTessel() const {
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  return midi != nullptr && midi->HasOPBTessel() != 0;
}

// ---- control-change filter ----

void CTimbreStdSectionImpl::CheckAndSetLocalFilter(int cc, bool enabled, std::uint32_t* values,
                                                   std::uint32_t* specified) {
  // A -1 from the lookups, meaning no controller, ends here. Otherwise the controller is marked as
  // claimed, and its value bit is only ever added: when two controls share a controller, one
  // enabled flag is enough. Controller 70 is bit 6 of word 2.
  if (values == nullptr || specified == nullptr || cc < 0 || cc > 127) return;
  specified[cc / 32] |= 1u << (cc % 32);
  if (enabled) values[cc / 32] |= 1u << (cc % 32);
}

void CTimbreStdSectionImpl::CheckAndSetSpecifiedLocalFilter(int bit, bool on, std::uint32_t* values,
                                                            std::uint32_t* specified) {
  // Unlike CheckAndSetLocalFilter, this also clears the value bit, so the last call decides. There
  // is no range check: bit must lie in 0 to 127.
  const std::uint32_t mask = 1u << (bit % 32);
  specified[bit / 32] |= mask;
  values[bit / 32] = on ? (values[bit / 32] | mask) : (values[bit / 32] & ~mask);
}

// Type 2 gives controller 65 for both switches, while type 1 gives each switch its own; every
// other type has none.
int CTimbreStdSectionImpl::GetSwitchCCNumFromAssign(int assignType, int sw) {
  if (assignType == 2) return 65;
  if (assignType == 1) return sw == 0 ? 80 : 81;
  return -1;
}

int CTimbreStdSectionImpl::GetKnobControlChange(int knob) const {
  // The first four knobs have fixed controllers. Knobs 4 to 7 follow the owner's assignments, so
  // knob 5 reads sliderAssign[1].
  if (knob >= 0 && knob < 4) return RTCKNOBTABLE_PAGEA_CC[knob];
  ISoundSection* owner = Owner();
  if (knob < 4 || knob > 7 || owner == nullptr) return -1;
  const int assignment = owner->GetParamI(Ids().sliderAssign[knob - 4]);
  if (assignment < 0 || assignment > kLastKnobBAssign) return -1;
  const std::uint8_t cc = RTCKnobBTarget(assignment);
  // Master volume is a valid target but not a controller of the timbre, so it is reported like an
  // empty assignment.
  return cc == kRTCAssignNone || cc == kRTCAssignMasterVolume ? -1 : cc;
}

int CTimbreStdSectionImpl::GetSwitchControlChange(int sw) const {
  ISoundSection* owner = Owner();
  if (owner == nullptr || sw < 0 || sw > 1) return -1;
  return GetSwitchCCNumFromAssign(owner->GetParamI(Ids().switchAssign[sw]), sw);
}

int CTimbreStdSectionImpl::GetGlobalParameter(int id) const {
  ISection* global = nullptr;
  ISoundSection* owner = Owner();
  if (owner == nullptr || !owner->FindSectionByPID(id, &global) || global == nullptr) return -1;
  return global->GetParamI(id);
}

int CTimbreStdSectionImpl::FootControlChange(int globalId) const {
  // The assignment lists name a controller in their text only ("Damper (CC#64)"); entries that
  // name none contribute nothing.
  ISection* global = nullptr;
  ISoundSection* owner = Owner();
  if (owner == nullptr || !owner->FindSectionByPID(globalId, &global) || global == nullptr) return -1;
  const std::string text = global->GetParamS(globalId);
  const std::size_t at = text.find("CC#");
  if (at == std::string::npos) return -1;
  // The offset 3 skips "CC#", and atoi stops at the first character that is not a digit, so the
  // closing bracket does no harm.
  const int cc = std::atoi(text.c_str() + at + 3);
  return cc >= 0 && cc <= 127 ? cc : -1;
}

// Rebuilds the whole mask from the timbre's flags and the current assignments. The mask is a
// snapshot, so this has to run again after either changes. The order matters: assignable controls
// first, then the five fixed controllers, whose own flags override a knob or pedal assigned to the
// same number.
void CTimbreStdSectionImpl::SetupControlChangeFilter(int /*id*/) {
  std::uint32_t values[4] = {};
  std::uint32_t specified[4] = {};
  // A flag counts as on only when its stored value is exactly 1.
  const auto flag = [this](int field) { return Raw(field) == 1; };
  for (int k = 0; k < 8; ++k)
    CheckAndSetLocalFilter(GetKnobControlChange(k), flag(kSliderFilter + k), values, specified);
  for (int k = 0; k < 2; ++k) {
    CheckAndSetLocalFilter(GetSwitchControlChange(k), flag(kSwitchFilter + k), values, specified);
  }
  CheckAndSetLocalFilter(FootControlChange(kFootSwitchAssign), flag(kFootSwitchFilter), values, specified);
  CheckAndSetLocalFilter(FootControlChange(kFootPedalAssign), flag(kFootPedalFilter), values, specified);
  // Damper, portamento switch, joystick +Y and -Y and ribbon follow their own flags alone.
  CheckAndSetSpecifiedLocalFilter(64, flag(21), values, specified);
  // A switch of assignment type 2 also claims controller 65 above, but flag 22 has the final word
  // here.
  CheckAndSetSpecifiedLocalFilter(65, flag(22), values, specified);
  CheckAndSetSpecifiedLocalFilter(1, flag(24), values, specified);
  CheckAndSetSpecifiedLocalFilter(2, flag(25), values, specified);
  CheckAndSetSpecifiedLocalFilter(16, flag(26), values, specified);
  const bool others = flag(kOtherCC);
  // With kOtherCC on, every unclaimed controller passes, and a claimed one passes only if its
  // value bit is set. With it off, only the value bits pass. Controller 64 with flag 21 off is
  // therefore blocked in both cases.
  for (int i = 0; i < 4; ++i) m_filter[i] = others ? (~specified[i] | values[i]) : values[i];
}

bool CTimbreStdSectionImpl::IsEnableControlChange(unsigned cc) const {
  // The mask holds 128 bits, but those from 96 up are never consulted here, whatever
  // SetupControlChangeFilter or EnableControlChange stored in them.
  if (cc > 95) return false;
  return (m_filter[cc / 32] & (1u << (cc % 32))) != 0;
}

// A change made here or in DisableControlChange lasts until SetupControlChangeFilter next rebuilds
// the mask.
void CTimbreStdSectionImpl::EnableControlChange(unsigned cc) {
  if (cc < 128) m_filter[cc / 32] |= 1u << (cc % 32);
}

void CTimbreStdSectionImpl::DisableControlChange(unsigned cc) {
  if (cc < 128) m_filter[cc / 32] &= ~(1u << (cc % 32));
}

// ---- Tessel limit ----

void CTimbreStdSectionImpl::SetEnableTesselStat(int id) {
  // The shared set is updated before the other timbres are notified, because their Tessel field is
  // locked or unlocked by its count.
  if (m_pTessel != nullptr) m_pTessel->SetTimbreStatus(m_timbre, (Raw(kTessel) & 1) != 0);
  const int base = Ids().timbre0Base;
  for (int k = 0; k < 16; ++k) {
    // The low byte of id picks the same field in each timbre: 0x242B with k = 3 gives 0x272B.
    if (k != m_timbre) PutParamPropsChangedForTimbreParam(base + 256 * k + (id & 0xFF));
  }
}

void CTimbreStdSectionImpl::PutParamPropsChangedForTimbreParam(int id) {
  ISection* found = nullptr;
  ISoundSection* owner = Owner();
  if (owner == nullptr || !owner->FindSectionByPID(id, &found)) return;
  // The id may belong to a section that is not a timbre, and the cast drops it. The timbre found
  // posts the event itself, so it comes from the section that holds the parameter.
  if (auto* timbre = dynamic_cast<CTimbreStdSectionImpl*>(found)) timbre->Post(kSectionEventPropsChanged, id);
}

void CTimbreStdSectionImpl::PostToOwner(int id) const {
  auto* handler = dynamic_cast<IAsyncDispatchHandler*>(Owner());
  IAsyncDispatch* dispatch = m_pHostProxy != nullptr ? m_pHostProxy->GetDisp() : nullptr;
  // An owner that does not implement the handler interface, or a host without a dispatcher, means
  // no notification.
  if (handler != nullptr && dispatch != nullptr) dispatch->NotifyEvent(handler, kSectionEventPropsChanged, id, false);
}

// ---- changes ----

int CTimbreStdSectionImpl::PutParamIEx(int id, int value, unsigned flags, eChgSource source) {
  // Only ids whose low seven bits are zero, such as a timbre's program field, take the path below.
  if ((id & 0x7F) != 0) return CSectionImplBaseT::PutParamIEx(id, value, flags, source);
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // The old program has to be read before the write replaces it, as the tone adjust section
  // compares the two.
  const int old = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  // kPutNotify is withheld from the base because OnParamChangedForTimbreProgNum announces the
  // change itself, with the old value at hand.
  const int result = CSectionImplBaseT::PutParamIEx(id, value, flags & ~kPutNotify, source);
  if (flags & kPutNotify) OnParamChangedForTimbreProgNum(id, value, old, source);
  return result;
}

void CTimbreStdSectionImpl::OnRcvMIDIParam(int id, int raw, eChgSource source) {
  if ((id & 0x7F) != 0) return CSectionImplBaseT::OnRcvMIDIParam(id, raw, source);
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  const int old = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  PARAMDESC desc{};
  // A locked parameter ignores incoming MIDI values, and the record stays as it was.
  if (!GetParamDesc(id, &desc) || (desc.flags & kParamFlagsLocked) != 0) return;
  // The type test has to come before the cast below, which is unchecked and valid only for an
  // integer accessor.
  if (desc.ptype == kPTypeLabel || desc.ptype == kPTypeText || desc.accessor == nullptr || desc.data == nullptr) return;
  static_cast<const IAccessorI*>(desc.accessor)->PutRaw(desc.data, unsigned(desc.offset), raw);
  OnParamChangedForTimbreProgNum(id, raw, old, source);
}

void CTimbreStdSectionImpl::OnParamChangedForTimbreProgNum(int id, int newValue, int oldValue, eChgSource source) {
  OnParamChanged(id, source);
  const int first = Ids().timbre0Base;
  // The range covers sixteen blocks of 256 ids from timbre 0. Ids outside it get the plain change
  // handling above and nothing more.
  if (id < first || id > first + 0xFFF || (id & 0x7F) != 0) return;
  if (m_pToneAdjust != nullptr) m_pToneAdjust->OnTimbreProgChanged(newValue, oldValue);
  // A stored "DKit" reads as "L/R" unless the program is a drum program, and the kit's patches
  // follow the program's kit: the bus select and what depends on it may read otherwise now.
  Post(kSectionEventPropsChanged, m_pidBase + kBusSelect);
  PostBusSelectDependents();
  const std::uint8_t* program = GetChunkProg(newValue);
  // Without a record for the new program there is no EQ to copy, and the timbre keeps its own.
  if (Raw(kEQFollowsProgram) == 0 || program == nullptr) return;
  // The timbre takes the new program's EQ, as the synthesizer does on its side.
  const int eq[6] = {program[kProgramEQ] & 0x7F,
                     program[kProgramEQ] >> 7,
                     program[kProgramEQ + 2],
                     std::int8_t(program[kProgramEQ + 3]),
                     std::int8_t(program[kProgramEQ + 4]),
                     std::int8_t(program[kProgramEQ + 5])};
  // These go to fields 45 to 50 one by one, with notification. None is a program id, so the writes
  // do not come back into this method.
  for (int i = 0; i < 6; ++i) PutParamIEx(m_pidBase + kFirstEQ + i, eq[i], kPutNotify, source);
}

void CTimbreStdSectionImpl::OnParamChanged(int id, eChgSource source) {
  Post(kSectionEventParamChanged, id);
  const int b = m_pidBase;
  const int field = id - b;
  if (field == kChannel) {
    if (m_pRTC != nullptr) m_pRTC->ResetStat(1);
  } else if (field == kDelaySync) {
    // Sync decides whether the delay time or the note and its multiplier are locked, so all three
    // must be described afresh.
    for (int f : {kDelayTime, kDelayNote, kDelayTimes}) Post(kSectionEventPropsChanged, b + f);
  } else if (field >= kFirstFilter && field <= kOtherCC) {
    // The fields from kFirstFilter to kOtherCC all feed the mask, so a change to one rebuilds it
    // whole.
    SetupControlChangeFilter(id);
  } else if (field == kTessel) {
    SetEnableTesselStat(id);
    Post(kSectionEventPropsChanged, b + kUseProgScale);
    ISoundSection* owner = Owner();
    const int selector = Ids().tesselSelector;
    // The selector counts from 1 and uses 0 for Off, hence m_timbre + 1: timbre 4 is the one
    // followed when it reads 5.
    if (HasTessel() && Raw(kTessel) == 0 && owner != nullptr && owner->GetParamI(selector) == m_timbre + 1) {
      // The panel followed this timbre's Tessel part, which is gone: it follows none. The
      // synthesizer resets its own selector.
      owner->PutParamIEx(selector, 0, kPutNotify, source);
      PostToOwner(selector);
      for (int k = 0; k < 16; ++k) {
        if (k != m_timbre) Post(kSectionEventPropsChanged, Ids().timbre0Base + 256 * k + kTessel);
      }
    }
  } else if (field == kBusSelect) {
    PostBusSelectDependents();
  } else if (field == kStatus) {
    // The bank fields are unlocked only at the owner's ex2Status, so any status change may alter
    // them.
    Post(kSectionEventPropsChanged, b + kBankMSB);
    Post(kSectionEventPropsChanged, b + kBankLSB);
  }
}

void CTimbreStdSectionImpl::OnReinitialized(SModeChangeInfo* /*info*/) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  Post(kSectionEventReinitialized, 0);
  // The mask and the shared Tessel bit are derived from the record, so both are recomputed in case
  // its contents were replaced as a whole.
  SetupControlChangeFilter(m_pidBase);
  SetEnableTesselStat(m_pidBase + kTessel);
}

void CTimbreStdSectionImpl::PostBusSelectDependents() {
  for (int f : {kFXControlBus, kSend1, kSend2}) Post(kSectionEventPropsChanged, m_pidBase + f);
  for (int f = kFirstIFXPatch; f <= kLastIFXPatch; ++f) Post(kSectionEventPropsChanged, m_pidBase + f);
}

// ---- descriptions ----

bool CTimbreStdSectionImpl::DrumKitRoutesToIFX(int bus) const {
  const std::uint8_t* program = GetChunkProg(Raw(kProgram));
  if (program == nullptr || m_pProgEdit == nullptr) return false;
  // Declared outside the block so that the loan object is gone before the kit is searched.
  int kit = 0;
  {
    // The program edit section knows how the kit number is stored; it answers for the borrowed
    // program.
    CProgramLoan loan(m_pImage, program, m_pProgEdit, false);
    kit = m_pProgEdit->GetParamI(kProgEditKitNumber);
  }
  return program_lookup::DrumKitUsesBus(program_lookup::DrumKit(m_pImage, m_pHostProxy, kit), bus);
}

// Applies the rules between fields to a row the base has filled in. Most rules use Raw, which
// skips this method. The bus select is read through GetParamI to get the "L/R" substitution; that
// does not loop, since no rule here reads anything for the bus select itself.
bool CTimbreStdSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, desc)) return false;
  const int field = desc->id - m_pidBase;
  switch (field) {
    case kDelayTime:
      // Sync 1 locks the time and sync 0 locks the note and the multiplier, so one way of setting
      // the delay stays open.
      if (Raw(kDelaySync) == 1) Disable(desc);
      break;
    case kDelayNote:
    case kDelayTimes:
      if (Raw(kDelaySync) == 0) Disable(desc);
      break;
    case kUseProgScale:
      if (HasTessel() && Raw(kTessel) != 0 && GetCurTimbreProgOscMode(desc->id) == kOscModeTessel) Disable(desc);
      break;
    case kTessel:
      // A timbre that already has the part stays editable at the limit, or it could not be
      // switched off. With timbres 0 to 3 on, the count is 4: timbre 4 is locked and timbre 2 is
      // not.
      if (!HasTessel() || (m_pTessel != nullptr && !m_pTessel->GetTimbreStatus(m_timbre) &&
                           m_pTessel->GetNumOfEnabledParams() >= CTimbreEnableTesselUtil::kMaxEnabled)) {
        Disable(desc);
      }
      break;
    case kFXControlBus:
      // The value 0 is read only for a drum program, because GetParamI turns it into 1 for others.
      if (GetParamI(m_pidBase + kBusSelect) == 0) Disable(desc);
      break;
    case kSend1:
    case kSend2: {
      const int bus = GetParamI(m_pidBase + kBusSelect);
      if (bus >= 2 && bus <= 12) Disable(desc);
      break;
    }
    default:
      if (field >= kFirstIFXPatch && field <= kLastIFXPatch) {
        if (GetParamI(m_pidBase + kBusSelect) != 0) {
          Disable(desc);
        } else if (GetCurTimbreProgOscMode(desc->id) == kOscModeDrums && !DrumKitRoutesToIFX(field - 68)) {
          Disable(desc);
        }
      }
      break;
  }
  if (field == kBankMSB || field == kBankLSB) {
    if (Raw(kStatus) != Ids().ex2Status) Disable(desc);
  }
  // Comes last so that the derived class sees the finished row and can still redirect its data or
  // add a lock.
  PrepareOwnRules(desc);
  return true;
}

}  // namespace Z6200
