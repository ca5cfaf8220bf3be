/*
 * Gives each tone-adjust control the range, accessor and text of whatever it is currently assigned
 * to, and stores its values. A switch has three consecutive ids (assignment, on/off, value), a
 * slider two (assignment, value). PrepareParamDesc rebuilds a description on each request from the
 * assignment, the oscillator mode and the values of other controls. Edits enter through
 * PutToneAdjustParam and received data through OnRcvMIDIParam; both end in
 * OnParamChangedForToneAdjust. Preparing a Select changes the bank of a pooled accessor, so
 * preparing and using it must happen inside one CToneAdjustScope.
 */
#include "sections/ToneAdjustSection.h"

#include <iterator>
#include <optional>

#include "model/ExBankBinding.h"
#include "model/tables/ToneAdjustChoice.h"
#include "sections/SectionServices.h"

namespace Z6200 {

namespace {

constexpr int kFirstPCMOscValue = 38;
constexpr int kPCMOsc1Select = kToneAdjustOsc1Select;
constexpr int kPCMOsc2Select = kToneAdjustOsc2Select;
constexpr int kTesselOsc1Wave = 35;  // assignments of a Tessel program
constexpr int kTesselOsc1Mod = 36;
constexpr int kTesselOsc1Control1 = 37;
constexpr int kTesselOsc1Control2 = 38;
constexpr int kProgTesselOsc1Wave = 0x2600;  // program-edit ids
constexpr int kProgTesselOsc1Mod = 0x2601;
constexpr int kProgOsc1Bank = 0x301;
constexpr int kProgOsc2Bank = 0x1301;
constexpr int kLastPlainWave = 3;  // waves above it (Formant, Noise, VTRX, Audio In) have no modulation
constexpr int kWaveFormant = 4;
constexpr int kWaveAudioIn = 7;
constexpr int kTesselControlOffset = 64;  // the Formant and Audio In controls are stored 64 up

// The model lock and this section's bank binding for a sequence of operations that must see one
// bank selection (a description prepared, then its accessor used).
class CToneAdjustScope {
public:
  // The lock is taken before the binding is looked at. If this section's binding is already
  // installed, an outer operation is running and its bank selection is kept; a second binding
  // would hide it.
  CToneAdjustScope(const void* owner, IHostProxy* host, CExBankList* list) : m_lock(ModelLockOf(host)) {
    const CExBankBinding* current = CExBankBinding::Current();
    if (current == nullptr || current->m_pOwner != owner) m_bank.emplace(owner, list);
  }

private:
  CCriticalSectionGuard m_lock;
  // Declared after the lock, so it is destroyed first and the binding is removed while the lock is
  // still held.
  std::optional<CExBankBinding> m_bank;
};

}  // namespace

CToneAdjustSectionImpl::CToneAdjustSectionImpl() {
  m_pMSDKNum[0] = std::make_unique<CStringConverterContForToneAdjustMSDKNum>(0);
  m_pMSDKNum[1] = std::make_unique<CStringConverterContForToneAdjustMSDKNum>(1);
}

// Takes nothing from the source. The copy gets converters of its own, because their range, bank
// and prompt change with each description, and it still needs Init.
CToneAdjustSectionImpl::CToneAdjustSectionImpl(const CToneAdjustSectionImpl& /*fresh*/) : CToneAdjustSectionImpl() {}

CToneAdjustSectionImpl::~CToneAdjustSectionImpl() = default;

// A host without the synth services leaves both pointers null; the number converters then show
// numbered placeholders instead of names.
void CToneAdjustSectionImpl::Init(IHostProxy* host, const TABLEDESC& table, eMode mode, int idBase, void* data,
                                  unsigned size, const void* initImage) {
  Bind(host, table, mode, idBase, data, size, initImage);
  auto* services = dynamic_cast<IRemoteSynthServices*>(host);
  CExBankList* list = services != nullptr ? services->GetMultisampleBankList() : nullptr;
  const IStringConverter* kits = services != nullptr ? services->GetDrumKitName() : nullptr;
  for (auto& converter : m_pMSDKNum) {
    converter->SetDrumKitName(kits);
    converter->SetExBankList(list);
  }
  m_bankNames.Init(list);
  // The bank and sample-number accessors of the templates are pooled: the list goes into this
  // section's own binding, which its operations install while they run.
  BindExBankList(list);
}

// ---- ids ----

int CToneAdjustSectionImpl::GetToneAdjustSysExPId(int /*subId*/) const { return -1; }

int CToneAdjustSectionImpl::GetTimbre() const { return 0; }

// The low byte only suggests a sub id. Mapping it back to a full id and comparing rejects ids of
// other sections that share the low byte; the result for those is -1.
int CToneAdjustSectionImpl::SubIdOf(int id) const {
  const int subId = id & 0xFF;
  return subId < CToneAdjustUtil::kSubIdCount && GetToneAdjustSysExPId(subId) == id ? subId : -1;
}

// Switches repeat in threes and sliders in pairs: a switch whose assignment is sub id 3 has its
// on/off at 4 and its value at 5.
bool CToneAdjustSectionImpl::IsAssignParamId(int id) const {
  const int s = SubIdOf(id);
  if (s < 0) return false;
  return CToneAdjustUtil::IsSwitchSubId(s) ? s % 3 == 0 : (s - CToneAdjustUtil::kFirstSliderSubId) % 2 == 0;
}

// A foreign id arrives here as -1, whose remainder by 3 is -1 in C++, so it matches neither this
// test nor the one for switch values.
bool CToneAdjustSectionImpl::IsSwitchOnParamId(int id) const {
  const int s = SubIdOf(id);
  return CToneAdjustUtil::IsSwitchSubId(s) && s % 3 == 1;
}

bool CToneAdjustSectionImpl::IsSwitchOnValueParamId(int id) const {
  const int s = SubIdOf(id);
  return CToneAdjustUtil::IsSwitchSubId(s) && s % 3 == 2;
}

bool CToneAdjustSectionImpl::IsKnobValueParamId(int id) const {
  const int s = SubIdOf(id);
  return s >= CToneAdjustUtil::kFirstSliderSubId && (s - CToneAdjustUtil::kFirstSliderSubId) % 2 == 1;
}

// Uses the getter that does not go through PrepareParamDesc, since PrepareParamDesc itself depends
// on these values and a prepared read would lead back into it.
int CToneAdjustSectionImpl::Raw(int subId) const {
  return GetParamI_AvoidToCallISectionsPrepareParamDesc(GetToneAdjustSysExPId(subId));
}

int CToneAdjustSectionImpl::ControlValue(int index) const {
  return Raw(CToneAdjustUtil::GetValueSIdFromAssignSId(CToneAdjustUtil::GetAssignSId(index)));
}

// Sliders follow the switches in the control numbering and have no on/off, so they count as
// active. A switch overrides the program only while its on/off is non-zero.
bool CToneAdjustSectionImpl::IsControlActive(int index) const {
  return index >= CToneAdjustUtil::kSwitchCount || Raw(CToneAdjustUtil::GetAssignSId(index) + 1) != 0;
}

// Accepts the assignment, on/off or value id of a control and finds the assignment they share.
// Only the low byte is used, so the caller must already know that the id belongs to this section.
int CToneAdjustSectionImpl::GetToneAdjustAssign(int id) const {
  const int subId = id & 0xFF;
  if (subId >= CToneAdjustUtil::kSubIdCount) return 0;
  return Raw(CToneAdjustUtil::GetAssignSId(CToneAdjustUtil::GetAssignIndexFromSubId(subId)));
}

// The lowest-numbered control wins when several hold the same assignment, which puts switches
// ahead of sliders. The result says nothing about whether that control is on; callers ask
// IsControlActive for that.
int CToneAdjustSectionImpl::GetToneAdjustAssignedIndex(int value) const {
  for (int i = 0; i < CToneAdjustUtil::kControlCount; ++i) {
    if (Raw(CToneAdjustUtil::GetAssignSId(i)) == value) return i;
  }
  return -1;
}

// ---- program values ----

int CToneAdjustSectionImpl::GetTesselProgOsc1Param(int id) const {
  ISection* progEdit = GetProgEditSection();
  return progEdit != nullptr && GetOSCMode() == kOscModeTessel ? progEdit->GetParamI(id) : 0;
}

int CToneAdjustSectionImpl::GetProgOscBank(int osc2) const {
  ISection* progEdit = GetProgEditSection();
  return progEdit != nullptr ? progEdit->GetParamI(osc2 != 0 ? kProgOsc2Bank : kProgOsc1Bank) : 0;
}

int CToneAdjustSectionImpl::GetTesselOSCValue(int value, int fallback) const {
  const int index = GetToneAdjustAssignedIndex(value);
  return index >= 0 && IsControlActive(index) ? ControlValue(index) : fallback;
}

// The wave that is in effect: an active control assigned to it takes precedence over the program's
// wave.
int CToneAdjustSectionImpl::TesselOsc1Wave() const {
  return GetTesselOSCValue(kTesselOsc1Wave, GetTesselProgOsc1Param(kProgTesselOsc1Wave));
}

// ---- descriptions ----

const PARAMDESC& CToneAdjustSectionImpl::TemplateRow(const TABLEDESC& table, unsigned row) const {
  const PMID pmid = m_pHostProxy != nullptr ? PMID(m_pHostProxy->GetPMID()) : PMID(0);
  return CParamTable::GetInstance(table, pmid)->m_rows[row];
}

// Only id, offset and data survive, so the control keeps its own storage while range, accessor and
// converter come from the row. The flags are replaced as well, which is why PrepareParamDesc sets
// the lock after calling this.
void CToneAdjustSectionImpl::ReplaceDescriptor(PARAMDESC* desc, const PARAMDESC& row) {
  const std::int32_t id = desc->id;
  const std::int32_t offset = desc->offset;
  void* data = desc->data;
  *desc = row;
  desc->id = id;
  desc->offset = offset;
  desc->data = data;
}

void CToneAdjustSectionImpl::ReplaceAssignDescriptor(PARAMDESC* desc, int oscMode) const {
  ReplaceDescriptor(desc, TemplateRow(ToneAdjustParametersTemplate(oscMode == kOscModeTessel), 0));
}

void CToneAdjustSectionImpl::ReplaceValueDescriptorForToneAdjustTesselOscControl(PARAMDESC* desc,
                                                                                 int assignment) const {
  // Wave and modulation together choose the row, each taken from an active control before the
  // program. Without a matching row the description stays as the base class prepared it.
  const int wave = TesselOsc1Wave();
  const int mod = GetTesselOSCValue(kTesselOsc1Mod, GetTesselProgOsc1Param(kProgTesselOsc1Mod));
  SToneAdjustTemplateRow found{};
  if (FindToneAdjustValueTemplate(true, assignment, wave, mod, &found)) {
    ReplaceDescriptor(desc, TemplateRow(*found.table, found.row));
  }
}

void CToneAdjustSectionImpl::ReplaceValueDescriptor(PARAMDESC* desc, int assignment) const {
  const bool tessel = GetOSCMode() == kOscModeTessel;
  if (tessel && (assignment == kTesselOsc1Control1 || assignment == kTesselOsc1Control2)) {
    ReplaceValueDescriptorForToneAdjustTesselOscControl(desc, assignment);
    return;
  }
  SToneAdjustTemplateRow found{};
  if (!FindToneAdjustValueTemplate(tessel, assignment, 0, 0, &found)) return;
  ReplaceDescriptor(desc, TemplateRow(*found.table, found.row));
  // The range shrinks to its minimum, leaving a single value: wave 5 is above 3, so the modulation
  // cannot be moved.
  if (tessel && assignment == kTesselOsc1Mod && TesselOsc1Wave() > kLastPlainWave) {
    desc->maxValue = desc->minValue;
  } else if (!tessel && assignment >= kFirstPCMOscValue) {
    SetupMinMaxForPCMToneAdjust(desc, assignment);
  }
}

// The base class fills in the table's row first; the kind of id then decides what is replaced or
// locked. An assignment gets its row by oscillator mode alone, while a value also needs the
// control's current assignment.
bool CToneAdjustSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* out) const {
  if (!CSectionImplBaseT::PrepareParamDesc(index, out)) return false;
  const int id = out->id;
  const int mode = GetOSCMode();
  if (IsAssignParamId(id)) {
    ReplaceAssignDescriptor(out, mode);
  } else if (IsSwitchOnParamId(id)) {
    if (CToneAdjustUtil::IsDisableParam(GetToneAdjustAssign(id), mode)) out->flags |= kParamFlagsLocked;
  } else if (IsSwitchOnValueParamId(id)) {
    const int assignment = GetToneAdjustAssign(id);
    ReplaceValueDescriptor(out, assignment);
    // A two-state target is carried by the on/off alone.
    if (CToneAdjustUtil::IsDisableParam(assignment, mode) || CToneAdjustUtil::IsTwoStateAssign(assignment, mode)) {
      out->flags |= kParamFlagsLocked;
    }
  } else if (IsKnobValueParamId(id)) {
    const int assignment = GetToneAdjustAssign(id);
    ReplaceValueDescriptor(out, assignment);
    if (CToneAdjustUtil::IsDisableParam(assignment, mode)) out->flags |= kParamFlagsLocked;
  }
  return true;
}

