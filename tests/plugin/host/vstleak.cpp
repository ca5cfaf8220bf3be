// vstleak: a host that leaks its plug-in: loads a VST 2 plug-in, puts one instance to use and leaves the process
// without closing it, as some hosts do at their exit.
//
//   vstleak [--chunk] [--wait] [--unload] [--from-thread] PLUGIN.so
//
// The instance gets open, the sample rate, the block size and mains on; --chunk then asks for its bank chunk.
// --wait prints "active" and waits for a line on standard input before it leaves (the caller picks the moment).
// --unload closes the shared object with dlclose before the exit. --from-thread calls exit on a thread of its own
// while the main thread goes on calling the instance, as a host whose worker quits. Leaves with exit(0); exit
// status 2 when the shared object does not load, 3 when the instance is refused.

#include "plugin/VstInterface.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

intptr_t Callback(AEffect*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
  switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterGetSampleRate: return 48000;
    case audioMasterGetBlockSize: return 256;
    case audioMasterGetProductString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "J7 Leaking Host");
      return 1;
    case audioMasterGetVendorString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "Test");
      return 1;
    default: return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool chunk = false, wait = false, unload = false, fromThread = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--chunk")
      chunk = true;
    else if (arg == "--wait")
      wait = true;
    else if (arg == "--unload")
      unload = true;
    else if (arg == "--from-thread")
      fromThread = true;
    else
      path = arg;
  }
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  auto entry = reinterpret_cast<AEffect* (*)(audioMasterCallback)>(dlsym(library, "VSTPluginMain"));
  AEffect* effect = entry ? entry(&Callback) : nullptr;
  if (!effect) return 3;
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0);
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.f);
  effect->dispatcher(effect, effSetBlockSize, 0, 256, nullptr, 0);
  effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0);
  if (chunk) {
    void* data = nullptr;
    effect->dispatcher(effect, effGetChunk, 0, 0, &data, 0);
  }
  std::printf("active\n");
  std::fflush(stdout);
  if (wait) {
    char line[64];
    if (!std::fgets(line, sizeof line, stdin)) line[0] = 0;
  }
  if (unload) dlclose(library);
  if (!fromThread) std::exit(0);
  std::thread([] { std::exit(0); }).detach();
  // The host's own thread goes on with what it did, as long as the process lasts; without the shared object,
  // it waits.
  for (;;) {
    if (!unload) {
      effect->getParameter(effect, 0);
      effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0);
      effect->dispatcher(effect, effGetProgram, 0, 0, nullptr, 0);
    }
    std::this_thread::yield();
  }
}
