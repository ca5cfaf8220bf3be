/*
 * Returns process-wide section state to its start values so that one test cannot colour the next.
 * ResetProcessState puts back the shared holders and buffers, clears the bank accessors of the
 * drum-kit and tone-adjust tables, then runs the stored callbacks. RegisterProcessStateReset keeps
 * those in a list with one entry per name, and replacing an entry keeps its place in the order.
 */
#include "ProcessState.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "model/AccessorExBank.h"
#include "model/ParamTable.h"
#include "model/StringConverterEnumLive.h"
#include "model/UserPatternName.h"
#include "model/tables/Tables.h"
#include "sections/RTCSection.h"
#include "sections/ToneAdjustUtil.h"

namespace Z6200::test {

namespace {

// The value the holder starts the process with.
constexpr int kPCMVersionAtStart = 0;

// Built on the first call, so a static initialiser in another file can register before this file's
// own statics exist.
std::vector<std::pair<std::string, std::function<void()>>>& Registered() {
  static std::vector<std::pair<std::string, std::function<void()>>> resets;
  return resets;
}

// Returns false and leaves the accessor alone when its dynamic type is not T. SetBankIndex is
// called only on types that have it.
template <class T>
bool ResetBankAccessor(IAccessor* accessor) {
  auto* bank = dynamic_cast<T*>(accessor);
  if (bank == nullptr) return false;
  bank->InitBankList(nullptr);
  if constexpr (requires { bank->SetBankIndex(0); }) bank->SetBankIndex(0);
  return true;
}

}  // namespace

void ResetPooledBankAccessors(const TABLEDESC& table, PMID pmid) {
  for (PARAMDESC& row : CParamTable::GetInstance(table, pmid)->m_rows) {
    auto* accessor = static_cast<IAccessor*>(row.accessor);
    if (accessor == nullptr) continue;
    // The chain stops at the first type that matches; a row matching none is left as it was.
    ResetBankAccessor<CAccessorU8ExBank>(accessor) || ResetBankAccessor<CAccessorSI16ExBankForToneAdjust>(accessor) ||
        ResetBankAccessor<CAcccessorU16ExBankSampleNum>(accessor) ||
        ResetBankAccessor<CAcccessorS16ExBankSampleNumForToneAdjust>(accessor);
  }
}

void ResetProcessState() {
  CPCMVersionHolder::m_version = kPCMVersionAtStart;
  CUserPatternNameHolder::theInstance = nullptr;
  CStringConverterEnumCombiMIDICh::SetGlobalChannel(0);
  ResetPooledBankAccessors(TABLEDESC_DRUMKIT);
  CRTCSectionImpl::ResetRememberedModeForTest();
  std::fill(std::begin(CToneAdjustUtil::sm_asProgSwitchValueBuffer),
            std::end(CToneAdjustUtil::sm_asProgSwitchValueBuffer), std::int16_t(0));
  ResetPooledBankAccessors(TABLEDESC_TONEADJUST_PCMOSC_VALUE_TEMPLATE);
  for (auto& [name, reset] : Registered()) reset();
}

void RegisterProcessStateReset(const std::string& name, std::function<void()> reset) {
  for (auto& entry : Registered()) {
    if (entry.first == name) {
      entry.second = std::move(reset);
      return;
    }
  }
  Registered().emplace_back(name, std::move(reset));
}

}  // namespace Z6200::test