// ---- values ----

int CToneAdjustSectionImpl::GetResetValue(int assignment) {
  // Finds the value at which a control leaves the program's sound as it is. Assignments with an
  // absolute target read it from the program; the rest use a fixed neutral value or a bound of the
  // bank.
  const int mode = GetOSCMode();
  const bool tessel = mode == kOscModeTessel;
  ISection* progEdit = GetProgEditSection();
  const int target = CToneAdjustUtil::GetAbsoluteAssignTargetSysExPId(assignment, mode);
  if (target >= 0) {
    if (progEdit == nullptr) return 0;
    // The target may live in a child section of the program editor; the editor itself answers when
    // no child claims the id.
    ISection* holder = progEdit;
    if (auto* sound = dynamic_cast<ISoundSection*>(progEdit)) {
      ISection* child = nullptr;
      if (sound->FindSectionByPID(target, &child) && child != nullptr) holder = child;
    }
    int value = holder->GetParamI(target);
    if (tessel) {
      // The program's own wave decides here, not one set by another control, because the value
      // being converted is the program's. With Formant (4), a program value of -10 for the second
      // control becomes 54.
      const int wave = holder->GetParamI(kProgTesselOsc1Wave);
      if ((assignment == kTesselOsc1Control2 && wave == kWaveFormant) ||
          (assignment == kTesselOsc1Control1 && wave == kWaveAudioIn)) {
        value += kTesselControlOffset;
      }
    }
    return value;
  }
  if (tessel) return 0;
  switch (assignment) {
    case 25:  // "LFO1 Stop", "LFO2 Stop", "[OSC1&2] Reverse": the program's own setting
    case 29:
    case 37: return -1;
    case kPCMOsc1Select:
    // One below the lowest number is the "PROG" position: with "Min #" at 10 this gives 9, which
    // is the minimum of the Select range, and PutParamIExForToneAdjustValue stores that minimum as
    // -1.
    case kPCMOsc2Select: return GetMinForToneAdjustMSDK(assignment) - 1;
    case kPCMOsc1Select + 1: return progEdit != nullptr ? progEdit->GetParamI(kProgOsc1Bank) : 0;
    case kPCMOsc2Select + 1: return progEdit != nullptr ? progEdit->GetParamI(kProgOsc2Bank) : 0;
    case kPCMOsc1Select + 3: return GetNumOfBankMSForToneAdjust(kPCMOsc1Select, mode, 0);
    case kPCMOsc2Select + 3: return GetNumOfBankMSForToneAdjust(kPCMOsc2Select, mode, 1);
    default: return 0;
  }
}

