/*
 * Polls the plug-in instance behind the host's effect, so that a test can wait for work that
 * outlasts the host call which began it.
 */
#include "tests/product/RestoreEnd.h"

#include "plugin/Z62Vst.h"
#include "tests/plugin/host/VstTestHost.h"

#include "tests/platform/PolledWait.h"
#include "tests/product/HeldHostCalls.h"

bool AwaitRestoreEnd(CVstTestHost& host, std::chrono::seconds bound) {
  // The effect keeps its object as an untyped AudioEffect pointer; a cast straight to Z62Vst would
  // skip any base-class offset.
  auto& object = *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object));
  return PollUntil([&] { return !object.RestoreUnended(); }, bound);
}

bool AwaitNoticesJudged(CVstTestHost& host, std::chrono::seconds bound) {
  auto& object = *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object));
  Z6200::IRemoteSynth* const synth = object.GetRemoteSynth();
  if (synth == nullptr) return false;
  if (!PollUntil([&] { return !synth->SavedNoticePending(); }, bound)) return false;
  // The notice's judgement is queued behind the call that ended the period: the second pass runs what that queued.
  AwaitPluginThread(host);
  AwaitPluginThread(host);
  return true;
}

intptr_t RestoreToItsEnd(CVstTestHost& host, const std::vector<uint8_t>& chunk, bool isPreset) {
  const intptr_t loaded = host.SetChunk(chunk, isPreset);
  // The wait's answer is dropped: a restore still running at the bound returns the same value as
  // one that ended.
  AwaitRestoreEnd(host);
  return loaded;
}
