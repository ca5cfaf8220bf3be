/*
 * Turns an automation id into an index from 0 to 15 and passes the call on to another section.
 * Indexes 0 to 7 go to the real-time-control section; 8 to 15 become switch numbers 0 to 7, for
 * which GetSwitchTargetSection looks up a section and an id in it. That lookup reads the mode
 * again on each call, so one automation id can reach different sections before and after a mode
 * change.
 */
#include "sections/AutomationSection.h"

#include "model/tables/Tables.h"

namespace Z6200 {

namespace {

constexpr int kKnobIdBase = 0x8001;

// Switch ids of one sound section: insert effects 1-5, master effects 1-2, total effect.
struct SSwitchIds {
  int ifx;
  int mfx;
  int tfx;
};
constexpr SSwitchIds kProgSwitches{0x1C05, 0x2202, 0x2501};
constexpr SSwitchIds kCombiSwitches{0x4A05, 0x5002, 0x5301};
constexpr SSwitchIds kMultiSwitches{0x8305, 0x8902, 0x8C01};

// The insert and master switches have consecutive ids. With the program ids, n = 3 gives 0x1C08, n
// = 6 gives 0x2203 and n = 7 gives 0x2501.
int SwitchId(const SSwitchIds& ids, int n) {
  if (n <= 4) return ids.ifx + n;
  if (n <= 6) return ids.mfx + n - 5;
  return ids.tfx;
}

std::string ErrorText() { return makemultisz("error"); }

}  // namespace

void CAutomationSectionImpl::Init(IHostProxy* host, ISection* rtc, ISection* progPlay, ISection* combiPlay,
                                  ISection* multi) {
  m_pRTC = rtc;
  m_pProgPlay = progPlay;
  m_pCombiPlay = combiPlay;
  m_pMulti = multi;
  // Bound without a record, size or initial image, because the values live in the target sections.
  Bind(host, TABLEDESC_AUTOMATION, 0, 0, nullptr, 0, nullptr);
}

ISection* CAutomationSectionImpl::GetSwitchTargetSection(int* id, int n) const {
  if (m_pHostProxy == nullptr) return nullptr;
  ISection* section = nullptr;
  const SSwitchIds* ids = nullptr;
  switch (m_pHostProxy->GetRemoteMode()) {
    // Modes 2 and 3 share the program play section and its ids.
    case 2:
    case 3:
      section = m_pProgPlay;
      ids = &kProgSwitches;
      break;
    case 0:
      section = m_pCombiPlay;
      ids = &kCombiSwitches;
      break;
    case 4:
      section = m_pMulti;
      ids = &kMultiSwitches;
      break;
    default: return nullptr;
  }
  if (section == nullptr) return nullptr;
  *id = SwitchId(*ids, n);
  return section;
}

int CAutomationSectionImpl::GetParamI(int id) const {
  // Subtracted unsigned because kFirstId is negative as a signed number and the signed difference
  // could overflow. Id 0 gives 0x60000000, which the range check rejects.
  const std::int32_t k = std::int32_t(std::uint32_t(id) - std::uint32_t(kFirstId));
  // Ids outside the sixteen would land on other real-time-control parameters (the panel mode).
  if (m_pRTC == nullptr || k < 0 || k >= kCount) return 0;
  if (k <= 7) return m_pRTC->GetParamI(k + kKnobIdBase);
  int target = -1;
  ISection* section = GetSwitchTargetSection(&target, k - 8);
  return section != nullptr ? section->GetParamI(target) : 0;
}

int CAutomationSectionImpl::PutParamI(int id, int value) {
  const std::int32_t k = std::int32_t(std::uint32_t(id) - std::uint32_t(kFirstId));
  if (k < 0 || k >= kCount) return 0;
  if (k <= 7) return m_pRTC != nullptr ? m_pRTC->PutParamI(k + kKnobIdBase, value) : 0;
  // In mode 0, k = 9 is switch 1 and writes id 0x4A06 of the combination section.
  int target = -1;
  ISection* section = GetSwitchTargetSection(&target, k - 8);
  return section != nullptr ? section->PutParamI(target, value) : 0;
}

std::string CAutomationSectionImpl::GetParamS(int id) const {
  const std::int32_t k = std::int32_t(std::uint32_t(id) - std::uint32_t(kFirstId));
  // A foreign id gets the base class's answer; "error" is kept for ids of the sixteen that have no
  // target.
  if (k < 0 || k >= kCount) return CSectionImplBaseT::GetParamS(id);
  if (m_pRTC == nullptr) return ErrorText();
  if (k <= 7) return m_pRTC->GetParamS(k + kKnobIdBase);
  int target = -1;
  ISection* section = GetSwitchTargetSection(&target, k - 8);
  return section != nullptr ? section->GetParamS(target) : ErrorText();
}

}  // namespace Z6200