// assignId is the full id of the assignment; the control's other ids follow it directly. A slider
// takes the reset value at once, whatever setValue says, whereas a switch can be turned off with
// its value left alone.
void CToneAdjustSectionImpl::ResetToneAdjsutValue(int assignId, int assignment, unsigned flags, bool setValue,
                                                  bool metaOn) {
  const int reset = GetResetValue(assignment);
  const int subId = assignId & 0xFF;
  if (!CToneAdjustUtil::IsSwitchSubId(subId)) {
    // The forced put makes PutParamIExForToneAdjustValue use the table's own row, so the bank's
    // highest number is not held to the tone-adjust range.
    const bool max = assignment == kPCMOsc1Select + 3 || assignment == kPCMOsc2Select + 3;
    PutParamIEx(assignId + 1, reset, flags | (max ? kPutForce : 0), eChgSourceEditor);
    return;
  }
  // The buffer is indexed by control and not by section, so a later reset of the same switch in
  // another section overwrites the entry.
  CToneAdjustUtil::sm_asProgSwitchValueBuffer[CToneAdjustUtil::GetAssignIndexFromSubId(subId)] = std::int16_t(reset);
  const int mode = GetOSCMode();
  // For a two-state target the on/off carries the setting, so both ids receive the reset value.
  // The value's description is locked, hence the forced put.
  if (CToneAdjustUtil::IsTwoStateAssign(assignment, mode)) {
    PutParamIEx(assignId + 1, reset, flags, eChgSourceEditor);
    PutParamIEx(assignId + 2, reset, flags | kPutForce, eChgSourceEditor);
    return;
  }
  // Multisample meta assignments are the only ones that may come up switched on, and only when the
  // caller asks for it outside Tessel mode.
  const bool on = metaOn && mode != kOscModeTessel && CToneAdjustUtil::IsMSMetaAssign(assignment);
  PutParamIEx(assignId + 1, on ? 1 : 0, flags, eChgSourceEditor);
  if (setValue) PutParamIEx(assignId + 2, reset, flags, eChgSourceEditor);
}

