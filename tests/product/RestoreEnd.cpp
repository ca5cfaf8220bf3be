#include "tests/product/RestoreEnd.h"

#include "plugin/Z62Vst.h"
#include "tests/plugin/host/VstTestHost.h"

#include "tests/platform/PolledWait.h"

bool AwaitRestoreEnd(CVstTestHost& host, std::chrono::seconds bound) {
  auto& object = *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object));
  return PollUntil([&] { return !object.RestoreUnended(); }, bound);
}

intptr_t RestoreToItsEnd(CVstTestHost& host, const std::vector<uint8_t>& chunk, bool isPreset) {
  const intptr_t loaded = host.SetChunk(chunk, isPreset);
  AwaitRestoreEnd(host);
  return loaded;
}
