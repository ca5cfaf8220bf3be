#include "platform/PinnedSharedObject.h"

#include <dlfcn.h>

#include <mutex>

bool PinThisSharedObject() {
  static std::once_flag once;
  static bool pinned = false;
  std::call_once(once, [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PinThisSharedObject), &info) == 0 || !info.dli_fname) return;
    // Opening it again by its own name finds it loaded (the program's own name finds nothing); RTLD_NODELETE makes
    // every later dlclose leave it. The handle is never closed.
    pinned = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
  });
  return pinned;
}
