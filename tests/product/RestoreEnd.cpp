#include "tests/product/RestoreEnd.h"

#include "plugin/Z62Vst.h"
#include "tests/plugin/host/VstTestHost.h"

#include <thread>

bool AwaitRestoreEnd(CVstTestHost& host, std::chrono::seconds bound) {
  auto& object = *static_cast<Z62Vst*>(static_cast<AudioEffect*>(host.Effect()->object));
  const auto end = std::chrono::steady_clock::now() + bound;
  while (object.RestoreUnended()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

intptr_t RestoreToItsEnd(CVstTestHost& host, const std::vector<uint8_t>& chunk, bool isPreset) {
  const intptr_t loaded = host.SetChunk(chunk, isPreset);
  AwaitRestoreEnd(host);
  return loaded;
}
