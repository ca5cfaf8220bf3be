/*
 * Serves a panel of knobs, sliders and switches whose meaning follows the sound mode and the
 * selected page. Reads and writes go to the section that holds the real parameter, or stay here
 * when there is none. Knob positions live in m_stat, sixteen rows of eight bytes, with the row
 * chosen by the current track in virtual mode 4 and row 0 otherwise. Knob moves also go out as
 * MIDI messages, and the rows can be saved, replayed or reset on a mode change. Locked methods
 * call one another, so the model lock must be re-entrant.
 */
#include "sections/RTCSection.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include "model/tables/InitImages.h"
#include "model/tables/Tables.h"
#include "sections/RTCTables.h"

namespace Z6200 {

namespace {

constexpr std::uint8_t kStatInit = 64;
constexpr unsigned kRowSize = 8;
constexpr unsigned kRowCount = 16;
// Set on a stat byte once its knob has been put; the low seven bits hold the position, so a knob
// put to 64 is stored as 192.
constexpr std::uint8_t kMoved = 0x80;
constexpr int kIdMultiCurTrack = 0x5900;

// The process-wide mode CheckModeForReset compares with; 0xFF until first used.
std::atomic<int> s_rememberedMode{0xFF};

bool IsKnobA(int id) { return id >= CRTCSectionImpl::kIdKnobA1 && id < CRTCSectionImpl::kIdKnobA1 + 4; }
bool IsKnobB(int id) { return id >= CRTCSectionImpl::kIdKnobB1 && id < CRTCSectionImpl::kIdKnobB1 + 4; }
bool IsSlider(int id) { return id >= CRTCSectionImpl::kIdSlider1 && id < CRTCSectionImpl::kIdSlider1 + 8; }
bool IsSwitch(int id) { return id >= CRTCSectionImpl::kIdSwitch1 && id < CRTCSectionImpl::kIdSwitch1 + 8; }

// Short messages sent at once carry the current time cut to a whole millisecond.
std::int64_t NowWholeMsInUs() {
  // Dividing and multiplying back drops the remainder, so 1,234,567 microseconds become 1,234,000.
  const auto us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  return us / 1000 * 1000;
}

}  // namespace

void CRTCSectionImpl::Init(IHostProxy* host, ISoundSection* progPlay, ISoundSection* progEdit, ISoundSection* combiPlay,
                           ISoundSection* /*combiEdit*/, ISoundSection* multi, ISection* global) {
  m_pProgPlay = progPlay;
  m_pProgEdit = progEdit;
  m_pCombiPlay = combiPlay;
  m_pMulti = multi;
  m_pGlobal = global;
  // The data block and the knob rows get their starting contents before Bind is handed the block.
  std::memcpy(m_data.data(), INITCHUNK_RTCTL, m_data.size());
  InitRTCStat();
  // Section byte 255: knob puts send control changes, never parameter changes.
  Bind(host, TABLEDESC_RTCTL, 255, 0, m_data.data(), unsigned(m_data.size()), INITCHUNK_RTCTL);
}

void CRTCSectionImpl::InitRTCStat() {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  std::memset(m_stat.bytes, kStatInit, sizeof m_stat.bytes);
}

RTCSTAT CRTCSectionImpl::GetStat() const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  return m_stat;
}

int CRTCSectionImpl::GlobalChannel() const {
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  return midi != nullptr ? midi->GetGlobalChannel() & 15 : 0;
}

// Outside virtual mode 4 there is no track to choose, so callers get track 0.
int CRTCSectionImpl::GetMIDITrackHelper() const {
  if (m_pHostProxy == nullptr || m_pMulti == nullptr || m_pHostProxy->GetRemoteVirtualMode() != 4) return 0;
  return m_pMulti->GetParamI(kIdMultiCurTrack);
}

std::uint8_t CRTCSectionImpl::GetMIDIChannelHelper() const {
  if (m_pHostProxy != nullptr && m_pMulti != nullptr && m_pHostProxy->GetRemoteVirtualMode() == 4) {
    // Each track's parameters lie 0x100 apart, so track 3 reads its channel from 0x2604.
    return std::uint8_t(m_pMulti->GetParamI(0x2304 + 0x100 * GetMIDITrackHelper()));
  }
  return std::uint8_t(GlobalChannel());
}