// Stores a switch or slider value according to its assignment. A Select and a forced "Max #" are
// written here through a description prepared on the spot; everything else takes the base class
// path. The scope spans both steps, so the accessor still maps the bank chosen during preparation
// when Put runs.
int CToneAdjustSectionImpl::PutParamIExForToneAdjustValue(int id, int value, unsigned flags, int assignId,
                                                          eChgSource source) {
  CToneAdjustScope scope(static_cast<const CSectionImplBaseT*>(this), m_pHostProxy, m_pExBankList);
  const int assignment = GetParamI_AvoidToCallISectionsPrepareParamDesc(assignId);
  const bool pcm = GetOSCMode() != kOscModeTessel;
  const bool select = assignment == kPCMOsc1Select || assignment == kPCMOsc2Select;
  const bool max = assignment == kPCMOsc1Select + 3 || assignment == kPCMOsc2Select + 3;
  if (pcm && (select || (max && (flags & kPutForce) != 0))) {
    PARAMDESC desc{};
    const unsigned index = GetIndexByParamID(id);
    // Select: the tone-adjust range, bank and accessor; Max # forced: the table's own row.
    const bool prepared = select ? PrepareParamDesc(index, &desc) : CSectionImplBaseT::PrepareParamDesc(index, &desc);
    const auto* accessor = static_cast<const IAccessorI*>(desc.accessor);
    if (!prepared || accessor == nullptr || desc.data == nullptr) return 0;
    // The value goes out as the caller gave it, before the minimum is turned into -1. A section
    // number of 255 sends nothing.
    if (select && (flags & kPutSend) != 0 && m_sysExSection != 255 && m_pHostProxy != nullptr) {
      if (ISectionMIDI* midi = m_pHostProxy->GetRemoteMidi()) {
        midi->SendParamChange(static_cast<unsigned char>(m_sysExSection), id, value);
      }
    }
    // The minimum of a Select is the program's own choice, stored as -1.
    const int stored = accessor->Put(desc.data, unsigned(desc.offset), select && value == desc.minValue ? -1 : value);
    if (flags & kPutNotify) OnParamChanged(id, source);
    return stored;
  }
  // The notify flag is removed because PutToneAdjustParam reports the change itself, with the old
  // and new values.
  return CSectionImplBaseT::PutParamIEx(id, value, flags & ~kPutNotify, source);
}

