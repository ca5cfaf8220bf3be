// vsthost: loads a VST 2 plug-in, prints its identity, processes a few blocks and closes it.
//
//   vsthost [--product TEXT] [--cycles N] [--hold FILE] PLUGIN.so
//
// --cycles opens and closes the plug-in N times. --hold creates FILE once the plug-in is open and
// keeps it open until FILE is removed (another process can then test the single-instance lock).
// Exit status: 0 done, 2 the shared object does not load, 3 the plug-in refused to open.

#include "tests/plugin/host/VstTestHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string FourCC(int32_t id) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += char((uint32_t(id) >> shift) & 0xFF);
  return text;
}

void PrintIdentity(CVstTestHost& host) {
  AEffect* e = host.Effect();
  std::printf("entry=%s\n", host.EntryName().c_str());
  std::printf("name=%s\n", host.Text(effGetEffectName).c_str());
  std::printf("vendor=%s\n", host.Text(effGetVendorString).c_str());
  std::printf("product=%s\n", host.Text(effGetProductString).c_str());
  std::printf("vendorVersion=0x%08lx\n", long(host.Dispatch(effGetVendorVersion)));
  std::printf("uniqueID=%s\n", FourCC(e->uniqueID).c_str());
  std::printf("inputs=%d outputs=%d\n", e->numInputs, e->numOutputs);
  std::printf("programs=%d params=%d\n", e->numPrograms, e->numParams);
  std::printf("flags=0x%x category=%ld\n", unsigned(e->flags), long(host.Dispatch(effGetPlugCategory)));
}

}  // namespace

int main(int argc, char** argv) {
  CVstTestHost::Options options;
  int cycles = 1;
  std::string hold;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--product" && i + 1 < argc)
      options.productString = argv[++i];
    else if (arg == "--cycles" && i + 1 < argc)
      cycles = std::atoi(argv[++i]);
    else if (arg == "--hold" && i + 1 < argc)
      hold = argv[++i];
    else
      path = arg;
  }
  if (path.empty()) {
    std::fprintf(stderr, "usage: vsthost [--product TEXT] [--cycles N] [--hold FILE] PLUGIN.so\n");
    return 1;
  }
  CVstTestHost host(options);
  std::string error;
  if (!host.Load(path, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  for (int cycle = 0; cycle < cycles; ++cycle) {
    if (!host.Open()) {
      std::printf("refused\n");
      return 3;
    }
    if (cycle == 0) PrintIdentity(host);
    host.Process(4, 256);
    if (!hold.empty() && cycle == 0) {
      std::ofstream(hold) << getpid() << "\n";
      while (access(hold.c_str(), F_OK) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    host.Close();
  }
  std::fflush(stdout);
  return 0;
}