int CRTCSectionImpl::GetCurKnobBAssign(int knob) const {
  if (m_pHostProxy == nullptr || knob < 0 || knob > 3) return 0;
  switch (m_pHostProxy->GetRemoteSoundMode()) {
    case 0: return m_pCombiPlay != nullptr ? m_pCombiPlay->GetParamI(RTCKNOBTABLE_PAGEB_ASSIGNPID_COMBI[knob]) : 0;
    case 2: return m_pProgPlay != nullptr ? m_pProgPlay->GetParamI(RTCKNOBTABLE_PAGEB_ASSIGNPID_PROG[knob]) : 0;
    case 4: return m_pMulti != nullptr ? m_pMulti->GetParamI(RTCKNOBTABLE_PAGEB_ASSIGNPID_MULTI[knob]) : 0;
    default: return 0;
  }
}

std::uint8_t* CRTCSectionImpl::CurrentRow() const {
  const int row = GetMIDITrackHelper();
  // Track 2 starts at byte 16. A track number outside 0 to 15 falls back to row 0 and so stays
  // within the array.
  return m_stat.bytes + kRowSize * unsigned(row >= 0 && unsigned(row) < kRowCount ? row : 0);
}

bool CRTCSectionImpl::PrepareParamDesc(unsigned index, PARAMDESC* desc) const {
  if (!Base::PrepareParamDesc(index, desc)) return false;
  // These eight entries are pointed at the current track's row instead of m_data, and the offset
  // is rebased to match: 5 in the block becomes 4 in the row. The same descriptor therefore reads
  // another byte after a track change.
  if (index >= 1 && index <= 8) {
    desc->offset -= 1;
    desc->data = CurrentRow();
  }
  return true;
}

// The page number is kept by the play section of the current mode, not here. The id is written
// when a mode matches; for other modes the result is null and the id stays as the caller set it.
ISection* CRTCSectionImpl::PanelModeSection(int* id) const {
  if (m_pHostProxy == nullptr) return nullptr;
  switch (m_pHostProxy->GetRemoteMode()) {
    case 0:
    case 1: *id = 0x11D; return m_pCombiPlay;
    case 2:
    case 3: *id = 0x11; return m_pProgPlay;
    case 4: *id = 0x1A; return m_pMulti;
    default: return nullptr;
  }
}

bool CRTCSectionImpl::GetParamDesc(int id, PARAMDESC* desc) const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  if (!IsSlider(id) && !IsSwitch(id)) return Base::GetParamDesc(id, desc);
  const bool slider = IsSlider(id);
  const STarget target = GetTargetSectionAndPId(GetParamI(kIdPage), id - (slider ? kIdSlider1 : kIdSwitch1), slider);
  if (target.section != nullptr) return target.section->GetParamDesc(target.id, desc);
  // With no outside section, a slider uses the id the target lookup returned, while a switch keeps
  // its own.
  return Base::GetParamDesc(slider ? target.id : id, desc);
}

int CRTCSectionImpl::GetParamI(int id) const {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  if (id == kIdPage) {
    int pid = -1;
    ISection* section = PanelModeSection(&pid);
    return section != nullptr ? section->GetParamI(pid) : 0;
  }
  if (IsSlider(id) || IsSwitch(id)) {
    const bool slider = IsSlider(id);
    const STarget target = GetTargetSectionAndPId(GetParamI(kIdPage), id - (slider ? kIdSlider1 : kIdSwitch1), slider);
    if (target.section != nullptr) {
      // A raw target is read without the section's own description step; GetParamI is used for the
      // rest.
      return target.raw ? target.section->GetParamI_AvoidToCallISectionsPrepareParamDesc(target.id)
                        : target.section->GetParamI(target.id);
    }
    return Base::GetParamI(slider ? target.id : id);
  }
  return Base::GetParamI(id);
}

void CRTCSectionImpl::SendControlChange(int cc, int value) const {
  ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr;
  if (midi == nullptr) return;
  // The channel nibble only: a larger channel value would turn the status into another message.
  const std::uint8_t bytes[3] = {std::uint8_t(0xB0 | (GetMIDIChannelHelper() & 0x0F)), std::uint8_t(cc & 0x7F),
                                 std::uint8_t(value & 0x7F)};
  midi->SendShortMsg(NowWholeMsInUs(), bytes, 3);
}