int CToneAdjustSectionImpl::PutToneAdjustParam(int id, int value, unsigned flags, eChgSource source) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // Read before the write and again after it, so the change hook receives what was really stored,
  // which can differ from the requested value: a Select put to its minimum reads back as -1.
  const int old = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  const int sub = id & 0xFF;
  int result = 0;
  if (CToneAdjustUtil::IsSwitchSubId(sub) && sub % 3 == 2) {
    // The assignment lies two ids below a switch value and one below a slider value. Taking odd
    // sub ids as slider values holds only while kFirstSliderSubId is even.
    result = PutParamIExForToneAdjustValue(id, value, flags, id - 2, source);
  } else if (sub > CToneAdjustUtil::kFirstSliderSubId && sub < CToneAdjustUtil::kSubIdCount && sub % 2 == 1) {
    result = PutParamIExForToneAdjustValue(id, value, flags, id - 1, source);
  } else {
    result = CSectionImplBaseT::PutParamIEx(id, value, flags & ~kPutNotify, source);
  }
  const int now = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  if (flags & kPutNotify) OnParamChangedForToneAdjust(id, now, old, source);
  return result;
}

// Lists which assignments depend on the one that changed. In Tessel mode the order matters: a new
// wave (35) resets the modulation (36) before the two controls (37, 38), whose row is chosen by
// wave and modulation together. Entries of -1 only fill up a row.
void CToneAdjustSectionImpl::UpdateRelatedParams(int /*id*/, int assignment) {
  struct SRelated {
    int assignment;
    int related[3];
  };
  static constexpr SRelated kTessel[] = {{35, {36, 37, 38}}, {36, {37, 38, -1}}};
  static constexpr SRelated kPCM[] = {{41, {43, 42, 40}}, {43, {42, 40, -1}}, {42, {43, 40, -1}},
                                      {61, {63, 62, 60}}, {63, {62, 60, -1}}, {62, {63, 60, -1}}};
  const bool tessel = GetOSCMode() == kOscModeTessel;
  const SRelated* first = tessel ? std::begin(kTessel) : std::begin(kPCM);
  const SRelated* last = tessel ? std::end(kTessel) : std::end(kPCM);
  for (const SRelated* r = first; r != last; ++r) {
    if (r->assignment != assignment) continue;
    for (int related : r->related) {
      if (related >= 0) UpdateMinMaxForToneAdjustRelated(related);
    }
  }
}

