#pragma once
// The rules the three Plexa owners (program play, combination play, multi) apply to their Plexa
// parameters: which descriptions to announce again after an edit, and how a description is
// adjusted when it is prepared. The owners call them from their OnParamChanged and
// PrepareParamDesc hooks with their own block bases (common block, one or four module blocks and
// their GE blocks).
//
// The rules keep no state and read other parameters only through
// GetParamI_AvoidToCallISectionsPrepareParamDesc, so preparing one description never recurses into
// another one's preparation. Announcements are event 2 (properties changed) posted to the owner's
// dispatcher; they change no value.

#include <concepts>
#include <cstdint>
#include <vector>

#include "model/HostProxy.h"
#include "model/ParamDesc.h"
#include "model/Section.h"

namespace Z6200 {

enum ePCMSET : std::int32_t;

// An owner is a section that is also its own dispatcher handler and tells its host.
template <class T>
concept CPlexaRuleOwner = std::derived_from<T, ISection> && std::derived_from<T, IAsyncDispatchHandler> &&
    requires(const T& owner) {
  { owner.GetHostProxy() } -> std::convertible_to<IHostProxy*>;
};

namespace plexa_rules {

// What the rules need of an owner: its values and where its announcements go.
struct SOwner {
  const ISection* section;
  IAsyncDispatchHandler* handler;
  IAsyncDispatch* dispatch;  // null: announcements are dropped

  int Param(int id) const { return section->GetParamI_AvoidToCallISectionsPrepareParamDesc(id); }
  void Announce(int id) const;
};

template <CPlexaRuleOwner TOwner>
SOwner OwnerOf(TOwner* owner) {
  IHostProxy* host = owner->GetHostProxy();
  return {owner, owner, host != nullptr ? host->GetDisp() : nullptr};
}

void OnCommon(const SOwner& owner, int id, const std::vector<int>& moduleBlocks);
void OnModule(const SOwner& owner, int id, const std::vector<int>& geBlocks);
void OnMasterGE(const SOwner& owner, int id, int moduleGEBlock);
void OnModuleGE(const SOwner& owner, int id);

void PrepareCommon(const SOwner& owner, PARAMDESC* desc, int modules, IStringConverter* rtcNames);
void PrepareModule(const SOwner& owner, PARAMDESC* desc, int commonBlock, int module, int modules,
                   IStringConverter* rtcNames);
// The three GE block kinds: a combination's or multi's master GE block, its module GE block
// (masterGEBlock its module's master block) and program play's one GE block.
enum class EGEBlock { Master, Module, Program };
void PrepareGE(ePCMSET set, const SOwner& owner, PARAMDESC* desc, int ge, EGEBlock kind, int masterGEBlock);

}  // namespace plexa_rules

// Change rules, from the owner's OnParamChanged. Any thread (MIDI read thread for received
// changes); they only post.
template <CPlexaRuleOwner TOwner>
void OnParamChanged_PlexaCommon(TOwner* owner, int id, const std::vector<int>& moduleBlocks) {
  plexa_rules::OnCommon(plexa_rules::OwnerOf(owner), id, moduleBlocks);
}
template <CPlexaRuleOwner TOwner>
void OnParamChanged_PlexaModule(TOwner* owner, int id, const std::vector<int>& geBlocks) {
  plexa_rules::OnModule(plexa_rules::OwnerOf(owner), id, geBlocks);
}
template <CPlexaRuleOwner TOwner>
void OnParamChanged_PlexaModule_MasterGEfor4Module(TOwner* owner, int id, int moduleGEBlock) {
  plexa_rules::OnMasterGE(plexa_rules::OwnerOf(owner), id, moduleGEBlock);
}
template <CPlexaRuleOwner TOwner>
void OnParamChanged_PlexaModule_ModuleGEfor4Module(TOwner* owner, int id) {
  plexa_rules::OnModuleGE(plexa_rules::OwnerOf(owner), id);
}

// Description rules, on a description the base already prepared (public id in it). Any thread.
template <CPlexaRuleOwner TOwner>
void PrepareParamDesc_PlexaCommon(TOwner* owner, PARAMDESC* desc, int modules, IStringConverter* rtcNames) {
  plexa_rules::PrepareCommon(plexa_rules::OwnerOf(owner), desc, modules, rtcNames);
}
template <CPlexaRuleOwner TOwner>
void PrepareParamDesc_PlexaModule(TOwner* owner, PARAMDESC* desc, int commonBlock, int module, int modules,
                                  IStringConverter* rtcNames) {
  plexa_rules::PrepareModule(plexa_rules::OwnerOf(owner), desc, commonBlock, module, modules, rtcNames);
}
template <CPlexaRuleOwner TOwner>
void PrepareParamDesc_PlexaModule_MasterGEfor4Module(ePCMSET set, TOwner* owner, PARAMDESC* desc, int ge) {
  plexa_rules::PrepareGE(set, plexa_rules::OwnerOf(owner), desc, ge, plexa_rules::EGEBlock::Master, -1);
}
template <CPlexaRuleOwner TOwner>
void PrepareParamDesc_PlexaModule_ModuleGEfor4Module(ePCMSET set, TOwner* owner, PARAMDESC* desc, int ge,
                                                     int masterGEBlock) {
  plexa_rules::PrepareGE(set, plexa_rules::OwnerOf(owner), desc, ge, plexa_rules::EGEBlock::Module, masterGEBlock);
}
template <CPlexaRuleOwner TOwner>
void PrepareParamDesc_PlexaModule_GEfor1Module(ePCMSET set, TOwner* owner, PARAMDESC* desc, int ge) {
  plexa_rules::PrepareGE(set, plexa_rules::OwnerOf(owner), desc, ge, plexa_rules::EGEBlock::Program, -1);
}

}  // namespace Z6200