// Stores the value first without sending, then uses the stored result for the message, the linked
// knobs and the stat byte, so they agree even if the base adjusted the value.
int CRTCSectionImpl::PutKnob(int id, int value, unsigned flags, eChgSource source) {
  const int stored = Base::PutParamIEx(id, value, flags & ~kPutSend, source);
  PARAMDESC desc{};
  // A locked or undescribed knob stops here: nothing is sent and its byte is not marked as moved.
  if (!Base::GetParamDesc(id, &desc) || (desc.flags & kParamFlagsLocked)) return stored;
  if (IsKnobA(id)) {
    if (flags & kPutSend) SendControlChange(RTCKNOBTABLE_PAGEA_CC[id - kIdKnobA1], stored);
  } else {
    const int knob = id - kIdKnobB1;
    const int assignment = GetCurKnobBAssign(knob);
    // An assignment beyond the table has no target to look up, so nothing is sent, but the linking
    // and marking below still happen.
    if ((flags & kPutSend) && assignment < kRTCAssignCount) {
      const std::uint8_t target = RTCKnobBTarget(assignment);
      // Master volume goes out through its own call instead of a control change.
      if (target == kRTCAssignMasterVolume) {
        if (ISectionMIDI* midi = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMidi() : nullptr) {
          midi->SendMasterVolumeChange(unsigned(stored));
        }
      } else if (target != kRTCAssignNone) {
        SendControlChange(target, stored);
      }
    }
    // Knobs with the same assignment follow this one. They are notified but neither sent nor
    // marked, so one move gives one message and RestoreStat replays just the knob that was moved.
    for (int other = 0; other < 4; ++other) {
      if (other != knob && GetCurKnobBAssign(other) == assignment) {
        Base::PutParamIEx(kIdKnobB1 + other, stored, kPutNotify, eChgSourceEditor);
      }
    }
  }
  // The mark is set last because the base put writes to the same row and would otherwise overwrite
  // it.
  CurrentRow()[id - kIdKnobA1] = std::uint8_t(stored | kMoved);
  return stored;
}

int CRTCSectionImpl::PutParamIEx(int id, int value, unsigned flags, eChgSource source) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  if (id == kIdPage) {
    int pid = -1;
    ISection* section = PanelModeSection(&pid);
    const int result = section != nullptr ? section->PutParamIEx(pid, value, flags, source) : 0;
    // A new page changes what the sliders and switches stand for, so listeners are told to read
    // everything again. The null argument keeps the knob positions from being reset.
    OnReinitialized(nullptr);
    return result;
  }
  if (IsSlider(id)) {
    const int t = GetParamI(kIdPage);
    const int mode = m_pHostProxy != nullptr ? m_pHostProxy->GetRemoteMode() : -1;
    // On page 3, and on page 2 in modes 2 and 3, the sliders act as the knobs. Taking 0x10 off the
    // slider id gives the knob id, so the move is sent and marked like a knob's.
    if (t == 3 || (t == 2 && (mode == 2 || mode == 3))) return PutKnob(id - 0x10, value, flags, source);
    return PutParamIExByPanelMode(id, value, flags, t, id - kIdSlider1, true, source);
  }
  if (IsSwitch(id)) return PutParamIExByPanelMode(id, value, flags, GetParamI(kIdPage), id - kIdSwitch1, false, source);
  if (IsKnobA(id) || IsKnobB(id)) return PutKnob(id, value, flags, source);
  return 0;
}

int CRTCSectionImpl::PutParamIExByPanelMode(int id, int value, unsigned flags, int panelMode, int index, bool slider,
                                            eChgSource source) {
  const STarget target = GetTargetSectionAndPId(panelMode, index, slider);
  if (target.section != nullptr) return target.section->PutParamIEx(target.id, value, flags, source);
  return Base::PutParamIEx(id, value, flags, source);
}

std::string CRTCSectionImpl::PutParamSEx(int id, const char* text, unsigned flags, eChgSource source) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  // The text is first stored with no flags, then the resulting number is put again with the
  // caller's flags, so routing, sending and marking follow the numeric path.
  std::string result = Base::PutParamSEx(id, text, 0, source);
  PutParamIEx(id, GetParamI(id), flags, source);
  return result;
}

void CRTCSectionImpl::OnReinitialized(SModeChangeInfo* info) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  Post(kSectionEventReinitialized, 0);
  // The null test matters because CheckModeForReset answers true for null, which would wipe the
  // knobs on a mere page change.
  if (info != nullptr && CheckModeForReset(info)) ResetStat(0);
}