// Does nothing when no control holds the assignment. A Tessel value may have lost its meaning, so
// a slider returns to the program's value and a switch is turned off with its value kept.
// Otherwise the stored value stays and only its description is announced as changed.
void CToneAdjustSectionImpl::UpdateMinMaxForToneAdjustRelated(int value) {
  const int index = GetToneAdjustAssignedIndex(value);
  if (index < 0) return;
  const int assignSubId = CToneAdjustUtil::GetAssignSId(index);
  if (GetOSCMode() == kOscModeTessel) {
    ResetToneAdjsutValue(GetToneAdjustSysExPId(assignSubId), value, kPutNotify, false, false);
  } else {
    // The range moved: pages fetch the description again.
    Post(kSectionEventPropsChanged, GetToneAdjustSysExPId(CToneAdjustUtil::GetValueSIdFromAssignSId(assignSubId)));
  }
}

// ---- changes ----

void CToneAdjustSectionImpl::OnParamChanged(int id, eChgSource /*source*/) { Post(kSectionEventParamChanged, id); }

// The plain rule only announces the change. Sections that react to old and new values override
// this, and both edits and received changes pass through it.
void CToneAdjustSectionImpl::OnParamChangedForToneAdjust(int id, int /*newValue*/, int /*oldValue*/,
                                                         eChgSource source) {
  OnParamChanged(id, source);
}

void CToneAdjustSectionImpl::OnRcvMIDIParam(int id, int raw, eChgSource source) {
  CToneAdjustScope scope(static_cast<const CSectionImplBaseT*>(this), m_pHostProxy, m_pExBankList);
  PARAMDESC desc{};
  if (!GetParamDesc(id, &desc)) return;
  // A locked on/off is still accepted from MIDI, while other locked parameters ignore what is
  // received.
  if ((desc.flags & kParamFlagsLocked) != 0 && !IsSwitchOnParamId(id)) return;
  if (desc.ptype == kPTypeLabel || desc.ptype == kPTypeText) return;
  const auto* accessor = static_cast<const IAccessorI*>(desc.accessor);
  if (accessor == nullptr || desc.data == nullptr) return;
  const int old = GetParamI_AvoidToCallISectionsPrepareParamDesc(id);
  // Stores the raw number without the minimum-to--1 step of an edit, and hands that same number to
  // the change hook. No notify flag is involved: the hook runs for each value that gets this far.
  accessor->PutRaw(desc.data, unsigned(desc.offset), raw);
  OnParamChangedForToneAdjust(id, raw, old, source);
}

}  // namespace Z6200