// Decides whether a mode change should reset the knobs, and remembers the new mode for the next
// call. The memory is shared by all instances in the process.
bool CRTCSectionImpl::CheckModeForReset(const SModeChangeInfo* info) {
  if (info == nullptr) return true;
  int remembered = s_rememberedMode.load();
  if (remembered == 0xFF) remembered = info->previousMode;
  const int next = info->newMode;
  // Modes 6 and 8 leave the remembered mode alone, so going from 2 to 6 and back to 2 counts as no
  // change.
  if (next == 6 || next == 8) {
    s_rememberedMode.store(remembered);
    return false;
  }
  bool changed = remembered != next;
  // Modes 0 and 1 form a pair, as do 2 and 3, and moving within a pair keeps the knobs. From 2 to
  // 3 the exclusive-or is 1, so nothing is reset; from 1 to 2 it is 3, so the change stands.
  if (remembered <= 3 && (remembered ^ next) == 1 && (remembered >> 1) == (next >> 1)) changed = false;
  s_rememberedMode.store(next);
  return changed;
}

void CRTCSectionImpl::RememberMode(int mode) { s_rememberedMode.store(mode); }

void CRTCSectionImpl::ResetRememberedModeForTest() { s_rememberedMode.store(0xFF); }

bool CRTCSectionImpl::ResetStat(unsigned /*unused*/) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  std::memset(m_stat.bytes, kStatInit, sizeof m_stat.bytes);
  for (int knob = 0; knob < 4; ++knob) {
    const std::uint8_t value = std::uint8_t(GetKnobBResetValue(GetCurKnobBAssign(knob)));
    // Knob B positions fill the second half of each row, so row 2, knob 1 is byte 21. All rows get
    // the value of the present assignment, and the moved marks are gone.
    for (unsigned row = 0; row < kRowCount; ++row) m_stat.bytes[row * kRowSize + 4 + unsigned(knob)] = value;
  }
  return true;
}

bool CRTCSectionImpl::SaveStat(RTCSTAT* out) const {
  if (out == nullptr) return false;
  *out = GetStat();
  return true;
}

// Puts saved positions back and replays the moved knobs so that their effects happen again. It
// reads from the argument, since the puts write to m_stat on the way.
bool CRTCSectionImpl::RestoreStat(const RTCSTAT& state, unsigned flags) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_stat = state;
  const auto putMoved = [&](unsigned row, unsigned rowFlags) {
    for (unsigned knob = 0; knob < kRowSize; ++knob) {
      const std::uint8_t byte = state.bytes[row * kRowSize + knob];
      if (byte & kMoved) PutParamIEx(kIdKnobA1 + int(knob), byte & 0x7F, rowFlags, eChgSourceEditor);
    }
  };
  if (m_pHostProxy != nullptr && m_pMulti != nullptr && m_pHostProxy->GetRemoteVirtualMode() == 4) {
    const int current = GetMIDITrackHelper();
    for (unsigned track = 0; track < kRowCount; ++track) {
      // Selecting the track first makes each put land in that track's row and go out on its
      // channel. No flags are passed, so the switching itself asks for no notification or sending.
      m_pMulti->PutParamIEx(kIdMultiCurTrack, int(track), 0, eChgSourceEditor);
      // Notification is dropped for tracks other than the one that was current, while the other
      // flags stay in force.
      putMoved(track, int(track) == current ? flags : flags & ~kPutNotify);
    }
    // The loop ends on track 15, so the track read before it has to be selected again.
    m_pMulti->PutParamIEx(kIdMultiCurTrack, current, 0, eChgSourceEditor);
  } else {
    putMoved(0, flags);
  }
  return true;
}

// Takes the positions over and announces them without replaying the moved knobs, so unlike
// RestoreStat it sends no knob messages.
void CRTCSectionImpl::TakeStat(const RTCSTAT& state) {
  CCriticalSectionGuard lock(ModelLockOf(m_pHostProxy));
  m_stat = state;
  Post(kSectionEventReinitialized, 0);
}

void CRTCSectionImpl::ResetRTCKnobBValue(int knob, int assignment, unsigned flags) {
  // Goes through the ordinary put, so the reset also marks the knob as moved and is sent if the
  // flags ask for it.
  PutParamIEx(kIdKnobB1 + knob, GetKnobBResetValue(assignment), flags, eChgSourceEditor);
}

}  // namespace Z6200
